/*
 * Takes an air flow and two air states, calculates the change between them, and shows, converts,
 * saves, reloads and prints the result. The boxes hold the working numbers as text; ProcessState()
 * holds the unit system, the humidity modes, both value sets and the loads in four units. A
 * calculation runs from the boxes through CheckValues and SetValues to process::Calculate, and
 * PutValuesOnForm writes it back. A changed input clears the results, without which no new
 * calculation starts. Checks report through Study.ErrorCode, which their callers put back to 0.
 */
#include "FrmPS.h"

#include "ProcessFile.h"
#include "ProcessPrint.h"
#include "platform/FileDialogs.h"
#include "platform/Sheet.h"
#include "platform/Beep.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/Picture.h"
#include "platform/Window.h"
#include "shell/Files.h"
#include "shell/FrmCLient.h"
#include "shell/Messages.h"
#include "shell/NumberBox.h"
#include "shell/Numbers.h"
#include "shell/Printers.h"
#include "shell/SheetPrinting.h"
#include "shell/StudyState.h"
#include "shell/StudyTitleFile.h"
#include "shell/Widgets.h"
#include "shell/WindowServices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

using namespace process;

namespace {

// The window made last, or null. It is not owned here; the constructor sets it and the destructor
// clears it.
FrmPS* g_window = nullptr;
// When set, AskFile calls this in place of RealFileDialog, for opening as well as for saving.
FrmPS::FileDialogFunction g_fileDialog;

// Short name for the state of the run. Its flags use -1 for yes and 0 for no, so MetricFlag is -1
// for metric units and 0 for English ones.
ProcessWindowState& S() { return ProcessState(); }

// Stands in the humidity box that the calculation is to fill. BoxEmpty takes a box with this text
// for a filled one, and ConvertBox compares with it so that a change of units leaves it as it is.
const QString kMarker = QStringLiteral("ΘΑ ΥΠΟΛΟΓΙΣΘΕΙ");
// Shown while there is no title. The code compares with this very text to tell a missing title
// from a real one, when saving as well as when printing.
const QString kTitlePlaceholder = QStringLiteral("ΘΕΜΑ ΤΗΣ ΜΕΛΕΤΗΣ");
const QString kTwoDecimals = QStringLiteral("#,##0.00");
const QString kThreeDecimals = QStringLiteral("#,##0.000");
const QString kOneDecimal = QStringLiteral("#,##0.0");
const QString kKcalKg = QStringLiteral("Kcal/Kg");
const QString kKJKg = QStringLiteral("KJ/Kg");
const QString kToKJTip = QStringLiteral(" Μετατροπή σε [KJ/Kg] ");
const QString kToKcalTip = QStringLiteral(" Μετατροπή σε [Kcal/Kg] ");
const QString kPsyFilter = QStringLiteral("Psychrometrics Files (*.psy)");
const QString kWarning = QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! ");
const QString kShortWarning = QStringLiteral(" !! ΠΡΟΣΟΧΗ !! ");

// The number in a box, without its thousands separators.
double BoxValue(const QLineEdit* box) { return ParseNumber(RemoveThousandsSeparators(box->text())); }
// The same in single precision, the form in which the value sets and the load conversions take it.
float BoxSingle(const QLineEdit* box) { return static_cast<float>(BoxValue(box)); }
// Spaces alone count as empty, a typed 0 does not. The checks rely on this: 0 degrees is a
// temperature, an empty box is a missing one.
bool BoxEmpty(const QLineEdit* box) { return box->text().trimmed().isEmpty(); }

// Our own pictures for the picture buttons.
enum class Glyph { Calc, New, Save, Open, Print, Preview, Workbook, Designer, Choose, Swap };

// Draws in a square of 24 by 24 units, the size GlyphIcon asks for. The pen stays the same for
// each picture; a case that draws filled shapes sets its own brush first.
void PaintGlyph(QPainter& p, Glyph glyph)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(30, 50, 110);
    p.setPen(QPen(ink, 1.6));
    switch (glyph) {
    case Glyph::Calc:
        p.setBrush(QColor(230, 236, 250));
        p.drawRoundedRect(QRectF(5, 2, 14, 20), 2, 2);
        p.fillRect(QRectF(7, 4, 10, 5), QColor(180, 220, 180));
        // Nine keys, 3.5 apart: the columns start at 7, 10.5 and 14, the rows at 11, 14.5 and 18,
        // so the last row ends at 20, inside the body that ends at 22.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) p.drawRect(QRectF(7 + 3.5 * c, 11 + 3.5 * r, 2, 2));
        break;
    case Glyph::New:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(5, 2), QPointF(15, 2), QPointF(19, 6), QPointF(19, 22), QPointF(5, 22)}));
        p.drawLine(QPointF(15, 2), QPointF(15, 6));
        p.drawLine(QPointF(15, 6), QPointF(19, 6));
        break;
    case Glyph::Save:
        p.setBrush(QColor(90, 120, 190));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.fillRect(QRectF(7, 4, 10, 6), Qt::white);
        p.fillRect(QRectF(7, 14, 10, 6), QColor(220, 220, 220));
        break;
    case Glyph::Open:
        p.setBrush(QColor(240, 200, 90));
        p.drawPolygon(QPolygonF({QPointF(2, 6), QPointF(9, 6), QPointF(11, 8), QPointF(21, 8), QPointF(21, 20),
                                 QPointF(2, 20)}));
        break;
    case Glyph::Print:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(170, 175, 185));
        p.drawRoundedRect(QRectF(3, 9, 18, 8), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 14, 10, 7));
        break;
    case Glyph::Preview:
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3, 2, 12, 16));
        p.setBrush(QColor(200, 230, 250));
        p.drawEllipse(QPointF(14, 13), 5, 5);
        p.drawLine(QPointF(18, 17), QPointF(22, 21));
        break;
    case Glyph::Workbook:
        p.setBrush(QColor(225, 245, 225));
        p.drawRect(QRectF(3, 3, 18, 18));
        // Lines at 9 and 15 cut the square from 3 to 21 into three equal columns and rows.
        for (int i = 1; i < 3; ++i) {
            p.drawLine(QPointF(3 + 6 * i, 3), QPointF(3 + 6 * i, 21));
            p.drawLine(QPointF(3, 3 + 6 * i), QPointF(21, 3 + 6 * i));
        }
        break;
    case Glyph::Designer:
        p.setBrush(QColor(200, 210, 235));
        p.drawEllipse(QPointF(12, 8), 4.5, 4.5);
        // Angles count in sixteenths of a degree, so 180 * 16 is half a turn: the upper half of
        // the circle is drawn, from 13 down to 21, and the lower half of its rectangle stays
        // unused.
        p.drawChord(QRectF(4, 13, 16, 16), 0, 180 * 16);
        break;
    case Glyph::Choose:
        p.setBrush(ink);
        p.drawPolygon(QPolygonF({QPointF(5, 8), QPointF(13, 8), QPointF(13, 4), QPointF(20, 12), QPointF(13, 20),
                                 QPointF(13, 16), QPointF(5, 16)}));
        break;
    case Glyph::Swap:
        p.drawLine(QPointF(4, 8), QPointF(19, 8));
        p.drawLine(QPointF(15, 4), QPointF(19, 8));
        p.drawLine(QPointF(5, 16), QPointF(20, 16));
        p.drawLine(QPointF(5, 16), QPointF(9, 20));
        break;
    }
}

QIcon GlyphIcon(Glyph glyph)
{
    return platform::Picture(QSize(24, 24), [glyph](QPainter& p) { PaintGlyph(p, glyph); }).Icon();
}

QLineEdit* Box(QWidget* parent, const char* name, bool locked)
{
    QLineEdit* box = MakeValueBox(parent, name, 120, locked);
    // The longest number text a box takes.
    box->setMaxLength(15);
    // An input method can put text in without an ordinary key press, and BoxKeyPasses judges
    // single key presses.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    return box;
}

QLabel* Label(QWidget* parent, const char* name, const QString& text) { return MakeLabel(parent, name, text); }

QPushButton* Button(QWidget* parent, const char* name, const QString& text, const QString& tip = {})
{
    QPushButton* button = MakeButton(parent, name, text, false);
    if (!tip.isEmpty()) button->setToolTip(tip);
    return button;
}

// Without a text the button gets a fixed size, so that the row of picture buttons is even; with
// one, as for CmdCalc, the layout sizes it.
QPushButton* PictureButton(QWidget* parent, const char* name, Glyph glyph, const QString& tip,
                           const QString& text = {})
{
    QPushButton* button = Button(parent, name, text, tip);
    button->setIcon(GlyphIcon(glyph));
    button->setIconSize(QSize(24, 24));
    if (text.isEmpty()) button->setFixedSize(40, 36);
    return button;
}

// The message catalogue of the window: title, lines, icon and buttons.
struct Message {
    QString title;
    // MessagesLC joins these, with a carriage return after each.
    QStringList lines;
    platform::MsgIcon icon;
    // True gives the box Yes and No and makes MessagesLC store the answer in Study.Answer; false
    // gives it OK and leaves Study.Answer alone.
    bool question;
};

// Null for a code that is not in the catalogue. The pointer leads into a constant map that lasts
// for the whole run, so the caller may keep it while the message box is open.
const Message* FindMessage(int16_t code)
{
    using platform::MsgIcon;
    static const std::map<int16_t, Message> catalogue = {
        {1, {kWarning, {QStringLiteral("!! Ελλιπή Στοιχεία ... ΔΕΝ θα γίνουν Υπολογισμοί ... !!")}, MsgIcon::Critical, false}},
        {2, {kWarning, {QStringLiteral("!! Ελλιπή Στοιχεία ... ΔΕΝ θα Δημιουργηθεί Αρχείο ... !!")}, MsgIcon::Critical, false}},
        {3, {kWarning, {QStringLiteral("!! Ελλιπή Στοιχεία ... Πατήστε το πλήκτρο < Υπολογισμός > ... !!")}, MsgIcon::Critical, false}},
        {4, {QStringLiteral("  ! !   ΠΡΟΣΟΧΗ : ΟΛΑ ΤΑ ΔΕΔΟΜΕΝΑ, ΘΑ ΔΙΑΓΡΑΦΟΥΝ  ! ! "),
             {QStringLiteral("                           ... Νέα Μελέτη ? ...")}, MsgIcon::Question, true}},
        {5, {QStringLiteral(" !! ΠΡΟΣΟΧΗ : Οι Εκτυπώσεις γίνονται μέσω του Excel !! "),
             {QStringLiteral("... Το < Microsoft Excel >, ΔΕΝ είναι εγκατεστημένο ...")}, MsgIcon::Critical, false}},
        {6, {kShortWarning,
             {QStringLiteral("... Το όνομα του Αρχείου, που εδώσατε ΔΕΝ είναι έγκυρο ..."),
              QStringLiteral("... Το Αρχείο του < Microsoft Excel > ΔΕΝ δημιουργείται ...")},
             MsgIcon::Critical, false}},
        {7, {kShortWarning, {QStringLiteral("... ΔΕΝ έχετε δώσει το Θέμα της Μελέτης ...")}, MsgIcon::Critical, false}},
        // Refusals of values and files.
        {21, {kWarning,
              {QStringLiteral("!! Θερμοκρασίες εκτός Ορίων ... ΔΕΝ θα γίνουν Υπολογισμοί ... !!"),
               QStringLiteral("... Ξηρό και Υγρό Θερμόμετρο από -23 έως 54 °C ( -10 έως 130 °F ) ...")},
              MsgIcon::Critical, false}},
        {22, {kWarning,
              {QStringLiteral("!! Αδύνατη Κατάσταση Αέρος ... ΔΕΝ θα γίνουν Υπολογισμοί ... !!"),
               QStringLiteral("... Παροχή μεγαλύτερη από 0, Σχετική Υγρασία έως 100 % ..."),
               QStringLiteral("... Υγρό Θερμόμετρο όχι μεγαλύτερο από το Ξηρό ...")},
              MsgIcon::Critical, false}},
        {23, {kShortWarning,
              {QStringLiteral("... Το Αρχείο ΔΕΝ διαβάζεται ή ΔΕΝ είναι Αρχείο Ψυχρομετρικής Μεταβολής ..."),
               QStringLiteral("... ΔΕΝ έγινε Ανάκληση Αρχείου ...")},
              MsgIcon::Critical, false}},
        {24, {kShortWarning,
              {QStringLiteral("... Το Αρχείο ΔΕΝ μπόρεσε να γραφτεί ..."),
               QStringLiteral("... ΔΕΝ Δημιουργήθηκε Αρχείο ...")},
              MsgIcon::Critical, false}},
        {25, {kShortWarning, {QStringLiteral("... Η Εκτύπωση ΔΕΝ ολοκληρώθηκε ...")}, MsgIcon::Critical, false}},
        {26, {kShortWarning,
              {QStringLiteral("... Το Αρχείο του Λογιστικού Φύλλου ΔΕΝ μπόρεσε να γραφτεί ..."),
               QStringLiteral("... ΔΕΝ Δημιουργήθηκε Αρχείο ...")},
              MsgIcon::Critical, false}},
        {27, {kShortWarning,
              {QStringLiteral("... Υπάρχει ήδη Αρχείο με το όνομα αυτό ..."),
               QStringLiteral("... Να αντικατασταθεί ? ...")},
              MsgIcon::Question, true}},
    };
    const auto it = catalogue.find(code);
    return it == catalogue.end() ? nullptr : &it->second;
}

// The file dialogs of the window, shown through the layer's modal windows:
// the program's Save As dialog, and an open dialog of the same kind.
QString RealFileDialog(QWidget* parent, bool save, const QString& folder, const QString& filter,
                       const QString& preset)
{
    if (save)
        return platform::AskSaveFileName(parent, QString(), folder, preset, filter);
    QFileDialog dialog(parent, QString(), folder, filter);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // A name that names no file is reported by the window, not by the dialog.
    dialog.setFileMode(QFileDialog::AnyFile);
    // A cancelled dialog gives an empty string, which the callers take as a reason to stop without
    // a message.
    if (platform::ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// --- The state of the run

ProcessWindowState& ProcessState()
{
    // Made on the first call and kept for the run, so it outlives the window. What Form_Load does
    // not set again, such as the humidity modes, is still there when another window is made,
    // unless something resets it in between.
    static ProcessWindowState state;
    return state;
}

// Assigns fresh values to the same object, so references taken from ProcessState() earlier stay
// valid.
void ResetProcessState() { ProcessState() = ProcessWindowState{}; }

// More than a decoration: a yellow humidity box is one the user has not given, and BoxGuard,
// BoxEnter and BoxLostFocus decide by it.
const QColor FrmPS::kYellow(255, 255, 128);
// The two load colours carry the sign of a load, whose box shows the number without a minus.
// SaveAsFile reads the sign back from the colour, so a box must get its number and its colour
// together.
const QColor FrmPS::kPositiveLoad(128, 255, 255);
const QColor FrmPS::kNegativeLoad(255, 128, 128);

// Looks for the exact colour that SetBackground stored in the palette. A background set in some
// other way, by a style sheet for example, would not be seen here.
bool FrmPS::HasBackground(const QLineEdit* box, const QColor& color)
{
    return box->palette().color(QPalette::Base) == color;
}

// --- Creation

FrmPS::FrmPS(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    g_window = this;
    setObjectName(QStringLiteral("FrmPS"));
    setWindowTitle(QStringLiteral("ΨΥΧΡΟΜΕΤΡΙΚΟΙ ΥΠΟΛΟΓΙΣΜΟΙ ΑΕΡΟΣ <==> ΚΟΥΟΝ - ΤΕΡΜΙΚΑ  Α.Ε."));
    // The controls must exist before Form_Load, which clears the boxes and writes the unit
    // captions.
    BuildControls();
    Form_Load();
}

FrmPS::~FrmPS()
{
    // If a newer window has taken the place meanwhile, its pointer is left alone.
    if (g_window == this) g_window = nullptr;
}

FrmPS* FrmPS::Instance() { return g_window; }

void FrmPS::SetFileDialog(FileDialogFunction dialog) { g_fileDialog = std::move(dialog); }

// Builds the controls from top to bottom, then connects them, sets the tab order and colours, and
// fixes the window's size last. The order matters: values set before the connections, such as the
// checked metric option, run no handler.
void FrmPS::BuildControls()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(14, 14, 14, 14);

    // Title of the study.
    LblThema = Label(this, "LblThema", kTitlePlaceholder);
    LblThema->setAlignment(Qt::AlignCenter);
    LblThema->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LblThema->setMinimumHeight(26);
    LblThema->setCursor(Qt::PointingHandCursor);
    QFont titleFont = LblThema->font();
    titleFont.setBold(true);
    LblThema->setFont(titleFont);
    LblThema->setStyleSheet(QStringLiteral("QLabel { color: rgb(0,0,128); }"));
    TxtThema = new QLineEdit(this);
    TxtThema->setObjectName(QStringLiteral("TxtThema"));
    TxtThema->setMaxLength(78);
    // The label and this box take turns in the same place. A click on the label shows the box, and
    // TxtThema_LostFocus brings the label back.
    TxtThema->setVisible(false);
    main->addWidget(LblThema);
    main->addWidget(TxtThema);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    int row = 0;
    // Puts caption, box, unit and an optional button in the four columns of the next grid row, and
    // moves `row` on. Rows therefore appear in the order of the calls, headings included.
    auto addRow = [&](QLabel* caption, QLineEdit* box, QLabel* unit, QWidget* button = nullptr) {
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(caption, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(unit, row, 2);
        if (button) grid->addWidget(button, row, 3);
        ++row;
    };
    auto heading = [&](const QString& text) {
        auto* label = new QLabel(text, this);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("QLabel { color: rgb(128,0,0); }"));
        grid->addWidget(label, row++, 0, 1, 4);
    };

    TxtFlowRate = Box(this, "TxtFlowRate", false);
    LblUNFlow = Label(this, "LblUNFlow", QStringLiteral("m³/h"));
    Label1 = Label(this, "Label1", QStringLiteral("Παροχή Αέρος : "));
    addRow(Label1, TxtFlowRate, LblUNFlow);

    const QString rhTip = QStringLiteral(" Καταχώρηση ΣΧΕΤΙΚΗΣ ΥΓΡΑΣΙΑΣ ");
    const QString wbTip = QStringLiteral(" Καταχώρηση Θερμοκρασίας ΥΓΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ");
    auto chooser = [&](const char* name, const QString& tip) {
        QPushButton* b = PictureButton(this, name, Glyph::Choose, tip);
        b->setFixedSize(32, 26);
        b->setIconSize(QSize(16, 16));
        return b;
    };

    // The rows of one air state: dry bulb, wet bulb, relative humidity,
    // absolute humidity and enthalpy.
    struct StateRows {
        // The five places of each array go together, in the order dry bulb, wet bulb, relative
        // humidity, absolute humidity, enthalpy. addState relies on it when it picks the units,
        // the locked boxes and the buttons.
        const char* names[5];        // the boxes
        const char* units[5];        // their unit captions
        const char* labels[5];       // the row labels
        QStringList captions;        // the labels' texts
        const char *wbButton, *rhButton, *enthalpyButton;
        // Addresses of the window's own members: addState makes each control and stores it through
        // them, so that one function serves both air states.
        QLineEdit** boxes[5];
        QLabel** unitLabels[5];
        QLabel** rowLabels[5];
        QPushButton **wb, **rh, **enthalpy;
    };
    auto addState = [&](const QString& title, const StateRows& st) {
        heading(title);
        const QString unitTexts[5] = {QStringLiteral("°C"), QStringLiteral("°C"), QStringLiteral("%"),
                                      QStringLiteral("gr/Kg"), kKcalKg};
        // The first three boxes take input. From place 3 on, absolute humidity and enthalpy, they
        // are made locked, since the calculation fills them.
        for (int i = 0; i < 5; ++i) {
            *st.boxes[i] = Box(this, st.names[i], i >= 3);
            *st.unitLabels[i] = Label(this, st.units[i], unitTexts[i]);
            *st.rowLabels[i] = Label(this, st.labels[i], st.captions[i]);
        }
        *st.wb = chooser(st.wbButton, wbTip);
        *st.rh = chooser(st.rhButton, rhTip);
        *st.enthalpy = PictureButton(this, st.enthalpyButton, Glyph::Swap, kToKJTip);
        (*st.enthalpy)->setFixedSize(32, 26);
        (*st.enthalpy)->setIconSize(QSize(16, 16));
        // By row: the wet bulb and the relative humidity get the arrow that chooses them as the
        // given humidity, the enthalpy gets its unit switch, and the other two rows have no
        // button.
        QWidget* buttons[5] = {nullptr, *st.wb, *st.rh, nullptr, *st.enthalpy};
        for (int i = 0; i < 5; ++i)
            addRow(*st.rowLabels[i], *st.boxes[i], *st.unitLabels[i], buttons[i]);
    };
    addState(QStringLiteral("Αρχική Κατάσταση Αέρος"),
             {{"TxtTDBin", "TxtTWBin", "TxtRHin", "TxtWin", "TxtHin"},
              {"LblUNTDBin", "LblUNTWBin", "LblRHin", "LblUNWin", "LblUNHin"},
              {"Label2", "Label3", "Label4", "Label6", "Label8"},
              {QStringLiteral("Αρχική Θερμοκρασία Αέρος Ξ.Θ. : "), QStringLiteral("Αρχική Θερμοκρασία Αέρος Υ.Θ. : "),
               QStringLiteral("  Αρχική Σχετική Υγρασία Αέρος : "), QStringLiteral("Αρχική Απόλυτη Υγρασία Αέρος : "),
               QStringLiteral("Αρχική Ενθαλπία Αέρος : ")},
              "CmdWBin", "CmdRHin", "CmdCH1",
              {&TxtTDBin, &TxtTWBin, &TxtRHin, &TxtWin, &TxtHin},
              {&LblUNTDBin, &LblUNTWBin, &LblRHin, &LblUNWin, &LblUNHin},
              {&Label2, &Label3, &Label4, &Label6, &Label8},
              &CmdWBin, &CmdRHin, &CmdCH1});
    addState(QStringLiteral("Τελική Κατάσταση Αέρος"),
             {{"TxtTDBout", "TxtTWBout", "TxtRHout", "TxtWout", "TxtHout"},
              {"LblUNTDBout", "LblUNTWBout", "LblRHout", "LblUNWout", "LblUNHout"},
              {"Label5", "Label7", "Label9", "Label10", "Label12"},
              {QStringLiteral("Τελική Θερμοκρασία Αέρος Ξ.Θ. : "), QStringLiteral("Τελική Θερμοκρασία Αέρος Υ.Θ. : "),
               QStringLiteral("Τελική Σχετική Υγρασία Αέρος : "), QStringLiteral("Τελική Απόλυτη Υγρασία Αέρος : "),
               QStringLiteral("Τελική Ενθαλπία Αέρος : ")},
              "CmdWBout", "CmdRHout", "CmdCH2",
              {&TxtTDBout, &TxtTWBout, &TxtRHout, &TxtWout, &TxtHout},
              {&LblUNTDBout, &LblUNTWBout, &LblRHout, &LblUNWout, &LblUNHout},
              {&Label5, &Label7, &Label9, &Label10, &Label12},
              &CmdWBout, &CmdRHout, &CmdCH2});

    heading(QStringLiteral("Φορτία της Μεταβολής"));
    TxtSens = Box(this, "TxtSens", true);
    TxtLat = Box(this, "TxtLat", true);
    // The loads of the largest flow the flow box takes show whole.
    for (QLineEdit* box : {TxtSens, TxtLat})
        box->setFixedWidth(std::max(box->width(), WidthToShow(box, kWidestResultText)));
    LblUNsens = Label(this, "LblUNsens", QStringLiteral("Kcal/h"));
    LblUNlat = Label(this, "LblUNlat", QStringLiteral("Kcal/h"));
    Label11 = Label(this, "Label11", QStringLiteral("Αισθητό Φορτίο Αέρος : "));
    Label14 = Label(this, "Label14", QStringLiteral("Λανθάνον Φορτίο Αέρος : "));
    addRow(Label11, TxtSens, LblUNsens);
    addRow(Label14, TxtLat, LblUNlat);
    // Room for the longest caption of either unit system, since the window's size is fixed and a
    // change of units must not need more.
    for (QLabel* unit : {LblUNFlow, LblUNTDBin, LblUNTWBin, LblRHin, LblUNWin, LblUNHin, LblUNTDBout,
                         LblUNTWBout, LblRHout, LblUNWout, LblUNHout, LblUNsens, LblUNlat})
        unit->setMinimumWidth(unit->fontMetrics().horizontalAdvance(QStringLiteral("Grains/Lib")) + 6);
    grid->setColumnStretch(0, 1);
    main->addLayout(grid);

    // Load units and unit system.
    auto* units = new QHBoxLayout;
    CmdKcalH = Button(this, "CmdKcalH", QStringLiteral("Kcal/h"), QStringLiteral(" Φορτία σε [Kcal/h] "));
    CmdWatts = Button(this, "CmdWatts", QStringLiteral("W"), QStringLiteral(" Φορτία σε [Watts] "));
    CmdKWatts = Button(this, "CmdKWatts", QStringLiteral("Kw"), QStringLiteral(" Φορτία σε [Kw] "));
    for (QPushButton* b : {CmdKcalH, CmdWatts, CmdKWatts}) {
        b->setFixedWidth(64);
        units->addWidget(b);
    }
    units->addStretch(1);
    auto* system = new QGroupBox(this);
    auto* systemRow = new QHBoxLayout(system);
    // Both options have the group box as parent, and Qt lets one radio button at a time be checked
    // among those of one parent.
    OptMetric = new QRadioButton(QStringLiteral("Μετρικό Σύστημα"), system);
    OptMetric->setObjectName(QStringLiteral("OptMetric"));
    OptEnglish = new QRadioButton(QStringLiteral("ΑγγλοΣαξωνικό Σύστημα"), system);
    OptEnglish->setObjectName(QStringLiteral("OptEnglish"));
    systemRow->addWidget(OptMetric);
    systemRow->addWidget(OptEnglish);
    // Done before the options are connected, so it starts no conversion of boxes that are still
    // empty.
    OptMetric->setChecked(true);
    units->addWidget(system);
    main->addLayout(units);

    // Buttons and the wait label.
    auto* buttons = new QHBoxLayout;
    CmdCalc = PictureButton(this, "CmdCalc", Glyph::Calc, QStringLiteral(" Υπολογισμός "),
                            QStringLiteral("Υπολογισμός"));
    QFont bold = CmdCalc->font();
    bold.setBold(true);
    CmdCalc->setFont(bold);
    CmdCalc->setMinimumHeight(36);
    CmdNew = PictureButton(this, "CmdNew", Glyph::New, QStringLiteral(" Νέα Μελέτη "));
    CmdSave = PictureButton(this, "CmdSave", Glyph::Save, QStringLiteral(" Δημιουργία Αρχείου "));
    CmdOpen = PictureButton(this, "CmdOpen", Glyph::Open, QStringLiteral(" Ανάκληση Αρχείου "));
    CmdPrint = PictureButton(this, "CmdPrint", Glyph::Print, QStringLiteral(" Εκτύπωση "));
    CmdPreview = PictureButton(this, "CmdPreview", Glyph::Preview,
                               QStringLiteral(" Προεπισκόπηση (Preview) Εκτύπωσης "));
    CmdXL = PictureButton(this, "CmdXL", Glyph::Workbook, QStringLiteral(" Δημιουργία Αρχείου MS Excel "));
    Cmd_Client = PictureButton(this, "Cmd_Client", Glyph::Designer, QStringLiteral(" Επιλογή Ονόματος Μελετητή "));
    buttons->addWidget(CmdCalc, 1);
    for (QPushButton* b : {CmdNew, CmdSave, CmdOpen, CmdPrint, CmdPreview, CmdXL, Cmd_Client})
        buttons->addWidget(b);
    main->addLayout(buttons);
    LblWait = Label(this, "LblWait", QStringLiteral("... ΠΑΡΑΚΑΛΩ, ΠΕΡΙΜΕΝΕΤΕ ..."));
    LblWait->setAlignment(Qt::AlignCenter);
    LblWait->setStyleSheet(QStringLiteral("QLabel { color: rgb(128,0,0); font-weight: bold; }"));
    // Its row is kept while it is hidden, so that showing it moves nothing in
    // this fixed-size window.
    QSizePolicy waitPolicy = LblWait->sizePolicy();
    waitPolicy.setRetainSizeWhenHidden(true);
    LblWait->setSizePolicy(waitPolicy);
    LblWait->setVisible(false);
    main->addWidget(LblWait);

    // Handlers.
    connect(CmdRHin, &QPushButton::clicked, this, [this] { CmdRHin_Click(); });
    connect(CmdWBin, &QPushButton::clicked, this, [this] { CmdWBin_Click(); });
    connect(CmdRHout, &QPushButton::clicked, this, [this] { CmdRHout_Click(); });
    connect(CmdWBout, &QPushButton::clicked, this, [this] { CmdWBout_Click(); });
    connect(CmdCalc, &QPushButton::clicked, this, [this] { CmdCalc_Click(); });
    connect(CmdNew, &QPushButton::clicked, this, [this] { CmdNew_Click(); });
    connect(CmdSave, &QPushButton::clicked, this, [this] { CmdSave_Click(); });
    connect(CmdOpen, &QPushButton::clicked, this, [this] { CmdOpen_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(CmdPreview, &QPushButton::clicked, this, [this] { CmdPreview_Click(); });
    connect(CmdXL, &QPushButton::clicked, this, [this] { CmdXL_Click(); });
    connect(Cmd_Client, &QPushButton::clicked, this, [this] { Cmd_Client_Click(); });
    connect(CmdCH1, &QPushButton::clicked, this, [this] { CmdCH1_Click(); });
    connect(CmdCH2, &QPushButton::clicked, this, [this] { CmdCH2_Click(); });
    connect(CmdKcalH, &QPushButton::clicked, this, [this] { CmdKcalH_Click(); });
    connect(CmdWatts, &QPushButton::clicked, this, [this] { CmdWatts_Click(); });
    connect(CmdKWatts, &QPushButton::clicked, this, [this] { CmdKWatts_Click(); });
    // Both options emit toggled at a change, the one switched off too, hence the test of `on`. The
    // signal also comes when code checks an option, which is why NewStudy and OpenFile set Loading
    // around it.
    connect(OptMetric, &QRadioButton::toggled, this, [this](bool on) { if (on) OptMetric_Click(); });
    connect(OptEnglish, &QRadioButton::toggled, this, [this](bool on) { if (on) OptEnglish_Click(); });
    // textChanged also comes when code sets the text, so the label follows a title that
    // PutValuesOnForm writes. The check for storable text below hangs on textEdited, which comes
    // with the user's edits alone.
    connect(TxtThema, &QLineEdit::textChanged, this, [this] { TxtThema_Change(); });
    // Pasted or dropped text is made storable, as a typed double quote or a
    // letter outside the code page is refused: the process file writes the
    // title as one quoted item, in code page 1253.
    connect(TxtThema, &QLineEdit::textEdited, this, [this] { KeepTitleBoxStorable(*TxtThema); });

    for (QLineEdit* box : {TxtFlowRate, TxtTDBin, TxtTWBin, TxtRHin, TxtTDBout, TxtTWBout, TxtRHout}) {
        NumberBox::Attach(box, {
            .keyPasses = [this, box](QChar c) { return BoxKeyPasses(box, c); },
            .enter = [this, box] { if (BoxGuard(box, true)) BoxEnter(box); },
            .gotFocus = [this, box] { if (!choosing_) BoxGotFocus(box); },
            .lostFocus = [this, box] { if (!choosing_) BoxLostFocus(box); },
            // A box that takes no keys takes no deletion either.
            .windowKey = [this, box](QKeyEvent* k) {
                return !BoxGuard(box, true) && (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete);
            },
        });
    }
    // The title box and its label have no handlers of their own for clicks, keys and focus;
    // eventFilter of this window does that work.
    TxtThema->installEventFilter(this);
    LblThema->installEventFilter(this);

    // The inputs first, in the order they are filled in; the computed boxes
    // after all of them.
    // The inputs as they stand on the window, each humidity box followed by
    // the arrow beside it that chooses it; the computed boxes after all of
    // them.
    const QList<QWidget*> tabOrder{TxtFlowRate, TxtTDBin,  TxtTWBin,   CmdWBin,  TxtRHin,   CmdRHin,
                                   TxtTDBout,   TxtTWBout, CmdWBout,   TxtRHout, CmdRHout,  CmdCalc,
                                   CmdNew,      CmdSave,   CmdOpen,    CmdPrint, CmdPreview, CmdXL,
                                   Cmd_Client,  OptMetric, OptEnglish, CmdKcalH, CmdWatts,  CmdKWatts,
                                   CmdCH1,      CmdCH2,    TxtWin,     TxtHin,   TxtWout,   TxtHout,
                                   TxtSens,     TxtLat,    TxtThema};
    // Each call ties one control to the one before it, so a control added to the list takes its
    // place in the chain by its position.
    for (qsizetype i = 1; i < tabOrder.size(); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // With both humidity boxes of a state yellow, none has been chosen yet, and BoxEnter leads to
    // the arrow instead of to a box.
    for (QLineEdit* box : {TxtTWBin, TxtRHin, TxtTWBout, TxtRHout, TxtWin, TxtHin, TxtWout, TxtHout})
        SetBackground(box, kYellow);
    SetBackground(TxtSens, kPositiveLoad);
    SetBackground(TxtLat, kPositiveLoad);

    adjustSize();
    // Last of all, when the widths and the retained row of the wait label are settled, since the
    // size does not change afterwards.
    setFixedSize(sizeHint());
}

void FrmPS::Form_Load()
{
    CenterForm(*this);
    S().MetricFlag = -1;
    InitializeText();
    // Here 1 and not -1. Tests against 0 take it for kilocalories as well, but LoadButton counts a
    // unit as already shown at -1, which a metric calculation sets.
    S().LoadInKcal = 1;
    S().LoadInWatt = 0;
    S().LoadInKW = 0;
    LblUNsens->setText(QStringLiteral("Kcal/h"));
    LblUNlat->setText(QStringLiteral("Kcal/h"));
}

void FrmPS::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Drawn after the dialog's own painting, which would otherwise cover it.
    platform::DrawSunkenEdge(*this);
}

void FrmPS::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The edge follows the border of the client area, so after a change of size the whole window
    // must be drawn again, not just the new strip.
    update();
}

// --- Colours

void FrmPS::SetBackground(QLineEdit* box, const QColor& color)
{
    // Changes a copy of the box's palette in one role, so its text and selection colours stay as
    // they are.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, color);
    box->setPalette(palette);
}

void FrmPS::SetWindowColour(QLineEdit* box)
{
    // Takes the ordinary base colour from the application's palette, not a fixed white, so a given
    // box looks like any other input box of the desktop.
    SetBackground(box, QApplication::palette(box).color(QPalette::Base));
}

// Yellow alone does not tell a box to be calculated from one not chosen yet; the callers ask
// NoChoice as well where that matters.
bool FrmPS::IsYellow(const QLineEdit* box) const { return HasBackground(box, kYellow); }

// --- New study

void FrmPS::CmdNew_Click()
{
    if (ShowCodedMessage(4, [this] { MessagesLC(4); }) == QLatin1String("YES"))
        NewStudy();
}

void FrmPS::NewStudy()
{
    ProcessWindowState& s = S();
    // Checking the metric option runs OptMetric_Click if the English one was on. With Loading at
    // -1 it resets the captions and buttons but converts nothing, as the old numbers are about to
    // be cleared.
    s.Loading = -1;
    OptMetric->setChecked(true);
    s.Loading = 0;
    // Set by hand, because OptMetric_Click leaves the flag alone while Loading is -1.
    s.MetricFlag = -1;
    InitializeText();
    for (QLineEdit* box : {TxtTWBin, TxtRHin, TxtTWBout, TxtRHout})
        SetBackground(box, kYellow);
    s.InHumidityMode = 0;
    s.OutHumidityMode = 0;
    s.SensKcal = s.SensWatt = s.SensKW = s.SensBtu = 0;
    s.LatKcal = s.LatWatt = s.LatKW = s.LatBtu = 0;
    s.LoadInKcal = 1;
    s.LoadInWatt = 0;
    s.LoadInKW = 0;
    LblUNsens->setText(QStringLiteral("Kcal/h"));
    LblUNlat->setText(QStringLiteral("Kcal/h"));
    LblThema->clear();
    s.ProcessFile.clear();   // a new process, not saved yet
    ZeroAllVariables();
    OptMetric->setChecked(true);
    TxtFlowRate->setFocus();
}

// Clears numbers, humidity choices and value sets. It leaves the unit flags, the title and the
// file paths alone; NewStudy sets the unit flags itself.
void FrmPS::ZeroAllVariables()
{
    ProcessWindowState& s = S();
    s.ProcessSummer = s.ProcessWinter = 0;
    s.Fields = {};
    s.FlowAtFocus = s.ValueAtFocus = 0;
    s.InHumidityMode = s.OutHumidityMode = 0;
    s.InRHEntered = s.InWBEntered = s.OutRHEntered = s.OutWBEntered = 0;
    s.SensKcal = s.SensWatt = s.SensKW = s.SensBtu = 0;
    s.LatKcal = s.LatWatt = s.LatKW = s.LatBtu = 0;
    // Tells that the two sets below hold no values; SetValues and OpenFile turn it on again.
    s.HaveValueSets = false;
    s.MetricValues = {};
    s.EnglishValues = {};
}

// Clears inputs and results but no colours. Code that clears a box causes no change of focus, so
// the change test of BoxLostFocus does not run.
void FrmPS::InitializeText()
{
    for (QLineEdit* box : {TxtFlowRate, TxtTDBin, TxtTWBin, TxtRHin, TxtWin, TxtHin, TxtTDBout, TxtTWBout,
                           TxtRHout, TxtWout, TxtHout, TxtSens, TxtLat})
        box->clear();
}

// Clears what the last calculation worked out and keeps what the user gave. An Entered flag at 0
// marks the humidity that was calculated. Example: with the relative humidity given, InRHEntered
// is -1 and InWBEntered 0, so the wet bulb goes and the relative humidity stays. The loads are
// cleared by the caller.
void FrmPS::EraseALLYellows()
{
    const ProcessWindowState& s = S();
    for (QLineEdit* box : {TxtWin, TxtHin, TxtWout, TxtHout})
        box->clear();
    // A wet bulb typed before any choice is the given humidity and stays.
    if (s.InWBEntered == 0 && !NoChoice(true)) TxtTWBin->clear();
    // Needs no NoChoice test: BoxGuard lets keys into this box only after it has been chosen, and
    // then the flag is -1.
    if (s.InRHEntered == 0) TxtRHin->clear();
    if (s.OutWBEntered == 0 && !NoChoice(false)) TxtTWBout->clear();
    if (s.OutRHEntered == 0) TxtRHout->clear();
}

void FrmPS::RemoveCommas()
{
    // Works on whichever line edit has the focus, so it must be called when the box already has
    // it, as BoxGotFocus does. With some other kind of control in focus the cast gives null.
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!box)
        return;
    QString text = box->text().trimmed();
    // Takes out the separators that FormatNumber put in, so that the user edits a plain number:
    // 1,234.50 is edited as 1234.5 where the comma is the separator.
    text.remove(QChar(Study.ThousandsSepCode));
    // An empty box stays empty until it is left.
    box->setText(text.isEmpty() ? QString() : ToLocalDecimal(ParseNumber(text)));
}

// --- Humidity choice

void FrmPS::ChooseHumidity(QLineEdit* given, QLineEdit* marked, int16_t& mode, int16_t modeValue,
                           int16_t& rhEntered, int16_t& wbEntered)
{
    // Makes `given` the humidity the user types and `marked` the one to be calculated: text,
    // colour, read-only state, mode and both Entered flags change together, since later steps read
    // each of them. The four arrows share this.
    ProcessWindowState& s = S();
    // Read before the box is cleared. If it held 50 and the user types 50 again, BoxLostFocus
    // finds no change and the results stay; 60 differs from 50 and clears them.
    s.ValueAtFocus = static_cast<float>(ParseNumber(given->text()));
    const bool wasEmpty = BoxEmpty(given);
    marked->setText(kMarker);
    SetBackground(marked, kYellow);
    marked->setReadOnly(true);
    SetWindowColour(given);
    given->setReadOnly(false);
    given->clear();
    mode = modeValue;
    // One flag becomes -1 and the other 0. Two zeros would mean that nothing was chosen, which is
    // what NoChoice looks for.
    rhEntered = modeValue == kRHGiven ? -1 : 0;
    wbEntered = modeValue == kRHGiven ? 0 : -1;
    // The box gets the focus empty, with the number it held kept above as the
    // reference of its change test.
    emptyAtFocus_ = wasEmpty;
    // setFocus runs the focus handlers before it returns. Without this flag BoxGotFocus would
    // replace the kept number by that of the emptied box, and a box losing the focus would run its
    // change test in the middle of the choice.
    choosing_ = true;
    given->setFocus();
    choosing_ = false;
}

void FrmPS::CmdRHin_Click()
{
    ProcessWindowState& s = S();
    // The given box comes first and the one to be calculated second; the wet bulb arrow passes the
    // same two the other way round.
    ChooseHumidity(TxtRHin, TxtTWBin, s.InHumidityMode, kRHGiven, s.InRHEntered, s.InWBEntered);
}

void FrmPS::CmdWBin_Click()
{
    ProcessWindowState& s = S();
    ChooseHumidity(TxtTWBin, TxtRHin, s.InHumidityMode, kWBGiven, s.InRHEntered, s.InWBEntered);
}

void FrmPS::CmdRHout_Click()
{
    ProcessWindowState& s = S();
    ChooseHumidity(TxtRHout, TxtTWBout, s.OutHumidityMode, kRHGiven, s.OutRHEntered, s.OutWBEntered);
}

void FrmPS::CmdWBout_Click()
{
    ProcessWindowState& s = S();
    ChooseHumidity(TxtTWBout, TxtRHout, s.OutHumidityMode, kWBGiven, s.OutRHEntered, s.OutWBEntered);
}

// --- Input boxes

bool FrmPS::BoxGuard(const QLineEdit* box, bool keyPress) const
{
    // Tells whether a box takes keys (keyPress true) or takes part in the focus handling (false).
    // A relative humidity box needs its own mode for both, so after a file is read it takes no
    // keys until its arrow is clicked. A wet bulb takes keys at any time, but the focus handling
    // needs it to be the given humidity, chosen or typed without a choice.
    const ProcessWindowState& s = S();
    if (box == TxtRHin) return s.InHumidityMode == kRHGiven;
    if (box == TxtRHout) return s.OutHumidityMode == kRHGiven;
    if (keyPress) return true;
    if (box == TxtTWBin) return s.InHumidityMode == kWBGiven && (!IsYellow(box) || NoChoice(true));
    if (box == TxtTWBout) return s.OutHumidityMode == kWBGiven && (!IsYellow(box) || NoChoice(false));
    return true;
}

int16_t FrmPS::GivenHumidity(bool initial) const
{
    // After a file is read the mode says just that, so the choice is taken from the Entered flag:
    // -1 is relative humidity, anything else wet bulb. The calculation and CheckValues thus get
    // one of the two real modes.
    const ProcessWindowState& s = S();
    const int16_t mode = initial ? s.InHumidityMode : s.OutHumidityMode;
    if (mode != kReadFromFile)
        return mode;
    return (initial ? s.InRHEntered : s.OutRHEntered) == -1 ? kRHGiven : kWBGiven;
}

bool FrmPS::NoChoice(bool initial) const
{
    // The mode alone cannot tell a wet bulb chosen by its arrow from a state where no arrow was
    // used. The flags can: ChooseHumidity sets one of them to -1, so two zeros mean no choice yet.
    const ProcessWindowState& s = S();
    return initial ? s.InHumidityMode == kWBGiven && s.InRHEntered == 0 && s.InWBEntered == 0
                   : s.OutHumidityMode == kWBGiven && s.OutRHEntered == 0 && s.OutWBEntered == 0;
}

void FrmPS::BoxGotFocus(QLineEdit* box)
{
    if (!BoxGuard(box, false))
        return;
    ProcessWindowState& s = S();
    // Notes the number and the emptiness that BoxLostFocus will compare with. RemoveCommas comes
    // after, as it rewrites the text.
    s.ValueAtFocus = static_cast<float>(ParseNumber(box->text()));
    emptyAtFocus_ = BoxEmpty(box);
    RemoveCommas();
    // The flow has a reference of its own, read once the thousands separators are gone, since
    // flows run into the thousands.
    if (box == TxtFlowRate)
        s.FlowAtFocus = static_cast<float>(ParseNumber(box->text()));
}

bool FrmPS::BoxKeyPasses(const QLineEdit* box, QChar c) const
{
    if (!BoxGuard(box, true))
        return false;
    // Judges the single character, not its place in the number: digits, a minus and the decimal
    // separator in use pass. A thousands separator does not; FormatNumber puts it in when the box
    // is left.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') ||
           c == QChar(Study.DecimalSepCode);
}

void FrmPS::BoxEnter(QLineEdit* box)
{
    // Enter leads from the flow to the initial dry bulb, to its humidity, to the final dry bulb
    // and to its humidity, then back to the initial dry bulb, not to the flow. Within a state it
    // goes to the given humidity and skips the calculated one.
    const ProcessWindowState& s = S();
    // No humidity chosen yet: on to the relative-humidity arrow, to choose one.
    auto humidityRoute = [&](QLineEdit* wb, QLineEdit* rh, int16_t mode) {
        // The arrows get the focus as if by Tab, so that the style can show it on the button.
        if (IsYellow(wb) && IsYellow(rh))
            (box == TxtTDBin ? CmdRHin : CmdRHout)->setFocus(Qt::TabFocusReason);
        else if (mode == kRHGiven)
            rh->setFocus();
        else
            wb->setFocus();
    };
    if (box == TxtFlowRate) TxtTDBin->setFocus();
    else if (box == TxtTDBin) humidityRoute(TxtTWBin, TxtRHin, s.InHumidityMode);
    else if (box == TxtTWBin) (s.InHumidityMode == kRHGiven ? TxtRHin : TxtTDBout)->setFocus();
    else if (box == TxtRHin) TxtTDBout->setFocus();
    else if (box == TxtTDBout) humidityRoute(TxtTWBout, TxtRHout, s.OutHumidityMode);
    else if (box == TxtTWBout) (s.OutHumidityMode == kRHGiven ? TxtRHout : TxtTDBin)->setFocus();
    else if (box == TxtRHout) TxtTDBin->setFocus();
}

void FrmPS::BoxLostFocus(QLineEdit* box)
{
    // A wet bulb typed before any choice is the given humidity of its state
    // as well: its changes count like those of a chosen one.
    const bool wetBulb = box == TxtTWBin || box == TxtTWBout;
    const bool unchosen = wetBulb && IsYellow(box) && NoChoice(box == TxtTWBin);
    // A wet bulb that is to be calculated is passed over, since the user did not give its number.
    // The other boxes go by BoxGuard.
    if (wetBulb ? IsYellow(box) && !unchosen : !BoxGuard(box, false))
        return;
    if (wetBulb && !unchosen && box->text().isEmpty()) {
        // The given wet bulb cannot be left empty. One box at a time is
        // given the focus back, so two empty wet bulbs never pass it to and
        // fro.
        if (!refocusing_ && !refocusPending_) {
            refocusPending_ = true;
            // Put off until the present change of focus is over, as taking the focus back in the
            // middle of it would clash with the box just receiving it. With `box` as the context,
            // the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, box, [this, box] {
                refocusPending_ = false;
                refocusing_ = true;
                box->setFocus();
                refocusing_ = false;
            });
        }
        return;
    }
    const ProcessWindowState& s = S();
    const float v = static_cast<float>(ParseNumber(box->text()));
    const float reference = box == TxtFlowRate ? s.FlowAtFocus : s.ValueAtFocus;
    // An empty box means no value: it stays empty, and emptying a box that
    // held a number (0 too) changes the inputs as another number would.
    const bool empty = BoxEmpty(box);
    // Compares numbers, not texts: a box that showed 20.00 and now holds 20 has not changed, keeps
    // the results and is only formatted again. With 21 the loads and all that was calculated from
    // the old number go, which lets CmdCalc_Click run again.
    if (v != reference || empty != emptyAtFocus_) {
        TxtSens->clear();
        TxtLat->clear();
        EraseALLYellows();
    }
    // The emptiness just seen becomes the new reference, so losing the focus once more without a
    // change clears nothing.
    emptyAtFocus_ = empty;
    if (!empty)
        box->setText(FormatNumber(v, kTwoDecimals));
}

bool FrmPS::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LblThema && event->type() == QEvent::MouseButtonPress) {
        LblThema_Click();
        return true;
    }
    if (watched == TxtThema) {
        if (event->type() == QEvent::KeyPress) {
            const auto* press = static_cast<QKeyEvent*>(event);
            const int key = press->key();
            // These three keys end the editing. They are used up here, so the dialog does not take
            // Enter for its default button.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                TxtThema_LostFocus();
                return true;
            }
            if (TitleKeyRefused(*press))
                return true;   // the process file could not hold it
        } else if (event->type() == QEvent::FocusIn) {
            SelectActiveText();
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Switching to another window or opening the context menu does not end the editing.
            // The test of visibility keeps TxtThema_LostFocus, which hides the box, from running
            // again through the focus change that this causes.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && TxtThema->isVisible())
                TxtThema_LostFocus();
        }
        return QDialog::eventFilter(watched, event);
    }
    return QDialog::eventFilter(watched, event);
}

void FrmPS::keyPressEvent(QKeyEvent* event)
{
    // The window is closed with its close box only.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would take Escape as a rejection and close the window, so the key stops here.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- Title

void FrmPS::LblThema_Click()
{
    // Shown before it is given the focus, because a hidden box cannot take it.
    TxtThema->setVisible(true);
    TxtThema->setFocus();
    LblThema->setVisible(false);
}

void FrmPS::TxtThema_Change() { LblThema->setText(TxtThema->text()); }

void FrmPS::TxtThema_LostFocus()
{
    TxtThema->setVisible(false);
    LblThema->setVisible(true);
    const QString title = TxtThema->text().trimmed();
    // An empty title is not stored, so ProcessTitle keeps the last one that was entered.
    if (!title.isEmpty()) {
        LblThema->setText(title);
        S().ProcessTitle = title;
    }
}

// --- Calculation

void FrmPS::CalcsDone()
{
    // Does not go through MessagesLC, so there is no beep and Study.Answer stays as it was.
    platform::ShowMessageBox(QStringLiteral("... Έχουν, ήδη γίνει ΥΠΟΛΟΓΙΣΜΟΙ !..."), platform::MsgButtons::OK,
                             platform::MsgIcon::None, QStringLiteral("... ! ΠΡΟΣΟΧΗ !..."));
}

void FrmPS::CmdCalc_Click()
{
    // One filled result box is enough to refuse. The results are cleared when an input changes, so
    // while they stand they belong to the inputs shown.
    for (const QLineEdit* box : {TxtWin, TxtHin, TxtWout, TxtHout, TxtSens, TxtLat}) {
        if (!box->text().isEmpty()) {
            CalcsDone();
            return;
        }
    }
    CheckValues();
    // Turns the code from CheckValues into the box that gets the focus. For a missing humidity
    // that is the relative humidity box, whichever of the two was chosen.
    QLineEdit* missing = Study.ErrorCode == 1   ? TxtFlowRate
                         : Study.ErrorCode == 2 ? TxtTDBin
                         : Study.ErrorCode == 4 ? TxtRHin
                         : Study.ErrorCode == 7 ? TxtTDBout
                         : Study.ErrorCode == 9 ? TxtRHout
                                                : nullptr;
    if (missing) {
        // The code is read; left standing it would make the next number read
        // as 0.
        Study.ErrorCode = 0;
        MessagesLC(1);
        missing->setFocus();
        return;
    }
    ProcessWindowState& s = S();
    const bool metric = s.MetricFlag == -1;
    // The metric set holds enthalpies in kcal/kg, so captions left at KJ/Kg by the unit switch
    // must go back before PutValuesOnForm writes the new numbers.
    if (metric) {
        LblUNHin->setText(kKcalKg);
        LblUNHout->setText(kKcalKg);
    }
    // Calculate has already told the user why; the boxes keep their inputs.
    if (!Calculate())
        return;
    PutValuesOnForm();

    // Read back from the boxes, so the stored loads are the rounded numbers shown and carry no
    // sign: a load of -1234.567 shows as 1,234.57 on the negative colour and is stored as 1234.57.
    const float sens = BoxSingle(TxtSens);
    const float lat = BoxSingle(TxtLat);
    if (metric) {
        LblUNsens->setText(QStringLiteral("Kcal/h"));
        LblUNlat->setText(QStringLiteral("Kcal/h"));
    } else {
        LblUNsens->setText(QStringLiteral("Btu/h"));
        LblUNlat->setText(QStringLiteral("Btu/h"));
    }
    // Each load is worked out once in its four units. The unit buttons and the change of system
    // then take the stored number, instead of converting rounded text again and again.
    const Loads sl = metric ? LoadsFromKcal(sens) : LoadsFromBtu(sens);
    const Loads ll = metric ? LoadsFromKcal(lat) : LoadsFromBtu(lat);
    s.SensKcal = sl.Kcal, s.SensWatt = sl.Watt, s.SensKW = sl.KW, s.SensBtu = sl.Btu;
    s.LatKcal = ll.Kcal, s.LatWatt = ll.Watt, s.LatKW = ll.KW, s.LatBtu = ll.Btu;
    if (metric) {
        s.LoadInKcal = -1;
        s.LoadInWatt = 0;
        s.LoadInKW = 0;
    }
}

void FrmPS::CheckValues()
{
    const ProcessWindowState& s = S();
    Study.ErrorCode = 0;
    // The tests stop at the first thing missing, in the order of the window. An empty flow and a
    // flow of 0 are treated alike, as no calculation can use either.
    if (BoxValue(TxtFlowRate) == 0.0) {
        Study.ErrorCode = 1;
        return;
    }
    // A dry bulb left empty is missing (a typed 0 is 0 degrees).
    if (BoxEmpty(TxtTDBin)) {
        Study.ErrorCode = 2;
        return;
    }
    // A relative humidity is missing when it is the given humidity and its box
    // is empty or 0, or when neither humidity of the state has been typed.
    auto missing = [](int16_t mode, const QLineEdit* wb, const QLineEdit* rh) {
        if (mode == kRHGiven)
            return BoxValue(rh) == 0.0;
        // With the wet bulb given, a typed 0 is 0 degrees and passes. The state counts as missing
        // when the wet bulb box is empty and the relative humidity reads 0 too.
        return BoxValue(rh) == 0.0 && BoxEmpty(wb);
    };
    if (missing(GivenHumidity(true), TxtTWBin, TxtRHin))
        Study.ErrorCode = 4;
    else if (BoxEmpty(TxtTDBout))
        Study.ErrorCode = 7;
    else if (missing(GivenHumidity(false), TxtTWBout, TxtRHout))
        Study.ErrorCode = 9;
    Q_UNUSED(s);
}

void FrmPS::SetValues()
{
    ProcessWindowState& s = S();
    ValueSet shown{};
    // The box at place i - 1 belongs to index i, so this list must keep the order of the indices
    // from kFlow to kLat. SaveAsFile uses the same list.
    const QLineEdit* boxes[] = {TxtFlowRate, TxtTDBin, TxtTWBin, TxtRHin,  TxtWin,  TxtHin, TxtTDBout,
                                TxtTWBout,   TxtRHout, TxtWout,  TxtHout, TxtSens, TxtLat};
    for (int i = kFlow; i <= kLat; ++i)
        shown[i] = BoxSingle(boxes[i - 1]);
    // The qualified name calls the free function; inside the class a plain SetValues means this
    // method. It fills both sets from the numbers shown, whichever system they are in.
    process::SetValues(shown, s.MetricFlag == -1, s.MetricValues, s.EnglishValues);
    s.HaveValueSets = true;
}

bool FrmPS::Calculate()
{
    ProcessWindowState& s = S();
    // The sets of the last calculation stay until this one succeeds.
    const ValueSet keptMetric = s.MetricValues, keptEnglish = s.EnglishValues;
    // Kept along with the two sets, since SetValues turns the flag on before it is known whether
    // the inputs will pass.
    const bool kept = s.HaveValueSets;
    SetValues();
    const int16_t in = GivenHumidity(true), out = GivenHumidity(false);
    // The states are checked in English units whichever system is shown. Only when they pass does
    // process::Calculate work on the two sets.
    CalcRefusal refusal = CheckStates(s.EnglishValues, in, out);
    if (refusal == CalcRefusal::None)
        refusal = process::Calculate(s.EnglishValues, s.MetricValues, in, out);
    if (refusal == CalcRefusal::None)
        return true;
    // After a refusal the state is as it was before the call, so numbers that were never
    // calculated cannot reach a printout.
    s.MetricValues = keptMetric;
    s.EnglishValues = keptEnglish;
    s.HaveValueSets = kept;
    // Message 21 names the temperature limits, 22 an impossible state of the air or a flow that is
    // not above 0.
    MessagesLC(refusal == CalcRefusal::OutsideTable ? 21 : 22);
    return false;
}

void FrmPS::ShowLoad(QLineEdit* box, float value)
{
    // A load of -500 shows as 500.00 on the negative colour. Zero counts as positive.
    SetBackground(box, value < 0.0f ? kNegativeLoad : kPositiveLoad);
    box->setText(FormatNumber(std::fabs(value), kTwoDecimals));
}

void FrmPS::PutValuesOnForm()
{
    const ProcessWindowState& s = S();
    if (s.MetricFlag == -1 || s.MetricFlag == 0) {
        const ValueSet& v = s.MetricFlag == -1 ? s.MetricValues : s.EnglishValues;
        auto text = [&](int i) { return FormatNumber(v[i], kTwoDecimals); };
        // A zero result leaves its box empty, so the checks before saving and printing count it as
        // missing.
        auto textOrEmpty = [&](int i) { return v[i] == 0.0f ? QString() : text(i); };
        TxtFlowRate->setText(text(kFlow));
        struct State { int16_t mode; QLineEdit *db, *wb, *rh, *w, *h; int first; };
        // `first` is the index of the state's dry bulb; wet bulb, relative humidity, absolute
        // humidity and enthalpy follow at +1 to +4.
        for (const State& st : {State{s.InHumidityMode, TxtTDBin, TxtTWBin, TxtRHin, TxtWin, TxtHin, kDBin},
                                State{s.OutHumidityMode, TxtTDBout, TxtTWBout, TxtRHout, TxtWout, TxtHout, kDBout}}) {
            // Writes just the humidity that was calculated and leaves the given one as typed.
            // After a file is read there is nothing typed, so dry bulb and both humidities are
            // written.
            if (st.mode == kRHGiven) {
                st.wb->setText(text(st.first + 1));
            } else if (st.mode == kWBGiven) {
                st.rh->setText(textOrEmpty(st.first + 2));
            } else if (st.mode == kReadFromFile) {
                st.db->setText(text(st.first));
                st.wb->setText(text(st.first + 1));
                st.rh->setText(text(st.first + 2));
            }
            st.w->setText(textOrEmpty(st.first + 3));
            st.h->setText(textOrEmpty(st.first + 4));
        }
        ShowLoad(TxtSens, v[kSens]);
        ShowLoad(TxtLat, v[kLat]);
    }
    TxtThema->setText(s.ProcessTitle.isEmpty() ? kTitlePlaceholder : s.ProcessTitle);
    // The label shows the title box also when its text was already there (a
    // new study blanked only the label).
    TxtThema_Change();
}

QString FrmPS::PrintedTitle() const
{
    // The title as the window shows it (none when it shows none); in place of
    // the placeholder the study's title, which is only read.
    return LblThema->text().trimmed() == kTitlePlaceholder ? Study.StudyTitle.trimmed() : OwnTitle();
}

QString FrmPS::OwnTitle() const
{
    // Unlike PrintedTitle, this takes nothing from the study in place of the placeholder. It
    // serves the name proposed for the PDF.
    const QString title = LblThema->text().trimmed();
    return title == kTitlePlaceholder ? QString() : title;
}

// --- Units

void FrmPS::SetUnitCaptions(bool metric)
{
    // Resets enthalpies to kcal/kg or Btu/Lib and loads to Kcal/h or Btu/h, whatever other metric
    // unit was shown. Relative humidity is a percentage in both systems and keeps its caption.
    LblUNFlow->setText(metric ? QStringLiteral("m³/h") : QStringLiteral("CFM"));
    for (QLabel* l : {LblUNTDBin, LblUNTWBin})
        l->setText(metric ? QStringLiteral("°C") : QStringLiteral("°F"));
    LblUNWin->setText(metric ? QStringLiteral("gr/Kg") : QStringLiteral("Grains/Lib"));
    LblUNHin->setText(metric ? kKcalKg : QStringLiteral("Btu/Lib"));
    for (QLabel* l : {LblUNTDBout, LblUNTWBout})
        l->setText(metric ? QStringLiteral("°C") : QStringLiteral("°F"));
    LblUNWout->setText(metric ? QStringLiteral("gr/Kg") : QStringLiteral("Grains/Lib"));
    LblUNHout->setText(metric ? kKcalKg : QStringLiteral("Btu/Lib"));
    LblUNsens->setText(metric ? QStringLiteral("Kcal/h") : QStringLiteral("Btu/h"));
    LblUNlat->setText(metric ? QStringLiteral("Kcal/h") : QStringLiteral("Btu/h"));
}

void FrmPS::OptMetric_Click()
{
    // The enthalpy and load unit buttons serve metric units, so they come back here and go in
    // OptEnglish_Click.
    CmdCH1->setVisible(true);
    CmdCH2->setVisible(true);
    SetUnitCaptions(true);
    for (QPushButton* b : {CmdWatts, CmdKWatts, CmdKcalH})
        b->setEnabled(true);
    ProcessWindowState& s = S();
    // Converts when the user switches systems. While a file is loaded or a new study begun,
    // Loading is -1 and the flags set there stay.
    if (s.Loading == 0) {
        s.MetricFlag = -1;
        ConvertToMetric();
        // ConvertToMetric shows the loads in kilocalories, so that unit is marked as the one
        // shown, whichever was on before.
        s.LoadInKcal = -1;
        s.LoadInWatt = 0;
        s.LoadInKW = 0;
    }
}

void FrmPS::OptEnglish_Click()
{
    CmdCH1->setVisible(false);
    CmdCH2->setVisible(false);
    ProcessWindowState& s = S();
    if (s.Loading == 0) {
        s.MetricFlag = 0;
        ConvertToEnglish();
    }
    // Comes after the conversion, because ConvertToEnglish reads the enthalpy captions to learn
    // whether the boxes hold kcal or kJ.
    SetUnitCaptions(false);
    for (QPushButton* b : {CmdWatts, CmdKWatts, CmdKcalH})
        b->setEnabled(false);
}

namespace {

// Converts a box's number with `convert` into `pattern`; an empty box stays
// empty and a marker text stays as it is.
void ConvertBox(QLineEdit* box, double (*convert)(double), const QString& pattern)
{
    const QString text = box->text().trimmed();
    if (text.isEmpty()) {
        box->clear();
        return;
    }
    if (text == kMarker)
        return;
    // Converts the number as the box shows it, rounding included, not a stored one.
    box->setText(FormatNumber(convert(BoxValue(box)), pattern));
}

void ShowStoredLoad(QLineEdit* box, float load)
{
    // The text only tells whether there is a result to show; the number is the stored load. The
    // box's colour is not touched, so the sign stays visible.
    if (box->text().trimmed().isEmpty())
        box->clear();
    else
        box->setText(FormatNumber(load, kOneDecimal));
}

} // namespace

void FrmPS::ConvertToMetric()
{
    const ProcessWindowState& s = S();
    TxtFlowRate->setText(FormatNumber(FlowToMetric(BoxValue(TxtFlowRate)), kOneDecimal));
    for (QLineEdit* db : {TxtTDBin, TxtTDBout})
        ConvertBox(db, TemperatureToMetric, kOneDecimal);
    for (QLineEdit* wb : {TxtTWBin, TxtTWBout})
        ConvertBox(wb, TemperatureToMetric, kTwoDecimals);
    for (QLineEdit* w : {TxtWin, TxtWout})
        ConvertBox(w, HumidityToMetric, kTwoDecimals);
    // English enthalpies have one unit, so no caption is looked at. The results are in kcal/kg, in
    // line with the captions that SetUnitCaptions(true) has set.
    for (QLineEdit* h : {TxtHin, TxtHout})
        ConvertBox(h, EnthalpyToMetric, kTwoDecimals);
    ShowStoredLoad(TxtSens, s.SensKcal);
    ShowStoredLoad(TxtLat, s.LatKcal);
}

void FrmPS::ConvertToEnglish()
{
    const ProcessWindowState& s = S();
    TxtFlowRate->setText(FormatNumber(FlowToEnglish(BoxValue(TxtFlowRate)), kTwoDecimals));
    for (QLineEdit* t : {TxtTDBin, TxtTWBin, TxtTDBout, TxtTWBout})
        ConvertBox(t, TemperatureToEnglish, kTwoDecimals);
    for (QLineEdit* w : {TxtWin, TxtWout})
        ConvertBox(w, HumidityToEnglish, kThreeDecimals);
    // The caption is the record of the unit in the box, and each state is looked at by itself.
    ConvertBox(TxtHin, LblUNHin->text() == kKJKg ? EnthalpyKJToEnglish : EnthalpyKcalToEnglish, kThreeDecimals);
    ConvertBox(TxtHout, LblUNHout->text() == kKJKg ? EnthalpyKJToEnglish : EnthalpyKcalToEnglish, kThreeDecimals);
    ShowStoredLoad(TxtSens, s.SensBtu);
    ShowStoredLoad(TxtLat, s.LatBtu);
}

void FrmPS::SwitchEnthalpyUnit(QLineEdit* box, QLabel* caption, QPushButton* button)
{
    // Without thousands separators, as the text is given to ParseNumber here without taking them
    // out first.
    const QString pattern = QStringLiteral("0.00");
    // Number, caption and tip change together, so the caption can be trusted as the unit. With the
    // English caption neither branch applies and nothing changes.
    if (caption->text() == kKcalKg) {
        box->setText(FormatNumber(EnthalpyKcalToKJ(ParseNumber(box->text())), pattern));
        caption->setText(kKJKg);
        button->setToolTip(kToKcalTip);
    } else if (caption->text() == kKJKg) {
        box->setText(FormatNumber(EnthalpyKJToKcal(ParseNumber(box->text())), pattern));
        caption->setText(kKcalKg);
        button->setToolTip(kToKJTip);
    }
}

void FrmPS::EnthalpyButton(bool initialFirst)
{
    QLineEdit* own = initialFirst ? TxtHin : TxtHout;
    if (BoxEmpty(own))
        return;
    // Either button switches both states, so the two enthalpies are shown in one unit; the
    // button's own state goes first.
    if (initialFirst) {
        SwitchEnthalpyUnit(TxtHin, LblUNHin, CmdCH1);
        SwitchEnthalpyUnit(TxtHout, LblUNHout, CmdCH2);
    } else {
        SwitchEnthalpyUnit(TxtHout, LblUNHout, CmdCH2);
        SwitchEnthalpyUnit(TxtHin, LblUNHin, CmdCH1);
    }
}

void FrmPS::CmdCH1_Click() { EnthalpyButton(true); }
void FrmPS::CmdCH2_Click() { EnthalpyButton(false); }

void FrmPS::LoadButton(int16_t which)
{
    ProcessWindowState& s = S();
    // `which` is 0 for Kcal/h, 1 for Watts and 2 for Kw. Nothing is done in English units or for
    // the unit already shown.
    const int16_t flag = which == 0 ? s.LoadInKcal : which == 1 ? s.LoadInWatt : s.LoadInKW;
    if (s.MetricFlag == 0 || flag == -1)
        return;
    static const QString captions[] = {QStringLiteral("Kcal/h"), QStringLiteral("Watts"), QStringLiteral("Kw")};
    LblUNsens->setText(captions[which]);
    LblUNlat->setText(captions[which]);
    // Taken from the loads stored at the calculation or the reading of a file, so going through
    // the units and back gives the same number.
    const float sens = which == 0 ? s.SensKcal : which == 1 ? s.SensWatt : s.SensKW;
    const float lat = which == 0 ? s.LatKcal : which == 1 ? s.LatWatt : s.LatKW;
    TxtSens->setText(FormatNumber(sens, kOneDecimal));
    TxtLat->setText(FormatNumber(lat, kOneDecimal));
    // After a button exactly one of the three flags is -1; SaveAsFile writes them to the file, and
    // OpenFile reads the unit of the loads from them.
    s.LoadInKcal = which == 0 ? -1 : 0;
    s.LoadInWatt = which == 1 ? -1 : 0;
    s.LoadInKW = which == 2 ? -1 : 0;
}

void FrmPS::CmdKcalH_Click() { LoadButton(0); }
void FrmPS::CmdWatts_Click() { LoadButton(1); }
void FrmPS::CmdKWatts_Click() { LoadButton(2); }

// --- Process file

QString FrmPS::AskFile(bool save, const QString& folder, const QString& filter, const QString& preset)
{
    // The choice makes a temporary function object, which the constant reference keeps alive until
    // the call is over.
    const FileDialogFunction& dialog = g_fileDialog ? g_fileDialog : FileDialogFunction(RealFileDialog);
    return dialog(this, save, folder, filter, preset);
}

void FrmPS::LookIfSaveMakesSense()
{
    // Asks first for a title (7), then for the inputs (2), then for the results (3), and reports
    // the first gap. A humidity box with the marker counts as filled, so that case ends at 3,
    // which tells the user to calculate. The -1 left in Study.ErrorCode is for the caller, who
    // must clear it.
    Study.ErrorCode = 0;
    const QString title = TxtThema->text().trimmed();
    int16_t code = 0;
    if (title.isEmpty() || title == kTitlePlaceholder)
        code = 7;
    else if (BoxEmpty(TxtTDBin) || BoxEmpty(TxtTDBout) || BoxEmpty(TxtTWBin) || BoxEmpty(TxtTWBout) ||
             BoxEmpty(TxtRHin) || BoxEmpty(TxtRHout))
        code = 2;
    else if (BoxEmpty(TxtWin) || BoxEmpty(TxtWout) || BoxEmpty(TxtHin) || BoxEmpty(TxtHout) ||
             BoxEmpty(TxtSens) || BoxEmpty(TxtLat))
        code = 3;
    if (code != 0) {
        MessagesLC(code);
        Study.ErrorCode = -1;
    }
}

void FrmPS::CmdSave_Click()
{
    LookIfSaveMakesSense();
    if (Study.ErrorCode == -1) {
        Study.ErrorCode = 0;
        return;
    }
    ProcessWindowState& s = S();
    // Cleared before the dialog, so after a cancelled or declined save no path of an earlier one
    // is left there.
    s.ProcessFilePath.clear();
    static QString lastName;   // the dialog keeps the name of its last use
    QString path = AskFile(true, ProgramFolderPath() + QStringLiteral("PSFiles/"), kPsyFilter, lastName);
    if (path.isEmpty())
        return;
    // Added before the test for an existing file, so the question is about the name really
    // written: for "plant" it is asked about "plant.psy".
    if (!path.endsWith(QStringLiteral(".psy"), Qt::CaseInsensitive))
        path += QStringLiteral(".psy");
    lastName = QFileInfo(path).fileName();
    if (QFileInfo::exists(path)) {
        if (ShowCodedMessage(27, [this] { MessagesLC(27); }) != QLatin1String("YES"))
            return;
    }
    s.ProcessFilePath = path;
    // ProcessFilePath is the path being tried, ProcessFile the one that worked. The second gives
    // the PDF its name and folder, so it changes after a successful save only.
    if (SaveAsFile())
        s.ProcessFile = path;
}

bool FrmPS::SaveAsFile()
{
    ProcessWindowState& s = S();
    ProcessFile file;
    if (OptMetric->isChecked()) {
        file.UnitWord = QStringLiteral("Metric");
        s.MetricFlag = -1;
    } else {
        file.UnitWord = QStringLiteral("English");
        s.MetricFlag = 0;
        // The three flags name metric load units, so none is on in an English file.
        s.LoadInKcal = s.LoadInWatt = s.LoadInKW = 0;
    }
    const float dbIn = BoxSingle(TxtTDBin), dbOut = BoxSingle(TxtTDBout);
    file.SeasonWord = SeasonWord(dbIn, dbOut);
    // A final dry bulb above the initial one is winter: from 20 to 35 degrees the air is heated.
    // Equal temperatures count as summer.
    s.ProcessSummer = dbOut > dbIn ? 0 : -1;
    s.ProcessWinter = dbOut > dbIn ? -1 : 0;

    const QLineEdit* boxes[] = {TxtFlowRate, TxtTDBin, TxtTWBin, TxtRHin,  TxtWin,  TxtHin, TxtTDBout,
                                TxtTWBout,   TxtRHout, TxtWout,  TxtHout, TxtSens, TxtLat};
    // The file gets the numbers as the boxes show them. The corrections for kJ and for the sign
    // work on these fields and must come after this loop.
    for (int i = kFlow; i <= kLat; ++i)
        s.Fields[i] = BoxSingle(boxes[i - 1]);
    // Enthalpies are kept in kcal/kg whatever unit the boxes show, and the
    // loads with the sign their colour stands for.
    if (s.MetricFlag == -1) {
        if (LblUNHin->text() == kKJKg) s.Fields[kHin] = static_cast<float>(EnthalpyKJToKcal(s.Fields[kHin]));
        if (LblUNHout->text() == kKJKg) s.Fields[kHout] = static_cast<float>(EnthalpyKJToKcal(s.Fields[kHout]));
    }
    // The box shows 500.00 for a load of -500, so the minus is put back here. OpenFile takes the
    // sign from the file and turns it into the colour again.
    if (HasBackground(TxtSens, kNegativeLoad)) s.Fields[kSens] = -s.Fields[kSens];
    if (HasBackground(TxtLat, kNegativeLoad)) s.Fields[kLat] = -s.Fields[kLat];

    const QString title = StorableTitle(TxtThema->text()).trimmed();
    // The placeholder is stored as an empty title; PutValuesOnForm turns an empty one back into
    // the placeholder.
    s.ProcessTitle = title == kTitlePlaceholder ? QString() : title;

    file.MetricFlag = s.MetricFlag;
    file.LoadInKcal = s.LoadInKcal;
    file.LoadInWatt = s.LoadInWatt;
    file.LoadInKW = s.LoadInKW;
    file.Values = s.Fields;
    file.Title = s.ProcessTitle;
    // The file is given the relative humidity flags alone; OpenFile works out from a 0 that the
    // wet bulb was given.
    file.InRHEntered = s.InRHEntered;
    file.OutRHEntered = s.OutRHEntered;
    if (!SaveProcessFile(s.ProcessFilePath, file)) {
        MessagesLC(24);
        return false;
    }
    return true;
}

void FrmPS::CmdOpen_Click() { ClassicOpenFile(); }

void FrmPS::ClassicOpenFile()
{
    ProcessWindowState& s = S();
    s.ProcessFilePath.clear();
    const QString path = AskFile(false, ProgramFolderPath() + QStringLiteral("PSFiles/"), kPsyFilter, {});
    if (path.isEmpty())
        return;
    s.ProcessFilePath = path;
    // A file that is refused leaves ProcessFile at the process shown before.
    if (OpenFile(path))
        s.ProcessFile = path;
}

bool FrmPS::OpenFile(const QString& path)
{
    ProcessFile file;
    // The file is read and converted into local values, and the state is touched once they pass. A
    // refused file thus leaves the window and its numbers as they were.
    ValueSet metricRead, englishRead;
    const bool read = ReadProcessFile(path, file) == ProcessFileStatus::Ok;
    if (read)
        process::SetValues(file.Values, file.MetricFlag == -1, metricRead, englishRead);
    // The plausibility test works on the English set, hence the conversion before it.
    if (!read || !PlausibleProcess(englishRead)) {
        MessagesLC(23);
        return false;
    }
    ProcessWindowState& s = S();
    s.MetricFlag = file.MetricFlag;
    s.LoadInKcal = file.LoadInKcal;
    s.LoadInWatt = file.LoadInWatt;
    s.LoadInKW = file.LoadInKW;
    s.Fields = file.Values;
    s.ProcessTitle = file.Title.trimmed();
    s.InRHEntered = file.InRHEntered;
    s.OutRHEntered = file.OutRHEntered;
    // A relative humidity flag of 0 in the file means that the wet bulb was the given humidity.
    if (s.InRHEntered == 0) s.InWBEntered = -1;
    if (s.OutRHEntered == 0) s.OutWBEntered = -1;

    auto colours = [this](int16_t rhEntered, QLineEdit* rh, QLineEdit* wb) {
        // The given humidity gets the ordinary colour and the calculated one yellow, as
        // ChooseHumidity would leave them.
        if (rhEntered == -1) {
            SetWindowColour(rh);
            SetBackground(wb, kYellow);
        } else {
            SetBackground(rh, kYellow);
            SetWindowColour(wb);
        }
    };
    colours(s.InRHEntered, TxtRHin, TxtTWBin);
    colours(s.OutRHEntered, TxtRHout, TxtTWBout);

    const bool metric = s.MetricFlag == -1;
    process::SetValues(s.Fields, metric, s.MetricValues, s.EnglishValues);
    s.HaveValueSets = true;
    // The loads of a metric file are in its own load unit.
    auto toBtu = [&](float load) {
        if (s.LoadInKcal == 0 && s.LoadInWatt == -1) return LoadsFromWatt(load).Btu;
        if (s.LoadInKcal == 0 && s.LoadInKW == -1) return LoadsFromKW(load).Btu;
        return LoadsFromKcal(load).Btu;
    };
    // Replaces the English loads that process::SetValues has just written, as that function is not
    // told which load unit the file uses.
    if (metric) {
        s.EnglishValues[kSens] = toBtu(s.Fields[kSens]);
        s.EnglishValues[kLat] = toBtu(s.Fields[kLat]);
    }
    // With this mode PutValuesOnForm writes each box of the state, and GivenHumidity goes by the
    // Entered flags.
    s.InHumidityMode = kReadFromFile;
    s.OutHumidityMode = kReadFromFile;

    // Unit captions as the file's system has them, whichever option was on.
    s.Loading = -1;
    {
        // Checking an option that is already on emits no signal, so the signals are blocked and
        // the handler is called by hand below. It then runs once in either case, and with Loading
        // at -1 it sets captions and buttons without converting.
        const QSignalBlocker blockMetric(OptMetric);
        const QSignalBlocker blockEnglish(OptEnglish);
        (metric ? OptMetric : OptEnglish)->setChecked(true);
    }
    metric ? OptMetric_Click() : OptEnglish_Click();
    s.Loading = 0;

    // The stored loads are magnitudes, as after a calculation. The sign stays in the value sets,
    // from which PutValuesOnForm picks the colour.
    const float sens = std::fabs(s.Fields[kSens]), lat = std::fabs(s.Fields[kLat]);
    Loads sl, ll;
    if (metric) {
        QString caption;
        // Tested against 0, not -1, because a process saved with the starting value 1 is in
        // kilocalories too.
        if (s.LoadInKcal != 0) {
            sl = LoadsFromKcal(sens), ll = LoadsFromKcal(lat);
        } else if (s.LoadInWatt != 0) {
            sl = LoadsFromWatt(sens), ll = LoadsFromWatt(lat);
            caption = QStringLiteral("Watts");
        } else if (s.LoadInKW != 0) {
            sl = LoadsFromKW(sens), ll = LoadsFromKW(lat);
            caption = QStringLiteral("Kw");
        } else {
            // A metric file that names no load unit leaves the loads stored before.
            sl = {s.SensKcal, s.SensWatt, s.SensKW, s.SensBtu};
            ll = {s.LatKcal, s.LatWatt, s.LatKW, s.LatBtu};
        }
        // Kilocalories need no caption here, as SetUnitCaptions has just written it.
        if (!caption.isEmpty()) {
            LblUNsens->setText(caption);
            LblUNlat->setText(caption);
        }
    } else {
        sl = LoadsFromBtu(sens);
        ll = LoadsFromBtu(lat);
    }
    s.SensKcal = sl.Kcal, s.SensWatt = sl.Watt, s.SensKW = sl.KW, s.SensBtu = sl.Btu;
    s.LatKcal = ll.Kcal, s.LatWatt = ll.Watt, s.LatKW = ll.KW, s.LatBtu = ll.Btu;

    // Comes last, since it reads the flags, modes, value sets and title set above.
    PutValuesOnForm();
    return true;
}

// --- Printout

void FrmPS::LookIfPrintMakesSense()
{
    Study.ErrorCode = 0;
    const std::pair<const QLineEdit*, const QLineEdit*> pairs[] = {
        {TxtTDBin, TxtTDBout}, {TxtTWBin, TxtTWBout}, {TxtRHin, TxtRHout},
        {TxtWin, TxtWout},     {TxtHin, TxtHout},     {TxtSens, TxtLat}};
    // Refuses when either box of a pair is empty. Unlike the check before saving, it asks for no
    // title.
    for (const auto& [a, b] : pairs) {
        if (BoxEmpty(a) || BoxEmpty(b)) {
            MessagesLC(3);
            Study.ErrorCode = -1;
            return;
        }
    }
}

void FrmPS::CmdPrint_Click() { PrintOrPreview(1); }
void FrmPS::CmdPreview_Click() { PrintOrPreview(2); }

void FrmPS::PrintOrPreview(int16_t mode)
{
    if (mode == 2)
        Study.SavedDefaultPrinter = PrinterNameOnly(GetDefaultPrinterName());
    LookIfPrintMakesSense();
    if (Study.ErrorCode == -1) {
        Study.ErrorCode = 0;
        return;
    }
    Study.SavedDefaultPrinter = PrinterNameOnly(GetDefaultPrinterName());
    QString printer;
    int16_t copies = 1;
    // A preview, too, is made for the printer chosen in the printer dialog.
    if (!ChoosePrinter(this, printer, copies, ProposedProcessPdf())) {
        LblWait->setVisible(false);
        return;
    }
    LblWait->setVisible(true);
    // Paints at once. PrintData keeps the program busy, and a paint event left waiting would come
    // too late.
    LblWait->repaint();
    PrintData(mode, printer, copies);
    // If the default printer was changed for this printout, it is put back, after a failed one as
    // well.
    if (Study.PrinterChanged == -1) {
        RestoreDefaultPrinter();
        Study.PrinterChanged = 0;
    }
    LblWait->setVisible(false);
}

void FrmPS::CmdXL_Click()
{
    LookIfSaveMakesSense();
    if (Study.ErrorCode == -1) {
        Study.ErrorCode = 0;
        return;
    }
    ProcessWindowState& s = S();
    // The process's own name, with the extension it takes, within the
    // system's length of a name.
    const QString preset = s.ProcessFilePath.isEmpty()
                               ? QString()
                               : FitFileName(QFileInfo(s.ProcessFilePath).completeBaseName(), kWorkbookExtension);
    // The proposal uses completeBaseName, which drops the last extension alone: "a.b.psy" proposes
    // the name "a.b" with the workbook's extension.
    QString path = AskFile(true, ProgramFolderPath() + QStringLiteral("PSFiles/XLFiles/"),
                           QStringLiteral("Excel Files (*.xlsx)"), preset);
    if (path.isEmpty())
        return;
    if (!path.endsWith(kWorkbookExtension, Qt::CaseInsensitive))
        path += kWorkbookExtension;
    // The workbook's path also becomes ProcessFilePath, so the next workbook is proposed under
    // this name. ProcessFile stays with the process file.
    s.ProcessFilePath = path;
    // The template's own name is no name for a workbook.
    if (QFileInfo(path).completeBaseName().compare(kProcessTemplate, Qt::CaseInsensitive) == 0) {
        MessagesLC(6);
        return;
    }
    if (QFileInfo::exists(path) && ShowCodedMessage(27, [this] { MessagesLC(27); }) != QLatin1String("YES"))
        return;
    // PrintData in mode 3 takes the path from here, so it must be set before the call.
    s.WorkbookPath = path;
    LblWait->setVisible(true);
    LblWait->repaint();
    // PrintData wants these two arguments, but the workbook branch uses neither.
    QString printer;
    int16_t copies = 1;
    PrintData(3, printer, copies);
    LblWait->setVisible(false);
}

bool FrmPS::FillSheet(platform::Sheet& sheet)
{
    const ProcessWindowState& s = S();
    if (!OpenPrintTemplate(kProcessTemplate, sheet))
        return false;
    ProcessPrintout p;
    p.MetricFlag = s.MetricFlag;
    // The printout takes the calculated values in the system shown, not the rounded texts of the
    // boxes.
    p.Values = s.MetricFlag == 0 ? s.EnglishValues : s.MetricValues;
    p.InitialEnthalpyKJ = LblUNHin->text() == kKJKg;
    p.FinalEnthalpyKJ = LblUNHout->text() == kKJKg;
    // The value sets know no kJ, so the enthalpy texts go along with the flags that tell their
    // unit.
    p.InitialEnthalpyText = TxtHin->text();
    p.FinalEnthalpyText = TxtHout->text();
    p.LoadInKcal = s.LoadInKcal;
    p.LoadInWatt = s.LoadInWatt;
    p.LoadInKW = s.LoadInKW;
    p.Sens = {s.SensKcal, s.SensWatt, s.SensKW, s.SensBtu};
    p.Lat = {s.LatKcal, s.LatWatt, s.LatKW, s.LatBtu};
    p.Designer = PrintoutDesigner();
    p.Title = PrintedTitle();
    for (const ProcessCell& cell : ProcessCellMap(p)) {
        sheet.SetCell(cell.at, ShownCellValue(cell.value, cell.format));
        // A cell without a format of its own keeps the one from the template.
        if (!cell.format.isEmpty())
            sheet.SetNumberFormat(cell.at, cell.format);
    }
    return true;
}

bool FrmPS::PrintData(int16_t mode, const QString& printer, int16_t& copies)
{
    const ProcessWindowState& s = S();
    platform::Sheet sheet;
    // Mode 1 prints, 2 shows a preview and 3 writes a workbook. The three start from the same
    // filled sheet, so they show the same numbers; without the template nothing is put out.
    if (!FillSheet(sheet))
        return false;
    bool done = false;
    if (mode == 3) {
        // Protected before it is saved, so that the workbook is written with its protection.
        sheet.Protect();
        done = SaveSheetWorkbook(sheet, s.WorkbookPath);
    } else {
        done = OutputSheet(sheet, mode == 2 ? kPrintPreview : kPrintOut, printer, copies, ProposedProcessPdf(), this);
    }
    Study.Busy = 0;
    return done;
}

QString FrmPS::ProposedProcessPdf() const
{
    // ProcessFile is empty for a process neither saved nor read from a file; the PDF is then
    // proposed in the program's own folder instead of beside the process.
    const QString& file = S().ProcessFile;
    const QString folder =
        file.isEmpty() ? ProgramFolderPath() + QStringLiteral("PSFiles/") : QFileInfo(file).absolutePath();
    return ProposedPdfPath(PrintoutDocumentName(file, OwnTitle(), kProcessDocumentName), folder);
}

void FrmPS::Cmd_Client_Click() { OpenDesignerList(this); }

// --- Messages

void FrmPS::MessagesLC(int16_t code)
{
    // Comes before the lookup, so a code outside the catalogue still beeps but opens no box.
    DoubleBeep();
    const Message* m = FindMessage(code);
    if (!m)
        return;
    QString text;
    for (const QString& line : m->lines)
        text += line + QChar(13);
    const platform::MsgAnswer answer = platform::ShowMessageBox(
        text, m->question ? platform::MsgButtons::YesNo : platform::MsgButtons::OK, m->icon, m->title,
        m->question ? 2 : 1);
    // The answer goes out through Study.Answer. An answer other than Yes or No leaves the former
    // text there.
    if (m->question) {
        if (answer == platform::MsgAnswer::Yes) Study.Answer = QStringLiteral("YES");
        else if (answer == platform::MsgAnswer::No) Study.Answer = QStringLiteral("NO");
    }
    // A missing title opens the title box for typing, once the message has been closed.
    if (code == 7) {
        LblThema->setVisible(false);
        TxtThema->setVisible(true);
        TxtThema->setFocus();
    }
}
