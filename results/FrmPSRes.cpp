/*
 * Shows the data and results of an air-conditioning study in two tabs, from which the user can
 * switch units, change the supply temperature, save, print or go back. Load reads two work files
 * into the shared Study, and ShowStudy and ShowValues fill the boxes from it through ReadResults.
 * A unit switch converts the study's file values, has the study window calculate them again and
 * reads the files afresh, keeping a snapshot to return to. Load has to succeed before the window
 * is used, since it sets loaded_ and loadedUnitCode_, from which Form_Unload gives the study its
 * own units back.
 */
#include "FrmPSRes.h"

#include "platform/Beep.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/Wait.h"
#include "platform/SaveFile.h"
#include "platform/Window.h"
#include "results/FrmPSVee.h"
#include "results/ResultsActions.h"
#include "results/SaveStudy.h"
#include "results/ResultsReading.h"
#include "results/SupplyRecalc.h"
#include "shell/Entries.h"
#include "shell/Files.h"
#include "shell/LoadUnits.h"
#include "shell/Messages.h"
#include "shell/Numbers.h"
#include "shell/StudyState.h"
#include "shell/WindowServices.h"
#include "shell/Widgets.h"
#include "shell/RecordFiles.h"

#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString kToEnglishCaption = QStringLiteral("ΑγγλοΣαξωνικό Σύστημα");
const QString kToMetricCaption = QStringLiteral("Μετρικό Σύστημα");
const QString kCoilMessageTitle = QStringLiteral("... ΧΑΡΑΚΤΗΡΙΣΤΙΚΑ ΑΕΡΑ ΣΤΗΝ ΕΞΟΔΟ ΤΟΥ ΣΤΟΙΧΕΙΟΥ ...");
const QString kSupplyTitle = QStringLiteral("  ***  ΠΡΟΣΟΧΗ   ***  ");
// What a box shows for a value that was not computed.
const QString kNotComputedText = QStringLiteral("----");

// Why a new supply temperature was not applied.
QString NewSupplyRefusal(NewSupplyOutcome outcome)
{
    // The callers deal with Applied before they ask for a text. The default speaks of results that
    // cannot be read and also serves any outcome not listed, such as a NoRequest passed on by
    // ShowInOtherUnits.
    switch (outcome) {
    case NewSupplyOutcome::ZeroFlow:
        return QStringLiteral("... Με την Θερμοκρασία αυτή, η Παροχή Αέρα ΔΕΝ προκύπτει θετική ...");
    case NewSupplyOutcome::Unsound:
        return QStringLiteral("... Με την Θερμοκρασία αυτή, η Μονάδα ΔΕΝ έχει φυσικά δυνατή λειτουργία ...");
    case NewSupplyOutcome::WriteFailed:
        return QStringLiteral("... ΔΕΝ είναι δυνατόν να γραφούν τα Αποτελέσματα των Υπολογισμών ...");
    default:
        return QStringLiteral("... ΔΕΝ είναι δυνατόν να διαβασθούν τα Αποτελέσματα των Υπολογισμών ...");
    }
}

// The heading across the top of a tab: a frameless box, centred.
QLineEdit* AddHeading(QWidget* page, QVBoxLayout* layout, const char* name)
{
    QLineEdit* heading = MakeValueBox(page, name, 520, true);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFrame(false);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    return heading;
}

// The study-title row of a tab: the caption and the title box beside it.
void AddTitleRow(QWidget* page, QVBoxLayout* layout, const char* labelName, const char* boxName, QLabel*& label,
                 QLineEdit*& box)
{
    label = MakeLabel(page, labelName, QStringLiteral("ΘΕΜΑ-ΤΙΤΛΟΣ ΤΗΣ ΜΕΛΕΤΗΣ"));
    box = MakeValueBox(page, boxName, 520, true);
    box->setAlignment(Qt::AlignLeft);
    auto* title = new QHBoxLayout;
    title->addWidget(label);
    title->addWidget(box, 1);
    layout->addLayout(title);
}

// A row whose wide box ends where the unit boxes of the rows below end.
void AddWideRow(QGridLayout* grid, QWidget* label, QWidget* wide)
{
    // Label and box sit in a nested row across all three columns with the spare width between
    // them, so the box ends at the grid's right edge whatever its own width. The first column
    // takes the stretch, which keeps the value and unit columns of the other rows to the right.
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addStretch();
    row->addWidget(wide);
    grid->addLayout(row, grid->rowCount(), 0, 1, 3);
    grid->setColumnStretch(0, 1);
}

void AddRow(QGridLayout* grid, QWidget* label, QWidget* value, QWidget* unit)
{
    // An empty QGridLayout already reports one row, so the first row lands at index 1; after that
    // each call takes the next free index, and the rows appear in the order of the calls.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(value, row, 1);
    if (unit)
        grid->addWidget(unit, row, 2);
}

// A value that was not computed shows as dashes, never as a number; any
// other reads as its quantity reads everywhere.
void Show(QLineEdit* box, double value, Shown quantity)
{
    box->setText(IsNotComputedMarker(static_cast<float>(value)) ? kNotComputedText : ShownText(quantity, value));
}

// A box as the study's one reading has it; a box without a value is empty.
void Show(QLineEdit* box, const ShownBox& reading)
{
    box->setText(reading ? reading->text() : QString());
}

// The process picture: outdoor and room air meeting in the mixing box, the
// coil, the fan, and the supply air leaving the unit.
void PaintProcess(QPainter& p)
{
    // The coordinates are those of the 300 by 90 picture that ProcessPicture declares. The ring
    // ShpVee in BuildResultsTab is placed by the same coordinates, so moving the supply arrow
    // means moving the ring too.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawRect(60, 20, 180, 50);                         // the unit
    p.drawLine(110, 20, 110, 70);                        // mixing box | coil
    // Five strokes joined end to end make the zigzag: i = 0 runs from (125, 24) to (135, 34), i =
    // 1 from (135, 34) back to (125, 44).
    for (int i = 0; i < 5; ++i)                          // the coil
        p.drawLine(125 + (i % 2) * 10, 24 + i * 10, 135 - (i % 2) * 10, 34 + i * 10);
    p.drawEllipse(QPointF(195, 45), 14, 14);             // the fan
    // d is the unit vector along the arrow and n is at right angles to it, so the head strokes go
    // 7 back and 4 to each side. For (10, 32) to (60, 32), d is (1, 0), n is (0, 1), and the
    // strokes end at (53, 36) and (53, 28). The two points must differ, or the division is by a
    // length of 0.
    auto arrow = [&p](QPointF from, QPointF to) {
        p.drawLine(from, to);
        const QPointF d = (to - from) / std::hypot(to.x() - from.x(), to.y() - from.y());
        const QPointF n(-d.y(), d.x());
        p.drawLine(to, to - d * 7 + n * 4);
        p.drawLine(to, to - d * 7 - n * 4);
    };
    arrow({10, 32}, {60, 32});                           // outdoor air N
    arrow({10, 58}, {60, 58});                           // room air X
    arrow({240, 45}, {292, 45});                         // supply air
    p.drawText(QPointF(14, 28), QStringLiteral("N"));
    p.drawText(QPointF(14, 74), QStringLiteral("X"));
    p.drawText(QPointF(88, 86), QStringLiteral("M"));
    p.drawText(QPointF(150, 86), QStringLiteral("T"));
    p.drawText(QPointF(262, 38), QStringLiteral("S"));
}

platform::Picture ProcessPicture() { return {QSize(300, 90), PaintProcess, Qt::white}; }

} // namespace

// Builds the widgets and reads no study. Reading is left to Load, which can fail and says so by
// its return value.
FrmPSRes::FrmPSRes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPSRes"));
    setWindowTitle(QStringLiteral("ΔΕΔΟΜΕΝΑ ΚΑΙ ΑΠΟΤΕΛΕΣΜΑΤΑ ΨΥΧΡΟΜΕΤΡΙΚΩΝ ΥΠΟΛΟΓΙΣΜΩΝ ΑΕΡΟΣ"));
    BuildWindow();
}

// ---------------------------------------------------------------- layout

void FrmPSRes::BuildWindow()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(BuildDataTab(), QStringLiteral("ΔΕΔΟΜΕΝΑ"));
    SSTab1->addTab(BuildResultsTab(), QStringLiteral("ΑΠΟΤΕΛΕΣΜΑΤΑ"));

    CmdTELOS = MakeButton(this, "CmdTELOS", QStringLiteral(" Close "));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(CmdTELOS);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(SSTab1);
    layout->addLayout(bottom);

    // Connected after the tabs are added: the first addTab already changes the current tab, and
    // SSTab1_Click would then read a study that has not been loaded.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) { SSTab1_Click(-1); });
    connect(CmdDData, &QPushButton::clicked, this, &FrmPSRes::CmdDData_Click);
    connect(CmdRData, &QPushButton::clicked, this, &FrmPSRes::CmdRData_Click);
    connect(CmdTELOS, &QPushButton::clicked, this, &FrmPSRes::CmdTELOS_Click);
    connect(CmdFA, &QPushButton::clicked, this, &FrmPSRes::CmdFA_Click);
    connect(CmdPrintD, &QPushButton::clicked, this, &FrmPSRes::CmdPrintD_Click);
    connect(CmdPrintR, &QPushButton::clicked, this, &FrmPSRes::CmdPrintR_Click);
    connect(CmdThema, &QPushButton::clicked, this, &FrmPSRes::CmdThema_Click);
    connect(CmdPSPlot, &QPushButton::clicked, this, &FrmPSRes::CmdPSPlot_Click);
    connect(Cmd_Dgrm, &QPushButton::clicked, this, &FrmPSRes::Cmd_Dgrm_Click);
    connect(CmdChangeT, &QPushButton::clicked, this, &FrmPSRes::CmdChangeT_Click);
    connect(CmdUnitsD, &QPushButton::clicked, this, &FrmPSRes::CmdUnitsD_Click);
    connect(CmdUnitsR, &QPushButton::clicked, this, &FrmPSRes::CmdUnitsR_Click);
    connect(CmdSaveD, &QPushButton::clicked, this, &FrmPSRes::CmdSaveD_Click);
    connect(CmdSaveR, &QPushButton::clicked, this, &FrmPSRes::CmdSaveR_Click);

    // The window sees every key first (Ctrl+Shift+Alt opens the diagnostics).
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
    // Without tracking, Qt sends mouse moves only while a button is held, and the hint of
    // Image2_MouseMove would not be set by a plain hover.
    Image2->setMouseTracking(true);
}

QWidget* FrmPSRes::BuildDataTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    // Two headings share the top of this tab, one for summer and one for winter; Form_Activate
    // hides the one that does not fit the season.
    TxtIndepSD = AddHeading(page, layout, "TxtIndepSD");
    TxtIndepWD = AddHeading(page, layout, "TxtIndepWD");
    AddTitleRow(page, layout, "LblThemaD", "TxtThemaD", LblThemaD, TxtThemaD);

    auto* air = new QGroupBox(QStringLiteral(" Θερμοκρασιακά και Υγρασιακά Δεδομένα Νωπού Αέρα και Χώρων "), page);
    auto* airGrid = new QGridLayout(air);
    TxtEnvDB = MakeResultBox(air, "TxtEnvDB", 110);
    TxtEnvWB = MakeResultBox(air, "TxtEnvWB", 110);
    TxtEnvRH = MakeResultBox(air, "TxtEnvRH", 110);
    TxtSpaDB = MakeResultBox(air, "TxtSpaDB", 110);
    TxtSpaWB = MakeResultBox(air, "TxtSpaWB", 110);
    TxtSpaRH = MakeResultBox(air, "TxtSpaRH", 110);
    // Captions start empty where the unit depends on the system in force; WriteUnitCaptions
    // supplies them once a study is read. Relative humidity is in percent in either system, so its
    // caption is fixed here.
    TxtDBUnits = MakeCaptionBox(air, "TxtDBUnits", {}, 80);
    TxtWBUnits = MakeCaptionBox(air, "TxtWBUnits", {}, 80);
    TxtRHUnits = MakeCaptionBox(air, "TxtRHUnits", QStringLiteral("[ % ]"), 80);
    TxtDBUn = MakeCaptionBox(air, "TxtDBUn", {}, 80);
    TxtWBUn = MakeCaptionBox(air, "TxtWBUn", {}, 80);
    TxtRHUn = MakeCaptionBox(air, "TxtRHUn", QStringLiteral("[ % ]"), 80);
    AddRow(airGrid, MakeLabel(air, nullptr, QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΠΕΡΙΒΑΛΛΟΝΤΟΣ...............")), TxtEnvDB, TxtDBUnits);
    AddRow(airGrid, MakeLabel(air, nullptr, QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΥΓΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΠΕΡΙΒΑΛΛΟΝΤΟΣ..............")), TxtEnvWB, TxtWBUnits);
    AddRow(airGrid, MakeLabel(air, nullptr, QStringLiteral("ΣΧΕΤΙΚΗ ΥΓΡΑΣΙΑ ΠΕΡΙΒΑΛΛΟΝΤΟΣ...........................................")), TxtEnvRH, TxtRHUnits);
    AddRow(airGrid, MakeLabel(air, nullptr, QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΧΩΡΩΝ..........................")), TxtSpaDB, TxtDBUn);
    AddRow(airGrid, MakeLabel(air, nullptr, QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΥΓΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΧΩΡΩΝ............................")), TxtSpaWB, TxtWBUn);
    AddRow(airGrid, MakeLabel(air, nullptr, QStringLiteral("ΣΧΕΤΙΚΗ ΥΓΡΑΣΙΑ ΧΩΡΩΝ........................................................")), TxtSpaRH, TxtRHUn);
    layout->addWidget(air);

    auto* loads = new QGroupBox(QStringLiteral(" Είδος Συστήματος και Δεδομένα Φορτίων και Νωπού Αέρα "), page);
    auto* loadGrid = new QGridLayout(loads);
    TxtKind = MakeValueBox(loads, "TxtKind", 360, true);
    TxtKind->setAlignment(Qt::AlignLeft);
    TxtSens = MakeResultBox(loads, "TxtSens", 110);
    TxtLat = MakeResultBox(loads, "TxtLat", 110);
    TxtOA = MakeResultBox(loads, "TxtOA", 110);
    TxtUnSens = MakeCaptionBox(loads, "TxtUnSens", {}, 80);
    TxtUnLat = MakeCaptionBox(loads, "TxtUnLat", {}, 80);
    TxtOAUn = MakeCaptionBox(loads, "TxtOAUn", {}, 80);
    AddWideRow(loadGrid, MakeLabel(loads, nullptr, QStringLiteral("ΕΙΔΟΣ ΣΥΣΤΗΜΑΤΟΣ...................")), TxtKind);
    AddRow(loadGrid, MakeLabel(loads, nullptr, QStringLiteral("ΣΥΝΟΛΙΚΟ ΑΙΣΘΗΤΟ ΦΟΡΤΙΟ ΧΩΡΩΝ..........................................")), TxtSens, TxtUnSens);
    AddRow(loadGrid, MakeLabel(loads, nullptr, QStringLiteral("ΣΥΝΟΛΙΚΟ ΛΑΝΘΑΝΟΝ ΦΟΡΤΙΟ ΧΩΡΩΝ........................................")), TxtLat, TxtUnLat);
    AddRow(loadGrid, MakeLabel(loads, nullptr, QStringLiteral("ΠΟΣΟΤΗΤΑ ΝΩΠΟΥ ΑΕΡΑ.............................")), TxtOA, TxtOAUn);
    layout->addWidget(loads);

    FrameW = new QGroupBox(QStringLiteral(" Ειδικά Δεδομένα "), page);
    FrameW->setObjectName(QStringLiteral("FrameW"));
    auto* special = new QGridLayout(FrameW);
    LblSpecial = MakeLabel(FrameW, "LblSpecial", {});
    TxtSpecial = MakeResultBox(FrameW, "TxtSpecial", 110);
    auto* noUnit = new QWidget(FrameW);   // keeps the box in the column of the boxes above
    noUnit->setFixedWidth(TxtOAUn->width());
    AddRow(special, LblSpecial, TxtSpecial, noUnit);
    special->setColumnStretch(0, 1);
    FrameW->hide();
    layout->addWidget(FrameW);
    layout->addStretch();

    CmdThema = MakeButton(page, "CmdThema", QStringLiteral(" ΘΕΜΑ-ΤΙΤΛΟΣ ΤΗΣ ΜΕΛΕΤΗΣ"));
    CmdPrintD = MakeButton(page, "CmdPrintD", QStringLiteral(" Εκτυπώσεις "));
    CmdSaveD = MakeButton(page, "CmdSaveD", QStringLiteral("Δημιουργία Αρχείου"));
    CmdUnitsD = MakeButton(page, "CmdUnitsD", {});
    CmdDData = MakeButton(page, "CmdDData", QStringLiteral("Αλλαγή Δεδομένων"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {CmdThema, CmdPrintD, CmdSaveD, CmdUnitsD, CmdDData})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    return page;
}

QWidget* FrmPSRes::BuildResultsTab()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    TxtIndepR = AddHeading(page, layout, "TxtIndepR");
    AddTitleRow(page, layout, "LblThemaR", "TxtThemaR", LblThemaR, TxtThemaR);

    auto* points = new QGroupBox(
        QStringLiteral(" Χαρακτηριστικά του Αέρα ΠΡΙΝ και ΜΕΤΑ το Στοιχείο της Κλιματιστικής Μονάδας "), page);
    auto* pointGrid = new QGridLayout(points);
    // These are starting texts. ShowStudy rewords the three captions of the leaving air for a
    // winter study with a supply point, and ShowNewSupplyValues rewords them after a new supply
    // temperature.
    Text19 = MakeLabel(points, "Text19", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΠΡΙΝ ΑΠΟ ΤΟ ΣΤΟΙΧΕΙΟ..."));
    Text18 = MakeLabel(points, "Text18", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΥΓΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΠΡΙΝ ΑΠΟ ΤΟ ΣΤΟΙΧΕΙΟ........"));
    Text17 = MakeLabel(points, "Text17", QStringLiteral("ΕΝΘΑΛΠΙΑ ΑΕΡΑ ΠΡΙΝ ΑΠΟ ΤΟ ΣΤΟΙΧΕΙΟ......................................."));
    Text22 = MakeLabel(points, "Text22", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΜΕΤΑ ΤΗΝ ΚΛ. ΜΟΝΑΔΑ..........."));
    Text21 = MakeLabel(points, "Text21", QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΥΓΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΜΕΤΑ ΤΗΝ ΚΛ. ΜΟΝΑΔΑ..........."));
    Text20 = MakeLabel(points, "Text20", QStringLiteral("ΕΝΘΑΛΠΙΑ ΑΕΡΑ ΜΕΤΑ ΤΗΝ ΚΛΙΜΑΤΙΣΤΙΚΗ  ΜΟΝΑΔΑ.................."));
    TxtDB_M = MakeResultBox(points, "TxtDB_M", 110);
    TxtWB_M = MakeResultBox(points, "TxtWB_M", 110);
    TxtH_M = MakeResultBox(points, "TxtH_M", 110);
    TxtDB_T = MakeResultBox(points, "TxtDB_T", 110);
    TxtWB_T = MakeResultBox(points, "TxtWB_T", 110);
    TxtH_T = MakeResultBox(points, "TxtH_T", 110);
    TxtDBMUn = MakeCaptionBox(points, "TxtDBMUn", {}, 80);
    TxtWBMUn = MakeCaptionBox(points, "TxtWBMUn", {}, 80);
    TxtHMUn = MakeCaptionBox(points, "TxtHMUn", {}, 80);
    TxtDBTUn = MakeCaptionBox(points, "TxtDBTUn", {}, 80);
    TxtWBTUn = MakeCaptionBox(points, "TxtWBTUn", {}, 80);
    TxtHTUn = MakeCaptionBox(points, "TxtHTUn", {}, 80);
    AddRow(pointGrid, Text19, TxtDB_M, TxtDBMUn);
    AddRow(pointGrid, Text18, TxtWB_M, TxtWBMUn);
    AddRow(pointGrid, Text17, TxtH_M, TxtHMUn);
    AddRow(pointGrid, Text22, TxtDB_T, TxtDBTUn);
    AddRow(pointGrid, Text21, TxtWB_T, TxtWBTUn);
    AddRow(pointGrid, Text20, TxtH_T, TxtHTUn);
    layout->addWidget(points);

    auto* kindGrid = new QGridLayout;
    Text12 = MakeLabel(page, "Text12", QStringLiteral("ΕΙΔΟΣ ΣΥΣΤΗΜΑΤΟΣ..................."));
    TxtKindR = MakeValueBox(page, "TxtKindR", 360, true);
    TxtKindR->setAlignment(Qt::AlignLeft);
    // Inset like the rows of the frame above, so that the boxes line up.
    const QMargins inset = pointGrid->contentsMargins();
    kindGrid->setContentsMargins(inset.left() + 1, 0, inset.right() + 1, 0);
    AddWideRow(kindGrid, Text12, TxtKindR);
    Text23 = MakeLabel(page, "Text23", QStringLiteral("ΠΟΣΟΤΗΤΑ ΝΩΠΟΥ ΑΕΡΑ......................................................."));
    TxtFA = MakeResultBox(page, "TxtFA", 110);
    TxtFAUn = MakeCaptionBox(page, "TxtFAUn", {}, 80);
    AddRow(kindGrid, Text23, TxtFA, TxtFAUn);
    layout->addLayout(kindGrid);

    Frame8 = new QGroupBox(page);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    auto* unitGrid = new QGridLayout(Frame8);
    Text16 = MakeLabel(Frame8, "Text16", {});
    Text13 = MakeLabel(Frame8, "Text13", QStringLiteral("ΠΟΣΟΤΗΤΑ ΑΕΡΑ ΓΙΑ ΤΗΝ ΠΑΡΑΛΑΒΗ ΤΩΝ ΦΟΡΤΙΩΝ................"));
    Text11 = MakeLabel(Frame8, "Text11", QStringLiteral("Αναθέρμανση του Αέρα............................................................"));
    TxtPower = MakeResultBox(Frame8, "TxtPower", 110);
    TxtFlowRate = MakeResultBox(Frame8, "TxtFlowRate", 110);
    TxtReheat = MakeResultBox(Frame8, "TxtReheat", 110);
    TxtPUn = MakeCaptionBox(Frame8, "TxtPUn", {}, 80);
    TxtFRUn = MakeCaptionBox(Frame8, "TxtFRUn", {}, 80);
    TxtRehUN = MakeCaptionBox(Frame8, "TxtRehUN", {}, 80);
    AddRow(unitGrid, Text16, TxtPower, TxtPUn);
    AddRow(unitGrid, Text13, TxtFlowRate, TxtFRUn);
    AddRow(unitGrid, Text11, TxtReheat, TxtRehUN);

    Image2 = new QLabel(page);
    Image2->setObjectName(QStringLiteral("Image2"));
    platform::ShowPicture(Image2, ProcessPicture());
    Image2->setFixedSize(300, 90);
    // A child of the picture, so its place is in picture coordinates: x 250 to 284 and y 30 to 60,
    // around the supply arrow. Its hidden flag is also state: Image2_DblClick, Image2_MouseMove
    // and TakeSnapshot read it to know whether a new supply temperature is on show.
    ShpVee = new QFrame(Image2);
    ShpVee->setObjectName(QStringLiteral("ShpVee"));
    ShpVee->setGeometry(250, 30, 34, 30);
    ShpVee->setStyleSheet(QStringLiteral("border: 2px solid red; border-radius: 14px;"));
    ShpVee->hide();
    auto* middle = new QHBoxLayout;
    middle->addWidget(Frame8, 1);
    middle->addWidget(Image2, 0, Qt::AlignVCenter);
    layout->addLayout(middle);
    layout->addStretch();

    CmdFA = MakeButton(page, "CmdFA", QStringLiteral(" Φορτία Νωπού Αέρα "));
    CmdPSPlot = MakeButton(page, "CmdPSPlot", QStringLiteral(" ΕΜΦΑΝΙΣΗ ΨΥΧΡΟΜΕΤΡΙΚΟΥ ΧΑΡΤΗ "));
    Cmd_Dgrm = MakeButton(page, "Cmd_Dgrm", QStringLiteral(" Σχηματική Διάταξη Ψυχρομετρικής πορείας "));
    CmdChangeT = MakeButton(page, "CmdChangeT", QStringLiteral(" Αλλαγή Χαρ/κών, μετά το Στοιχείο "));
    CmdPrintR = MakeButton(page, "CmdPrintR", QStringLiteral(" Εκτυπώσεις "));
    CmdUnitsR = MakeButton(page, "CmdUnitsR", {});
    CmdSaveR = MakeButton(page, "CmdSaveR", QStringLiteral("Δημιουργία Αρχείου"));
    CmdRData = MakeButton(page, "CmdRData", QStringLiteral("Αλλαγή Δεδομένων"));
    auto* row1 = new QHBoxLayout;
    for (QPushButton* b : {CmdFA, CmdPSPlot, Cmd_Dgrm, CmdChangeT})
        row1->addWidget(b);
    auto* row2 = new QHBoxLayout;
    for (QPushButton* b : {CmdPrintR, CmdUnitsR, CmdSaveR, CmdRData})
        row2->addWidget(b);
    layout->addLayout(row1);
    layout->addLayout(row2);
    return page;
}

// ---------------------------------------------------------------- loading

bool FrmPSRes::Load() { return Form_Load(); }

// The loads come as text from the window of the season and are parsed here. The winter window is
// asked for the sensible load alone, and the latent load is set to 0.
TypedLoads FrmPSRes::ReadTypedLoads() const
{
    TypedLoads typed;
    if (Study.IsSummer) {
        typed.Sens = ParseNumber(CallEntry(Entries.StudyWindow(Season::Summer).SensText));
        typed.Lat = ParseNumber(CallEntry(Entries.StudyWindow(Season::Summer).LatText));
    } else {
        typed.Sens = ParseNumber(CallEntry(Entries.StudyWindow(Season::Winter).SensText));
        typed.Lat = 0;
    }
    return typed;
}

// Reads the input file and then the results file into a copy of Study, and puts the copy in place
// once both have succeeded; the kind word found in the first is passed to the reading of the
// second. Fields that neither file sets keep the value they had. Success also resets the window
// state, including the mark of a new supply temperature, so a caller that needs the mark has to
// read it beforehand.
bool FrmPSRes::ReadWorkFiles()
{
    StudyState& s = Study;
    // Both work files are read whole into the study state, or not at all.
    StudyState loaded = s;
    QString kindWord;
    int16_t unitCode = 0;
    bool ok = ReadStudyInputFile(kindWord, loaded) == RecordStatus::Ok;
    TypedAirStates typed;
    if (ok) {
        // Taken between the two reads, so these are the figures of the input file, whatever the
        // results file then puts into the same struct.
        typed = {loaded.OutDB, loaded.OutWB, loaded.OutRH, loaded.RoomDB, loaded.RoomWB, loaded.RoomRH};
        if (loaded.FreshAirKind == QLatin1String("P"))
            loaded.FreshAirGiven = loaded.FreshAirFlow;
        if (kindWord == QLatin1String("AA_100"))
            loaded.FreshAirPercent = loaded.FreshAirFlow = loaded.FreshAirGiven = 0;
        // A unit code other than the three known ones fails the read just as an unreadable file
        // does, since the window could not tell in which units to show the values.
        ok = ReadStudyResultsFile(ResultsLayout::Current, kindWord, unitCode, loaded) == RecordStatus::Ok &&
             (unitCode == kResultsMetric || unitCode == kResultsEnglish || unitCode == kResultsBtuhCelsius);
    }
    if (!ok) {
        DoubleBeep();
        platform::ShowMessageBox(
            MessageText({QStringLiteral("... ΔΕΝ είναι δυνατόν να διαβασθούν τα Αποτελέσματα των Υπολογισμών ..."),
                         QStringLiteral("... Επαναλάβετε τους Υπολογισμούς ...")}),
            platform::MsgButtons::OK, platform::MsgIcon::Critical, kWarningTitle);
        return false;
    }
    // Repeated because the results file has meanwhile been read into the same struct: a study with
    // full recirculation takes no fresh air, whatever figures were stored.
    if (kindWord == QLatin1String("AA_100"))
        loaded.FreshAirPercent = loaded.FreshAirFlow = loaded.FreshAirGiven = 0;
    // A winter study carries its humidifier water (kg/h) in the last
    // high-humidity value of the file.
    if (!loaded.IsSummer && loaded.IsWinter)
        loaded.HumidifierWaterKg = loaded.HighRHResults[26];
    s = loaded;
    state_.StudyKindWord = kindWord;
    state_.ResultsUnitCode = unitCode;
    state_.UnitsShown.clear();
    state_.NewSupplyShown = false;
    state_.TypedAir = typed;
    return true;
}

// Settles the values that depend on season and units in Study itself, then has ShowValues write
// them; the order matters because ShowValues reads Study. It runs at load and after a unit switch,
// each time on work files just read.
void FrmPSRes::ShowStudy()
{
    StudyState& s = Study;
    SetResultUnitLabels(this);
    WriteUnitCaptions();
    const int16_t code = state_.ResultsUnitCode;
    // With 100 % recirculation a winter coil carries the sensible load alone;
    // a summer coil carries the room's whole load, as calculated.
    if (state_.StudyKindWord == QLatin1String("AA_100") && !s.IsSummer)
        s.CoilLoad = s.SensLoad;
    if (s.IsSummer) {
        // A negative reheat counts as none: -0.3 becomes 0 before the box is written.
        if (s.Reheat < 0)
            s.Reheat = 0;
    } else if (s.IsWinter) {
        // The water is held in kg/h. Codes 1 and 32 take it as it is and 0 turns it into pounds,
        // so 10 kg/h becomes about 22 lb/h; any other code leaves HumidifierWater as it was.
        if (s.MetricUnits == 1 || s.MetricUnits == 32)
            s.HumidifierWater = s.HumidifierWaterKg;
        else if (s.MetricUnits == 0)
            s.HumidifierWater = static_cast<float>(static_cast<double>(s.HumidifierWaterKg) * kLbPerKg);
    }
    if (s.IsWinter && HasSupplyPoint(s)) {
        Text22->setText(QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜ. ΜΕΤΑ ΤΟΥΣ ΥΓΡΑΝΤΗΡΕΣ........"));
        Text21->setText(QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΥΓΡΟΥ ΘΕΡΜΟΜ. ΜΕΤΑ ΤΟΥΣ ΥΓΡΑΝΤΗΡΕΣ........"));
        Text20->setText(QStringLiteral("ΕΝΘΑΛΠΙΑ ΑΕΡΑ ΜΕΤΑ ΤΟΥΣ ΥΓΡΑΝΤΗΡΕΣ..........................................."));
    }
    ShowValues();

    // The unit buttons name the system the next click leads to; a study with
    // Btu/h loads and temperatures in degrees C has no switch.
    for (QPushButton* b : {CmdUnitsD, CmdUnitsR}) {
        b->setText(code == kResultsEnglish ? kToMetricCaption : kToEnglishCaption);
        b->setEnabled(code != kResultsBtuhCelsius);
    }
}

// The steps build on each other: the files, a copy of the study as it came in, the typed loads,
// the display, and then a kept supply temperature, which needs a study already read and shown. The
// study window is hidden last, so a failed read returns false without having hidden it.
bool FrmPSRes::Form_Load()
{
    StudyState& s = Study;
    // An independent study shows its own title on both tabs; for any other study the two title
    // rows are hidden, and CmdThema_Click later goes by that.
    if (s.IndependentStudy) {
        TxtIndepSD->setVisible(s.IsSummer != 0);
        for (QWidget* w : {static_cast<QWidget*>(LblThemaD), static_cast<QWidget*>(TxtThemaD),
                           static_cast<QWidget*>(TxtIndepR), static_cast<QWidget*>(LblThemaR),
                           static_cast<QWidget*>(TxtThemaR)})
            w->setVisible(true);
        TxtThemaD->setText(s.StudyTitle.trimmed());
        TxtThemaR->setText(s.StudyTitle.trimmed());
    } else {
        for (QWidget* w : {static_cast<QWidget*>(LblThemaD), static_cast<QWidget*>(TxtThemaD),
                           static_cast<QWidget*>(LblThemaR), static_cast<QWidget*>(TxtThemaR)})
            w->setVisible(false);
    }

    if (!ReadWorkFiles())
        return false;
    // Remembered as the study's own state: Form_Unload takes the load units and caches from it and
    // converts a new supply temperature to these units, whatever switches came between. Both are
    // taken before the typed loads and the display change Study.
    loadedUnitCode_ = state_.ResultsUnitCode;
    loaded_ = s;

    const TypedLoads typed = ReadTypedLoads();
    s.TypedSensLoad = typed.Sens;
    s.TypedLatLoad = typed.Lat;
    ShowStudy();

    const QString kindText = CallEntry(Entries.StudyWindowInForce().KindText);
    TxtKind->setText(kindText);
    TxtKindR->setText(kindText);

    CallEntry(Entries.StudyWindowInForce().HideWait);
    const QColor tabColour = s.IsSummer ? QColor(0, 0, 255) : QColor(255, 0, 0);
    for (int i = 0; i < SSTab1->count(); ++i)
        SSTab1->tabBar()->setTabTextColor(i, tabColour);

    // Only a summer study takes a new supply temperature.
    CmdChangeT->setEnabled(s.IsWinter == 0);
    if (s.IsSummer) {
        Frame8->setTitle(QStringLiteral(" Παροχή Αέρα και Ψυκτική Ισχύς Κλιματιστικής Μονάδας "));
        Text16->setText(QStringLiteral("ΑΠΑΡΑΙΤΗΤΗ ΨΥΚΤΙΚΗ ΙΣΧΥΣ ΣΤΟ ΣΤΟΙΧΕΙΟ...................................................."));
    } else {
        Frame8->setTitle(QStringLiteral(" Παροχή Αέρα και Θερμική Ισχύς Κλιματιστικής Μονάδας "));
        Text16->setText(QStringLiteral("ΑΠΑΡΑΙΤΗΤΗ ΘΕΡΜΙΚΗ ΙΣΧΥΣ ΣΤΟ ΣΤΟΙΧΕΙΟ...................................................."));
    }

    // Centred at the size that holds every caption and both tabs, so that it
    // never changes size while it is shown.
    adjustSize();
    CenterForm(*this);

    // A supply temperature kept from the previous calculation is applied again
    // through the same road as a typed one, without the dialog.
    if (s.KeptSupplyDB != 0) {
        // The value travels through the supply change file, and a KeptSupplyDB other than 0 tells
        // CmdChangeT_Click to skip the dialog. If the file cannot be written, the study stays as
        // it was calculated.
        if (WriteSupplyChangeFile(s.KeptSupplyDB))
            CmdChangeT_Click();
        // Back to 0, or the next click on CmdChangeT would skip the dialog and go straight to
        // whatever request the file holds.
        s.KeptSupplyDB = 0;
    }

    CallEntry(Entries.StudyWindowInForce().SetVisible, false);
    return true;
}

// ---------------------------------------------------------------- activation, keys, tabs

void FrmPSRes::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

// Runs at each show and again after a unit switch, because the caption of the special box names
// its unit and has to follow the units in force. A summer study shows no special data and returns
// early.
void FrmPSRes::Form_Activate()
{
    const StudyState& s = Study;
    const QString heading = QStringLiteral("Ψυχρομετρικοί Υπολογισμοί Αέρος") + QStringLiteral("    ");
    if (s.IsSummer) {
        TxtIndepR->setText(heading + QStringLiteral("(Περίοδος Καλοκαιριού)"));
        TxtIndepSD->setText(heading + QStringLiteral("(Περίοδος Καλοκαιριού)"));
        TxtIndepWD->hide();
        FrameW->hide();
        return;
    }
    TxtIndepR->setText(heading + QStringLiteral("(Περίοδος Χειμώνα)"));
    TxtIndepSD->hide();
    TxtIndepWD->setText(QStringLiteral("Ψυχρομετρικοί Υπολογισμοί για Χειμώνα"));
    TxtIndepWD->show();
    FrameW->show();
    // The choice made in the winter window decides what the special box holds: 0 the temperature
    // leaving the coil, 1 the air flow taken over from summer. Any other index leaves caption and
    // box as they are.
    const int kindy = CallEntry(Entries.StudyWindow(Season::Winter).KindyIndex);
    if (kindy == 0) {
        LblSpecial->setText(s.LoadUnitBtu
                                ? QStringLiteral("Θερμoκρασία  Εξόδου του Αέρα από το Στοιχείο, σε [°F ] :")
                                : QStringLiteral("Θερμoκρασία  Εξόδου του Αέρα από το Στοιχείο, σε [°C ] :"));
        Show(TxtSpecial, s.SupplyDB, Shown::Temperature);
    } else if (kindy == 1) {
        LblSpecial->setText(s.LoadUnitBtu
                                ? QStringLiteral("Παροχή Αέρα από την Περίοδο του Καλοκαιριού, σε [ CFM ] :")
                                : QStringLiteral("Παροχή Αέρα από την Περίοδο του Καλοκαιριού, σε [ m³/h ] :"));
        Show(TxtSpecial, s.SummerAirFlow, Shown::AirFlow);
    }
}

// BuildWindow puts this filter on the child widgets, so the diagnostics keys work whichever of
// them has the focus. Returning true keeps an event from the child; a mouse move over the picture
// sets the hint and still goes on.
bool FrmPSRes::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
        // Pressing a modifier is a key press of its own. Leaving these keys out makes the message
        // wait for a further key instead of opening as soon as Ctrl, Shift and Alt are all down.
        const bool modifierKey = key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control ||
                                 key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta;
        if ((key->modifiers() & all) == all && !modifierKey) {
            Form_KeyDown(key->key(), key->modifiers());
            return true;
        }
        // Only printable characters are judged, so arrows, Tab and the like pass; a character that
        // TxtEnvDB_KeyPress refuses is dropped here.
        if (watched == TxtEnvDB && !key->text().isEmpty() && key->text().at(0).isPrint() &&
            !TxtEnvDB_KeyPress(key->text().at(0).unicode()))
            return true;
    }
    if (watched == Image2) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            Image2_DblClick();
            return true;
        }
        if (event->type() == QEvent::MouseMove)
            Image2_MouseMove();
    }
    return QDialog::eventFilter(watched, event);
}

// Which key was pressed does not matter, only that all three modifiers are held. Summer shows BF,
// ESHF and the dew point, with the coil point added if the supply temperature was computed; winter
// shows the coil point alone, and no message without it.
void FrmPSRes::Form_KeyDown(int, Qt::KeyboardModifiers shift)
{
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if ((shift & all) != all)
        return;
    StudyState& s = Study;
    // The values the window holds are shown, not those of the results file,
    // which after a unit switch is in the other units.
    const QString twoLines = QString(QChar(13)) + QChar(13);
    const auto asText = [](float v) {
        return IsNotComputedMarker(v) ? kNotComputedText : FormatNumber(v, QStringLiteral("0.#####"));
    };
    const QString coilLine = QStringLiteral("... Τα χαρακτηριστικά του σημείου < Τ > είναι : ") + asText(s.CoilDB) +
                             QStringLiteral(" / ") + asText(s.CoilWB);
    if (s.IsSummer) {
        // The rounded figure goes back into Study, not just into the text: 0.84567 becomes 0.846
        // for whatever reads it afterwards.
        s.EshfReached = RoundTo(s.EshfReached, 3);
        QString dewPoint;
        // The dew point is held in °F. It is shown so only when MetricUnits is 0 and the load unit
        // is Btu; in any other case it is converted, and 50 °F reads 10 °C.
        if (s.MetricUnits == 0 && s.LoadUnitBtu)
            dewPoint = ToLocalDecimal(RoundTo(s.ADP, 1)) + QStringLiteral(" °F");
        else
            dewPoint = ToLocalDecimal(RoundTo(static_cast<float>(psychro::CelsiusFromFahrenheit(s.ADP)), 1)) +
                       QStringLiteral(" °C");
        QString text = QStringLiteral("... Ο Συντελεστής < BF > παράκαμψης του Στοιχείου είναι : ") + asText(s.BF) +
                       twoLines + QStringLiteral("... Ο υπολογισμένος < ESHF > είναι : ") + asText(s.EshfReached) +
                       twoLines + QStringLiteral("... Το Σημείο Δρόσου της Μονάδας, προσδιορίσθηκε στους : ") + dewPoint;
        if (!IsNotComputedMarker(s.SupplyDB))
            text += twoLines + coilLine;
        platform::ShowMessageBox(text, platform::MsgButtons::OK, platform::MsgIcon::Information,
                                 QStringLiteral("... BF, ESHF και Tadp..."));
    } else if (!IsNotComputedMarker(s.SupplyDB)) {
        platform::ShowMessageBox(coilLine, platform::MsgButtons::OK, platform::MsgIcon::Information,
                                 QStringLiteral("... Σημείο < T > ..."));
    }
}

void FrmPSRes::SSTab1_Click(int)
{
    // The captions of the units in force: the same texts as at load and after
    // a switch of units, whichever tab was clicked before.
    WriteUnitCaptions();
    ShowTypedLoads();
}

bool FrmPSRes::TxtEnvDB_KeyPress(int keyAscii) const
{
    // Lets through digits, Enter (13), Backspace (8), the minus sign (45) and the decimal
    // separator in force, so whether a comma or a point is accepted depends on DecimalSepCode.
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 13 || keyAscii == 8 || keyAscii == 45 ||
           keyAscii == Study.DecimalSepCode;
}

void FrmPSRes::Image2_DblClick()
{
    if (ShpVee->isHidden())
        return;
    ShowCodedMessage(-100, [this] { MessagesRPS(); });
}

void FrmPSRes::Image2_MouseMove()
{
    if (!ShpVee->isHidden())
        Image2->setToolTip(QStringLiteral("Με < Διπλό Κλικ > στην εικόνα, βλέπετε τα Χαρ/κά του Αέρα μετά το Στοιχείο"));
}

// ---------------------------------------------------------------- messages

void FrmPSRes::MessagesRPS()
{
    StudyState& s = Study;
    platform::Beep();
    platform::Beep();
    DoubleBeep();
    // -8 asks whether to save and leaves YES or NO in Study.Answer, with CANCEL for any other
    // reply. -100 informs about the new coil point and leaves the answer alone; another code does
    // no more than beep.
    if (s.ErrorCode == -8) {
        const QString line1 = QStringLiteral("!! Υπάρχουν Δεδομένα, που ΔΕΝ έχουν < σωθεί > !!");
        const QString line2 = QStringLiteral("Θέλετε να < σώσω > τα Δεδομένα ?");
        // Centres the shorter second line under the first by half the difference in length: 48 and
        // 32 characters give 8 spaces. It counts characters, so in a proportional font the
        // centring is approximate.
        const QString text = line1 + QChar(13) + QString(std::abs(line1.length() - line2.length()) / 2, QChar(' ')) + line2;
        const platform::MsgAnswer answer = platform::ShowMessageBox(
            text, platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question, kWarningTitle, 2);
        s.Answer = answer == platform::MsgAnswer::Yes  ? QStringLiteral("YES")
                   : answer == platform::MsgAnswer::No ? QStringLiteral("NO")
                                                       : QStringLiteral("CANCEL");
    } else if (s.ErrorCode == -100) {
        // The new coil point is held in the units the window shows, and reads
        // as the window's other points read.
        // Before any change the window knows no new coil point: English.
        const int16_t code = state_.UnitsShown.isEmpty() ? kResultsEnglish : state_.ResultsUnitCode;
        const bool english = code == kResultsEnglish;
        const QString deg = english ? QStringLiteral("  [°F]") : QStringLiteral("  [°C]");
        const QString enth = QStringLiteral("  ") + EnthalpyCaption(s, code);
        const QString text =
            QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΜΕΤΑ ΤΟ ΣΤΟΙΧΕΙΟ............") +
            ShownText(Shown::Temperature, s.NewCoilDB) + deg + QChar(13) +
            QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΥΓΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΜΕΤΑ ΤΟ ΣΤΟΙΧΕΙΟ............") +
            ShownText(Shown::Temperature, s.NewCoilWB) + deg + QChar(13) +
            QStringLiteral("ΕΝΘΑΛΠΙΑ ΑΕΡΑ ΜΕΤΑ ΤΟ ΣΤΟΙΧΕΙΟ............................") +
            ShownText(Shown::Enthalpy, ShownEnthalpy(s, code, s.NewCoilH)) + enth + QChar(13);
        platform::ShowMessageBox(text, platform::MsgButtons::OK, platform::MsgIcon::Information, kCoilMessageTitle);
    }
}

// ---------------------------------------------------------------- back to the study window

void FrmPSRes::BackToStudyWindow()
{
    // The three closing buttons and reject() all come here. An independent study with unsaved data
    // is asked about first: CANCEL stays, NO leaves without saving, and YES leaves only if
    // DataNotSaved is clear after SavePSFile.
    StudyState& s = Study;
    if (s.DataNotSaved && s.IndependentStudy) {
        const QString answer = ShowCodedMessage(-8, [this] { MessagesRPS(); });
        if (answer == QLatin1String("CANCEL"))
            return;
        if (answer == QLatin1String("YES")) {
            SavePSFile(this, state_);
            if (s.DataNotSaved)
                return;   // not saved (cancelled or failed): the results stay
        }
    }
    // Form_Unload runs before the dialog closes and before the study window is shown, so that
    // window finds the study in its own load units again.
    s.BackFromResults = -1;
    Form_Unload();
    done(QDialog::Accepted);
    if (s.IsSummer || s.IsWinter)
        CallEntry(Entries.StudyWindowInForce().SetVisible, true);
}

void FrmPSRes::CmdDData_Click() { BackToStudyWindow(); }
void FrmPSRes::CmdRData_Click() { BackToStudyWindow(); }
void FrmPSRes::CmdTELOS_Click() { BackToStudyWindow(); }
// Esc and the window's close button reach reject() in Qt; without this override they would close
// the window with no question about unsaved data and no Form_Unload.
void FrmPSRes::reject() { BackToStudyWindow(); }

void FrmPSRes::Form_Unload()
{
    // A second pass would convert the new supply temperature once more, since the two unit codes
    // compared below still differ.
    if (unloaded_)
        return;
    unloaded_ = true;
    StudyState& s = Study;
    platform::ProcessEvents();
    // A raised supply temperature may be applied again by the next calculation,
    // which takes it in the study's own units.
    if (HasNewSupply(s) && state_.ResultsUnitCode != loadedUnitCode_) {
        // For a study loaded in English units and now shown in metric, the new supply temperature
        // is in °C: 14.0 goes back as 57.2 °F. The rounding below keeps one decimal, as the unit
        // switch does.
        if (loadedUnitCode_ == kResultsEnglish)
            ToFahrenheit(s.NewSupplyDB);
        else
            ToCelsius(s.NewSupplyDB);
        s.NewSupplyDB = RoundTo(s.NewSupplyDB, 1);
    }
    // The study window goes on in its own load unit, with its own caches.
    if (loaded_) {
        // Only the units and the caches are taken from the old copy, so a title changed in this
        // window, for instance, survives.
        const StudyState& own = *loaded_;
        s.LoadUnitWatt = own.LoadUnitWatt;
        s.LoadUnitKcal = own.LoadUnitKcal;
        s.LoadUnitKW = own.LoadUnitKW;
        s.LoadUnitRT = own.LoadUnitRT;
        s.LoadUnitBtuh = own.LoadUnitBtuh;
        s.LoadUnitBtu = own.LoadUnitBtu;
        s.ResultUnitWatt = own.ResultUnitWatt;
        s.ResultUnitKcal = own.ResultUnitKcal;
        s.ResultUnitKW = own.ResultUnitKW;
        s.ResultUnitRT = own.ResultUnitRT;
        s.ResultUnitBtuh = own.ResultUnitBtuh;
        s.ResultUnitBtu = own.ResultUnitBtu;
        s.LoadUnitName = own.LoadUnitName;
        s.PrevLoadUnitName = own.PrevLoadUnitName;
        s.LoadCache = own.LoadCache;
        s.FreshAirCacheM3h = own.FreshAirCacheM3h;
        s.FreshAirCacheCFM = own.FreshAirCacheCFM;
        s.SummerFlowCacheM3h = own.SummerFlowCacheM3h;
        s.SummerFlowCacheCFM = own.SummerFlowCacheCFM;
    }
    // The question that offers it again names the study's own units.
    if (HasNewSupply(s))
        s.NewSupplyEnglish = loadedUnitCode_ == kResultsEnglish ? 1 : 0;
    // For a study that is not independent the three temporary files are removed here, so nothing
    // may count on them once the window has closed.
    if (!s.IndependentStudy) {
        const QString folder = ProgramFolderPath();
        for (const char* name : {"PSY_SPA.TMP", "PSY_DAT.TMP", "PSY_RES.TMP"})
            QFile::remove(folder + QString::fromLatin1(name));
    }
    // The question about saving is settled by now. The flag, and for an independent study the file
    // names, are cleared so that the next study does not start with them.
    s.DataNotSaved = 0;
    if (s.IndependentStudy) {
        s.FileName.clear();
        s.StudyName.clear();
    }
}

// ---------------------------------------------------------------- buttons handed over

void FrmPSRes::CmdFA_Click() { ShowFreshAirLoads(this, TxtUnSens->text(), TxtUnLat->text(), &state_); }

void FrmPSRes::CmdPrintD_Click() { CmdPrintR_Click(); }

void FrmPSRes::CmdPrintR_Click()
{
    // Set before the print dialog opens: with 0 there, FrmPSPrn's preview and print buttons
    // produce nothing and Shift+Esc has no effect on its file option.
    Study.PrintViaSpreadsheet = -1;
    ShowPrintOptions(this, state_);
}

void FrmPSRes::CmdThema_Click()
{
    CallEntry(Entries.ShowTitleDialog);
    // The button is on the data tab, so that tab is in front when it is clicked, and the test
    // comes down to whether Form_Load left the title row visible.
    if (TxtThemaD->isVisibleTo(this)) {
        TxtThemaD->setText(Study.StudyTitle.trimmed());
        TxtThemaR->setText(Study.StudyTitle.trimmed());
    }
}

void FrmPSRes::CmdPSPlot_Click() { ShowChartForResults(this, state_); }
void FrmPSRes::Cmd_Dgrm_Click() { ShowDiagramForResults(this, state_); }
void FrmPSRes::CmdSaveD_Click() { SavePSFile(this, state_); }
void FrmPSRes::CmdSaveR_Click() { SavePSFile(this, state_); }

// ---------------------------------------------------------------- unit switch

void FrmPSRes::CmdUnitsD_Click()
{
    const int16_t code = state_.ResultsUnitCode;
    if (code != kResultsMetric && code != kResultsEnglish)
        return;   // Btu/h loads with degrees C: no switch
    MakeChanges();
}

void FrmPSRes::CmdUnitsR_Click() { CmdUnitsD_Click(); }

namespace {

// What the dialogs of the results window (save, title, printouts) may have
// changed since a switch of units; kept when the study held before the switch
// comes back.
void KeepSessionValues(const StudyState& now, StudyState& back)
{
    // A field that a dialog of this window can change has to be listed here; one left out falls
    // back to its value from before the switch when Restore runs.
    back.AppPath = now.AppPath;
    back.FilePattern = now.FilePattern;
    back.FileName = now.FileName;
    back.StudyName = now.StudyName;
    back.StudyTitle = now.StudyTitle;
    back.DesignerName = now.DesignerName;
    back.WorkbookName = now.WorkbookName;
    back.Answer = now.Answer;
    back.ErrorCode = now.ErrorCode;
    back.DataNotSaved = now.DataNotSaved;
    back.PrintViaSpreadsheet = now.PrintViaSpreadsheet;
    back.KeptSupplyDB = now.KeptSupplyDB;
    back.SavedDefaultPrinter = now.SavedDefaultPrinter;
    back.DefaultPrinterBeforeSwitch = now.DefaultPrinterBeforeSwitch;
    back.PrinterChanged = now.PrinterChanged;
    back.PrinterRecord = now.PrinterRecord;
    back.SelectedPrinter = now.SelectedPrinter;
    back.SelectedPrinterIndex = now.SelectedPrinterIndex;
    back.SelectedDesigner = now.SelectedDesigner;
    back.ListPassword = now.ListPassword;
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The load unit a study takes in metric units: its own, when it came in one.
QString MetricLoadWord(const QString& loadedWord)
{
    // Positions 1 to 4 count as load units that go with metric units and keep the study's own
    // word; a study loaded in any other unit goes to KCAL.
    const int16_t position = LoadUnitPosition(loadedWord);
    return position >= 1 && position <= 4 ? loadedWord : QStringLiteral("KCAL");
}

} // namespace

// Copies what a unit switch changes: the study, the window state, the bytes of both work files,
// the texts of boxes, labels and buttons, and the ring. Texts are kept as shown instead of being
// worked out again, which lets Restore bring back the very same figures. The list holds bare
// widget pointers, so a snapshot is good only as long as this window lives.
FrmPSRes::Snapshot FrmPSRes::TakeSnapshot() const
{
    Snapshot shown{Study, state_, FileBytes(StudyInputFilePath()), FileBytes(StudyResultsFilePath()), {},
                !ShpVee->isHidden()};
    for (QLineEdit* box : findChildren<QLineEdit*>())
        shown.texts.emplace_back(box, box->text());
    for (QLabel* label : findChildren<QLabel*>())
        shown.texts.emplace_back(label, label->text());
    for (QPushButton* button : findChildren<QPushButton*>())
        shown.texts.emplace_back(button, button->text());
    return shown;
}

void FrmPSRes::Restore(const Snapshot& shown)
{
    // The session values move from the present study into the saved copy before the copy replaces
    // Study; the other way round, a title or file name given since the switch would be lost.
    StudyState back = shown.study;
    KeepSessionValues(Study, back);
    Study = back;
    state_ = shown.window;
    // The work files hold again what the window holds (a failure leaves
    // files that say their own units, which the new supply temperature reads).
    platform::SaveFile(StudyInputFilePath(), shown.inputFile);
    platform::SaveFile(StudyResultsFilePath(), shown.resultsFile);
    for (const auto& [widget, text] : shown.texts) {
        if (auto* box = qobject_cast<QLineEdit*>(widget))
            box->setText(text);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(text);
        else if (auto* button = qobject_cast<QPushButton*>(widget))
            button->setText(text);
    }
    ShpVee->setVisible(shown.newSupplyMark);
}

void FrmPSRes::MakeChanges()
{
    // Switching back to the units of the previous switch restores the study
    // held then, so the window shows again exactly what it showed.
    if (beforeSwitch_) {
        // Converting back would not do, because rounding loses digits: at one decimal, 77.1 °F
        // becomes 25.1 °C, and that gives 77.2 °F.
        Restore(*beforeSwitch_);
        // Dropped after use, so the next click calculates the switch afresh and takes a new
        // snapshot.
        beforeSwitch_.reset();
        return;
    }
    // Taken before anything changes, because ShowInOtherUnits alters Study, the work files and the
    // boxes as it goes and can fail at several points; Restore then undoes the part already done.
    Snapshot before = TakeSnapshot();
    QString refusal;
    if (ShowInOtherUnits(refusal)) {
        beforeSwitch_ = std::move(before);
        return;
    }
    Restore(before);
    DoubleBeep();
    platform::ShowMessageBox(refusal + QChar(13) + QStringLiteral("... Οι Μονάδες ΔΕΝ άλλαξαν ...") + QChar(13),
                             platform::MsgButtons::OK, platform::MsgIcon::Critical, kSupplyTitle);
}

// The study in the other unit system is the study as it is typed there: its
// file's values converted, shown by the study window to its display rounding
// and calculated from what it shows, with a raised supply temperature applied
// again. It is what the study saved now opens to, and calculates to again.
bool FrmPSRes::ShowInOtherUnits(QString& refusal)
{
    // The conversion works on a separate copy of the file values, not on Study. A false return can
    // still come after Study, the files and the boxes have changed; putting them back is the
    // caller's part, and `refusal` then holds the reason to show.
    StudyState& s = Study;
    const bool toEnglish = state_.ResultsUnitCode != kResultsEnglish;
    StudyState file = StudyFileValues(state_, s);
    StudyFileToOtherUnits(file, toEnglish, MetricLoadWord(loaded_ ? loaded_->LoadUnitName : QString()));
    // A raised supply temperature, as typed in the other units.
    float newSupply = 0;
    // Read now because ReadWorkFiles below clears NewSupplyShown. A temperature of 57.2 °F is
    // carried over as 14.0 °C; 0 stands for none to apply again.
    if (state_.NewSupplyShown && HasNewSupply(s)) {
        newSupply = s.NewSupplyDB;
        toEnglish ? ToFahrenheit(newSupply) : ToCelsius(newSupply);
        newSupply = RoundTo(newSupply, 1);
    }
    // The flag is put back after the recalculation: looking at the study in other units neither
    // makes unsaved data nor settles it.
    const int16_t dataNotSaved = s.DataNotSaved;
    const StudyRerun rerun = CallEntry(Entries.StudyWindowInForce().RecalculateAsOpened, file,
                                       toEnglish ? kResultsEnglish : kResultsMetric);
    s.DataNotSaved = dataNotSaved;
    // Set ahead of the tests because it is the reason given for each failure below, except a
    // refused supply temperature, which brings its own text.
    refusal = QStringLiteral("... Στο άλλο Σύστημα Μονάδων, η Μελέτη ΔΕΝ υπολογίζεται ...");
    if (!rerun.ok || !ReadWorkFiles())
        return false;
    // The loads are the texts the study window returns from its recalculation, in the new units; a
    // winter study takes 0 for the latent load.
    s.TypedSensLoad = ParseNumber(rerun.sens);
    s.TypedLatLoad = s.IsSummer ? ParseNumber(rerun.lat) : 0.0;
    // Form_Activate has to follow, because the special winter box and its caption are written
    // there and not by ShowStudy.
    ShowStudy();
    Form_Activate();
    if (newSupply == 0)
        return true;
    if (!WriteSupplyChangeFile(newSupply))
        return false;
    const NewSupplyOutcome outcome = ApplyNewSupplyTemperature(state_);
    if (outcome != NewSupplyOutcome::Applied) {
        refusal = NewSupplyRefusal(outcome);
        return false;
    }
    // ShowStudy above wrote the values without the changed supply temperature, so the boxes are
    // written again, and the captions after them.
    ShowValues();
    ShowNewSupplyValues();
    return true;
}

// The unit captions of the units in force, the same texts whatever road
// wrote them (window load, a switch of units, a tab click).
void FrmPSRes::WriteUnitCaptions()
{
    ApplyUnitCaptions(this, ReadResults(Study, state_).Captions);
}

void FrmPSRes::ShowTypedLoads()
{
    const ResultsReading r = ReadResults(Study, state_);
    Show(TxtSens, r.Sens);
    if (Study.IsSummer)
        Show(TxtLat, r.Lat);
}

// Every value box in the study's one reading (the printout and the workbook
// write the same): the same texts at window load, after a unit switch and
// after a new supply temperature.
void FrmPSRes::ShowValues()
{
    // The table holds addresses inside r, so r has to live as long as the loop. A value missing
    // from the reading empties its box; the latent load and the reheat stay out of the table
    // because their boxes are not to be emptied when the season has no such value.
    const ResultsReading r = ReadResults(Study, state_);
    const std::pair<QLineEdit*, const ShownBox*> boxes[] = {
        {TxtEnvDB, &r.OutDB},       {TxtEnvWB, &r.OutWB},   {TxtEnvRH, &r.OutRH},         {TxtSpaDB, &r.RoomDB},
        {TxtSpaWB, &r.RoomWB},      {TxtSpaRH, &r.RoomRH},  {TxtSens, &r.Sens},           {TxtOA, &r.FreshAir},
        {TxtDB_M, &r.MixDB},        {TxtWB_M, &r.MixWB},    {TxtH_M, &r.MixH},            {TxtDB_T, &r.LeavingDB},
        {TxtWB_T, &r.LeavingWB},    {TxtH_T, &r.LeavingH},  {TxtFlowRate, &r.Flow},       {TxtPower, &r.Power},
        {TxtFA, &r.FreshAirFlow}};
    for (const auto& [box, reading] : boxes)
        Show(box, *reading);
    // A winter study has no latent load; the box of a season without
    // reheat or water keeps its text.
    if (Study.IsSummer)
        Show(TxtLat, r.Lat);
    if (r.Reheat)
        Show(TxtReheat, r.Reheat);
}

// ---------------------------------------------------------------- new supply temperature

void FrmPSRes::CmdChangeT_Click()
{
    // Two roads meet in ApplyNewSupplyTemperature: a value typed in the dialog, or a kept one that
    // Form_Load has already written to the supply change file. A winter study is turned away
    // before either.
    StudyState& s = Study;
    if (s.IsWinter != 0)
        return;
    if (s.KeptSupplyDB == 0) {
        QFile::remove(SupplyChangeFilePath());   // only the dialog's answer counts
        FrmPSVee dialog(TxtSpaDB->text(), TxtDB_T->text(), state_.ResultsUnitCode, this);
        platform::ExecModal(dialog);
    }
    const NewSupplyOutcome outcome = ApplyNewSupplyTemperature(state_);
    if (outcome == NewSupplyOutcome::NoRequest)
        return;
    if (outcome == NewSupplyOutcome::Applied) {
        // The study now holds what no saved file holds yet: leaving the
        // window asks to save it, even after an earlier save.
        if (s.IndependentStudy)
            s.DataNotSaved = -1;
        // The snapshot holds the study without the new temperature. Switching back to it would
        // undo the change, so the next unit switch has to calculate afresh.
        beforeSwitch_.reset();
        ShpVee->show();
        // Every box again: the held values have been read afresh.
        ShowValues();
        ShowNewSupplyValues();
        return;
    }
    DoubleBeep();
    platform::ShowMessageBox(NewSupplyRefusal(outcome) + QChar(13) + QStringLiteral("... Η Θερμοκρασία Τροφοδοσίας ΔΕΝ άλλαξε ...") + QChar(13),
                             platform::MsgButtons::OK, platform::MsgIcon::Critical, kSupplyTitle);
}

void FrmPSRes::ShowNewSupplyValues()
{
    // The boxes of the air leaving the unit, the flow, the capacity and the
    // reheat already show the new values (ShowValues); the labels follow.
    Text22->setText(QStringLiteral("ΘΕΡΜΟΚΡ. < Ξ.Θ. > ΤΟΥ ΑΕΡΑ, ΣΤΗΝ ΕΞΟΔΟ ΤΗΣ ΜΟΝΑΔΑΣ.............."));
    Text21->setText(QStringLiteral("ΘΕΡΜΟΚΡ. < Υ.Θ. > ΤΟΥ ΑΕΡΑ, ΣΤΗΝ ΕΞΟΔΟ ΤΗΣ ΜΟΝΑΔΑΣ.............."));
    Text20->setText(QStringLiteral("ΕΝΘΑΛΠΙΑ ΑΕΡΑ, ΣΤΗΝ ΕΞΟΔΟ ΤΗΣ ΜΟΝΑΔΑΣ................................"));
}

