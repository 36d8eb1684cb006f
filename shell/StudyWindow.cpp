/*
 * Gives the summer and winter study windows their common behaviour: it builds shared rows, wires
 * controls to virtual handlers that each season overrides, and turns Qt events into Form_ calls. A
 * season's window has to create its controls before ConnectSharedHandlers runs. Unloading goes in
 * two halves, BeginUnload and then FinishUnload, and the SeasonChanging mark in the global Study
 * decides whether the program ends with the window. The static helpers near the end judge what the
 * number boxes hold, telling an empty box or a compute marker from a typed zero.
 */
#include "StudyWindow.h"

#include "platform/Window.h"
#include "shell/Files.h"
#include "shell/LoadUnits.h"
#include "shell/NumberBox.h"
#include "shell/StudyDriverView.h"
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
#include <QPainter>
#include <QPainterPath>
#include <vector>
#include <QVBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

StudyWindow::StudyWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
}

// The leading :: picks the free function; without it the call would find this member again and
// recurse without end.
void StudyWindow::SetProgramEndHandler(std::function<void()> handler)
{
    ::SetProgramEndHandler(std::move(handler));
}

void StudyWindow::CmdPS_Click() { CallEntry(Entries.ShowProcessWindow); }

void StudyWindow::CmdManual_Click() { ShowUserManual(); }

void StudyWindow::RemoveCommas(QLineEdit* box)
{
    // The cast gives null when the focus is on something other than a line edit, or nowhere, and
    // then nothing is changed.
    if (!box) box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (box) box->setText(RemoveCommasText(box->text()));
}

bool StudyWindow::BeginUnload()
{
    if (unloaded_) return false;
    // Set before the resets, so a second unload, even one begun while this one runs, gets false
    // and does nothing.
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
    // The study opened in this window goes with it: the next season's window
    // starts a study of its own, whose title must not be written beside this
    // one's file (over a title file of the same name) nor its printouts be
    // proposed under this one's name.
    s.FileName.clear();
    s.StudyName.clear();
    return true;
}

void StudyWindow::FinishUnload(Season otherSeason)
{
    StudyState& s = Study;
    UnloadStudyWindowOf(otherSeason);
    // SeasonChanging is -1 here when CloseForSeasonChange started the close; the program then goes
    // on and the mark is used up. On an ordinary close it is 0 and the program ends.
    if (s.SeasonChanging == 0) EndProgram();
    else s.SeasonChanging = 0;
}

bool StudyWindow::StudyKeyDown(int key, Qt::KeyboardModifiers modifiers, Qt::KeyboardModifiers allowed)
{
    // Only modifiers outside `allowed` block the letters: with Shift allowed, Shift+A leaves
    // nothing over and presses the button, while Ctrl+A leaves Ctrl and falls through.
    const Qt::KeyboardModifiers other = modifiers & ~allowed;
    if (other == Qt::NoModifier) {
        // The letter keys, whatever the keyboard layout (Greek α, β, ψ, δ).
        QPushButton* button = nullptr;
        switch (key) {
        case Qt::Key_A: case 0x391: button = CmdWBn; break;
        case Qt::Key_B: case 0x392: button = CmdRHn; break;
        case Qt::Key_C: case 0x3A8: button = CmdWBx; break;
        case Qt::Key_D: case 0x394: button = CmdRHx; break;
        default: break;
        }
        if (button) {
            // click() does nothing on a disabled button, yet the key still counts as taken and
            // goes no further.
            button->click();
            return true;
        }
    }
    // Tests for Ctrl alone, whatever `allowed` says, so Ctrl+Shift+F2 is taken as well.
    if (key == Qt::Key_F2 && (modifiers & Qt::ControlModifier)) {
        ShowRecentStudiesOrMessage();
        return true;
    }
    return false;
}

QLabel* StudyWindow::AddTitleRows(QVBoxLayout* main, const char* panelName, const QString& season)
{
    QLabel* panel = MakeLabel(this, panelName,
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
    LblTitlos = MakeLabel(this, "LblTitlos", QStringLiteral("ΘΕΜΑ-ΤΙΤΛΟΣ ΤΗΣ ΜΕΛΕΤΗΣ"));
    LblThema = MakeLabel(this, "LblThema", QStringLiteral("ΘΕΜΑ-ΤΙΤΛΟΣ ΤΗΣ ΜΕΛΕΤΗΣ"));
    LblThema->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LblThema->setMinimumWidth(420);
    CmdThema = MakeButton(this, "CmdThema", QStringLiteral(" Θέμα-Τίτλος της Μελέτης "), false);
    titleRow->addWidget(LblTitlos);
    titleRow->addWidget(LblThema, 1);
    titleRow->addWidget(CmdThema);
    main->addLayout(titleRow);
    // Hidden explicitly, because a child that was never hidden would appear together with the
    // window. Hidden widgets take no room in the layout.
    for (QWidget* w : {static_cast<QWidget*>(panel), static_cast<QWidget*>(LblTitlos),
                       static_cast<QWidget*>(LblThema), static_cast<QWidget*>(CmdThema)})
        w->setVisible(false);
    return panel;
}

void StudyWindow::AddBottomRow(QVBoxLayout* main, const QString& openCaption, const QString& waitText,
                               const platform::Picture& picture)
{
    auto* bottom = new QHBoxLayout;
    CmdVantora = MakeButton(this, "CmdVantora", QStringLiteral("ΨΥΧΡΟΜΕΤΡΙΚΟΙ ΥΠΟΛΟΓΙΣΜΟΙ"), false);
    QFont bold = CmdVantora->font();
    bold.setBold(true);
    CmdVantora->setFont(bold);
    CmdPSOpen = MakeButton(this, "CmdPSOpen", openCaption, false);
    CmdPS = MakeButton(this, "CmdPS", QStringLiteral(" Στοιχειώδης Ψυχρομετρική Μεταβολή "), false);
    CmdManual = MakeButton(this, "CmdManual", QStringLiteral(" Εγχειρίδιο Προγράμματος "), false);
    SSCommand3 = MakeButton(this, "SSCommand3", QStringLiteral("ΕΞΟΔΟΣ ΑΠΟ ΤΑ ΔΕΔΟΜΕΝΑ"), false);
    auto* buttons = new QGridLayout;
    buttons->addWidget(CmdVantora, 0, 0, 1, 2);
    buttons->addWidget(CmdPSOpen, 1, 0);
    buttons->addWidget(CmdPS, 1, 1);
    buttons->addWidget(CmdManual, 2, 0);
    buttons->addWidget(SSCommand3, 2, 1);
    bottom->addLayout(buttons, 1);
    TxtWait = MakeLabel(this, "TxtWait", waitText);
    TxtWait->setAlignment(Qt::AlignCenter);
    TxtWait->setFrameStyle(QFrame::Box | QFrame::Plain);
    TxtWait->setStyleSheet(
        QStringLiteral("QLabel { background: rgb(255,255,192); color: rgb(128,0,0); font-weight: bold; }"));
    TxtWait->setVisible(false);
    bottom->addWidget(TxtWait);
    Image1 = MakeLabel(this, "Image1", {});
    platform::ShowPicture(Image1, picture);
    bottom->addWidget(Image1);
    main->addLayout(bottom);
}

// All the controls named here must exist by now, the humidity buttons, lists and options included:
// Qt makes no connection from a null sender and merely warns. The lambdas call virtual methods, so
// the season's version runs. Passing `this` as context ends the connections when the window is
// destroyed.
void StudyWindow::ConnectSharedHandlers()
{
    connect(CmdThema, &QPushButton::clicked, this, [this] { CmdThema_Click(); });
    connect(CmdVantora, &QPushButton::clicked, this, [this] { CmdVantora_Click(); });
    connect(CmdPSOpen, &QPushButton::clicked, this, [this] { CmdPSOpen_Click(); });
    connect(CmdPS, &QPushButton::clicked, this, [this] { CmdPS_Click(); });
    connect(CmdManual, &QPushButton::clicked, this, [this] { CmdManual_Click(); });
    connect(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
    connect(CmdWBn, &QPushButton::clicked, this, [this] { CmdWBn_Click(); });
    connect(CmdRHn, &QPushButton::clicked, this, [this] { CmdRHn_Click(); });
    connect(CmdWBx, &QPushButton::clicked, this, [this] { CmdWBx_Click(); });
    connect(CmdRHx, &QPushButton::clicked, this, [this] { CmdRHx_Click(); });
    // A list's click runs whenever its selection changes, also when the window
    // sets it.
    connect(CboKind, &QComboBox::currentIndexChanged, this, [this] { CboKind_Click(); });
    connect(CboUnits, &QComboBox::currentIndexChanged, this, [this] { CboUnits_Click(); });
    // toggled also fires for the option being switched off; testing `on` runs one handler per
    // switch instead of two.
    connect(OptAmount, &QRadioButton::toggled, this, [this](bool on) { if (on) OptAmount_Click(); });
    connect(OptPerCent, &QRadioButton::toggled, this, [this](bool on) { if (on) OptPerCent_Click(); });
}

void StudyWindow::FillUnitsAndPercentLists()
{
    StudyState& s = Study;
    s.FormLoading = -1;
    {
        const QSignalBlocker block(CboUnits);
        // The order is fixed by LoadUnitChosen, which passes index + 1 to SetLoadUnits: [RT] at
        // index 3 is unit 4, and [Btu/h] with [°F] at index 5 is unit 6.
        CboUnits->addItems({QStringLiteral("[Watts], [°C], Ενθαλπία -> [KJ/Kg]"),
                            QStringLiteral("[Kcal/h], [°C], Ενθαλπία -> [Kcal/Kg]"),
                            QStringLiteral("[Kw], [°C], Ενθαλπία -> [KJ/Kg]"),
                            QStringLiteral("[RT], [°C], Ενθαλπία -> [KJ/Kg]"),
                            QStringLiteral("[Btu/h], [°C], Ενθαλπία -> [Kcal/Kg]"),
                            QStringLiteral("[Btu/h], [°F], Ενθαλπία -> [Btu/Lb]")});
        // Adding entries to an empty list selects the first one, so the choice is cleared while
        // the signals are still blocked; otherwise the unit handler would run during loading.
        CboUnits->setCurrentIndex(-1);
    }
    s.FormLoading = 0;

    {
        const QSignalBlocker block(CboPerC);
        for (int i = 1; i <= 85; ++i) CboPerC->addItem(ToLocalDecimal(i));
        CboPerC->setCurrentIndex(-1);
        CboPerC->setEditText({});
    }
}

void StudyWindow::LoadUnitChosen(int index, QWidget* firstBox, const std::function<void()>& changeData)
{
    StudyState& s = Study;
    // While the form loads, no unit is taken and the focus stays put, but the name comparison
    // below still runs.
    if (!s.FormLoading) {
        SetLoadUnits(static_cast<int16_t>(index + 1), this);
        if (!s.UnitsLoading) firstBox->setFocus();
    }
    if (s.PrevLoadUnitName != s.LoadUnitName) {
        // Runs before PrevLoadUnitName is updated, so `changeData` can still see both the old and
        // the new unit name. If the names are equal, the boxes are left alone and nothing is
        // converted twice.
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
    // Must be set before close(), which runs closeEvent and with it the unload at once;
    // FinishUnload reads the mark there.
    s.SeasonChanging = -1;
    const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    // Qt would otherwise quit the application if this is the last window open, before the other
    // season's window is shown. The former setting is put back after the close.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    close();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnClose);
    // Clears the mark also when the close did not get as far as FinishUnload, as for a window
    // already unloaded; a mark left over would keep the next ordinary close from ending the
    // program. `s` refers to the global state, so it outlives the window.
    s.SeasonChanging = 0;
}

// The small chart of a study window, a process drawn through its points.
static void PaintSmallChart(QPainter& p, const std::vector<QPoint>& process)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawLine(8, 72, 112, 72);
    p.drawLine(112, 72, 112, 8);
    QPainterPath saturation;
    saturation.moveTo(8, 70);
    for (int x = 8; x <= 112; x += 4) {
        // t runs from 0 to 1 across the chart, and its cube bends the curve upwards. At x = 60, t
        // is 0.5 and y is 62.25; at x = 112, y is 8, the top of the right-hand axis. Steps of 4
        // land exactly on 112.
        const double t = (x - 8) / 104.0;
        saturation.lineTo(x, 70 - 62 * t * t * t);
    }
    p.setPen(QPen(QColor(0, 70, 160), 2));
    p.drawPath(saturation);
    p.setPen(QPen(QColor(200, 60, 40), 2));
    // The first point has no predecessor, so a single point gives a dot and no line, and an empty
    // process gives neither.
    const QPoint* previous = nullptr;
    for (const QPoint& pt : process) {
        if (previous) p.drawLine(*previous, pt);
        previous = &pt;
    }
    p.setBrush(QColor(200, 60, 40));
    for (const QPoint& pt : process) p.drawEllipse(QPointF(pt), 2.5, 2.5);
}

platform::Picture StudyWindow::SmallChartPicture(std::initializer_list<QPoint> process)
{
    // The points are copied into a vector that the lambda owns, because the array behind an
    // initializer_list does not outlive the call and the painting may come later.
    return {QSize(120, 80), [points = std::vector<QPoint>(process)](QPainter& p) { PaintSmallChart(p, points); },
            QColor(250, 250, 245)};
}

void StudyWindow::SetBoxBackground(QWidget* box, const QColor& color)
{
    QPalette pal = box->palette();
    // Base is the palette role that entry fields use for their background; the other colours stay
    // as they were.
    pal.setColor(QPalette::Base, color);
    box->setPalette(pal);
}

void StudyWindow::keyPressEvent(QKeyEvent* event)
{
    // A key the season takes stops here; the others go to QWidget, which lets them pass on to the
    // parent.
    if (Form_KeyDown(event->key(), event->modifiers())) return;
    QWidget::keyPressEvent(event);
}

void StudyWindow::closeEvent(QCloseEvent* event)
{
    // Runs on each close event; the flag in BeginUnload is what keeps the resets from happening
    // twice.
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
    // Until Activated is set, showEvent alone runs Form_Activate, so the first activation is not
    // handled twice. BeginUnload sets it back to 0, so an activation change during the closing
    // runs nothing.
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
    // The sunken edge follows the window's size, so the whole window is repainted and no old edge
    // is left inside it.
    update();
}

QString StudyWindow::Trimmed(const QLineEdit* box) { return box->text().trimmed(); }

float StudyWindow::BoxNumber(const QLineEdit* box) { return static_cast<float>(ParseNumber(box->text())); }

bool StudyWindow::HoldsNumber(const QString& text)
{
    // kComputeMarker holds no digit.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool StudyWindow::NumberChanged(const QLineEdit* box)
{
    // The marker is the window's, put there by a humidity button while the
    // box had the focus (the keys A-D): no value was typed.
    if (box->text() == kComputeMarker) return false;
    // Call this only for boxes that belong to a NumberBox, since the entry is used directly.
    const NumberBox* entry = NumberBox::Of(box);
    // The second test is for a typed zero: a box empty on entry read 0, so typing "0" leaves the
    // value equal, but now there is a digit where there was none. Going from 24 to an empty box
    // counts through the first test, as 0 differs from 24.
    return BoxNumber(box) != entry->valueAtFocus()
           || (HoldsNumber(box->text()) && !HoldsNumber(entry->textAtFocus()));
}

bool StudyWindow::HumidityFromWetBulb(const QLineEdit* wb, const QLineEdit* rh)
{
    const auto showsNumber = [&](const QLineEdit* box) { return !Trimmed(box).isEmpty() && Trimmed(box) != kComputeMarker; };
    // With the humidity locked and showing the marker, a wet bulb of 19 gives true. Once the
    // humidity shows a value, or while the user can type it, the result is false.
    return rh->isReadOnly() && !showsNumber(rh) && showsNumber(wb);
}

void StudyWindow::ResolveComputeMarker(const QLineEdit* db, const QLineEdit* wb, const QLineEdit* rh,
                                       const std::function<void()>& fromRH, const std::function<void()>& fromWetBulb)
{
    // Without a dry bulb neither humidity can be computed, so the marker stays.
    if (Trimmed(db).isEmpty()) return;
    // At most one of the two is computed. If both boxes show the marker, or the other one holds no
    // digit, nothing runs.
    if (wb->text() == kComputeMarker && HoldsNumber(rh->text())) fromRH();
    else if (rh->text() == kComputeMarker && HoldsNumber(wb->text())) fromWetBulb();
}
