#include "StudyWindow.h"

#include "platform/Window.h"
#include "shell/Files.h"
#include "shell/StudyState.h"
#include "shell/StudyWindowActions.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

StudyWindow::StudyWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
}

bool StudyWindow::BeginUnload()
{
    if (unloaded_) return false;
    unloaded_ = true;
    StudyState& s = Study;
    s.LoadUnitWatt = s.LoadUnitKcal = s.LoadUnitKW = s.LoadUnitRT = s.LoadUnitBtuh = s.LoadUnitBtu = 0;
    s.ResultUnitWatt = s.ResultUnitKcal = s.ResultUnitKW = s.ResultUnitRT = s.ResultUnitBtuh =
        s.ResultUnitBtu = 0;
    s.DataFormActive = 0;
    Activated = 0;
    DeleteTempFiles();
    s.BackFromResults = 0;
    s.StudyJustOpened = 0;
    return true;
}

void StudyWindow::FinishUnload(Season otherSeason)
{
    StudyState& s = Study;
    UnloadStudyWindowOf(otherSeason);
    if (s.SeasonChanging == 0) EndProgram();
    else s.SeasonChanging = 0;
}

bool StudyWindow::StudyKeyDown(int key, Qt::KeyboardModifiers modifiers, Qt::KeyboardModifiers allowed,
                               const std::array<QPushButton*, 4>& humidityButtons)
{
    const Qt::KeyboardModifiers other = modifiers & ~allowed;
    if (other == Qt::NoModifier) {
        // The letter keys, whatever the keyboard layout (Greek α, β, ψ, δ).
        QPushButton* button = nullptr;
        switch (key) {
        case Qt::Key_A: case 0x391: button = humidityButtons[0]; break;
        case Qt::Key_B: case 0x392: button = humidityButtons[1]; break;
        case Qt::Key_C: case 0x3A8: button = humidityButtons[2]; break;
        case Qt::Key_D: case 0x394: button = humidityButtons[3]; break;
        default: break;
        }
        if (button) {
            button->click();
            return true;
        }
    }
    if (key == Qt::Key_F2 && (modifiers & Qt::ControlModifier)) {
        ShowRecentStudiesOrMessage();
        return true;
    }
    return false;
}

void StudyWindow::keyPressEvent(QKeyEvent* event)
{
    if (Form_KeyDown(event->key(), event->modifiers())) return;
    QWidget::keyPressEvent(event);
}

void StudyWindow::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    QWidget::closeEvent(event);
}

void StudyWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Form_Activate();
}

void StudyWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Activated) Form_Activate();
}

void StudyWindow::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    platform::DrawSunkenEdge(*this);
}

void StudyWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    update();
}
