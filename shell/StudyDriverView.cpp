/*
 * Carries the driver's requests to the real widgets, looking each one up by object name at every
 * call; a name with no matching widget is passed over silently.
 */
#include "StudyDriverView.h"

#include <QLabel>
#include <QLineEdit>
#include <QWidget>

void StudyWindowDriverView::ClearBoxes(const QStringList& names)
{
    for (const QString& name : names)
        if (auto* box = window_.findChild<QLineEdit*>(name)) box->clear();
}

void StudyWindowDriverView::FocusControl(const QString& name)
{
    if (auto* control = window_.findChild<QWidget*>(name)) control->setFocus();
}

void StudyWindowDriverView::SetWaitVisible(bool visible)
{
    if (auto* wait = window_.findChild<QWidget*>(QStringLiteral("TxtWait"))) {
        wait->setVisible(visible);
        // Painted at once, since a calculation that follows would keep the event loop from drawing
        // it.
        if (visible) wait->repaint();
    }
}

void StudyWindowDriverView::SetAmountText(const QString& text)
{
    if (auto* box = window_.findChild<QLineEdit*>(QStringLiteral("TxtAmount"))) box->setText(text);
}
