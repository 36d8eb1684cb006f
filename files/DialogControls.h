// A label that shows a value in a sunken frame, as the study-file dialogs
// show paths, names, dates and titles.
#pragma once

#include "shell/Widgets.h"

#include <QLabel>

inline QLabel* ValueLabel(QWidget* parent, const char* name)
{
    QLabel* label = MakeLabel(parent, name, QString());
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
