/*
 * Asks for a new supply-air temperature and lets it through only when it lies above the present
 * one and far enough below the room's. The constructor builds the boxes and connects them, then
 * Form_Load fills them and settles the unit rule that the check and its messages share. Keys and
 * pastes for the entry box pass through eventFilter, which admits digits and the decimal
 * separator. OK parses the three texts, and either shows one numbered message and returns to the
 * box, or writes the work file and then closes the dialog as accepted.
 */
#include "FrmPSVee.h"

#include "platform/Beep.h"
#include "platform/MessageBox.h"
#include "platform/Window.h"
#include "results/ResultsState.h"
#include "results/SupplyRecalc.h"
#include "shell/Messages.h"
#include "shell/NumberBox.h"
#include "shell/Numbers.h"
#include "shell/StudyState.h"
#include "shell/WindowServices.h"
#include "shell/Widgets.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <algorithm>

// The unit code is stored before the body runs because Form_Load, called last, derives the rule
// and the unit letters from it. Form_Load also needs every box to exist already.
FrmPSVee::FrmPSVee(const QString& roomText, const QString& presentText, int16_t unitCode,
                   QWidget* parent)
    : QDialog(parent), unitCode_(unitCode)
{
    setObjectName(QStringLiteral("FrmPSVee"));
    setWindowTitle(QStringLiteral("ΚΑΘΟΡΙΣΜΟΣ ΝΕΑΣ ΘΕΡΜΟΚΡΑΣΙΑΣ ΤΡΟΦΟΔΟΣΙΑΣ ΤΩΝ ΧΩΡΩΝ"));

    Text1 = MakeLabel(this, "Text1", QStringLiteral("Επιθυμητή Θερμοκρασία Ξηρού Θερμομέτρου (Ξ.Θ.) Χώρων............"));
    Text4 = MakeLabel(this, "Text4", QStringLiteral("Τωρινή Θερμοκρασία Ξ.Θ. Αέρος Τροφοδοσίας Χώρων......................"));
    Text7 = MakeLabel(this, "Text7", QStringLiteral("Νέα (Επιθυμητή)  Θερμοκρασία Ξ.Θ. Αέρος Τροφοδοσίας Χώρων......................"));
    TxtXee = MakeValueBox(this, "TxtXee", 80, true);
    TxtTee = MakeValueBox(this, "TxtTee", 80, true);
    TxtVee = MakeValueBox(this, "TxtVee", 80, false);
    TxtUX = MakeValueBox(this, "TxtUX", 40, true);
    TxtUT = MakeValueBox(this, "TxtUT", 40, true);
    TxtUV = MakeValueBox(this, "TxtUV", 40, true);
    for (QLineEdit* unit : {TxtUX, TxtUT, TxtUV})
        unit->setAlignment(Qt::AlignLeft);

    CmdOK = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    CmdOK->setToolTip(QStringLiteral("OK"));
    // As the default button it also answers Enter, since the event filter leaves that key to the
    // dialog.
    CmdOK->setDefault(true);
    CmdCancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QString(), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setToolTip(QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    int row = 0;
    for (auto [label, box, unit] : {std::tuple{Text1, TxtXee, TxtUX}, std::tuple{Text4, TxtTee, TxtUT},
                                    std::tuple{Text7, TxtVee, TxtUV}}) {
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(unit, row, 2);
        ++row;
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdOK);
    buttons->addWidget(CmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CmdOK, &QPushButton::clicked, this, &FrmPSVee::CmdOK_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmPSVee::CmdCancel_Click);
    TxtVee->installEventFilter(this);
    KeepToTypedKeys(*TxtVee);

    Form_Load(roomText, presentText);
}

// Sets metricRule_, which has no value before this call; CmdOK_Click and MessagesVee both read it.
// The entry box starts empty, so pressing OK at once is refused as unreadable.
void FrmPSVee::Form_Load(const QString& roomText, const QString& presentText)
{
    adjustSize();   // centred at the size it opens with
    CenterForm(*this);
    TxtXee->setText(roomText);
    TxtTee->setText(presentText);
    TxtVee->clear();
    // A study with Btu/h loads keeps its temperatures in degrees C.
    metricRule_ = unitCode_ != kResultsEnglish;
    const QString letters = metricRule_ ? QStringLiteral("°C") : QStringLiteral("°F");
    for (QLineEdit* unit : {TxtUX, TxtUT, TxtUV})
        unit->setText(letters);
    TxtVee->setFocus();
}

// Tells whether a character may enter the box: a digit, Enter (13), Backspace (8) or the decimal
// separator held in the study state. A minus sign does not pass, so no negative temperature can be
// typed.
bool FrmPSVee::TxtVee_KeyPress(int keyAscii) const
{
    return (keyAscii >= '0' && keyAscii <= '9') || keyAscii == 13 || keyAscii == 8 ||
           keyAscii == Study.DecimalSepCode;
}

// Returning true ends the event here; otherwise the box handles it as usual. Only TxtVee is
// watched.
bool FrmPSVee::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TxtVee) {
        // The selection waits for the next turn of the event loop, because the box has yet to
        // handle this event, and a mouse click that gave the focus would then clear a selection
        // made now. TxtVee is the timer's context, so nothing runs once the box is gone.
        if (event->type() == QEvent::FocusIn)
            QTimer::singleShot(0, TxtVee, [this] { TxtVee->selectAll(); });
        if (event->type() == QEvent::KeyPress) {
            // Typed and pasted as into the number boxes; keys that type
            // nothing (arrows, Delete, Tab, Enter, Esc) are left to the box
            // and the dialog.
            const auto passes = [this](QChar c) { return TxtVee_KeyPress(c.unicode()); };
            auto* key = static_cast<QKeyEvent*>(event);
            // Paste is tested first, as its key combination is not a character to be typed; the
            // same character test serves both routes.
            if (key->matches(QKeySequence::Paste)) {
                NumberBox::Paste(TxtVee, passes);
                return true;
            }
            return NumberBox::TypeKey(TxtVee, *key, passes);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Joins the opening line for the code with its ending. Codes outside 1 to 3 leave through the
// default branch before the array is indexed with code - 1.
void FrmPSVee::MessagesVee(int code)
{
    static const QString first[] = {
        QStringLiteral("... ΔΕΝ είναι δυνατόν η Θερμοκρασία του Αέρα Τροφοδοσίας των Χώρων ..."),
        QStringLiteral("    ... ΔΕΝ έχει νόημα η Θερμοκρασία του Αέρα Τροφοδοσίας των Χώρων ...   "),
        QStringLiteral(" ... Η Θερμοκρασία του Αέρα Τροφοδοσίας των Χώρων, πρέπει να είναι ... ")};
    QString second;
    switch (code) {
    case 1:
        second = QStringLiteral("   ... να είναι ΜΕΓΑΛΥΤΕΡΗ ή ΙΣΗ προς την Θερμοκρασία των Χώρων ...   ");
        break;
    case 2:
        second = QStringLiteral("... να είναι ΜΙΚΡΟΤΕΡΗ ή ΙΣΗ προς την προηγούμενη Θερμοκρασία του Αέρα ...");
        break;
    case 3:
        // The margin in the text must match the one tested in CmdOK_Click: 5 in degrees C, 9 in
        // degrees F, the same temperature difference in both scales.
        second = metricRule_
                     ? QStringLiteral("... τουλάχιστον κατά 5 [°C] ΜΙΚΡΟΤΕΡΗ από την Θερμοκρασία των Χώρων ...")
                     : QStringLiteral("... τουλάχιστον κατά 9 [°F] ΜΙΚΡΟΤΕΡΗ από την Θερμοκρασία των Χώρων ...");
        break;
    default:
        return;
    }
    DoubleBeep();
    platform::Beep();
    platform::Beep();
    platform::ShowMessageBox(first[code - 1] + QChar(13) + second + QChar(13), platform::MsgButtons::OK,
                             platform::MsgIcon::Critical, QStringLiteral("  ***  ΠΡΟΣΟΧΗ   ***  "));
}

// Checks the typed value against both shown temperatures, which are parsed back from their boxes
// and so compared as displayed.
void FrmPSVee::CmdOK_Click()
{
    const double room = ParseNumber(TxtXee->text());
    const double present = ParseNumber(TxtTee->text());
    const double wanted = ParseNumber(TxtVee->text());
    // The box takes only digits and decimal separators; a text without a
    // digit or with two separators reads as 0 and is no temperature at all,
    // also when the present one is not computed.
    const QString typed = TxtVee->text();
    const bool readable = std::any_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); }) &&
                          typed.count(QChar(Study.DecimalSepCode)) < 2;
    // The first failing test decides the message. With a room at 26 °C and a present supply at 14
    // °C, 26 gives message 1, 14 gives message 2, 22 gives message 3 (only 4 degrees below the
    // room), and 21 passes with exactly 5. A value that is both at or above the room's and at or
    // below the present one gets message 1.
    int message = 0;
    if (!readable)
        message = 2;
    else if (room <= wanted)
        message = 1;
    else if (present >= wanted)
        message = 2;
    else if (room - wanted < (metricRule_ ? 5.0 : 9.0))
        message = 3;
    if (message != 0) {
        MessagesVee(message);
        TxtVee->setFocus();
        return;
    }
    // The value travels in the work file only: the study state changes when
    // the recalculation accepts it.
    if (!WriteSupplyChangeFile(static_cast<float>(wanted)))
        return;   // no request file: the caller sees a cancelled dialog
    // Comes only after the file is written, so an accepted dialog always has its value on disk.
    accept();
}

void FrmPSVee::CmdCancel_Click() { reject(); }

void FrmPSVee::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    platform::DrawSunkenEdge(*this);
}

// A new size moves the edge drawn in paintEvent, so the whole window is repainted rather than just
// the newly exposed part.
void FrmPSVee::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    update();
}
