/*
 * Shows a temperature diagram as a dialog: a painted scheme of the unit above two or three groups
 * of read-only boxes, with buttons to preview and print. DiagramForStudy tells which diagram, if
 * any, fits a study. The constructor first builds the widgets and then fills them, both from the
 * points of the global Study. Both print buttons go through PrintOut to the function for the
 * window's kind. They note the default printer beforehand and restore it afterwards if
 * Study.PrinterChanged says it was changed.
 */
#include "results/FrmPSDiagram.h"

#include "platform/Printers.h"
#include "results/ButtonPictures.h"
#include "results/ResultsUnits.h"
#include "platform/Window.h"
#include "shell/Printers.h"
#include "shell/SheetPrinting.h"
#include "shell/StudyState.h"
#include "shell/WindowServices.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kAccent(0x1f, 0x4e, 0x79);
const QString kFontFamily = QStringLiteral("Liberation Sans");

// The drawing of the unit: the mixing box, the coil, the humidifiers or the
// reheater, the fan, and the points of the process on the air path. The
// points lie over the middles of the columns of boxes below.
class UnitSchematic : public QWidget {
public:
    // `points` must be 2 or 3: the painting puts the coil between the first two points and has
    // three letters to give out.
    UnitSchematic(DiagramKind kind, int points, QWidget* parent) : QWidget(parent), kind_(kind), points_(points)
    {
        setObjectName(QStringLiteral("UnitSchematic"));
        setMinimumSize(560, 190);
    }

    // The middle of point i, in the widget's coordinates.
    double PointX(int i) const { return width() * (i + 0.5) / points_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = width(), h = height();
        // The 30 pixels above the casing hold the fresh air arrow and its label, the 40 below it
        // the captions and the return air. At a height of 190 the casing runs from 30 to 150, with
        // its centre line at 90.
        const double top = 30, bottom = h - 40, mid = (top + bottom) / 2;
        const double step = w / points_;
        QFont font(kFontFamily);
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);

        // The fan after the last point closes the casing; the supply air leaves it.
        const double r = 16;
        // At a width of 600 with three points the fan is centred at 560 and the casing ends at
        // 582, which leaves 16 pixels for the outgoing arrow.
        const double fanX = PointX(points_ - 1) + step * 0.3;
        const double right = fanX + r + 6;

        // The casing and the air path.
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
        p.setBrush(QColor(0xf7, 0xf9, 0xfb));
        // The casing is filled, so it has to be painted before everything that stands inside it.
        p.drawRoundedRect(QRectF(14, top, right - 14, bottom - top), 4, 4);
        p.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 1, Qt::DashLine));
        p.drawLine(QPointF(14, mid), QPointF(right, mid));

        // The text area reaches 30 pixels past the element on both sides, so a caption wider than
        // its element stays centred and has room.
        auto label = [&](double x1, double x2, const QString& text) {
            p.setPen(QColor(0x30, 0x30, 0x30));
            p.drawText(QRectF(x1 - 30, bottom + 4, x2 - x1 + 60, 18), Qt::AlignCenter, text);
        };
        auto element = [&](double x1, double x2, const QColor& fill, bool hatch) {
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
            p.setBrush(fill);
            p.drawRect(QRectF(x1, top + 10, x2 - x1, bottom - top - 20));
            if (hatch) {
                p.setPen(QPen(QColor(0x5a, 0x5a, 0x5a), 0.8));
                // Five lines cut the element into six equal strips.
                for (int i = 1; i < 6; ++i) {
                    const double x = x1 + (x2 - x1) * i / 6;
                    p.drawLine(QPointF(x, top + 10), QPointF(x, bottom - 10));
                }
            }
        };
        // `back` runs from the tip towards the tail, shortened to 9 pixels; turned 25 degrees
        // either way, it gives the two rear corners of the head. The painter is left without a pen
        // and with the arrow's colour as brush, so whatever is drawn next must set its own.
        auto arrow = [&](QPointF from, QPointF to, const QColor& color) {
            p.setPen(QPen(color, 2));
            p.drawLine(from, to);
            QLineF back(to, from);
            back.setLength(9);
            QLineF a = back, b = back;
            a.setAngle(back.angle() + 25);
            b.setAngle(back.angle() - 25);
            p.setBrush(color);
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({to, a.p2(), b.p2()}));
        };

        // Mixing box before M, with the fresh and the return air coming in.
        const double mixRight = PointX(0) - 20;
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1, Qt::DashLine));
        p.drawLine(QPointF(mixRight, top), QPointF(mixRight, bottom));
        p.setPen(QColor(0x30, 0x30, 0x30));
        p.drawText(QRectF(14, top + 4, mixRight - 14, 16), Qt::AlignCenter, QStringLiteral("Ανάμιξη"));
        arrow({30, 4}, {30, top}, QColor(0x2e, 0x75, 0xb6));
        arrow({30, h - 4}, {30, bottom}, QColor(0x7f, 0x7f, 0x7f));
        p.setPen(QColor(0x2e, 0x75, 0xb6));
        p.drawText(QRectF(38, 2, 160, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Νωπός Αέρας"));
        p.setPen(QColor(0x7f, 0x7f, 0x7f));
        p.drawText(QRectF(38, h - 18, 160, 16), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ανακυκλοφορία"));

        // The coil between M and T.
        const bool summer = kind_ != DiagramKind::Hum;
        // An element fills the middle 40 % of the gap between two points. At a width of 600 with
        // three points the coil runs from 160 to 240, between M at 100 and T at 300.
        const double coil1 = PointX(0) + step * 0.3, coil2 = PointX(1) - step * 0.3;
        element(coil1, coil2, summer ? QColor(0xd9, 0xe7, 0xf5) : QColor(0xfb, 0xe3, 0xd6), true);
        label(coil1, coil2, summer ? QStringLiteral("Στοιχείο Ψύξης") : QStringLiteral("Στοιχείο Θέρμανσης"));
        // The humidifiers or the reheater between T and S.
        if (points_ == 3) {
            const double e1 = PointX(1) + step * 0.3, e2 = PointX(2) - step * 0.3;
            // The reheater gets the fill and hatching of a heating coil; the humidifier stays
            // plain to make room for its drops.
            element(e1, e2, kind_ == DiagramKind::Hum ? QColor(0xe2, 0xf0, 0xd9) : QColor(0xfb, 0xe3, 0xd6),
                    kind_ == DiagramKind::Reh);
            if (kind_ == DiagramKind::Hum) {
                p.setPen(QPen(QColor(0x2e, 0x75, 0xb6), 1));
                p.setBrush(QColor(0x9d, 0xc3, 0xe6));
                // Two columns of drops, the right one 8 pixels lower. Dividing by 3.5 instead of 3
                // keeps that lower column inside: at a height of 190 the last drops lie at about
                // 119 and 127, and the box ends at 140.
                for (int i = 0; i < 4; ++i) {
                    const double y = top + 20 + i * (bottom - top - 40) / 3.5;
                    p.drawEllipse(QPointF(e1 + 8, y), 3.5, 3.5);
                    p.drawEllipse(QPointF(e2 - 8, y + 8), 3.5, 3.5);
                }
            }
        }
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(fanX, mid), r, r);
        p.drawLine(QPointF(fanX - r * 0.6, mid - r * 0.6), QPointF(fanX + r * 0.6, mid + r * 0.6));
        p.drawLine(QPointF(fanX - r * 0.6, mid + r * 0.6), QPointF(fanX + r * 0.6, mid - r * 0.6));
        p.setPen(QColor(0x30, 0x30, 0x30));
        // The area ends 2 pixels before the widget's edge whatever the fan's position, and the
        // right-aligned caption grows to the left from there.
        p.drawText(QRectF(fanX - 90, bottom + 4, w - fanX + 88, 18), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Ανεμιστήρας"));
        arrow({right, mid}, {w - 2, mid}, QColor(0x2e, 0x75, 0xb6));

        // The points of the process.
        font.setPixelSize(14);
        // The painter keeps its own copy of the font, so the new size counts only once it is set
        // again.
        p.setFont(font);
        const char letters[] = {'M', 'T', 'S'};
        // Painted last, so that the white discs cover the centre line. The letters follow the
        // order of DiagramPoints.
        for (int i = 0; i < points_; ++i) {
            const QPointF c(PointX(i), mid);
            p.setPen(QPen(kAccent, 2));
            p.setBrush(Qt::white);
            p.drawEllipse(c, 13, 13);
            p.drawText(QRectF(c.x() - 13, c.y() - 13, 26, 26), Qt::AlignCenter, QString(QChar(letters[i])));
        }
    }

private:
    DiagramKind kind_;
    int points_;
};

QLineEdit* PointBox(QWidget* parent, const QString& name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(120);
    return box;
}

} // namespace

// Summer is tested first, so a study with both season flags set gets a summer diagram. No value
// means that no diagram fits.
std::optional<DiagramKind> DiagramForStudy(const StudyState& s)
{
    if (s.IsSummer) {
        // Reheat in the study, new reheat or a held new supply temperature each rule out the
        // diagram without reheat.
        const bool noReheat = s.Reheat == 0 && s.NewReheat == 0 && !NewSupplyHeld(s);
        // That diagram has no supply point, so it fits only if the supply temperature is unset,
        // marked as not computed or equal to the coil's. With the coil at 55 and no reheat, a
        // supply of 55 gives NoHum, while a supply of 60 ends at the empty result below.
        if (noReheat && (s.SupplyDB == 0 || s.SupplyDB == kNotComputed || s.SupplyDB == s.CoilDB))
            return DiagramKind::NoHum;
        if (!noReheat)
            return DiagramKind::Reh;
        return std::nullopt;
    }
    if (s.IsWinter)
        return DiagramKind::Hum;
    return std::nullopt;
}

// BuildWindow must come first, since Form_Load writes into the boxes it creates.
FrmPSDiagram::FrmPSDiagram(DiagramKind kind, const QString& name, QWidget* parent) : QDialog(parent), kind_(kind)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Σχηματική Διάταξη Θερμοκρασιών"));
    BuildWindow();
    Form_Load();
}

void FrmPSDiagram::BuildWindow()
{
    const QVector<DiagramPoint> points = DiagramPoints(Study, kind_);
    const int count = int(points.size());

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    platform::ShowPicture(Image1, BannerPicture(QStringLiteral("Σχηματική Διάταξη Θερμοκρασιών"), 640));
    Label1 = new QLabel(QStringLiteral("Στοιχείο Κλιματιστικής Μονάδας"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // NoHum has no third element to name, so no label is made. The layout below tests the pointer,
    // which therefore has to start as null.
    if (kind_ != DiagramKind::NoHum) {
        Label2 = new QLabel(kind_ == DiagramKind::Hum ? QStringLiteral("Υγραντήρες") : QStringLiteral("Αναθέρμανση"),
                            this);
        Label2->setObjectName(QStringLiteral("Label2"));
        Label2->setStyleSheet(QStringLiteral("font-weight: bold;"));
    }
    auto* schematic = new UnitSchematic(kind_, count, this);

    auto* grid = new QGridLayout;
    const QString names[] = {QStringLiteral("Ανάμιξη"), QStringLiteral("Έξοδος Στοιχείου"),
                             QStringLiteral("Προσαγωγή")};
    // Addresses of the members, so that the loop can create each box and store it in its member.
    // With two points the S row is not touched and those members get no box.
    QLineEdit** boxes[3][3] = {{&TxtDB_M, &TxtWB_M, &Txt_h_M}, {&TxtDB_T, &TxtWB_T, &Txt_h_T},
                               {&TxtDB_S, &TxtWB_S, &Txt_h_S}};
    for (int i = 0; i < count; ++i) {
        const QString letter = points[i].letter;
        auto* group = new QGroupBox(letter + QStringLiteral("  —  ") + names[i], this);
        auto* form = new QGridLayout(group);
        const QString captions[] = {QStringLiteral("Tdb"), QStringLiteral("Twb"), QStringLiteral("h = ")};
        const QString prefixes[] = {QStringLiteral("TxtDB_"), QStringLiteral("TxtWB_"), QStringLiteral("Txt_h_")};
        for (int k = 0; k < 3; ++k) {
            // Prefix and letter together give the object name, for example "TxtDB_M", the same as
            // the member's.
            form->addWidget(new QLabel(captions[k], group), k, 0);
            *boxes[i][k] = PointBox(group, prefixes[k] + letter);
            form->addWidget(*boxes[i][k], k, 1);
        }
        grid->addWidget(group, 0, i);
        // Equal stretch keeps the groups under the points of the drawing, which divides its width
        // evenly too.
        grid->setColumnStretch(i, 1);
    }

    LblWait = new QLabel(QStringLiteral("... ΠΑΡΑΚΑΛΩ, ΠΕΡΙΜΕΝΕΤΕ ..."), this);
    LblWait->setObjectName(QStringLiteral("LblWait"));
    LblWait->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    LblWait->hide();
    CmdPreview = new QPushButton(QStringLiteral(" Προεπισκόπηση της Εκτύπωσης "), this);
    CmdPreview->setObjectName(QStringLiteral("CmdPreview"));
    CmdPrint = new QPushButton(QStringLiteral(" Εκτύπωση "), this);
    CmdPrint->setObjectName(QStringLiteral("CmdPrint"));
    SSCommand1 = new QPushButton(this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));
    SSCommand1->setIcon(ClosePicture().Icon());
    SSCommand1->setIconSize(ClosePicture().Size());
    SSCommand1->setToolTip(QStringLiteral("Κλείσιμο και Επιστροφή"));

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addStretch();
    if (Label2)
        top->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CmdPreview);
    buttons->addWidget(CmdPrint);
    buttons->addSpacing(12);
    buttons->addWidget(LblWait);
    buttons->addStretch();
    buttons->addWidget(SSCommand1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(Image1);
    layout->addLayout(top);
    layout->addWidget(schematic);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // The window takes the size its content asks for, and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CmdPreview, &QPushButton::clicked, this, &FrmPSDiagram::CmdPreview_Click);
    connect(CmdPrint, &QPushButton::clicked, this, &FrmPSDiagram::CmdPrint_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &FrmPSDiagram::SSCommand1_Click);
}

void FrmPSDiagram::Form_Load()
{
    CenterForm(*this, 0);
    const QVector<DiagramPoint> points = DiagramPoints(Study, kind_);
    // The boxes exist by now, so this table holds the pointers themselves. The loop ends at the
    // number of points, so the S boxes that NoHum lacks are not used.
    QLineEdit* const boxes[3][3] = {{TxtDB_M, TxtWB_M, Txt_h_M}, {TxtDB_T, TxtWB_T, Txt_h_T},
                                    {TxtDB_S, TxtWB_S, Txt_h_S}};
    for (qsizetype i = 0; i < points.size(); ++i) {
        const DiagramTexts texts = DiagramBoxTexts(Study, points[i]);
        boxes[i][0]->setText(texts.db);
        boxes[i][1]->setText(texts.wb);
        boxes[i][2]->setText(texts.h);
    }
}

void FrmPSDiagram::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Drawn after the base class has painted, so that the edge stays on top.
    platform::DrawSunkenEdge(*this);
}

void FrmPSDiagram::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The edge follows the border, so a new size calls for painting the whole window again.
    update();
}

void FrmPSDiagram::ShowWait(bool visible)
{
    LblWait->setVisible(visible);
    // Printing follows in the same call, before control returns to the event loop. Only an
    // immediate repaint gets the text on screen in time.
    if (visible)
        LblWait->repaint();
}

void FrmPSDiagram::PrintOut(int16_t& PrintMode, QString& PrinterName, int16_t& Copies)
{
    switch (kind_) {
    case DiagramKind::Hum: Print_By_Excel_Hum(PrintMode, PrinterName, Copies, this); break;
    case DiagramKind::NoHum: Print_By_Excel_NoHum(PrintMode, PrinterName, Copies, this); break;
    case DiagramKind::Reh: Print_By_Excel_Reh(PrintMode, PrinterName, Copies, this); break;
    }
}

void FrmPSDiagram::CmdPreview_Click()
{
    // Must be noted before any printing, as the restoring below is meant to return to this
    // printer.
    Study.SavedDefaultPrinter = PrinterNameOnly(GetDefaultPrinterName());
    ShowWait(true);
    // A preview asks for no printer: the name goes on empty and the copies as 0.
    int16_t mode = kPrintPreview, copies = 0;
    QString printer;
    PrintOut(mode, printer, copies);
    ShowWait(false);
    // -1 marks a changed default printer. Clearing it after the restore keeps the next run from
    // restoring again.
    if (Study.PrinterChanged == -1) {
        RestoreDefaultPrinter();
        Study.PrinterChanged = 0;
    }
}

void FrmPSDiagram::CmdPrint_Click()
{
    Study.SavedDefaultPrinter = PrinterNameOnly(GetDefaultPrinterName());
    QString printer;
    int16_t copies = 0;
    // The proposed PDF path comes from the same function PrintDiagram uses, so the dialog and the
    // output name the same file. If no printer is chosen, the click ends before the waiting text
    // appears.
    if (!ChoosePrinter(this, printer, copies, DiagramPdfPath(kind_)))
        return;
    ShowWait(true);
    int16_t mode = kPrintOut;
    PrintOut(mode, printer, copies);
    ShowWait(false);
    if (Study.PrinterChanged == -1) {
        RestoreDefaultPrinter();
        Study.PrinterChanged = 0;
    }
}

void FrmPSDiagram::SSCommand1_Click() { accept(); }
