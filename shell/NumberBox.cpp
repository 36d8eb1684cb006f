#include "shell/NumberBox.h"

#include "shell/Numbers.h"
#include "shell/WindowServices.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <cmath>

namespace {

const char* const kHelperName = "NumberBoxHelper";

// Selects the text of a focused box, as far as its trimmed text reaches.
void SelectBoxText(QLineEdit* box)
{
    if (box->hasFocus())
        box->setSelection(0, static_cast<int>(box->text().trimmed().size()));
}

bool CountsAsEntry(const QEvent* event)
{
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

NumberBox::NumberBox(QLineEdit* box, NumberBoxHooks hooks)
    : QObject(box), box_(box), hooks_(std::move(hooks))
{
    setObjectName(QString::fromLatin1(kHelperName));
}

NumberBox* NumberBox::Attach(QLineEdit* box, NumberBoxHooks hooks)
{
    if (!box)
        return nullptr;
    if (NumberBox* old = Of(box))
        delete old;
    box->setMaxLength(MaxTextLength(hooks.maxMagnitude));
    auto* helper = new NumberBox(box, std::move(hooks));
    // Typing reaches the box as keys only, so that the key filter sees it all.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    KeepToTypedKeys(*box);
    box->installEventFilter(helper);
    return helper;
}

int NumberBox::MaxTextLength(double maxMagnitude)
{
    // The whole digits of the largest number below the bound, with their
    // thousands separators, a sign and a decimal part of kShownDecimals.
    const int digits = maxMagnitude > 1.0 ? static_cast<int>(std::ceil(std::log10(maxMagnitude))) : 1;
    const int separators = (digits - 1) / 3;
    return 1 + digits + separators + 1 + kShownDecimals;
}

NumberBox* NumberBox::Of(const QObject* box)
{
    return box ? box->findChild<NumberBox*>(QString::fromLatin1(kHelperName), Qt::FindDirectChildrenOnly)
               : nullptr;
}

void NumberBox::rememberNow()
{
    textAtFocus_ = box_->text();
    valueAtFocus_ = static_cast<float>(ParseNumber(box_->text()));
}

bool NumberBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != box_)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        firstClickSelects_ = false;
        return key(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        if (CountsAsEntry(event))
            focusIn(static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
        break;
    case QEvent::FocusOut:
        if (CountsAsEntry(event)) {
            selectOnRelease_ = false;
            firstClickSelects_ = false;
            focusOut();
        }
        break;
    case QEvent::MouseButtonPress:
        // The first click after the entry selects the text as the entry did,
        // also when the focus came by a key or from the window (a list that
        // hands the focus on to its box): typing then replaces the text.
        if (firstClickSelects_) {
            firstClickSelects_ = false;
            selectOnRelease_ = true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (selectOnRelease_) {
            selectOnRelease_ = false;
            SelectBoxText(box_);
        }
        break;
    default:
        break;
    }
    return false;
}

bool NumberBox::key(QKeyEvent* event)
{
    if (hooks_.windowKey && hooks_.windowKey(event))
        return true;
    const int k = event->key();
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        if (hooks_.enter)
            hooks_.enter();
        return true;
    }
    if (event->matches(QKeySequence::Paste))
        return true;
    const QString text = event->text();
    if (text.isEmpty() || k == Qt::Key_Backspace || k == Qt::Key_Delete || k == Qt::Key_Tab ||
        k == Qt::Key_Backtab)
        return false;  // keys that type nothing pass on
    if (hooks_.keyPasses)
        for (QChar c : text)
            if (!hooks_.keyPasses(c))
                return true;
    return false;
}

void NumberBox::focusIn(bool byMouse)
{
    // The click that gave the focus also places the cursor and drops the
    // selection; it is made again when the button comes up, so that typing
    // replaces the text. It is noted before the entry hooks run, since the
    // selection lets pending events run and a quick click's release may
    // already come through there.
    selectOnRelease_ = byMouse;
    firstClickSelects_ = !byMouse;
    QLineEdit* box = box_;
    rememberNow();
    if (hooks_.gotFocus)
        hooks_.gotFocus();
    SelectActiveText();
    if (byMouse)
        QTimer::singleShot(0, box, [box] { SelectBoxText(box); });
}

bool NumberBox::tooLarge(const QString& text) const
{
    bool beyondDouble = false;
    const double value = ParseNumber(text, &beyondDouble);
    return beyondDouble || std::fabs(value) >= hooks_.maxMagnitude;
}

void NumberBox::focusOut()
{
    if (tooLarge(box_->text()))
        box_->setText(tooLarge(textAtFocus_) ? QString() : textAtFocus_);
    if (hooks_.lostFocus)
        hooks_.lostFocus();
}
