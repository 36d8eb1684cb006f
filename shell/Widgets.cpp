/*
 * Builds the named boxes, labels and buttons of the windows and keeps title boxes to text that can
 * be stored. Number boxes get a fixed width measured from the font, so that wide numbers are not
 * cut, and long names are drawn shortened in the middle with the full text as a tooltip. Each
 * widget is created with the given parent, which owns and deletes it.
 */
#include "shell/Widgets.h"

#include "platform/Window.h"
#include "shell/StudyTitleFile.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHelpEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

int WidthToShow(const QLineEdit* box, const QString& text)
{
    // The box's own text margin (2 pixels a side), its text margins, and the
    // frame the style draws.
    const QMargins margins = box->textMargins();
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    // With a text 60 pixels wide, no text margins and a frame of 2, this gives 60 + 4 + 0 + 4 + 2
    // = 70.
    return box->fontMetrics().horizontalAdvance(text) + 2 * 2 + margins.left() + margins.right() + 2 * frame + 2;
}

QLineEdit* MakeValueBox(QWidget* parent, const char* name, int width, bool readOnly)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(readOnly);
    box->setAlignment(Qt::AlignRight);
    // The width asked for is only a lower limit; a larger font widens the box. It is measured
    // once, so a font set later does not change it.
    box->setFixedWidth(std::max(width, WidthToShow(box, kWidestNumberText)));
    return box;
}

QLineEdit* MakeResultBox(QWidget* parent, const char* name, int width)
{
    QLineEdit* box = MakeValueBox(parent, name, width, true);
    // Starts from the width MakeValueBox settled on, so the box can only grow here.
    box->setFixedWidth(std::max(box->width(), WidthToShow(box, kWidestResultText)));
    return box;
}

QLineEdit* MakeCaptionBox(QWidget* parent, const char* name, const QString& text, int width, bool transparent)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFixedWidth(width);
    if (transparent)
        box->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    return box;
}

// The name may be null; the label then keeps an empty object name.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

namespace {

// A label for texts of unknown length: its size hints keep a long name from stretching the window,
// and painting shortens whatever does not fit. text() keeps the full name throughout.
class NameLabel : public QLabel {
public:
    using QLabel::QLabel;

    QSize sizeHint() const override
    {
        QSize hint = QLabel::sizeHint();
        hint.setWidth(std::min(hint.width(), platform::ScreenArea().width() / 2));
        return hint;
    }

    // A plain label asks for its whole text as minimum; the smaller width lets a layout squeeze
    // this one down to a few letters around the ellipsis.
    QSize minimumSizeHint() const override
    {
        const QSize least = QLabel::minimumSizeHint();
        return {std::min(least.width(), 2 * frameWidth() + fontMetrics().horizontalAdvance(QStringLiteral("WWW…W"))),
                least.height()};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect room = TextRoom();
        style()->drawItemText(&painter, room, int(alignment()), palette(), isEnabled(), ShownText(room),
                              foregroundRole());
    }

    bool event(QEvent* event) override
    {
        // The tooltip appears only when the name is cut, judged by the same room and shortening as
        // paintEvent uses, so the two must stay in step. A tooltip set explicitly goes to QLabel
        // instead.
        if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
            const QRect room = TextRoom();
            if (ShownText(room) != text())
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QLabel::event(event);
    }

private:
    // Where the text goes: inside the frame and the margin, and an indent of
    // half an "x" from a frame, as a plain label has it.
    QRect TextRoom() const
    {
        const int side = indent() >= 0 ? indent() : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(u'x') / 2 : 0);
        return contentsRect().adjusted(margin() + side, margin(), -margin() - side, -margin());
    }

    QString ShownText(const QRect& room) const
    {
        return fontMetrics().elidedText(text(), Qt::ElideMiddle, room.width());
    }
};

} // namespace

QLabel* MakeNameLabel(QWidget* parent, const char* name)
{
    auto* label = new NameLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, bool autoDefault)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    // Only switched off, never on: otherwise Qt's own default holds, under which a button in a
    // dialog can be triggered by Enter.
    if (!autoDefault)
        button->setAutoDefault(false);
    return button;
}

// Keys without text, such as the arrows, give an empty range and are therefore not refused.
bool TitleKeyRefused(const QKeyEvent& key) { return std::ranges::any_of(key.text(), TitleCharRefused); }

void KeepTitleBoxStorable(QLineEdit& box)
{
    const QString text = box.text();
    const QString kept = TitleBoxText(text);
    // Leaving early matters because setText moves the cursor to the end and clears the undo
    // history, even for an equal text.
    if (kept == text)
        return;
    // The part before the cursor is cleaned by itself and its length taken, so the cursor stays
    // behind the same kept characters; this must be worked out before setText moves it.
    const int cursor = int(TitleBoxText(text.left(box.cursorPosition())).size());
    box.setText(kept);
    box.setCursorPosition(cursor);
}
