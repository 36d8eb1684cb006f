/*
 * Builds the winter study window and runs it from typing to calculation. Leaving a temperature or
 * humidity box completes that air state, the missing humidity being worked out from the dry bulb
 * and the other one. The handlers share the global Study: they store units, caches and flags
 * there, and a change of load unit rewrites the texts of the boxes in place. The calculate button
 * settles humidities still waiting, copies the texts into a WinterDriverInput and hands it to
 * RunWinterCalculation. Opening a saved study replays the list choices through the same handlers
 * and writes the boxes last, because those handlers clear or convert what the boxes hold.
 */
#include "FrmPsyDaW.h"

#include "WinterFiles.h"
#include "WinterChecks.h"
#include "WinterDriver.h"
#include "WinterInputs.h"
#include "platform/Documents.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "shell/Entries.h"
#include "shell/RecordFiles.h"
#include "shell/StudyDriverView.h"
#include "shell/StudyOpen.h"
#include "shell/Files.h"
#include "shell/LoadUnits.h"
#include "shell/NumberBox.h"
#include "shell/Numbers.h"
#include "shell/Startup.h"
#include "shell/StudyState.h"
#include "shell/StudyWindowActions.h"
#include "shell/TextRecords.h"
#include "shell/UnitCaches.h"
#include "shell/Widgets.h"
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
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>


namespace {

// The window that Instance() hands out, not owned here. It is null before the first window is
// built and after the registered one is unloaded or destroyed.
FrmPsyDaW* g_window = nullptr;

// Navy is the ground of the load box, and its text turns navy as well when the box is locked, so a
// locked box looks blank.
const QColor kNavy(0, 0, 128);
const QColor kYellow(255, 255, 0);
// Background of an input that the current choices make unusable.
const QColor kLightGrey(192, 192, 192);

// One decimal for temperatures and humidities, so a typed 0 comes back as 0.0.
const QString kNumber1 = QStringLiteral("#,##0.0");

// Tells a value from the marker of a humidity still to be computed. It looks at the text and not
// at the number, so a temperature of 0 counts as a value.
bool ShowsTypedValue(const QLineEdit* box)
{
    return !box->text().isEmpty() && box->text() != kComputeMarker;
}

} // namespace

// --- Creation and the window's life

FrmPsyDaW::FrmPsyDaW(QWidget* parent)
    : StudyWindow(parent)
{
    // Registered before the controls are built, so Instance() already finds this window while
    // Form_Load runs.
    g_window = this;
    setObjectName(QStringLiteral("FrmPsyDaW"));
    setWindowTitle(QStringLiteral("ΨΥΧΡΟΜΕΤΡΙΚΟΙ ΥΠΟΛΟΓΙΣΜΟΙ ΑΕΡΟΣ - ΠΕΡΙΟΔΟΣ ΧΕΙΜΩΝΑ"));
    // Form_Load fills and selects in the controls made here, so this has to come first.
    BuildControls();
    Form_Load();
}

FrmPsyDaW::~FrmPsyDaW()
{
    // A window built later may have taken the place already; only the window's own registration is
    // removed.
    if (g_window == this) g_window = nullptr;
}

FrmPsyDaW* FrmPsyDaW::Instance() { return g_window; }

namespace {

// The parent deletes the list; the object name is what findChild looks it up by.
QComboBox* List(QWidget* parent, const char* name)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    return list;
}

} // namespace

// Creates the controls with empty lists and connects their handlers. Form_Load fills the lists
// afterwards, so a selection made there already runs the handlers.
void FrmPsyDaW::BuildControls()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 12);

    SSPanWIndep = AddTitleRows(main, "SSPanWIndep", QStringLiteral("Χειμώνα"));

    // Design conditions and the room load.
    Frame2 = new QGroupBox(QStringLiteral(" ΘΕΡΜΟΚΡΑΣΙΑΚΑ ΚΑΙ ΥΓΡΑΣΙΑΚΑ ΔΕΔΟΜΕΝΑ "), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* grid = new QGridLayout(Frame2);
    int row = 0;
    // Adds one row of caption, value box and unit box and stores the three widgets in the members
    // passed by reference. The optional button takes the fourth column, and row moves on by
    // itself.
    auto addRow = [&](QLabel*& caption, const char* captionName, const QString& text, QLineEdit*& box,
                      const char* boxName, QLineEdit*& unit, const char* unitName, const QString& unitText,
                      QPushButton* button = nullptr) {
        caption = MakeLabel(Frame2, captionName, text);
        box = MakeValueBox(Frame2, boxName, 90);
        unit = MakeCaptionBox(Frame2, unitName, unitText, 70, true);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(unit, row, 2);
        if (button) grid->addWidget(button, row, 3);
        ++row;
    };
    const QString wbCaption = QStringLiteral(" Καθορισμός της Θερμοκρασίας Υγρού Θερμομέτρου ");
    const QString rhCaption = QStringLiteral(" Καθορισμός της Σχετικής Υγρασίας ");
    // Made before the rows because addRow only places them. The two ending in n go beside the
    // outdoor humidities, the two ending in x beside those of the room.
    CmdWBn = MakeButton(Frame2, "CmdWBn", wbCaption, false);
    CmdRHn = MakeButton(Frame2, "CmdRHn", rhCaption, false);
    CmdWBx = MakeButton(Frame2, "CmdWBx", wbCaption, false);
    CmdRHx = MakeButton(Frame2, "CmdRHx", rhCaption, false);
    addRow(Text1, "Text1", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΠΕΡΙΒΑΛΛΟΝΤΟΣ..............."),
           TxtEnvDB, "TxtEnvDB", TxtDBUnits, "TxtDBUnits", {});
    addRow(Text2, "Text2", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΥΓΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΠΕΡΙΒΑΛΛΟΝΤΟΣ.............."),
           TxtEnvWB, "TxtEnvWB", TxtWBUnits, "TxtWBUnits", {}, CmdWBn);
    addRow(Text3, "Text3",
           QStringLiteral("ΣΧΕΤΙΚΗ ΥΓΡΑΣΙΑ ΠΕΡΙΒΑΛΛΟΝΤΟΣ..........................................."),
           TxtEnvRH, "TxtEnvRH", TxtRHUnits, "TxtRHUnits", QStringLiteral("%"), CmdRHn);
    addRow(Text4, "Text4", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΧΩΡΩΝ.........................."),
           TxtSpaDB, "TxtSpaDB", TxtDBUn, "TxtDBUn", {});
    addRow(Text7, "Text7", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΥΓΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΧΩΡΩΝ............................"),
           TxtSpaWB, "TxtSpaWB", TxtWBUn, "TxtWBUn", {}, CmdWBx);
    addRow(Text8, "Text8",
           QStringLiteral("ΣΧΕΤΙΚΗ ΥΓΡΑΣΙΑ ΧΩΡΩΝ........................................................"),
           TxtSpaRH, "TxtSpaRH", TxtRHUn, "TxtRHUn", QStringLiteral("%"), CmdRHx);
    addRow(Text5, "Text5",
           QStringLiteral("ΣΥΝΟΛΙΚΟ ΑΙΣΘΗΤΟ ΦΟΡΤΙΟ ΧΩΡΩΝ.........................................."),
           TxtSens, "TxtSens", TxtUnSens, "TxtUnSens", {});
    grid->setColumnStretch(0, 1);
    main->addWidget(Frame2);

    // Kind of air handling, fresh air, load unit, the unit in summer.
    auto* choices = new QGridLayout;
    // The row number moves on with the last widget of each row, so the widgets before it in the
    // same row must use plain crow.
    int crow = 0;
    CboKind = List(this, "CboKind");
    choices->addWidget(CboKind, crow++, 0, 1, 5);

    OptAmount = new QRadioButton(this);
    OptAmount->setObjectName(QStringLiteral("OptAmount"));
    LblAmount = MakeLabel(this, "LblAmount", QStringLiteral("Νωπός Αέρας, σε [ m³/h ]"));
    // Keeps at least the width of this text plus 8 pixels, whatever text the caption is given
    // later.
    LblAmount->setMinimumWidth(LblAmount->fontMetrics().horizontalAdvance(LblAmount->text()) + 8);
    TxtAmount = MakeValueBox(this, "TxtAmount", 90);
    choices->addWidget(OptAmount, crow, 0);
    choices->addWidget(LblAmount, crow, 1);
    choices->addWidget(TxtAmount, crow++, 2);

    OptPerCent = new QRadioButton(this);
    OptPerCent->setObjectName(QStringLiteral("OptPerCent"));
    LblPerCent = MakeLabel(this, "LblPerCent", QStringLiteral("Νωπός Αέρας επί τοις %"));
    CboPerC = List(this, "CboPerC");
    CboPerC->setEditable(true);
    // Typed text is never added to the list. Code selects entries by position, and an inserted one
    // would shift them.
    CboPerC->setInsertPolicy(QComboBox::NoInsert);
    CboPerC->setFixedWidth(90);
    // A percentage of the supply air, typed as into the number boxes.
    NumberBox::AttachList(CboPerC, QString::fromLatin1(kPercentPattern), NumberBox::ListNumbers::Whole);
    // Set by the kind of air handling; nothing reads it, so it is not shown.
    CboPerCent = List(this, "CboPerCent");
    CboPerCent->setVisible(false);
    choices->addWidget(OptPerCent, crow, 0);
    choices->addWidget(LblPerCent, crow, 1);
    choices->addWidget(CboPerC, crow++, 2);
    // One button is checked at a time: checking either by code also unchecks the other, which
    // OptAmount_Click and OptPerCent_Click rely on.
    auto* group = new QButtonGroup(this);
    group->addButton(OptAmount);
    group->addButton(OptPerCent);

    auto* unitsRow = new QHBoxLayout;
    Label2 = MakeLabel(this, "Label2", QStringLiteral("ΕΠΙΙΛΕΓΟΥΜΕ ΤΟ :"));
    CboUnits = List(this, "CboUnits");
    Label3 = MakeLabel(this, "Label3", QStringLiteral("ΤΟΥ ΑΙΣΘΗΤΟΥ ΦΟΡΤΙΟΥ"));
    unitsRow->addWidget(Label2);
    unitsRow->addWidget(CboUnits, 1);
    unitsRow->addWidget(Label3);
    choices->addLayout(unitsRow, crow++, 0, 1, 5);

    CboKindy = List(this, "CboKindy");
    choices->addWidget(CboKindy, crow++, 0, 1, 5);

    LblSF = MakeLabel(this, "LblSF", QStringLiteral("Παροχή Αέρα από το Καλοκαίρι"));
    TxtSF = MakeValueBox(this, "TxtSF", 90);
    LblSFR = MakeLabel(this, "LblSFR", kFlowM3h);
    choices->addWidget(LblSF, crow, 1);
    choices->addWidget(TxtSF, crow, 2);
    choices->addWidget(LblSFR, crow++, 3);

    LblTo = MakeLabel(this, "LblTo", QStringLiteral("Θερμοκρασία Εξόδου από το Στοιχείο"));
    CboTo = List(this, "CboTo");
    CboTo->setEditable(true);
    // As with the percentages, typed temperatures stay out of the list, so kDefaultCoilIndex keeps
    // pointing at the same entry.
    CboTo->setInsertPolicy(QComboBox::NoInsert);
    CboTo->setFixedWidth(90);
    // A temperature of up to three whole digits and one decimal after the
    // regional decimal separator, typed as into the number boxes: the other
    // separator is refused aloud, as it would be read as a thousands
    // separator (45.5 as 455 under a decimal comma).
    const QString decimal = Study.DecimalSep.isEmpty() ? QStringLiteral("[.,]")
                                                       : QRegularExpression::escape(Study.DecimalSep);
    // Under a decimal comma 113 and 45,5 fit the pattern, while 1130 and 45,55 do not. The empty
    // text fits as well, so an empty box is left for the calculation to refuse.
    NumberBox::AttachList(CboTo, QStringLiteral("[0-9]{0,3}(%1[0-9]?)?").arg(decimal));
    TxtTempOut = MakeValueBox(this, "TxtTempOut", 90);
    TxtTempOut->setReadOnly(true);
    TxtTempOut->setVisible(false);
    LblTherm = MakeLabel(this, "LblTherm", kThermC);
    // The list and the read-only box share one cell. The box takes the place of the list when the
    // coil temperature follows from the room instead of being chosen.
    auto* coilCell = new QHBoxLayout;
    coilCell->setContentsMargins(0, 0, 0, 0);
    coilCell->addWidget(CboTo);
    coilCell->addWidget(TxtTempOut);
    choices->addWidget(LblTo, crow, 1);
    choices->addLayout(coilCell, crow, 2);
    choices->addWidget(LblTherm, crow++, 3);
    choices->setColumnStretch(4, 1);
    main->addLayout(choices);

    // Buttons, wait box and picture.
    // The picture: a heating and humidifying process on a small chart.
    AddBottomRow(main, QStringLiteral(" Παλαιό Αρχείο Δεδομένων Χειμώνα "), QStringLiteral(".. Περιμένετε .."),
                 SmallChartPicture({QPoint(24, 66), QPoint(70, 66), QPoint(78, 50), QPoint(96, 50)}));

    // Handlers.
    ConnectSharedHandlers();
    // The signal comes only when the position changes; SelectAndClick calls the handler itself for
    // a position already selected.
    connect(CboKindy, &QComboBox::currentIndexChanged, this, [this] { CboKindy_Click(); });

    // The window sees every key first; boxes and captions report their focus
    // and clicks here.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
    // The number boxes: the window's keys first, then the box's key filter,
    // the Enter route, and the computation when a box is left.
    const std::tuple<QLineEdit*, WinterBox, void (FrmPsyDaW::*)()> numberBoxes[] = {
        {TxtEnvDB, WinterBox::EnvDB, &FrmPsyDaW::TxtEnvDB_LostFocus},
        {TxtEnvWB, WinterBox::EnvWB, &FrmPsyDaW::TxtEnvWB_LostFocus},
        {TxtEnvRH, WinterBox::EnvRH, &FrmPsyDaW::TxtEnvRH_LostFocus},
        {TxtSpaDB, WinterBox::SpaDB, &FrmPsyDaW::TxtSpaDB_LostFocus},
        {TxtSpaWB, WinterBox::SpaWB, &FrmPsyDaW::TxtSpaWB_LostFocus},
        {TxtSpaRH, WinterBox::SpaRH, &FrmPsyDaW::TxtSpaRH_LostFocus},
        {TxtSens, WinterBox::Sens, &FrmPsyDaW::TxtSens_LostFocus},
        {TxtAmount, WinterBox::Amount, &FrmPsyDaW::TxtAmount_LostFocus},
        {TxtSF, WinterBox::SF, &FrmPsyDaW::TxtSF_LostFocus}};
    // Each hook copies what it needs by an initialised capture, since the hooks outlive the loop
    // and C++17 does not let a lambda capture a structured binding directly.
    for (const auto& [box, which, lostFocus] : numberBoxes) {
        NumberBoxHooks hooks;
        hooks.keyPasses = [which = which](QChar c) { return WinterKeyPasses(which, c); };
        // The summer flow box has no place in the Enter route, and EnterPressed has no branch for
        // it.
        if (which != WinterBox::SF) hooks.enter = [this, box = box] { EnterPressed(box); };
        // The load and the two flows are reformatted by their LostFocus handlers, so their texts
        // pass through RemoveCommas when the box is entered again.
        if (which == WinterBox::Sens || which == WinterBox::Amount || which == WinterBox::SF)
            hooks.gotFocus = [this, box = box] { RemoveCommas(box); };
        hooks.lostFocus = [this, lostFocus = lostFocus] { (this->*lostFocus)(); };
        // The number boxes skip eventFilter, so the window's own keys reach Form_KeyDown through
        // this hook.
        hooks.windowKey = [this](QKeyEvent* key) { return Form_KeyDown(key->key(), key->modifiers()); };
        NumberBox::Attach(box, std::move(hooks));
    }

    const QList<QWidget*> tabOrder{TxtEnvDB, TxtEnvWB,  TxtEnvRH,   TxtSpaDB, TxtSpaWB,   TxtSpaRH,
                                   TxtSens,  CboKind,   OptAmount,  TxtAmount, OptPerCent, CboPerC,
                                   CboUnits, CboKindy,  TxtSF,      CboTo,    CmdVantora, CmdPSOpen,
                                   CmdPS,    CmdManual, SSCommand3, CmdThema, CmdWBn,     CmdRHn,
                                   CmdWBx,   CmdRHx};
    // setTabOrder links only two widgets at a time, so the chain is built pair by pair from the
    // front. With the humidity buttons last, Tab goes from box to box without stopping at them.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    adjustSize();
    // The window cannot be resized by the user; Form_Load fixes the size anew once the lists have
    // their texts.
    setFixedSize(sizeHint());
}

// Resets the air states, loads and results that an earlier study left in the shared state. The
// study title and the load unit are not touched: Form_Load shows the one and sets the other after
// this call.
void FrmPsyDaW::PSInitialize()
{
    StudyState& s = Study;
    s.FreshAirKind.clear();
    s.CoilW = s.SupplyW = 0;
    s.KindMixing = s.KindRecirc100 = s.KindFresh100 = s.FreshAirLoads = 0;
    s.OutDB = s.OutWB = s.OutRH = s.RoomDB = s.RoomWB = s.RoomRH = 0;
    s.SensLoad = s.LatLoad = s.FreshAirGiven = 0;
    s.MixDB = s.MixWB = s.MixH = s.CoilDB = s.CoilWB = s.CoilH = 0;
    s.SupplyDB = s.SupplyWB = s.SupplyH = s.Reheat = s.SupplyFlow = s.CoilLoad = s.FreshAirFlow = 0;
    s.HighRHCase = 0;
    s.HighRHResults.fill(0);
    s.NewSupplyDB = s.NewSupplyWB = s.NewSupplyRH = s.NewSupplyWgr = s.NewSupplyH = 0;
    s.NewAirFlow = s.NewCoilLoad = 0;
}

// Fills the lists and makes the first selections. The handlers are live by now, so the order
// counts: the units come first, then the kind of air handling, then the unit in summer, whose
// handler reads the kind.
void FrmPsyDaW::Form_Load()
{
    CenterForm(*this);
    PSInitialize();
    StudyState& s = Study;

    FillUnitsAndPercentLists();
    FillCoilList(kCoilListC, kDefaultCoilIndex);

    TxtAmount->clear();
    OptAmount_Click();

    // Twenty entries, from 100% down to 5% in steps of 5.
    for (int p = 100; p >= 5; p -= 5) CboPerCent->addItem(QString::number(p) + QLatin1Char('%'));
    CboPerCent->setCurrentIndex(0);

    // The flags of Study use -1 for yes. The previous and the current unit name start out equal,
    // so there is no earlier unit to convert from, and UnitsLoading is up only while position 0 is
    // being selected.
    s.LoadUnitWatt = -1;
    s.LoadUnitName = QStringLiteral("WATT");
    s.PrevLoadUnitName = QStringLiteral("WATT");
    s.UnitsLoading = -1;
    CboUnits->setCurrentIndex(0);
    s.UnitsLoading = 0;

    {
        // The first item added to an empty list selects itself. With the signals blocked and the
        // position put back to -1, the selection of 0 below is a real change and signals once,
        // with the list complete.
        const QSignalBlocker block(CboKind);
        CboKind->addItems({QStringLiteral("Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα"),
                           QStringLiteral("Ανακυκλοφορία Αέρα 100%"),
                           QStringLiteral("100% Νωπός Αέρας που παραλαμβάνει Φορτία"),
                           QStringLiteral("100% Νωπός Αέρας που ΔΕΝ παραλαμβάνει Φορτία")});
        CboKind->setCurrentIndex(-1);
    }
    CboKind->setCurrentIndex(0);

    {
        // Filled silently for the same reason as the list of kinds.
        const QSignalBlocker block(CboKindy);
        CboKindy->addItems(
            {QStringLiteral("Το Καλοκαίρι, θα γίνεται Ψύξη με ΑΛΛΗ Κεντρική Κλιματιστική Μονάδα"),
             QStringLiteral("Το Καλοκαίρι, θα γίνεται Ψύξη με την ΙΔΙΑ Κεντρική Κλιματιστική Μονάδα")});
        CboKindy->setCurrentIndex(-1);
    }
    // Runs CboKindy_Click for another unit in summer, which sets the default coil temperature and
    // greys the summer flow. It needs a kind to be selected already.
    CboKindy->setCurrentIndex(0);

    TxtSF->clear();

    for (QWidget* w : {static_cast<QWidget*>(SSPanWIndep), static_cast<QWidget*>(LblTitlos),
                       static_cast<QWidget*>(LblThema), static_cast<QWidget*>(CmdThema)})
        w->setVisible(true);
    LblThema->setText(s.StudyTitle.trimmed());
    // The filled lists and the title can change the size the window asks for, so size and position
    // are both set again.
    setFixedSize(sizeHint());
    CenterForm(*this);
}

// Empties the boxes on the first activation of a window that starts a new study. Coming back from
// the results, from an opened study or from the title dialog must keep what the boxes hold, and so
// must every later activation.
void FrmPsyDaW::Form_Activate()
{
    StudyState& s = Study;
    if (s.BackFromResults == 0 && s.StudyJustOpened == 0 && s.TitleJustEntered == 0 && Activated == 0) {
        TxtEnvDB->setReadOnly(false);
        TxtSpaDB->setReadOnly(false);
        for (QLineEdit* box : {TxtEnvDB, TxtEnvWB, TxtEnvRH, TxtSpaDB, TxtSpaWB, TxtSpaRH, TxtSens})
            box->clear();
        TxtEnvDB->setFocus();
    } else if (s.TitleJustEntered) {
        // The flag serves one activation and is used up here.
        s.TitleJustEntered = 0;
    }
    // Besides ending the first activation, this lets OptAmount_Click move the focus from now on.
    Activated = -1;
}

void FrmPsyDaW::Form_Unload()
{
    // On a false answer the window stays registered and nothing is finished.
    if (!BeginUnload()) return;
    if (g_window == this) g_window = nullptr;
    FinishUnload(Season::Summer);
}

// --- Keys and focus

bool FrmPsyDaW::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    return StudyKeyDown(key, modifiers,
                        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier);
}

// Watches the child widgets that are not number boxes. A key that Form_KeyDown takes is swallowed
// by returning true; focus and mouse events are acted on and still go to their widget.
bool FrmPsyDaW::eventFilter(QObject* watched, QEvent* event)
{
    // The number boxes' keys, focus and clicks are their helpers'.
    if (NumberBox::IsNumberBox(watched)) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (Form_KeyDown(key->key(), key->modifiers())) return true;
        break;
    }
    case QEvent::FocusIn: {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus that returns with the window or after a popup is not an entry into the list, and
        // selecting its text again would put text being typed at risk of replacement.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) break;
        // An editable list can report its focus through itself or through its inner line edit, so
        // both are compared.
        if (watched == CboPerC || (CboPerC && watched == CboPerC->lineEdit())) CboPerC_GotFocus();
        break;
    }
    // Labels have no click signal of their own, so a press on a caption is caught here and acts
    // like its radio button.
    case QEvent::MouseButtonPress:
        if (watched == LblAmount) LblAmount_Click();
        else if (watched == LblPerCent) LblPerCent_Click();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The route of the Enter key: fresh air amount, outdoor air, room air, load, calculate button.
// From a dry bulb it goes to the relative humidity by way of the button handler, which leaves the
// wet bulb to be computed. Moving the focus also sets off the LostFocus handler of the box being
// left, and that does the computing.
void FrmPsyDaW::EnterPressed(QLineEdit* box)
{
    if (box == TxtAmount) TxtEnvDB->setFocus();
    else if (box == TxtSens) CmdVantora->setFocus();
    else if (box == TxtEnvDB) CmdRHn_Click();
    else if (box == TxtSpaDB) CmdRHx_Click();
    else if (box == TxtEnvRH) TxtEnvRH->text().isEmpty() ? CmdRHn_Click() : TxtSpaDB->setFocus();
    else if (box == TxtSpaRH) TxtSpaRH->text().isEmpty() ? CmdRHx_Click() : TxtSens->setFocus();
    else if (box == TxtEnvWB) {
        // The marker counts as text here. After CmdWBn the relative humidity shows the marker, so
        // Enter goes on to the room, and leaving the wet bulb replaces the marker with the value.
        if (!TxtEnvRH->text().isEmpty()) TxtSpaDB->setFocus();
        else if (TxtEnvWB->text().isEmpty()) CmdWBn_Click();
    } else if (box == TxtSpaWB) {
        if (!TxtSpaRH->text().isEmpty()) TxtSens->setFocus();
        else if (TxtSpaWB->text().isEmpty()) CmdWBx_Click();
    }
}

// --- Air states

bool FrmPsyDaW::IsMetricStudy() const { return CboUnits->currentIndex() != 5; }

// Makes one humidity of an air state the one to type and the other the one to compute. Neither can
// be worked out without the dry bulb, so an empty dry bulb gets the focus and nothing else
// changes.
void FrmPsyDaW::ChooseHumidity(QLineEdit* dryBulb, QLineEdit* marked, QLineEdit* typed)
{
    if (Study.Busy) return;
    if (dryBulb->text().isEmpty()) {
        dryBulb->setFocus();
        return;
    }
    marked->setText(kComputeMarker);
    // The lock does more than stop typing: FillFromRH takes a locked relative humidity as the sign
    // that the wet bulb was typed.
    marked->setReadOnly(true);
    typed->setReadOnly(false);
    // A number already there stays, 0 included; a marker left by the other button is removed.
    if (!HoldsNumber(typed->text())) typed->clear();
    // Comes last because it sets off the LostFocus handler of the box being left, which must find
    // the marker already in place.
    typed->setFocus();
}

// Each button frees the humidity it is named for and marks its partner: CmdWBn opens the wet bulb
// and leaves the relative humidity waiting.
void FrmPsyDaW::CmdWBn_Click() { ChooseHumidity(TxtEnvDB, TxtEnvRH, TxtEnvWB); }
void FrmPsyDaW::CmdRHn_Click() { ChooseHumidity(TxtEnvDB, TxtEnvWB, TxtEnvRH); }
void FrmPsyDaW::CmdWBx_Click() { ChooseHumidity(TxtSpaDB, TxtSpaRH, TxtSpaWB); }
void FrmPsyDaW::CmdRHx_Click() { ChooseHumidity(TxtSpaDB, TxtSpaWB, TxtSpaRH); }

// Works out the wet bulb of one air state from its dry bulb and relative humidity, in the units of
// the selected list position. Outdoor air of 0 °C at 80 % gets a wet bulb of about -1.2 °C.
// rewriteDryBulb is for callers that have just left the dry bulb, whose text then gets its one
// decimal too.
void FrmPsyDaW::FillFromRH(bool outdoor, bool rewriteDryBulb)
{
    QLineEdit* dbBox = outdoor ? TxtEnvDB : TxtSpaDB;
    QLineEdit* wbBox = outdoor ? TxtEnvWB : TxtSpaWB;
    QLineEdit* rhBox = outdoor ? TxtEnvRH : TxtSpaRH;
    const float db = static_cast<float>(ParseNumber(Trimmed(dbBox)));
    const float rh = static_cast<float>(ParseNumber(Trimmed(rhBox)));
    const AirHumidity a = WinterWetBulbFromRH(outdoor, db, rh, CboUnits->currentIndex());
    // Done before the air is judged, so the dry bulb is tidied even when no wet bulb can be given.
    if (rewriteDryBulb) dbBox->setText(FormatNumber(db, kNumber1));
    if (!a.IsAir) {
        // Air beyond the property table, or above saturation: the humidity
        // computed for the row is emptied, never shown for air it is not.
        // With the wet bulb typed (its relative humidity locked) that is the
        // relative humidity, and the wet bulb typed stays.
        (rhBox->isReadOnly() ? rhBox : wbBox)->clear();
        return;
    }
    wbBox->setText(FormatNumber(a.WetBulb, kNumber1));
}

// The counterpart of FillFromRH: 2 °C with a wet bulb of 0 °C gives some 68 % relative humidity.
// For air that is none the relative humidity is emptied, while the temperatures stay to be
// corrected.
void FrmPsyDaW::FillFromWetBulb(bool outdoor)
{
    QLineEdit* dbBox = outdoor ? TxtEnvDB : TxtSpaDB;
    QLineEdit* wbBox = outdoor ? TxtEnvWB : TxtSpaWB;
    QLineEdit* rhBox = outdoor ? TxtEnvRH : TxtSpaRH;
    const float db = static_cast<float>(ParseNumber(Trimmed(dbBox)));
    const float wb = static_cast<float>(ParseNumber(Trimmed(wbBox)));
    const AirHumidity a = WinterRHFromWetBulb(outdoor, db, wb, CboUnits->currentIndex());
    // Only the room dry bulb is rewritten here; TxtEnvDB_LostFocus rewrites the outdoor one itself
    // after this call.
    if (!outdoor) dbBox->setText(FormatNumber(db, kNumber1));
    wbBox->setText(FormatNumber(a.WetBulb, kNumber1));
    // A wet bulb above its dry bulb, or beyond the table, has no relative
    // humidity.
    rhBox->setText(a.IsAir ? FormatNumber(a.RH, kNumber1) : QString());
}

// A new outdoor dry bulb makes the computed humidity stale, so it is worked out again from the one
// that was typed. Nothing happens while the number is unchanged, the box is empty or neither
// humidity has a value yet.
void FrmPsyDaW::TxtEnvDB_LostFocus()
{
    // Stored ahead of the early returns, so the unit system is up to date even when nothing is
    // computed.
    Study.MetricUnits = IsMetricStudy() ? 1 : 0;
    if (!NumberChanged(TxtEnvDB) || Trimmed(TxtEnvDB).isEmpty()) return;
    if (!ShowsTypedValue(TxtEnvWB) && !HoldsNumber(TxtEnvRH->text())) return;
    // A wet bulb typed whose relative humidity is still to come (or was
    // emptied for air that is none) gives it.
    if (HumidityFromWetBulb(TxtEnvWB, TxtEnvRH)) {
        FillFromWetBulb(true);
        TxtEnvDB->setText(FormatNumber(BoxNumber(TxtEnvDB), kNumber1));
    } else {
        // Covers a humidity typed before its temperature: 80 % first and then 0 °C fills in the
        // wet bulb here.
        FillFromRH(true, true);
    }
}

void FrmPsyDaW::TxtSpaDB_LostFocus()
{
    Study.MetricUnits = IsMetricStudy() ? 1 : 0;
    // Stands before the early returns because the coil temperature shown has to follow the room
    // box even when that was emptied.
    if (CboKind->currentIndex() == 3) ShowRoomTempOut();
    if (!NumberChanged(TxtSpaDB) || Trimmed(TxtSpaDB).isEmpty()) return;
    if (!ShowsTypedValue(TxtSpaWB) && !HoldsNumber(TxtSpaRH->text())) return;
    if (HumidityFromWetBulb(TxtSpaWB, TxtSpaRH)) FillFromWetBulb(false);
    else FillFromRH(false, true);
}

void FrmPsyDaW::TxtEnvRH_LostFocus()
{
    // Without a dry bulb there is no air state to complete, and the texts stay as they are.
    if (Trimmed(TxtEnvDB).isEmpty()) return;
    // A relative humidity kept as it was still gives the wet bulb still
    // missing; only a box left without a value undoes the humidity button.
    if (NumberChanged(TxtEnvRH) || (!ShowsTypedValue(TxtEnvWB) && HoldsNumber(TxtEnvRH->text()))) {
        // The dry bulb was not the box being left, so its text is not rewritten.
        FillFromRH(true, false);
    } else if (!ShowsTypedValue(TxtEnvWB) && TxtEnvRH->text() != kComputeMarker) {
        // Takes back what CmdRHn set up: the marker leaves the wet bulb and the box stays open for
        // typing. A marker in the relative humidity itself belongs to CmdWBn, which is why the
        // condition spares it.
        TxtEnvRH->setReadOnly(false);
        TxtEnvWB->clear();
    }
}

void FrmPsyDaW::TxtSpaRH_LostFocus()
{
    if (NumberChanged(TxtSpaRH) || (!ShowsTypedValue(TxtSpaWB) && HoldsNumber(TxtSpaRH->text())))
        FillFromRH(false, false);
    else if (!ShowsTypedValue(TxtSpaWB))
        TxtSpaWB->clear();
}

void FrmPsyDaW::TxtEnvWB_LostFocus()
{
    Study.MetricUnits = IsMetricStudy() ? 1 : 0;
    // A wet bulb that was computed and only passed through must not be fed back: it is rounded to
    // one decimal and would shift the relative humidity it came from.
    if (!NumberChanged(TxtEnvWB)) return;
    FillFromWetBulb(true);
}

void FrmPsyDaW::TxtSpaWB_LostFocus()
{
    Study.MetricUnits = IsMetricStudy() ? 1 : 0;
    if (!NumberChanged(TxtSpaWB)) return;
    FillFromWetBulb(false);
}

// --- Load and flows

void FrmPsyDaW::TxtSens_LostFocus()
{
    TxtSens->setText(WinterLoadText(TxtSens->text()));
    // Parsed from the rewritten text, so the cache holds the figure the box shows.
    StoreLoadCache(false, ParseNumber(TxtSens->text()));
}

void FrmPsyDaW::TxtAmount_LostFocus()
{
    TxtAmount->setText(FormatFlowText(TxtAmount->text()));
    // One figure goes to a pair of caches, in m³/h and in CFM; TxtSF_LostFocus does the same for
    // the summer flow.
    StoreFlowCache(ParseNumber(TxtAmount->text()), Study.FreshAirCacheM3h, Study.FreshAirCacheCFM);
}

void FrmPsyDaW::TxtSF_LostFocus()
{
    TxtSF->setText(FormatFlowText(TxtSF->text()));
    StoreFlowCache(ParseNumber(TxtSF->text()), Study.SummerFlowCacheM3h, Study.SummerFlowCacheCFM);
}

// --- Kind of air handling, fresh air, the unit in summer, load units

void FrmPsyDaW::SetLoadBoxLocked(bool locked)
{
    // Only the text colour differs between the two states: yellow on navy when open, navy on navy
    // when locked.
    QPalette pal = TxtSens->palette();
    pal.setColor(QPalette::Base, kNavy);
    pal.setColor(QPalette::Text, locked ? kNavy : kYellow);
    TxtSens->setPalette(pal);
    TxtSens->setReadOnly(locked);
    // The calculation reads this text, so a load typed for another kind must not remain. Unlocking
    // does not bring it back.
    if (locked) TxtSens->clear();
}

// Replaces the temperatures without signalling the passing selections. A negative index leaves the
// box empty.
void FrmPsyDaW::FillCoilList(const CoilList& list, int index)
{
    const QSignalBlocker block(CboTo);
    CboTo->clear();
    CboTo->addItems(list.items());
    CboTo->setCurrentIndex(index);
    // Text in the edit field is separate from the position, so it is emptied explicitly.
    if (index < 0) CboTo->setEditText({});
}

// For all the air fresh without the room loads the coil of another unit leaves
// the air at the room temperature: the box shows the room dry bulb typed.
void FrmPsyDaW::ShowRoomTempOut()
{
    // With the room box empty this falls back on the room temperature last stored in the state,
    // which is 0 after PSInitialize.
    TxtTempOut->setText(Trimmed(TxtSpaDB).isEmpty() ? ToLocalDecimal(Study.RoomDB)
                                                    : ToLocalDecimal(ParseNumber(TxtSpaDB->text())));
}

// Opens and closes the inputs for the kind chosen. Mixing (0) takes an amount or a percentage,
// full recirculation (1) takes no fresh air figure, and the two all-fresh kinds take an amount
// only. Without room loads (3) the load is locked and the coil temperature follows the room.
void FrmPsyDaW::CboKind_Click()
{
    const int kind = CboKind->currentIndex();
    // No selection, position -1, changes nothing.
    if (kind < 0 || kind > 3) return;
    const bool mixing = kind == 0;
    OptAmount->setEnabled(kind != 1);
    TxtAmount->setEnabled(kind != 1);
    OptPerCent->setEnabled(mixing);
    CboPerC->setEnabled(mixing);
    // Goes back to the amount, as a percentage chosen under mixing may no longer apply.
    // Recirculation is left out because OptAmount_Click would enable the amount box again. For
    // mixing the percentage list is thereby closed until its own button is chosen.
    if (kind != 1) OptAmount_Click();
    SetLoadBoxLocked(kind == 3);
    if (kind <= 1) CboPerCent->setCurrentIndex(0);
    else if (kind == 3) CboPerCent->setCurrentIndex(-1);
    CboTo->setVisible(kind != 3);
    LblTo->setVisible(true);
    TxtTempOut->setVisible(kind == 3);
    if (kind == 3) ShowRoomTempOut();
}

void FrmPsyDaW::CboKindy_Click()
{
    StudyState& s = Study;
    const int kindy = CboKindy->currentIndex();
    if (kindy == 1) {
        CboTo->setCurrentIndex(-1);
        // The calculation reads the list's text, so the edit field has to be empty as well as the
        // position.
        CboTo->setEditText({});
        SetBoxBackground(CboTo, kLightGrey);
        LblTo->setEnabled(false);
        LblTherm->setEnabled(false);
        CboTo->setVisible(true);
        CboTo->setEnabled(false);
        TxtTempOut->setVisible(false);
        for (QWidget* w : {static_cast<QWidget*>(LblSF), static_cast<QWidget*>(TxtSF), static_cast<QWidget*>(LblSFR)})
            w->setEnabled(true);
        SetBoxBackground(TxtSF, QApplication::palette().color(QPalette::Base));
        s.SupplyDB = 0;
        TxtSF->setFocus();
    } else if (kindy == 0) {
        LblTo->setEnabled(true);
        // All fresh air without loads leaves the coil at room temperature, so the read-only box
        // stands in for the list.
        const bool freshNoLoads = CboKind->currentIndex() == 3;
        CboTo->setVisible(!freshNoLoads);
        CboTo->setEnabled(!freshNoLoads);
        LblTherm->setEnabled(!freshNoLoads);
        TxtTempOut->setVisible(freshNoLoads);
        SetBoxBackground(CboTo, QApplication::palette().color(QPalette::Base));
        // The same position is used whichever temperature list is loaded. It replaces the empty
        // text left by the choice of the same unit.
        CboTo->setCurrentIndex(kDefaultCoilIndex);
        TxtSF->clear();
        SetBoxBackground(TxtSF, kLightGrey);
        for (QWidget* w : {static_cast<QWidget*>(LblSF), static_cast<QWidget*>(LblSFR), static_cast<QWidget*>(TxtSF)})
            w->setEnabled(false);
        // No flow of a unit used before may stay in the state when another one does the cooling.
        s.SummerAirFlow = 0;
    }
}

// Makes the amount the way fresh air is given and empties the percentage. Captions, lists and an
// opened study call it directly, so it checks the button itself.
void FrmPsyDaW::OptAmount_Click()
{
    {
        // Holds back the button's own signals, so checking it here cannot start its handler again.
        const QSignalBlocker block(OptAmount);
        OptAmount->setChecked(true);
    }
    TxtAmount->setEnabled(true);
    SetBoxBackground(TxtAmount, QApplication::palette().color(QPalette::Base));
    // Before the first activation the focus is left alone; Form_Activate places it.
    if (Activated) TxtAmount->setFocus();
    SetBoxBackground(CboPerC, kLightGrey);
    CboPerC->setCurrentIndex(-1);
    CboPerC->setEditText({});
    CboPerC->setEnabled(false);
}

void FrmPsyDaW::OptPerCent_Click()
{
    {
        const QSignalBlocker block(OptPerCent);
        OptPerCent->setChecked(true);
    }
    // Only one of the two fresh air figures may be filled, so the amount goes before a percentage
    // is offered.
    TxtAmount->clear();
    SetBoxBackground(TxtAmount, kLightGrey);
    TxtAmount->setEnabled(false);
    CboPerC->setEnabled(true);
    SetBoxBackground(CboPerC, QApplication::palette().color(QPalette::Base));
    // Starts from the tenth entry of the list. Callers with a percentage of their own must set it
    // after this call.
    CboPerC->setCurrentIndex(9);
}

void FrmPsyDaW::LblAmount_Click()
{
    OptAmount_Click();
    TxtAmount->setFocus();
}

void FrmPsyDaW::LblPerCent_Click()
{
    // The caption still receives clicks when its button is disabled, so a percentage is refused
    // here for the kinds other than mixing.
    if (!OptPerCent->isEnabled()) return;
    OptPerCent_Click();
    CboPerC->setFocus();
}

void FrmPsyDaW::CboPerC_GotFocus() { SelectActiveText(); }

void FrmPsyDaW::CboUnits_Click()
{
    // The conversion of the boxes goes along as a callback, so LoadUnitChosen needs to know
    // nothing about this window's boxes.
    LoadUnitChosen(CboUnits->currentIndex(), TxtEnvDB, [this] { Change_Winter_Data(); });
}

// Converts the texts of the boxes from the previous load unit to the new one. They travel in one
// struct, are changed in place and are all written back. The relative humidities are left out
// because a percentage is the same in every unit.
void FrmPsyDaW::Change_Winter_Data()
{
    WinterUnitTexts t{TxtSens->text(), TxtEnvDB->text(), TxtEnvWB->text(), TxtSpaDB->text(),
                      TxtSpaWB->text(), TxtAmount->text(), TxtSF->text(),  CboTo->currentText()};
    // The leading :: picks the free function; without it the name would mean this method.
    const std::optional<CoilListChange> coil =
        ::Change_Winter_Data(t, Study.PrevLoadUnitName, Study.LoadUnitName);
    TxtSens->setText(t.Sens);
    TxtEnvDB->setText(t.EnvDB);
    TxtEnvWB->setText(t.EnvWB);
    TxtSpaDB->setText(t.SpaDB);
    TxtSpaWB->setText(t.SpaWB);
    TxtAmount->setText(t.Amount);
    TxtSF->setText(t.SF);
    // A result comes only when the coil list has to be replaced, and the temperature and flow
    // captions then change with it.
    if (coil) {
        FillCoilList(coil->list, coil->index);
        LblTherm->setText(coil->therm);
        LblSFR->setText(coil->flow);
        // The room dry bulb has been converted above, so the coil box now repeats it in the new
        // unit.
        if (CboKind->currentIndex() == 3) ShowRoomTempOut();
    }
}

// --- Buttons

void FrmPsyDaW::SSCommand3_Click()
{
    StudyState& s = Study;
    if (s.Busy) return;
    const ExitChoice choice = AskExitOrChangeSeason();
    if (choice == ExitChoice::Stay) return;
    // Both ways out drop the temporary files, so this waits until staying has been ruled out.
    DeleteTempFiles();
    if (choice == ExitChoice::EndProgram) {
        close();   // the unload ends the program
        return;
    }
    // Change of season: closing this window must not end the program while
    // the season choice follows.
    CloseForSeasonChange();
    ChooseSeasonAgain();
}

void FrmPsyDaW::CmdThema_Click()
{
    ProgramFolderPath();
    StudyState& s = Study;
    // The boxes go into the shared state first, because the writer is passed only the load.
    s.OutDB = BoxNumber(TxtEnvDB);
    s.OutWB = BoxNumber(TxtEnvWB);
    s.OutRH = BoxNumber(TxtEnvRH);
    s.RoomDB = BoxNumber(TxtSpaDB);
    s.RoomWB = BoxNumber(TxtSpaWB);
    s.RoomRH = BoxNumber(TxtSpaRH);
    WriteWinterPSDataFile(BoxNumber(TxtSens));   // a snapshot nothing reads back
    CallEntry(Entries.ShowTitleDialog);
}

void FrmPsyDaW::CmdPSOpen_Click()
{
    StudyState& s = Study;
    if (s.Busy) return;
    const QString title = s.StudyTitle;
    s.StudyTitle.clear();
    s.FileDialogOpenMode = -1;
    // Keeps Form_Activate from emptying the boxes when the window becomes active again after the
    // dialog.
    s.StudyJustOpened = -1;
    const OpenOutcome outcome = OpenPSFile_W();
    s.FileDialogOpenMode = 0;
    // A study that could not be opened leaves the current one as it was.
    if (outcome == OpenOutcome::Refused) s.StudyTitle = title;
    // Opening writes the boxes by setText, which runs no LostFocus handler, so the caches would
    // still hold the figures of the study before.
    if (outcome == OpenOutcome::Opened) FillCachesFromBoxes();
}

// Brings the units list and the load and flow caches into line with a study just opened. The list
// comes first, as changing it can convert the boxes the caches are read from.
void FrmPsyDaW::FillCachesFromBoxes()
{
    StudyState& s = Study;
    int index = -1;
    // The positions are those of CboUnits. Position 4 is Btu/h with °C temperatures; position 5 is
    // the one IsMetricStudy takes as not metric.
    if (s.LoadUnitWatt) index = 0;
    else if (s.LoadUnitKcal) index = 1;
    else if (s.LoadUnitKW) index = 2;
    else if (s.LoadUnitRT) index = 3;
    else if (s.LoadUnitBtuh) index = 4;
    else if (s.LoadUnitBtu) index = 5;
    // With no unit flag set there is no unit to store the figures under.
    if (index < 0) return;
    if (CboUnits->currentIndex() != index) CboUnits->setCurrentIndex(index);
    StoreLoadCache(false, ParseNumber(TxtSens->text()));
    StoreFlowCache(ParseNumber(TxtAmount->text()), s.FreshAirCacheM3h, s.FreshAirCacheCFM);
    StoreFlowCache(ParseNumber(TxtSF->text()), s.SummerFlowCacheM3h, s.SummerFlowCacheCFM);
}

// Lets the user pick a winter study and puts it in the window. The dialog answers through
// Study.FileName, where an empty name or the escape path means cancelled. A refusal clears the
// name, so it never stays on a file that was not opened.
FrmPsyDaW::OpenOutcome FrmPsyDaW::OpenPSFile_W()
{
    StudyState& s = Study;
    s.FilePattern = QStringLiteral("*.WIR");
    s.FileDialogOpenMode = -1;
    // Raised only while the dialog runs.
    s.OpenStudyRequest = -1;
    CallEntry(Entries.ShowStudyFileDialog);
    s.OpenStudyRequest = 0;
    if (s.FileName.trimmed() == kEscapePath) s.FileName.clear();
    if (s.FileName.trimmed().isEmpty()) return OpenOutcome::Cancelled;

    // The study and its title file are read whole before anything changes; a
    // study that cannot be read leaves the window and the state as they were.
    OpenedStudy opened = CheckForFileValidity();
    // The study is committed only after it was read without error, and a failed commit is refused
    // like a failed read.
    if (opened.status != OpenedStudy::Status::Ok || !CommitOpenedStudy(opened)) {
        s.FileName.clear();
        ShowOpenRefusal(opened);
        return OpenOutcome::Refused;
    }
    ProgramFolderPath();
    PutValuesOnWinterForm();
    return OpenOutcome::Opened;
}

OpenedStudy FrmPsyDaW::CheckForFileValidity()
{
    ProgramFolderPath();
    return ReadStudyForOpen(Study.FileName, Study.FilePattern);
}

namespace {

// Selects a list position and runs the list's click, also when the position
// was already selected.
void SelectAndClick(QComboBox* list, int index, const std::function<void()>& click)
{
    // Selecting the current position again emits nothing, hence the direct call.
    if (list->currentIndex() != index) list->setCurrentIndex(index);
    else click();
}

// Load unit positions count from one, list positions from zero.
int UnitsIndexOfWord(const QString& word) { return LoadUnitPosition(word) - 1; }

int KindIndexOfWord(const QString& word)
{
    static const QStringList words = {QStringLiteral("AAA_NA"), QStringLiteral("AA_100"), QStringLiteral("NA_PAF"),
                                      QStringLiteral("NA_DPF")};
    // The order of the words is that of CboKind. An unknown word gives -1, and the caller then
    // selects nothing.
    return static_cast<int>(words.indexOf(word));
}

} // namespace

// Shows an opened study in three steps: read the work file, make the list choices, then read the
// file again and write the boxes. The texts to show are settled in the first step, before a
// handler can alter the state they come from.
void FrmPsyDaW::PutValuesOnWinterForm()
{
    StudyState& s = Study;
    // The lists' handlers run as a user's choice would and may change values
    // of the state and boxes that still show the previous study; the study is
    // read back from the work file after them.
    QString kindWord;
    int16_t unitCode = 0;
    // Used before and after the list choices. The second reading undoes their effects, such as
    // CboKindy_Click setting the supply temperature or the summer flow to 0.
    const auto readBack = [&s, &kindWord, &unitCode] {
        ReadStudyResultsFile(ResultsLayout::Current, kindWord, unitCode, s);
    };
    LblThema->setText(s.StudyTitle);
    readBack();
    // A study is shown in the units its values are in: the load unit of its
    // title file unless the file holds its values in other units (a study
    // saved while the results showed the other unit system).
    s.LoadUnitName = OpenedStudyUnitWord(s.LoadUnitName, unitCode);
    // Kept aside because the handlers and the second reading may change the name in the state.
    const QString unitWord = s.LoadUnitName;
    // What the boxes will show, and so what the calculate button reads.
    const WinterDriverInput shown = OpenedWinterInput(s, unitCode, unitWord);

    const auto selectUnit = [this, &s] {
        const int unit = UnitsIndexOfWord(s.LoadUnitName);
        if (unit >= 0) SelectAndClick(CboUnits, unit, [this] { CboUnits_Click(); });
    };
    selectUnit();
    SetLoadUnits(static_cast<int16_t>(CboUnits->currentIndex() + 1), this);
    const int kindOfWord = KindIndexOfWord(kindWord);
    if (kindOfWord >= 0) SelectAndClick(CboKind, kindOfWord, [this] { CboKind_Click(); });
    // The unit is selected once more now that the kind has been set.
    selectUnit();
    // The kind worked out for display has the last word over the one stored as a word.
    if (shown.KindIndex >= 0) SelectAndClick(CboKind, shown.KindIndex, [this] { CboKind_Click(); });

    if (shown.OptAmount) {
        // The handler comes before the text, here and below, since it clears or presets the
        // inputs.
        OptAmount_Click();
        TxtAmount->setText(shown.Amount);
        CboPerC->setEditText({});
    } else if (shown.OptPerCent) {
        OptPerCent_Click();
        // Replaces the entry that OptPerCent_Click has just selected.
        CboPerC->setEditText(shown.PerCent);
        TxtAmount->clear();
    }

    if (shown.KindyIndex == 1) {
        SelectAndClick(CboKindy, 1, [this] { CboKindy_Click(); });
        TxtSF->setText(shown.SF);
    } else {
        SelectAndClick(CboKindy, 0, [this] { CboKindy_Click(); });
        // A temperature from the list is selected by position; one that was typed freely is not in
        // it and goes into the edit field.
        const int at = CboTo->findText(shown.CoilText);
        if (at >= 0) CboTo->setCurrentIndex(at);
        else CboTo->setEditText(shown.CoilText);
    }

    readBack();
    s.LoadUnitName = unitWord;
    // Written only now, because the change of unit may have converted the texts of the study shown
    // before.
    TxtEnvDB->setText(shown.EnvDB);
    TxtEnvWB->setText(shown.EnvWB);
    TxtEnvRH->setText(shown.EnvRH);
    TxtSpaDB->setText(shown.SpaDB);
    TxtSpaWB->setText(shown.SpaWB);
    TxtSpaRH->setText(shown.SpaRH);
    TxtSens->setText(shown.Sens);
    if (CboKind->currentIndex() == 3) ShowRoomTempOut();
    // The boxes now show the study; what they showed on entry is no change.
    if (NumberBox* focused = NumberBox::Of(QApplication::focusWidget())) focused->rememberNow();
}

// A humidity still waiting for its value is computed from the other one of
// its air state before a calculation reads the boxes.
void FrmPsyDaW::ResolveComputeMarkers()
{
    // Outdoor air comes first, then the room. The dry bulbs are not rewritten from the relative
    // humidity, as they were not edited here.
    for (const bool outdoor : {true, false})
        ResolveComputeMarker(outdoor ? TxtEnvDB : TxtSpaDB, outdoor ? TxtEnvWB : TxtSpaWB, outdoor ? TxtEnvRH : TxtSpaRH,
                             [&] { FillFromRH(outdoor, false); }, [&] { FillFromWetBulb(outdoor); });
}

// Collects the window's contents for the calculation. Checks, messages and the run itself belong
// to RunWinterCalculation, which reaches the window only through the view.
void FrmPsyDaW::CmdVantora_Click()
{
    if (Study.Busy) return;
    Study.MetricUnits = IsMetricStudy() ? 1 : 0;
    // Has to come before the texts are read, or a waiting humidity would be handed over as its
    // marker.
    ResolveComputeMarkers();
    if (CboKind->currentIndex() == 3) ShowRoomTempOut();
    WinterDriverInput in;
    in.EnvDB = TxtEnvDB->text();
    in.EnvWB = TxtEnvWB->text();
    in.EnvRH = TxtEnvRH->text();
    in.SpaDB = TxtSpaDB->text();
    in.SpaWB = TxtSpaWB->text();
    in.SpaRH = TxtSpaRH->text();
    in.Sens = TxtSens->text();
    in.Amount = TxtAmount->text();
    in.PerCent = CboPerC->currentText();
    in.SF = TxtSF->text();
    in.CoilText = CboTo->currentText();
    in.TempOut = TxtTempOut->text();
    // isHidden tells whether the list itself was hidden; isVisible would also be false whenever
    // the window is not on screen.
    in.CoilListShown = !CboTo->isHidden();
    in.Thema = LblThema->text();
    in.KindIndex = CboKind->currentIndex();
    in.KindyIndex = CboKindy->currentIndex();
    in.UnitsIndex = CboUnits->currentIndex();
    in.OptAmount = OptAmount->isChecked();
    in.OptPerCent = OptPerCent->isChecked();
    StudyWindowDriverView view(*this);
    RunWinterCalculation(in, view);
}
