// Small builders of the controls the study-file dialogs share: labels and
// buttons that carry their control's name as their object name.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

inline QLabel* NamedLabel(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A label that shows a value, in a sunken frame.
inline QLabel* ValueLabel(QWidget* parent, const char* name)
{
    QLabel* label = NamedLabel(parent, name);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

inline QPushButton* NamedButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
