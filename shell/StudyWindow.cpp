#include "StudyWindow.h"

#include "platform/Window.h"
#include "shell/Files.h"
#include "shell/LoadUnits.h"
#include "shell/NumberBox.h"
#include "shell/Numbers.h"
#include "shell/StudyState.h"
#include "shell/StudyWindowActions.h"
#include "shell/UnitCaches.h"
#include "shell/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QVBoxLayout>
#include <QPushButton>

StudyWindow::StudyWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
}

void StudyWindow::SetProgramEndHandler(std::function<void()> handler)
{
    ::SetProgramEndHandler(std::move(handler));
}

void StudyWindow::CmdPS_Click() { CallEntry(Entries.ShowProcessWindow); }

void StudyWindow::CmdManual_Click() { ShowUserManual(); }

void StudyWindow::RemoveCommas(QLineEdit* box)
{
    if (!box) box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (box) box->setText(RemoveCommasText(box->text()));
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

void StudyWindow::AddTitleRows(QVBoxLayout* main, const char* panelName, const QString& season,
                               QLabel*& panel, QLabel*& titlos, QLabel*& thema, QPushButton*& cmdThema)
{
    panel = MakeLabel(this, panelName,
                      QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Αέρος") + QString(40, QLatin1Char(' ')) +
                          QStringLiteral("Υπολογισμοί για ") + season);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMargin(4);
    QFont panelFont = panel->font();
    panelFont.setBold(true);
    panel->setFont(panelFont);
    main->addWidget(panel);

    auto* titleRow = new QHBoxLayout;
    titlos = MakeLabel(this, "LblTitlos", QStringLiteral("ΘΕΜΑ-ΤΙΤΛΟΣ ΤΗΣ ΜΕΛΕΤΗΣ"));
    thema = MakeLabel(this, "LblThema", QStringLiteral("ΘΕΜΑ-ΤΙΤΛΟΣ ΤΗΣ ΜΕΛΕΤΗΣ"));
    thema->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    thema->setMinimumWidth(420);
    cmdThema = MakeButton(this, "CmdThema", QStringLiteral(" Θέμα-Τίτλος της Μελέτης "), false);
    titleRow->addWidget(titlos);
    titleRow->addWidget(thema, 1);
    titleRow->addWidget(cmdThema);
    main->addLayout(titleRow);
    for (QWidget* w : {static_cast<QWidget*>(panel), static_cast<QWidget*>(titlos),
                       static_cast<QWidget*>(thema), static_cast<QWidget*>(cmdThema)})
        w->setVisible(false);
}

StudyWindow::BottomRow StudyWindow::AddBottomRow(QVBoxLayout* main, const QString& openCaption,
                                                 const QString& waitText, const QPixmap& picture)
{
    BottomRow b;
    auto* bottom = new QHBoxLayout;
    b.calculate = MakeButton(this, "CmdVantora", QStringLiteral("ΨΥΧΡΟΜΕΤΡΙΚΟΙ ΥΠΟΛΟΓΙΣΜΟΙ"), false);
    QFont bold = b.calculate->font();
    bold.setBold(true);
    b.calculate->setFont(bold);
    b.open = MakeButton(this, "CmdPSOpen", openCaption, false);
    b.process = MakeButton(this, "CmdPS", QStringLiteral(" Στοιχειώδης Ψυχρομετρική Μεταβολή "), false);
    b.manual = MakeButton(this, "CmdManual", QStringLiteral(" Εγχειρίδιο Προγράμματος "), false);
    b.exit = MakeButton(this, "SSCommand3", QStringLiteral("ΕΞΟΔΟΣ ΑΠΟ ΤΑ ΔΕΔΟΜΕΝΑ"), false);
    auto* buttons = new QGridLayout;
    buttons->addWidget(b.calculate, 0, 0, 1, 2);
    buttons->addWidget(b.open, 1, 0);
    buttons->addWidget(b.process, 1, 1);
    buttons->addWidget(b.manual, 2, 0);
    buttons->addWidget(b.exit, 2, 1);
    bottom->addLayout(buttons, 1);
    b.wait = MakeLabel(this, "TxtWait", waitText);
    b.wait->setAlignment(Qt::AlignCenter);
    b.wait->setFrameStyle(QFrame::Box | QFrame::Plain);
    b.wait->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(255,255,192); color: rgb(128,0,0); font-weight: bold; }"));
    b.wait->setVisible(false);
    bottom->addWidget(b.wait);
    b.picture = MakeLabel(this, "Image1", {});
    b.picture->setPixmap(picture);
    bottom->addWidget(b.picture);
    main->addLayout(bottom);
    return b;
}

void StudyWindow::FillUnitsAndPercentLists(QComboBox* units, QComboBox* percent)
{
    StudyState& s = Study;
    s.FormLoading = -1;
    {
        const QSignalBlocker block(units);
        units->addItems({QStringLiteral("[Watts], [°C], Ενθαλπία -> [KJ/Kg]"),
                         QStringLiteral("[Kcal/h], [°C], Ενθαλπία -> [Kcal/Kg]"),
                         QStringLiteral("[Kw], [°C], Ενθαλπία -> [KJ/Kg]"),
                         QStringLiteral("[RT], [°C], Ενθαλπία -> [KJ/Kg]"),
                         QStringLiteral("[Btu/h], [°C], Ενθαλπία -> [Kcal/Kg]"),
                         QStringLiteral("[Btu/h], [°F], Ενθαλπία -> [Btu/Lb]")});
        units->setCurrentIndex(-1);
    }
    s.FormLoading = 0;

    {
        const QSignalBlocker block(percent);
        for (int i = 1; i <= 85; ++i) percent->addItem(ToLocalDecimal(i));
        percent->setCurrentIndex(-1);
        percent->setEditText({});
    }
}

void StudyWindow::LoadUnitChosen(int index, QWidget* firstBox, const std::function<void()>& changeData)
{
    StudyState& s = Study;
    if (!s.FormLoading) {
        SetLoadUnits(static_cast<int16_t>(index + 1), this);
        if (!s.UnitsLoading) firstBox->setFocus();
    }
    if (s.PrevLoadUnitName != s.LoadUnitName) {
        changeData();
        s.PrevLoadUnitName = s.LoadUnitName;
        // The box that took the focus above recorded its number in the old
        // unit; it holds the re-expressed one now, which is not a change.
        if (NumberBox* focused = NumberBox::Of(QApplication::focusWidget())) focused->rememberNow();
    }
}

void StudyWindow::CloseForSeasonChange()
{
    // Nothing of the window is touched after close(): it may be gone.
    StudyState& s = Study;
    s.SeasonChanging = -1;
    const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    close();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnClose);
    s.SeasonChanging = 0;
}

void StudyWindow::SetBoxBackground(QWidget* box, const QColor& color)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, color);
    box->setPalette(pal);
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
