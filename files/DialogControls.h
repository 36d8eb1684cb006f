// Labels that show a value in a sunken frame, as the study-file dialogs show
// paths, names, dates and titles.
#pragma once

#include "shell/Widgets.h"

#include <QLabel>

inline QLabel* Sunken(QLabel* label)
{
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

// A date, a time, a title: its text can be selected.
inline QLabel* ValueLabel(QWidget* parent, const char* name)
{
    QLabel* label = Sunken(MakeLabel(parent, name, QString()));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A file name or a folder path, however long, on one line that never widens
// its dialog (MakeNameLabel).
inline QLabel* NameValueLabel(QWidget* parent, const char* name) { return Sunken(MakeNameLabel(parent, name)); }
