#include "FrmPsyDat.h"

#include "SummerPsychro.h"
#include "shell/RecordFiles.h"
#include "SummerChecks.h"
#include "SummerDriver.h"
#include "SummerInputs.h"
#include "platform/Documents.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "shell/Entries.h"
#include "shell/StudyDriverView.h"
#include "shell/Files.h"
#include "shell/NumberBox.h"
#include "shell/Widgets.h"
#include "shell/LoadUnits.h"
#include "shell/Messages.h"
#include "shell/Numbers.h"
#include "shell/Startup.h"
#include "shell/StudyWindowActions.h"
#include "shell/StudyOpen.h"
#include "shell/StudyState.h"
#include "shell/WindowServices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

FrmPsyDat* g_window = nullptr;

const QColor kNavy(0, 0, 128);
const QColor kYellow(255, 255, 0);
const QColor kLightGrey(192, 192, 192);

const QString kNumber1 = QStringLiteral("#,##0.0");

// A row caption followed by its row of dots, filled up to `width` pixels so
// that the rows end together.
QString Dotted(const QString& caption, const QFontMetrics& metrics, int width)
{
    QString text = caption + QLatin1Char(' ');
    for (int i = 0; i < 200 && metrics.horizontalAdvance(text + QLatin1Char('.')) <= width; ++i)
        text += QLatin1Char('.');
    return text;
}


} // namespace

// --- Creation and the window's life

FrmPsyDat::FrmPsyDat(QWidget* parent)
    : StudyWindow(parent)
{
    g_window = this;
    setObjectName(QStringLiteral("FrmPsyDat"));
    setWindowTitle(QStringLiteral("ΨΥΧΡΟΜΕΤΡΙΚΟΙ ΥΠΟΛΟΓΙΣΜΟΙ ΑΕΡΟΣ - ΠΕΡΙΟΔΟΣ ΚΑΛΟΚΑΙΡΙΟΥ"));
    BuildControls();
    Form_Load();
}

FrmPsyDat::~FrmPsyDat()
{
    if (g_window == this) g_window = nullptr;
}

FrmPsyDat* FrmPsyDat::Instance() { return g_window; }

void FrmPsyDat::BuildControls()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 12);

    // Title of an own study.
    SSPanSIndep = AddTitleRows(main, "SSPanSIndep", QStringLiteral("Καλοκαίρι"));

    // Design conditions and loads.
    Frame2 = new QGroupBox(QStringLiteral(" ΘΕΡΜΟΚΡΑΣΙΑΚΑ ΚΑΙ ΥΓΡΑΣΙΑΚΑ ΔΕΔΟΜΕΝΑ - ΦΟΡΤΙΑ "), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* grid = new QGridLayout(Frame2);
    int row = 0;
    const QFontMetrics captionMetrics(Frame2->font());
    const int dotsEnd =
        captionMetrics.horizontalAdvance(QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΥΓΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΠΕΡΙΒΑΛΛΟΝΤΟΣ")) +
        captionMetrics.horizontalAdvance(QString(16, QLatin1Char('.')));
    auto addRow = [&](QLabel*& caption, const char* captionName, const QString& text,
                      QLineEdit*& box, const char* boxName, QLineEdit*& unit, const char* unitName,
                      const QString& unitText, QPushButton* button = nullptr) {
        caption = MakeLabel(Frame2, captionName, Dotted(text, captionMetrics, dotsEnd));
        box = MakeValueBox(Frame2, boxName, 90);
        unit = MakeCaptionBox(Frame2, unitName, unitText, 90, true);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(unit, row, 2);
        if (button) grid->addWidget(button, row, 3);
        ++row;
    };
    const QString wbCaption = QStringLiteral(" Καθορισμός της Θερμοκρασίας Υγρού Θερμομέτρου ");
    const QString rhCaption = QStringLiteral(" Καθορισμός της Σχετικής Υγρασίας ");
    CmdWBn = MakeButton(Frame2, "CmdWBn", wbCaption, false);
    CmdRHn = MakeButton(Frame2, "CmdRHn", rhCaption, false);
    CmdWBx = MakeButton(Frame2, "CmdWBx", wbCaption, false);
    CmdRHx = MakeButton(Frame2, "CmdRHx", rhCaption, false);
    addRow(Text1, "Text1", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΠΕΡΙΒΑΛΛΟΝΤΟΣ"), TxtEnvDB,
           "TxtEnvDB", TxtDBUnits, "TxtDBUnits", {});
    addRow(Text2, "Text2", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΥΓΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΠΕΡΙΒΑΛΛΟΝΤΟΣ"), TxtEnvWB,
           "TxtEnvWB", TxtWBUnits, "TxtWBUnits", {}, CmdWBn);
    addRow(Text3, "Text3", QStringLiteral("ΣΧΕΤΙΚΗ ΥΓΡΑΣΙΑ ΠΕΡΙΒΑΛΛΟΝΤΟΣ"), TxtEnvRH, "TxtEnvRH",
           TxtRHUnits, "TxtRHUnits", QStringLiteral("%"), CmdRHn);
    addRow(Text15, "Text15", QStringLiteral("ΑΠΟΛΥΤΗ ΥΓΡΑΣΙΑ ΠΕΡΙΒΑΛΛΟΝΤΟΣ"), TxtEnvAH, "TxtEnvAH",
           TxtAHUnits, "TxtAHUnits", {});
    addRow(Text4, "Text4", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΧΩΡΩΝ"), TxtSpaDB, "TxtSpaDB",
           TxtDBUn, "TxtDBUn", {});
    addRow(Text7, "Text7", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΥΓΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΧΩΡΩΝ"), TxtSpaWB, "TxtSpaWB",
           TxtWBUn, "TxtWBUn", {}, CmdWBx);
    addRow(Text8, "Text8", QStringLiteral("ΣΧΕΤΙΚΗ ΥΓΡΑΣΙΑ ΧΩΡΩΝ"), TxtSpaRH, "TxtSpaRH", TxtRHUn,
           "TxtRHUn", QStringLiteral("%"), CmdRHx);
    addRow(Text16, "Text16", QStringLiteral("ΑΠΟΛΥΤΗ ΥΓΡΑΣΙΑ ΧΩΡΩΝ"), TxtSpaAH, "TxtSpaAH", TxtAHUn,
           "TxtAHUn", {});
    addRow(Text5, "Text5", QStringLiteral("ΣΥΝΟΛΙΚΟ ΑΙΣΘΗΤΟ ΦΟΡΤΙΟ ΧΩΡΩΝ"), TxtSens, "TxtSens",
           TxtUnSens, "TxtUnSens", {});
    addRow(Text6, "Text6", QStringLiteral("ΣΥΝΟΛΙΚΟ ΛΑΝΘΑΝΟΝ ΦΟΡΤΙΟ ΧΩΡΩΝ"), TxtLat, "TxtLat",
           TxtUnLat, "TxtUnLat", {});
    grid->setColumnStretch(0, 1);
    main->addWidget(Frame2);
    // The absolute humidities are only ever computed.
    TxtEnvAH->setReadOnly(true);
    TxtSpaAH->setReadOnly(true);

    // Kind of air handling, fresh air, load unit.
    auto* choices = new QGridLayout;
    CboKind = new QComboBox(this);
    CboKind->setObjectName(QStringLiteral("CboKind"));
    choices->addWidget(CboKind, 0, 0, 1, 6);

    OptAmount = new QRadioButton(this);
    OptAmount->setObjectName(QStringLiteral("OptAmount"));
    LblAmount = MakeLabel(this, "LblAmount", QStringLiteral("Νωπός Αέρας, σε [ m³/h ]"));
    TxtAmount = MakeValueBox(this, "TxtAmount", 90);
    // Room for either unit's caption, so the amount box stays in place.
    LblAmount->setMinimumWidth(LblAmount->fontMetrics().horizontalAdvance(
                                   QStringLiteral("Νωπός Αέρας, σε [ m³/h ]")) + 8);
    choices->addWidget(OptAmount, 1, 0);
    choices->addWidget(LblAmount, 1, 1);
    choices->addWidget(TxtAmount, 1, 2);

    OptPerCent = new QRadioButton(this);
    OptPerCent->setObjectName(QStringLiteral("OptPerCent"));
    LblPerCent = MakeLabel(this, "LblPerCent", QStringLiteral("Νωπός Αέρας επί τοις %"));
    CboPerC = new QComboBox(this);
    CboPerC->setObjectName(QStringLiteral("CboPerC"));
    CboPerC->setEditable(true);
    CboPerC->setInsertPolicy(QComboBox::NoInsert);
    CboPerC->setFixedWidth(90);
    // A percentage of the supply air, typed as into the number boxes; its
    // whole text is selected on entry and at the first click after it.
    NumberBox::AttachList(CboPerC, QString::fromLatin1(kPercentPattern), NumberBox::ListNumbers::Whole);
    choices->addWidget(OptPerCent, 2, 0);
    choices->addWidget(LblPerCent, 2, 1);
    choices->addWidget(CboPerC, 2, 2);
    auto* group = new QButtonGroup(this);
    group->addButton(OptAmount);
    group->addButton(OptPerCent);

    // The load unit reads as one line: "ΕΠΙΛΕΓΟΥΜΕ ΤΟ : [unit] ΤΟΥ ΑΙΣΘΗΤΟΥ ΦΟΡΤΙΟΥ".
    auto* unitsRow = new QHBoxLayout;
    Label2 = MakeLabel(this, "Label2", QStringLiteral("ΕΠΙΙΛΕΓΟΥΜΕ ΤΟ :"));
    CboUnits = new QComboBox(this);
    CboUnits->setObjectName(QStringLiteral("CboUnits"));
    Label3 = MakeLabel(this, "Label3", QStringLiteral("ΤΟΥ ΑΙΣΘΗΤΟΥ ΦΟΡΤΙΟΥ"));
    unitsRow->addWidget(Label2);
    unitsRow->addWidget(CboUnits, 1);
    unitsRow->addWidget(Label3);
    choices->addLayout(unitsRow, 3, 0, 1, 6);
    choices->setColumnStretch(5, 1);
    main->addLayout(choices);

    // Buttons, wait box and picture.
    // The picture: a cooling process on a small chart.
    AddBottomRow(main, QStringLiteral(" Παλαιό Αρχείο Δεδομένων Καλοκαιριού "),
                 QStringLiteral(".. Περιμένετε ..") + QLatin1Char('\n'),
                 SmallChartPicture({QPoint(90, 40), QPoint(60, 52), QPoint(40, 62)}));
    // A click on the exit button leaves the focus where it is, so the box
    // being left computes nothing while the exit question is open.
    SSCommand3->setFocusPolicy(Qt::TabFocus);

    // Handlers.
    ConnectSharedHandlers();

    // The window sees every key first; boxes and captions report their focus
    // and clicks here.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    // The number boxes: the window's keys first, then the box's key filter
    // (digits and the decimal separator: a load in kW or refrigeration tons
    // needs one), the Enter route, and the computation when a box is left.
    const std::pair<QLineEdit*, void (FrmPsyDat::*)()> numberBoxes[] = {
        {TxtEnvDB, &FrmPsyDat::TxtEnvDB_LostFocus}, {TxtEnvWB, &FrmPsyDat::TxtEnvWB_LostFocus},
        {TxtEnvRH, &FrmPsyDat::TxtEnvRH_LostFocus}, {TxtSpaDB, &FrmPsyDat::TxtSpaDB_LostFocus},
        {TxtSpaWB, &FrmPsyDat::TxtSpaWB_LostFocus}, {TxtSpaRH, &FrmPsyDat::TxtSpaRH_LostFocus},
        {TxtSens, &FrmPsyDat::TxtSens_LostFocus},   {TxtLat, &FrmPsyDat::TxtLat_LostFocus},
        {TxtAmount, &FrmPsyDat::TxtAmount_LostFocus}};
    for (const auto& [box, lostFocus] : numberBoxes) {
        const bool grouped = box == TxtSens || box == TxtLat || box == TxtAmount;
        NumberBoxHooks hooks;
        hooks.keyPasses = SummerKeyPasses;
        hooks.enter = [this, box = box] { EnterPressed(box); };
        if (grouped)
            hooks.gotFocus = [this, box = box] { RemoveCommas(box); };
        hooks.lostFocus = [this, lostFocus = lostFocus] { (this->*lostFocus)(); };
        hooks.windowKey = [this](QKeyEvent* key) { return Form_KeyDown(key->key(), key->modifiers()); };
        hooks.maxMagnitude = kMaxBoxValue;
        NumberBox::Attach(box, std::move(hooks));
    }

    // Tab goes down the rows as the user fills them in, then through the
    // choices and the buttons; the humidity buttons (also on the keys A-D)
    // and the title button come last.
    const QList<QWidget*> tabOrder{
        TxtEnvDB, TxtEnvWB, TxtEnvRH, TxtEnvAH, TxtSpaDB, TxtSpaWB, TxtSpaRH,  TxtSpaAH,
        TxtSens,  TxtLat,   CboKind,  OptAmount, TxtAmount, OptPerCent, CboPerC, CboUnits,
        CmdVantora, CmdPSOpen, CmdPS, CmdManual, SSCommand3, CmdThema, CmdWBn, CmdRHn, CmdWBx,
        CmdRHx};
    for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    adjustSize();
    setFixedSize(sizeHint());
}

void FrmPsyDat::Form_Load()
{
    CenterForm(*this);
    PSInitialize();
    StudyState& s = Study;

    FillUnitsAndPercentLists();

    TxtAmount->clear();
    OptAmount->setChecked(true);

    s.LoadUnitName = QStringLiteral("WATT");
    s.LoadUnitWatt = -1;
    s.PrevLoadUnitName = QStringLiteral("WATT");

    s.UnitsLoading = -1;
    CboUnits->setCurrentIndex(0);
    s.UnitsLoading = 0;

    {
        const QSignalBlocker block(CboKind);
        CboKind->addItems({QStringLiteral("Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα"),
                           QStringLiteral("Ανακυκλοφορία Αέρα 100%"),
                           QStringLiteral("100% Νωπός Αέρας, που παραλαμβάνει Φορτία"),
                           QStringLiteral("100% Νωπός Αέρας, που ΔΕΝ παραλαμβάνει Φορτία")});
        CboKind->setCurrentIndex(-1);
    }
    CboKind->setCurrentIndex(0);

    if (s.IndependentStudy) {
        for (QWidget* w : {static_cast<QWidget*>(SSPanSIndep), static_cast<QWidget*>(LblTitlos),
                           static_cast<QWidget*>(LblThema), static_cast<QWidget*>(CmdThema)})
            w->setVisible(true);
        LblThema->setText(s.StudyTitle.trimmed());
        setFixedSize(sizeHint());
        CenterForm(*this);
    }
}

void FrmPsyDat::Form_Activate()
{
    StudyState& s = Study;
    if (s.IndependentStudy == -1 && s.BackFromResults == 0 && s.StudyJustOpened == 0 &&
        s.TitleJustEntered == 0 && Activated == 0) {
        for (QLineEdit* box : {TxtEnvDB, TxtEnvWB, TxtEnvRH, TxtEnvAH, TxtSpaDB, TxtSpaWB, TxtSpaRH,
                               TxtSpaAH, TxtSens, TxtLat})
            box->clear();
        TxtEnvDB->setReadOnly(false);
        TxtSpaDB->setReadOnly(false);
        TxtEnvAH->setReadOnly(true);
        TxtSpaAH->setReadOnly(true);
        TxtEnvDB->setFocus();
    } else {
        s.TitleJustEntered = 0;
    }
    Activated = -1;
}

void FrmPsyDat::Form_Unload()
{
    if (!BeginUnload()) return;
    if (g_window == this) g_window = nullptr;
    FinishUnload(Season::Winter);
}

// --- Keys and focus

bool FrmPsyDat::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    return StudyKeyDown(key, modifiers, Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier);
}

bool FrmPsyDat::eventFilter(QObject* watched, QEvent* event)
{
    // The number boxes' keys, focus and clicks are their helpers' (NumberBox).
    if (NumberBox::IsNumberBox(watched)) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyDown(key->key(), key->modifiers())) return true;
        break;
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        // (A click's own selection is the field's helper's.)
        if (watched == CboPerC || (CboPerC && watched == CboPerC->lineEdit()))
            CboPerC_GotFocus();
        break;
    }
    case QEvent::MouseButtonPress:
        if (watched == SSCommand3) ExitPressed = -1;
        else if (watched == LblAmount) LblAmount_Click();
        else if (watched == LblPerCent) LblPerCent_Click();
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that does not end in a click (released outside the button,
        // or not the left button) gives the boxes back their computations.
        if (watched == SSCommand3 &&
            (mouse->button() != Qt::LeftButton || !SSCommand3->rect().contains(mouse->position().toPoint())))
            ExitPressed = 0;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}


void FrmPsyDat::EnterPressed(QLineEdit* box)
{
    if (box == TxtAmount) TxtEnvDB->setFocus();
    else if (box == TxtSens) TxtLat->setFocus();
    else if (box == TxtLat) CmdVantora->setFocus();
    else if (box == TxtEnvDB) CmdRHn_Click();
    else if (box == TxtSpaDB) CmdRHx_Click();
    else if (box == TxtEnvRH) TxtEnvRH->text().isEmpty() ? CmdRHn_Click() : TxtSpaDB->setFocus();
    else if (box == TxtSpaRH) TxtSpaRH->text().isEmpty() ? CmdRHx_Click() : TxtSens->setFocus();
    else if (box == TxtEnvWB) {
        if (!TxtEnvRH->text().isEmpty()) TxtSpaDB->setFocus();
        else if (TxtEnvWB->text().isEmpty()) CmdWBn_Click();
    } else if (box == TxtSpaWB) {
        if (!TxtSpaRH->text().isEmpty()) TxtSens->setFocus();
        else if (TxtSpaWB->text().isEmpty()) CmdWBx_Click();
    }
}

// --- Loads and fresh air

void FrmPsyDat::TxtSens_LostFocus()
{
    const double v = ParseNumber(No_Comma(TxtSens->text()).trimmed());
    TxtSens->setText(FormatNumber(v, QStringLiteral("#,##0.00")));
    StoreLoadCache(false, ParseNumber(TxtSens->text()));
}

void FrmPsyDat::TxtLat_LostFocus()
{
    const double v = ParseNumber(No_Comma(TxtLat->text()).trimmed());
    TxtLat->setText(FormatNumber(v, QStringLiteral("#,##0.00")));
    StoreLoadCache(true, ParseNumber(TxtLat->text()));
}

void FrmPsyDat::TxtAmount_LostFocus()
{
    TxtAmount->setText(FormatFlowText(TxtAmount->text()));
    StoreFreshAirCache(ParseNumber(TxtAmount->text()));
}

// --- Air states

bool FrmPsyDat::IsMetricStudy() const { return CboUnits->currentIndex() != 5; }

void FrmPsyDat::ChooseHumidity(QLineEdit* dryBulb, QLineEdit* marked, QLineEdit* typed, QLineEdit* absolute)
{
    if (Study.Busy != 0 || Study.IndependentStudy != -1) return;
    if (dryBulb->text().isEmpty()) {
        dryBulb->setFocus();
        return;
    }
    marked->setText(kComputeMarker);
    marked->setReadOnly(true);
    typed->setReadOnly(false);
    if (!HoldsNumber(typed->text())) typed->clear();
    absolute->clear();
    typed->setFocus();
}

void FrmPsyDat::CmdRHn_Click() { ChooseHumidity(TxtEnvDB, TxtEnvWB, TxtEnvRH, TxtEnvAH); }
void FrmPsyDat::CmdWBn_Click() { ChooseHumidity(TxtEnvDB, TxtEnvRH, TxtEnvWB, TxtEnvAH); }
void FrmPsyDat::CmdRHx_Click() { ChooseHumidity(TxtSpaDB, TxtSpaWB, TxtSpaRH, TxtSpaAH); }
void FrmPsyDat::CmdWBx_Click() { ChooseHumidity(TxtSpaDB, TxtSpaRH, TxtSpaWB, TxtSpaAH); }

void FrmPsyDat::FillFromRH(bool outdoor, bool rewriteDryBulb)
{
    QLineEdit* dbBox = outdoor ? TxtEnvDB : TxtSpaDB;
    QLineEdit* wbBox = outdoor ? TxtEnvWB : TxtSpaWB;
    QLineEdit* rhBox = outdoor ? TxtEnvRH : TxtSpaRH;
    const float db = static_cast<float>(ParseNumber(Trimmed(dbBox)));
    const float rh = static_cast<float>(ParseNumber(Trimmed(rhBox)));
    const AirStateValues v = WetBulbFromRH(outdoor, db, rh, IsMetricStudy());
    if (rewriteDryBulb) dbBox->setText(FormatNumber(db, kNumber1));
    if (!v.IsAir) {
        // Air beyond the property table, or above saturation: what was
        // computed for the row is emptied, never shown for air it is not.
        // With the wet bulb typed (its relative humidity locked) that is the
        // relative humidity, and the wet bulb typed stays.
        ShowNoAir(outdoor, rhBox->isReadOnly() ? rhBox : wbBox);
        return;
    }
    wbBox->setText(FormatNumber(v.WetBulb, kNumber1));
    (outdoor ? TxtEnvAH : TxtSpaAH)->setText(FormatNumber(v.Humidity, kNumber1));
}

void FrmPsyDat::FillFromWetBulb(bool outdoor)
{
    QLineEdit* wbBox = outdoor ? TxtEnvWB : TxtSpaWB;
    QLineEdit* rhBox = outdoor ? TxtEnvRH : TxtSpaRH;
    const float db = static_cast<float>(ParseNumber(Trimmed(outdoor ? TxtEnvDB : TxtSpaDB)));
    const float wb = static_cast<float>(ParseNumber(Trimmed(wbBox)));
    const AirStateValues v = RHFromWetBulb(outdoor, db, wb, IsMetricStudy());
    wbBox->setText(FormatNumber(v.WetBulb, kNumber1));
    if (!v.IsAir) {
        // A wet bulb above its dry bulb, or a temperature beyond the table:
        // no humidity is shown, and the calculation's check names the value.
        ShowNoAir(outdoor, rhBox);
        return;
    }
    rhBox->setText(FormatNumber(v.RH, kNumber1));
    (outdoor ? TxtEnvAH : TxtSpaAH)->setText(FormatNumber(v.Humidity, kNumber1));
}

void FrmPsyDat::ShowNoAir(bool outdoor, QLineEdit* computed)
{
    computed->clear();
    (outdoor ? TxtEnvAH : TxtSpaAH)->clear();
}

void FrmPsyDat::TxtEnvDB_LostFocus()
{
    if (ExitPressed) return;
    Study.MetricUnits = IsMetricStudy() ? 1 : 0;
    if (!NumberChanged(TxtEnvDB) || Trimmed(TxtEnvDB).isEmpty()) return;
    const QString wb = TxtEnvWB->text();
    if ((wb.isEmpty() || wb == kComputeMarker) && !HoldsNumber(TxtEnvRH->text())) return;
    FillFromDryBulb(true);
}

void FrmPsyDat::TxtEnvRH_LostFocus()
{
    if (ExitPressed) return;
    if (Trimmed(TxtEnvDB).isEmpty()) return;
    if (!NumberChanged(TxtEnvRH)) {
        const QString wb = TxtEnvWB->text();
        if ((!wb.isEmpty() && wb != kComputeMarker) || TxtEnvRH->text() == kComputeMarker) return;
        TxtEnvRH->setReadOnly(false);
        TxtEnvWB->clear();
        return;
    }
    FillFromRH(true, false);
}

void FrmPsyDat::TxtEnvWB_LostFocus()
{
    Study.MetricUnits = IsMetricStudy() ? 1 : 0;
    if (ExitPressed) return;
    if (!NumberChanged(TxtEnvWB)) return;
    FillFromWetBulb(true);
}

void FrmPsyDat::TxtSpaDB_LostFocus()
{
    Study.MetricUnits = IsMetricStudy() ? 1 : 0;
    if (ExitPressed) return;
    if (!NumberChanged(TxtSpaDB) || Trimmed(TxtSpaDB).isEmpty()) return;
    const QString wb = TxtSpaWB->text();
    if ((wb.isEmpty() || wb == kComputeMarker) && !HoldsNumber(TxtSpaRH->text())) return;
    FillFromDryBulb(false);
}

void FrmPsyDat::FillFromDryBulb(bool outdoor)
{
    // A wet bulb typed whose relative humidity is still to come (or was
    // emptied for air beyond the table) gives it; otherwise the relative
    // humidity stays and gives the wet bulb.
    if (!HumidityFromWetBulb(outdoor ? TxtEnvWB : TxtSpaWB, outdoor ? TxtEnvRH : TxtSpaRH)) {
        FillFromRH(outdoor, true);
        return;
    }
    QLineEdit* dbBox = outdoor ? TxtEnvDB : TxtSpaDB;
    dbBox->setText(FormatNumber(BoxNumber(dbBox), kNumber1));
    FillFromWetBulb(outdoor);
}

void FrmPsyDat::TxtSpaRH_LostFocus()
{
    if (ExitPressed) return;
    if (!NumberChanged(TxtSpaRH)) return;
    FillFromRH(false, false);
}

void FrmPsyDat::TxtSpaWB_LostFocus()
{
    Study.MetricUnits = IsMetricStudy() ? 1 : 0;
    if (ExitPressed) return;
    if (!NumberChanged(TxtSpaWB)) return;
    FillFromWetBulb(false);
}

// A humidity still waiting for its value is computed from the dry bulb and
// the other humidity of its air state before a calculation reads the boxes:
// the wet bulb from the relative humidity typed, the relative humidity from
// the wet bulb typed. Air that is none (a wet bulb above its dry bulb, a
// temperature beyond the table) gets no humidity, and what was typed stays.
void FrmPsyDat::ResolveComputeMarkers()
{
    Study.MetricUnits = IsMetricStudy() ? 1 : 0;
    for (const bool outdoor : {true, false})
        ResolveComputeMarker(outdoor ? TxtEnvDB : TxtSpaDB, outdoor ? TxtEnvWB : TxtSpaWB, outdoor ? TxtEnvRH : TxtSpaRH,
                             [&] { FillFromRH(outdoor, false); }, [&] { FillFromWetBulb(outdoor); });
}

// --- Kind of air handling, fresh air, load units

void FrmPsyDat::SetLoadBoxesLook(bool hidden)
{
    for (QLineEdit* box : {TxtSens, TxtLat}) {
        QPalette pal = box->palette();
        pal.setColor(QPalette::Base, kNavy);
        pal.setColor(QPalette::Text, hidden ? kNavy : kYellow);
        box->setPalette(pal);
        box->setReadOnly(hidden);
        if (hidden) box->clear();
    }
}

void FrmPsyDat::CboKind_Click()
{
    switch (CboKind->currentIndex()) {
    case 0:
        for (QWidget* w : {static_cast<QWidget*>(OptAmount), static_cast<QWidget*>(TxtAmount),
                           static_cast<QWidget*>(OptPerCent), static_cast<QWidget*>(CboPerC)})
            w->setEnabled(true);
        OptAmount->setChecked(true);
        SetLoadBoxesLook(false);
        break;
    case 1:
        for (QWidget* w : {static_cast<QWidget*>(OptAmount), static_cast<QWidget*>(TxtAmount),
                           static_cast<QWidget*>(OptPerCent), static_cast<QWidget*>(CboPerC)})
            w->setEnabled(false);
        SetLoadBoxesLook(false);
        break;
    case 2:
    case 3:
        OptAmount->setEnabled(true);
        TxtAmount->setEnabled(true);
        OptAmount->setChecked(true);
        OptPerCent->setEnabled(false);
        CboPerC->setEnabled(false);
        SetLoadBoxesLook(CboKind->currentIndex() == 3);
        break;
    default:
        break;
    }
}

void FrmPsyDat::OptAmount_Click()
{
    if (!OptAmount->isChecked()) OptAmount->setChecked(true);
    TxtAmount->setEnabled(true);
    SetBoxBackground(TxtAmount, QApplication::palette().color(QPalette::Base));
    if (Activated) TxtAmount->setFocus();
    SetBoxBackground(CboPerC, kLightGrey);
    CboPerC->setEditText({});
    CboPerC->setCurrentIndex(-1);
    CboPerC->setEnabled(false);
}

void FrmPsyDat::OptPerCent_Click()
{
    if (!OptPerCent->isChecked()) OptPerCent->setChecked(true);
    TxtAmount->clear();
    SetBoxBackground(TxtAmount, kLightGrey);
    TxtAmount->setEnabled(false);
    CboPerC->setEnabled(true);
    SetBoxBackground(CboPerC, QApplication::palette().color(QPalette::Base));
    CboPerC->setCurrentIndex(9);
}

void FrmPsyDat::LblAmount_Click()
{
    if (!OptAmount->isEnabled()) return;
    OptAmount->setChecked(true);
    TxtAmount->setFocus();
}

void FrmPsyDat::LblPerCent_Click()
{
    if (!OptPerCent->isEnabled()) return;
    OptPerCent->setChecked(true);
    CboPerC->setFocus();
}

void FrmPsyDat::CboPerC_GotFocus() { SelectActiveText(); }

void FrmPsyDat::CboUnits_Click()
{
    LoadUnitChosen(CboUnits->currentIndex(), TxtEnvDB, [this] { Change_Summer_Data(); });
}

void FrmPsyDat::Change_Summer_Data()
{
    UnitChangeTexts t{TxtEnvDB->text(), TxtEnvWB->text(), TxtEnvAH->text(),
                      TxtSpaDB->text(), TxtSpaWB->text(), TxtSpaAH->text(),
                      TxtAmount->text(), TxtSens->text(),  TxtLat->text()};
    ::Change_Summer_Data(t, Study.PrevLoadUnitName, Study.LoadUnitName);
    TxtEnvDB->setText(t.EnvDB);
    TxtEnvWB->setText(t.EnvWB);
    TxtEnvAH->setText(t.EnvAH);
    TxtSpaDB->setText(t.SpaDB);
    TxtSpaWB->setText(t.SpaWB);
    TxtSpaAH->setText(t.SpaAH);
    TxtAmount->setText(t.Amount);
    TxtSens->setText(t.Sens);
    TxtLat->setText(t.Lat);
}

// --- Buttons

void FrmPsyDat::CmdThema_Click()
{
    ProgramFolderPath();
    StudyState& s = Study;
    PSDataSnapshot v;
    v.OutDB = s.OutDB = BoxNumber(TxtEnvDB);
    v.OutWB = s.OutWB = BoxNumber(TxtEnvWB);
    v.OutRH = s.OutRH = BoxNumber(TxtEnvRH);
    v.OutAH = s.OutW = BoxNumber(TxtEnvAH);
    v.RoomDB = s.RoomDB = BoxNumber(TxtSpaDB);
    v.RoomWB = s.RoomWB = BoxNumber(TxtSpaWB);
    v.RoomRH = s.RoomRH = BoxNumber(TxtSpaRH);
    v.RoomAH = s.RoomW = BoxNumber(TxtSpaAH);
    v.SensLoad = BoxNumber(TxtSens);
    v.LatLoad = BoxNumber(TxtLat);
    // A snapshot nothing reads back: when it cannot be written the title
    // dialog still opens, after the message.
    if (!WritePSDataFile(v))
        ShowCodedMessage(kWorkFileUnwritable, [] { MessagesPS(); });
    CallEntry(Entries.ShowTitleDialog);
}

void FrmPsyDat::CmdPSOpen_Click()
{
    StudyState& s = Study;
    if (s.Busy) return;
    if (s.IndependentStudy) {
        s.FileDialogOpenMode = -1;
        s.StudyJustOpened = -1;
        OpenPSFile_S();
        s.FileDialogOpenMode = 0;
    }
    // The caches start from what the boxes show, opened or not, so that a
    // later change of load unit re-expresses these values.
    StoreLoadCache(false, ParseNumber(TxtSens->text()));
    StoreFreshAirCache(ParseNumber(TxtAmount->text()));
    StoreLoadCache(true, ParseNumber(TxtLat->text()));
}

void FrmPsyDat::OpenPSFile_S()
{
    StudyState& s = Study;
    s.FilePattern = QStringLiteral("*.AIR");
    s.FileDialogOpenMode = -1;
    s.OpenStudyRequest = -1;
    CallEntry(Entries.ShowStudyFileDialog);
    s.OpenStudyRequest = 0;
    if (s.FileName.trimmed() == kEscapePath) {
        s.FileName.clear();
        return;
    }
    if (s.FileName.isEmpty()) return;

    // The study and its title file are read whole before anything changes;
    // a study that cannot be read leaves the window and the state as they were.
    OpenedStudy opened = ReadStudyForOpen(s.FileName, s.FilePattern);
    if (opened.status != OpenedStudy::Status::Ok || !CommitOpenedStudy(opened)) {
        s.FileName.clear();
        ShowOpenRefusal(opened);
        return;
    }
    if (s.NewSupplyDB != 0) {
        if (s.MetricUnits == 1)
            s.NewSupplyEnglish = 0;
        else if (s.MetricUnits == 0)
            s.NewSupplyEnglish = 1;
    }
    ProgramFolderPath();
    PutValuesOnSummerForm();
}

void FrmPsyDat::PutValuesOnSummerForm()
{
    StudyState& s = Study;
    // The lists' and options' handlers run as a user's choice would and may
    // change values of the state; the study is read back from the work file
    // after them.
    int16_t unitCode = 0;
    const auto readBack = [&s, &unitCode] {
        QString kind;
        ReadStudyResultsFile(ResultsLayout::Current, kind, unitCode, s);
    };
    LblThema->setText(s.StudyTitle);
    readBack();
    // A study is shown in the units its values are in: the load unit of its
    // title file unless the file holds its values in other units (a study
    // saved while the results showed the other unit system).
    s.LoadUnitName = OpenedStudyUnitWord(s.LoadUnitName, unitCode);
    // What the boxes show, and so what the calculate button reads.
    const SummerDriverInput shown = OpenedSummerInput(s);

    const int16_t unit = LoadUnitPosition(s.LoadUnitName);
    if (unit > 0) CboUnits->setCurrentIndex(unit - 1);
    SetLoadUnits(static_cast<int16_t>(CboUnits->currentIndex() + 1), this);
    s.PrevLoadUnitName = s.LoadUnitName;

    if (shown.KindIndex >= 0) CboKind->setCurrentIndex(shown.KindIndex);

    if (shown.OptAmount) {
        OptAmount->setChecked(true);
        TxtAmount->setText(shown.Amount);
    } else if (shown.OptPerCent) {
        OptPerCent->setChecked(true);
        CboPerC->setEditText(shown.PerCent);
    }
    readBack();

    // Each air state shows its stored values and its humidity ratio computed
    // afresh from the dry bulb and the relative humidity; the ratio is kept.
    const bool metric = s.MetricUnits != 0;
    const auto showAirState = [&](bool outdoor, QLineEdit* db, QLineEdit* wb, QLineEdit* rh, QLineEdit* ah) {
        const float dryBulb = outdoor ? s.OutDB : s.RoomDB, relative = outdoor ? s.OutRH : s.RoomRH;
        db->setText(outdoor ? shown.EnvDB : shown.SpaDB);
        wb->setText(outdoor ? shown.EnvWB : shown.SpaWB);
        rh->setText(outdoor ? shown.EnvRH : shown.SpaRH);
        // A study beyond the property table shows no humidity for it.
        const AirStateValues air = WetBulbFromRH(outdoor, dryBulb, relative, metric);
        ah->setText(air.IsAir ? FormatNumber(air.Humidity, QStringLiteral("#,##0.0")) : QString());
        return air.Humidity;
    };
    const float outWgr = showAirState(true, TxtEnvDB, TxtEnvWB, TxtEnvRH, TxtEnvAH);
    readBack();
    const float roomWgr = showAirState(false, TxtSpaDB, TxtSpaWB, TxtSpaRH, TxtSpaAH);
    readBack();
    s.OutWgr = outWgr;
    s.RoomWgr = roomWgr;

    TxtSens->setText(shown.Sens);
    TxtLat->setText(shown.Lat);
    TxtEnvDB->setReadOnly(false);
    TxtSpaDB->setReadOnly(false);
}

void FrmPsyDat::SSCommand3_Click()
{
    ExitPressed = -1;
    StudyState& s = Study;
    if (s.Busy) return;
    const ExitChoice choice = AskExitOrChangeSeason();
    if (choice == ExitChoice::EndProgram) {
        DeleteTempFiles();
        close();   // the unload ends the program
        return;
    }
    if (choice == ExitChoice::Stay) {
        ExitPressed = 0;
        return;
    }

    // Change of season. Closing this window must not end the program while
    // the season choice follows.
    QPointer<FrmPsyDat> self(this);
    DeleteTempFiles();
    CloseForSeasonChange();
    if (self) self->ExitPressed = 0;
    ChooseSeasonAgain();
}

// --- The calculation

void FrmPsyDat::CmdVantora_Click()
{
    if (Study.Busy) return;
    ResolveComputeMarkers();
    SummerDriverInput in;
    in.EnvDB = TxtEnvDB->text();
    in.EnvWB = TxtEnvWB->text();
    in.EnvRH = TxtEnvRH->text();
    in.SpaDB = TxtSpaDB->text();
    in.SpaWB = TxtSpaWB->text();
    in.SpaRH = TxtSpaRH->text();
    in.Sens = TxtSens->text();
    in.Lat = TxtLat->text();
    in.Amount = TxtAmount->text();
    in.PerCent = CboPerC->currentText();
    in.Thema = LblThema->text();
    in.KindIndex = CboKind->currentIndex();
    in.UnitsIndex = CboUnits->currentIndex();
    in.OptAmount = OptAmount->isChecked();
    in.OptPerCent = OptPerCent->isChecked();
    StudyWindowDriverView view(*this);
    RunSummerCalculation(in, view);
}
