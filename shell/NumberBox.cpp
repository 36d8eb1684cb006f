#include "shell/NumberBox.h"

#include "shell/Numbers.h"
#include "shell/StudyState.h"
#include "shell/WindowServices.h"
#include "platform/Beep.h"

#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace {

const char* const kHelperName = "NumberBoxHelper";

// Selects the text of a focused box, as far as its trimmed text reaches.
void SelectBoxText(QLineEdit* box)
{
    if (box->hasFocus())
        box->setSelection(0, static_cast<int>(box->text().trimmed().size()));
}

bool ForTheWholeWindow(const QEvent* event)
{
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

// The window's property naming the box that had the focus when the window
// last became inactive.
const char* const kFocusWhenInactive = "vantoraFocusWhenInactive";

quintptr FocusWhenInactive(const QWidget* box)
{
    return box->window()->property(kFocusWhenInactive).value<quintptr>();
}

// A box that keeps the focus while its window is inactive (a message box or
// another program in front) sees the focus go and come back with its window:
// that is no entry and no leaving. A box that the program hands the focus
// while its window is inactive (after a message) gets it only when the window
// is active again, for the whole window: that is an entry.
bool CountsAsEntry(const QObject* watched, const QEvent* event)
{
    const auto* box = qobject_cast<const QWidget*>(watched);
    return !ForTheWholeWindow(event) || (box && FocusWhenInactive(box) != quintptr(box));
}

bool CountsAsLeaving(const QObject* watched, const QEvent* event)
{
    auto* box = qobject_cast<QWidget*>(const_cast<QObject*>(watched));
    if (ForTheWholeWindow(event)) {
        if (box) box->window()->setProperty(kFocusWhenInactive, QVariant::fromValue(quintptr(box)));
        return false;
    }
    if (box && FocusWhenInactive(box) == quintptr(box))
        box->window()->setProperty(kFocusWhenInactive, QVariant());
    return true;
}

// Selects the whole text of a box on entry and at the first click after it,
// however the focus came (the click itself, a key, or the program handing it
// on), so that typing replaces the text; later clicks place the cursor.
class EntrySelection : public QObject {
public:
    EntrySelection(QLineEdit* box, QWidget* focusWidget) : QObject(box), box_(box), focusWidget_(focusWidget) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != box_ && (!focusWidget_ || watched != focusWidget_))
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            firstClickSelects_ = false;
            break;
        case QEvent::FocusIn:
            if (CountsAsEntry(watched, event))
                entered(static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
            break;
        case QEvent::FocusOut:
            if (CountsAsLeaving(watched, event))
                selectOnRelease_ = firstClickSelects_ = false;
            break;
        case QEvent::MouseButtonPress:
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

private:
    void entered(bool byMouse)
    {
        // The click that gave the focus also places the cursor and drops the
        // selection; it is made again when the button comes up. It is noted
        // before anything else sees the entry, since the entry's handlers may
        // let pending events run and a quick click's release come through.
        selectOnRelease_ = byMouse;
        firstClickSelects_ = !byMouse;
        SelectBoxText(box_);
        if (byMouse) {
            QLineEdit* box = box_;
            QTimer::singleShot(0, box, [box] { SelectBoxText(box); });
        }
    }

    QLineEdit* box_;
    QWidget* focusWidget_;
    bool selectOnRelease_ = false;
    bool firstClickSelects_ = false;
};

// A key that types no character of its own: a control character, or a key
// held with Ctrl, Alt or Meta.
bool IsShortcut(const QKeyEvent& event, const QString& text)
{
    return !text.at(0).isPrint() ||
           (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Whether `text` typed or pasted into `box` in place of its selection (or at
// its cursor) enters: each character passes `keyPasses`, and the box can take
// the text it makes.
bool BoxTakes(const QLineEdit* box, const QString& text, const std::function<bool(QChar)>& keyPasses)
{
    if (box->isReadOnly() || !box->isEnabled())
        return false;
    for (QChar c : text)
        if (!c.isPrint() || (keyPasses && !keyPasses(c)))
            return false;
    const bool selection = box->hasSelectedText();
    const int at = selection ? box->selectionStart() : box->cursorPosition();
    QString made = box->text();
    made.replace(at, selection ? box->selectedText().size() : 0, text);
    if (made.size() > box->maxLength())
        return false;
    if (const QValidator* validator = box->validator()) {
        int position = at + static_cast<int>(text.size());
        if (validator->validate(made, position) == QValidator::Invalid)
            return false;
    }
    return true;
}

// The number boxes' keys for an editable list: the keys that reach the list
// itself (it holds the focus and hands its field the keys directly) and those
// sent to its field. In a list of whole numbers a decimal separator (either
// one, or the keypad's decimal key) is refused, and so are the digits typed or
// pasted after it, each aloud, until a character of the field is deleted or
// the list is left: "7,5" leaves 7, never 75.
class ListKeys : public QObject {
public:
    ListKeys(QComboBox* list, QLineEdit* field, NumberBox::ListNumbers numbers)
        : QObject(list), list_(list), field_(field), whole_(numbers == NumberBox::ListNumbers::Whole)
    {
        // While digits are held back no key changes the field: any change
        // is a deletion, an undo or a text the program or the list sets.
        if (whole_)
            connect(field, &QLineEdit::textChanged, this, [this] { digitsHeld_ = false; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != list_ && watched != field_)
            return false;
        if (event->type() == QEvent::FocusOut && !ForTheWholeWindow(event))
            digitsHeld_ = false;
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (key->matches(QKeySequence::Paste)) {
            if (heldBack(QGuiApplication::clipboard()->text()))
                platform::Beep();
            else
                NumberBox::Paste(field_);
            return true;
        }
        const QString typed = NumberBox::TypedText(*key);
        if (!typed.isEmpty() && !IsShortcut(*key, typed) && heldBack(typed)) {
            platform::Beep();
            return true;
        }
        const QString before = field_->text();
        const bool dealt = NumberBox::TypeKey(field_, *key);
        const bool separator = typed == u"," || typed == u"." || (!typed.isEmpty() && typed == Study.DecimalSep);
        if (whole_ && separator && field_->text() == before)
            digitsHeld_ = true;
        return dealt;
    }

private:
    // Whether `text` would put digits after a refused decimal separator.
    bool heldBack(const QString& text) const
    {
        return digitsHeld_ && std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
    }

    QComboBox* list_;
    QLineEdit* field_;
    bool whole_;
    bool digitsHeld_ = false;
};

} // namespace

void NumberBox::SelectTextOnEntry(QLineEdit* box, QWidget* focusWidget)
{
    if (!box)
        return;
    auto* selection = new EntrySelection(box, focusWidget);
    box->installEventFilter(selection);
    if (focusWidget)
        focusWidget->installEventFilter(selection);
}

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
    // Installed last, it sees each event before the helper does.
    SelectTextOnEntry(box);
    return helper;
}

QString NumberBox::TypedText(const QKeyEvent& event)
{
    const bool keypadDecimal = (event.modifiers() & Qt::KeypadModifier) &&
                               (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
    if (keypadDecimal && !Study.DecimalSep.isEmpty())
        return Study.DecimalSep;
    return event.text();
}

bool NumberBox::TypeKey(QLineEdit* box, const QKeyEvent& event, const std::function<bool(QChar)>& keyPasses)
{
    const QString text = TypedText(event);
    if (text.isEmpty() || IsShortcut(event, text))
        return false;   // keys that type nothing, and the shortcuts
    if (!BoxTakes(box, text, keyPasses)) {
        platform::Beep();
        return true;
    }
    if (text == event.text())
        return false;   // the box types it as the key gives it
    box->insert(text);
    return true;
}

void NumberBox::Paste(QLineEdit* box, const std::function<bool(QChar)>& keyPasses)
{
    // Pasted text enters only as it could have been typed, whole: "5.45"
    // stays 5.45 and never loses its decimal separator to the filter.
    const QString text = QGuiApplication::clipboard()->text().trimmed();
    if (text.isEmpty())
        return;
    if (!BoxTakes(box, text, keyPasses)) {
        platform::Beep();
        return;
    }
    box->insert(text);
}

void NumberBox::AttachList(QComboBox* list, const QString& pattern, ListNumbers numbers)
{
    QLineEdit* field = list ? list->lineEdit() : nullptr;
    if (!field)
        return;
    list->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), list));
    field->setAttribute(Qt::WA_InputMethodEnabled, false);
    list->setAttribute(Qt::WA_InputMethodEnabled, false);
    KeepToTypedKeys(*field);
    auto* keys = new ListKeys(list, field, numbers);
    list->installEventFilter(keys);
    field->installEventFilter(keys);
    SelectTextOnEntry(field, list);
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
        return key(static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
        if (CountsAsEntry(watched, event))
            focusIn(static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
        break;
    case QEvent::FocusOut:
        if (CountsAsLeaving(watched, event))
            focusOut();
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
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return true;
    }
    const QString text = TypedText(*event);
    if (text.isEmpty() || k == Qt::Key_Backspace || k == Qt::Key_Delete || k == Qt::Key_Tab ||
        k == Qt::Key_Backtab)
        return false;  // keys that type nothing pass on
    if (IsShortcut(*event, text)) {
        // A shortcut (a control character, a key with Ctrl or Alt) enters
        // only where the filter lets it, and is dropped without a sound.
        if (hooks_.keyPasses)
            for (QChar c : text)
                if (!hooks_.keyPasses(c))
                    return true;
        return false;
    }
    return TypeKey(box_, *event, hooks_.keyPasses);
}

void NumberBox::paste()
{
    Paste(box_, hooks_.keyPasses);
}

void NumberBox::focusIn(bool byMouse)
{
    // The entry's selection (EntrySelection) has been made; the entry hook
    // may rewrite the text, so it is made again after it.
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
