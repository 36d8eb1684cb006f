#include "platform/MessageBox.h"

#include "platform/Window.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <optional>
#include <vector>

namespace platform {
namespace {
MessageResponder g_responder;

struct ButtonSpec {
    QMessageBox::StandardButton button;
    MsgAnswer answer;
};

// The buttons carry the texts of a Greek desktop.
QString GreekButtonText(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::OK: return QStringLiteral("OK");
    case MsgAnswer::Cancel: return QStringLiteral("Άκυρο");
    case MsgAnswer::Abort: return QStringLiteral("Τερματισμός");
    case MsgAnswer::Retry: return QStringLiteral("Επανάληψη");
    case MsgAnswer::Ignore: return QStringLiteral("Παράβλεψη");
    case MsgAnswer::Yes: return QStringLiteral("Ναι");
    case MsgAnswer::No: return QStringLiteral("Όχι");
    case MsgAnswer::None: break;
    }
    return {};
}

// The Latin name of a button, as a message text may call it.
QString LatinButtonName(MsgAnswer answer)
{
    switch (answer) {
    case MsgAnswer::OK: return QStringLiteral("OK");
    case MsgAnswer::Cancel: return QStringLiteral("CANCEL");
    case MsgAnswer::Abort: return QStringLiteral("ABORT");
    case MsgAnswer::Retry: return QStringLiteral("RETRY");
    case MsgAnswer::Ignore: return QStringLiteral("IGNORE");
    case MsgAnswer::Yes: return QStringLiteral("YES");
    case MsgAnswer::No: return QStringLiteral("NO");
    case MsgAnswer::None: break;
    }
    return {};
}

// A name as typed on a Greek keyboard may mix in Greek capitals that look
// like Latin ones ("ΝO"); they are read as the Latin letters.
QString AsLatinCapitals(const QString& name)
{
    static const QString greek = QStringLiteral("ΑΒΕΖΗΙΚΜΝΟΡΤΥΧ");
    static const QString latin = QStringLiteral("ABEZHIKMNOPTYX");
    QString out = name.toUpper();
    for (QChar& c : out) {
        const qsizetype at = greek.indexOf(c);
        if (at >= 0)
            c = latin.at(at);
    }
    return out;
}

std::vector<ButtonSpec> ButtonsOf(MsgButtons buttons)
{
    using B = QMessageBox;
    switch (buttons) {
    case MsgButtons::OK: return {{B::Ok, MsgAnswer::OK}};
    case MsgButtons::OKCancel: return {{B::Ok, MsgAnswer::OK}, {B::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{B::Abort, MsgAnswer::Abort}, {B::Retry, MsgAnswer::Retry}, {B::Ignore, MsgAnswer::Ignore}};
    case MsgButtons::YesNoCancel:
        return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}, {B::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::YesNo: return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}};
    case MsgButtons::RetryCancel: return {{B::Retry, MsgAnswer::Retry}, {B::Cancel, MsgAnswer::Cancel}};
    }
    return {{B::Ok, MsgAnswer::OK}};
}

QMessageBox::Icon IconOf(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None: return QMessageBox::NoIcon;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// Esc and the close box: Cancel where there is one, OK on an OK-only box,
// nothing on boxes whose buttons all ask for a decision.
std::optional<QMessageBox::StandardButton> EscapeButtonOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::OK: return QMessageBox::Ok;
    case MsgButtons::OKCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel: return QMessageBox::Cancel;
    case MsgButtons::YesNo:
    case MsgButtons::AbortRetryIgnore: return std::nullopt;
    }
    return std::nullopt;
}

// A zero-width space: where a line may break inside a run of letters.
constexpr char16_t kBreakHere = u'\u200B';

// `text` with a break allowed between any two letters of each run without a
// space wider than `widest` pixels in `metrics` (a long path or file name), so
// that a wrapped text never runs past its box. Letters that make one
// character on the screen stay together.
QString BreakableLongRuns(const QString& text, const QFontMetrics& metrics, int widest)
{
    static const QRegularExpression runs(QStringLiteral("\\S+"));
    QString out;
    qsizetype done = 0;
    for (auto it = runs.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch run = it.next();
        if (metrics.horizontalAdvance(run.captured()) <= widest)
            continue;
        out += QStringView(text).mid(done, run.capturedStart() - done);
        const QString word = run.captured();
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, word);
        qsizetype from = 0;
        for (qsizetype to = letters.toNextBoundary(); to > 0; to = letters.toNextBoundary()) {
            if (from > 0)
                out += QChar(kBreakHere);
            out += QStringView(word).mid(from, to - from);
            from = to;
        }
        done = run.capturedEnd();
    }
    return done == 0 ? text : out + text.mid(done);
}

// A message box that keeps each line of its text on one line, and refuses Esc
// and the close box when it has no escape button.
class PlatformMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool refuseClose = false;

    QString title;

private:
    bool shown_ = false;
    bool wrapDecided_ = false;
    bool wraps_ = false;

protected:
    // The toolkit wraps any text wider than half the screen (at most 500
    // pixels), which breaks the long centred lines of the program's messages
    // in mid-sentence. The box widens instead, up to the width of the screen;
    // only a line wider than that is wrapped.
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        shown_ = true;
        fitText();
    }

    // The toolkit sizes the box again at each layout request, which comes
    // after the box is shown (on a desktop, once the window manager maps it),
    // and wraps the text once more. The box keeps its own fit instead.
    bool event(QEvent* event) override
    {
        if (shown_ && event->type() == QEvent::LayoutRequest) {
            const bool result = QDialog::event(event);
            fitText();
            return result;
        }
        return QMessageBox::event(event);
    }

    void fitText()
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !layout()) return;
        const QRect screenArea = ScreenArea();
        const QRect before = frameGeometry();
        const QSize frame = before.size() - geometry().size();
        // The widest the box may be: the screen's width less its frame.
        const int available = std::max(1, screenArea.width() - frame.width());
        // Whether the text wraps is decided once, on its unwrapped width; a
        // change of wrapping asks for a new layout, so it is made only when
        // the label differs, and the requests come to an end.
        if (!wrapDecided_) {
            label->setWordWrap(false);
            const QSize unwrapped = layout()->totalMinimumSize().expandedTo(QSize(TitleBarWidth(title), 0));
            wraps_ = unwrapped.width() > available;
            wrapDecided_ = true;
            // A path or a name wider than half the screen breaks anywhere,
            // where the text has no space to break at.
            if (wraps_) {
                const QString breakable = BreakableLongRuns(label->text(), label->fontMetrics(), available / 2);
                if (breakable != label->text()) {
                    label->setText(breakable);
                    KeepCopiesWhole(*label);
                }
            }
        }
        if (label->wordWrap() != wraps_) label->setWordWrap(wraps_);
        QSize size;
        if (!wraps_) {
            // Never narrower than its title, so that the title bar shows it whole.
            size = layout()->totalMinimumSize().expandedTo(QSize(TitleBarWidth(title), 0));
        } else {
            size = QSize(available, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(available)
                                                                   : layout()->totalMinimumSize().height());
        }
        const bool resized = geometry().size() != size;
        setFixedSize(size);
        // Placed for its first size, the box stays centred where it was and
        // whole on the screen.
        if (resized) {
            QRect placed(QPoint(), size + frame);
            placed.moveCenter(before.center());
            placed.moveLeft(std::clamp(placed.left(), screenArea.left(),
                                       std::max(screenArea.left(), screenArea.right() + 1 - placed.width())));
            placed.moveTop(std::clamp(placed.top(), screenArea.top(),
                                      std::max(screenArea.top(), screenArea.bottom() + 1 - placed.height())));
            move(placed.topLeft());
        }
    }

    // Text copied from a label whose runs were made breakable is put on the
    // clipboard as the message has it, without the breaks, while the box is up.
    static void KeepCopiesWhole(QLabel& label)
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        QObject::connect(clipboard, &QClipboard::changed, &label, [clipboard](QClipboard::Mode mode) {
            QString copied = clipboard->text(mode);
            if (copied.contains(QChar(kBreakHere)))
                clipboard->setText(copied.remove(QChar(kBreakHere)), mode);
        });
    }

    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose && !clickedButton()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (refuseClose && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};
} // namespace

MsgAnswer ShowMessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title, int defaultButton)
{
    MessageRequest request;
    request.title = title;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    if (g_responder)
        return g_responder(request);

    const std::vector<ButtonSpec> specs = ButtonsOf(buttons);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QChar('\r'), QChar('\n'));

    PlatformMessageBox box(QApplication::activeWindow());
    box.title = title;
    box.setWindowTitle(title);
    box.setText(shown);
    box.setTextFormat(Qt::PlainText);
    // A path or a name in a message can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setIcon(IconOf(icon));
    for (const ButtonSpec& spec : specs)
        box.addButton(spec.button)->setText(MessageButtonText(spec.answer, text));
    const size_t defaultIndex =
        defaultButton >= 1 && size_t(defaultButton) <= specs.size() ? size_t(defaultButton - 1) : 0;
    box.setDefaultButton(specs[defaultIndex].button);
    if (const auto escape = EscapeButtonOf(buttons)) {
        box.setEscapeButton(*escape);
    } else {
        box.refuseClose = true;
        box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const ButtonSpec& spec : specs)
        if (clicked && clicked == box.button(spec.button))
            return spec.answer;
    return MsgAnswer::None;
}

int TitleBarWidth(const QString& title)
{
    // The window's icon and its minimise, maximise and close buttons, with
    // the frame: what a title bar holds beside its text.
    constexpr int kTitleBarFurniture = 4 * 32 + 2 * 16;
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    return metrics.horizontalAdvance(title) + kTitleBarFurniture;
}

QString MessageButtonText(MsgAnswer answer, const QString& text)
{
    static const QRegularExpression named(QStringLiteral("<\\s*([^<>\\s]+)\\s*>"));
    const QString latin = LatinButtonName(answer);
    for (auto it = named.globalMatch(text); it.hasNext();) {
        if (AsLatinCapitals(it.next().captured(1)) == latin)
            return latin;
    }
    return GreekButtonText(answer);
}

void SetMessageResponder(MessageResponder responder) { g_responder = std::move(responder); }

} // namespace platform
