#include "shell/Widgets.h"

#include "shell/StudyTitleFile.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

int WidthToShow(const QLineEdit* box, const QString& text)
{
    // The box's own text margin (2 pixels a side), its text margins, and the
    // frame the style draws.
    const QMargins margins = box->textMargins();
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    return box->fontMetrics().horizontalAdvance(text) + 2 * 2 + margins.left() + margins.right() + 2 * frame + 2;
}

QLineEdit* MakeValueBox(QWidget* parent, const char* name, int width, bool readOnly)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setReadOnly(readOnly);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(std::max(width, WidthToShow(box, kWidestNumberText)));
    return box;
}

QLineEdit* MakeResultBox(QWidget* parent, const char* name, int width)
{
    QLineEdit* box = MakeValueBox(parent, name, width, true);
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

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, bool autoDefault)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    if (!autoDefault)
        button->setAutoDefault(false);
    return button;
}

bool TitleKeyRefused(const QKeyEvent& key) { return std::ranges::any_of(key.text(), TitleCharRefused); }

void KeepTitleBoxStorable(QLineEdit& box)
{
    const QString text = box.text();
    const QString kept = TitleBoxText(text);
    if (kept == text)
        return;
    const int cursor = int(TitleBoxText(text.left(box.cursorPosition())).size());
    box.setText(kept);
    box.setCursorPosition(cursor);
}
