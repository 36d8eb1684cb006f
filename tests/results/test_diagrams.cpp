// The temperature diagrams: which window a study gets, what its boxes show,
// the cells of its printout, and the windows offscreen with their preview
// and print.
#include "PrintoutFixture.h"
#include "PrintDialogSupport.h"
#include "platform/Window.h"
#include "results/FrmPSHum.h"
#include "results/FrmPSNoHum.h"
#include "results/FrmPSReh.h"
#include "shell/Files.h"
#include "shell/SheetPrinting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <functional>
#include <memory>
#include <vector>

namespace {

// A state with only the values the diagrams read.
StudyState DiagramState(int16_t unit, bool winter = false)
{
    // Tests call this several times in one run. The reset comes first because the known studies do
    // not assign every field: a Reheat or NewReheat set for one diagram would otherwise carry over
    // into the next.
    ResetStudyState();
    // The expected texts are written with a decimal comma and a point for thousands, as in
    // "5.168,54 [KJ/Kg]".
    UseGreekSeparators();
    winter ? KnownWinterStudy(unit) : KnownSummerStudy(unit);
    // The caller gets a copy, while the global Study keeps the same values. Changes to the copy
    // reach just the functions that are handed it; tests of the windows and of printing must
    // change Study itself.
    return Study;
}

// Turns the list of sheet writes into a lookup by cell name and requires that no cell is written
// twice. The cell count in the printout test relies on that.
QMap<QString, QVariant> CellsOf(const StudyState& s, DiagramKind kind)
{
    QMap<QString, QVariant> map;
    for (const SheetWrite& w : DiagramCellMap(s, kind)) {
        // Checked before the insert, because QMap::insert silently replaces an earlier value and
        // would hide a second write to the cell.
        EXPECT_FALSE(map.contains(w.cell)) << w.cell.toStdString();
        map.insert(w.cell, w.value);
    }
    return map;
}

} // namespace

class DiagramTest : public PrintoutTest {};

TEST_F(DiagramTest, TheDiagramThatFitsTheProcess)
{
    // Without reheat, a summer study gets NoHum when its supply temperature equals the coil's or
    // is absent, given as 0 or kNotComputed. A supply of 15 against a coil of 13.2 with no reheat
    // to explain it gets no diagram. Either reheat value is enough for Reh: the raised-supply row
    // has 13.2 at both points and is chosen by its newReheat of 800 alone.
    const struct {
        const char* name;
        int16_t summer, winter;
        float reheat, newReheat, supplyDB, coilDB;
        std::optional<DiagramKind> kind;
    } cases[] = {
        {"summer, supply is the coil's", 1, 0, 0, 0, 13.2f, 13.2f, DiagramKind::NoHum},
        {"summer, no supply point", 1, 0, 0, 0, 0, 13.2f, DiagramKind::NoHum},
        {"summer, supply not computed", 1, 0, 0, 0, kNotComputed, 13.2f, DiagramKind::NoHum},
        {"summer with reheat", 1, 0, 1500, 0, 16, 13.2f, DiagramKind::Reh},
        {"summer, raised supply", 1, 0, 0, 800, 13.2f, 13.2f, DiagramKind::Reh},
        {"summer, supply apart from the coil without reheat", 1, 0, 0, 0, 15, 13.2f, std::nullopt},
        {"winter", 0, 1, 0, 0, 32, 35, DiagramKind::Hum},
        {"no season", 0, 0, 0, 0, 0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh state, not the global Study, so that the fields set below are the only ones that
        // differ between cases.
        StudyState s;
        s.IsSummer = c.summer;
        s.IsWinter = c.winter;
        s.Reheat = c.reheat;
        s.NewReheat = c.newReheat;
        s.SupplyDB = c.supplyDB;
        s.CoilDB = c.coilDB;
        // Both sides are optionals, so a case that expects no diagram passes only when the result
        // is empty too.
        EXPECT_EQ(DiagramForStudy(s), c.kind) << c.name;
    }
}

TEST_F(DiagramTest, BoxesShowRoundedValuesInTheUnitsOfTheResults)
{
    // The unit is the one the study was entered in, metricUnits the way it is shown now: 0 gives
    // °F and Btu/Lb whatever the unit. With 1, kcal/h keeps Kcal/Kg and the other units listed
    // convert to KJ/Kg by 4.18675: 12.35 gives 51.706, shown as "51,71", and 10 gives 41.8675,
    // shown as "41,87".
    const struct {
        const char* name;
        int16_t unit;
        int16_t metricUnits;   // as the results window holds the study
        float db, h;
        const char* dbText;
        const char* hText;
    } cases[] = {
        // Every value reads as the results window shows it: two decimals,
        // the enthalpy in the window's unit.
        {"English", 6, 0, 75.04f, 30.254f, "75,04 [°F]", "30,25 [Btu/Lb]"},
        {"metric in W", 1, 1, -2.36f, 12.35f, "-2,36 [°C]", "51,71 [KJ/Kg]"},
        {"metric in kcal/h", 2, 1, -2.35f, 12.35f, "-2,35 [°C]", "12,35 [Kcal/Kg]"},
        {"metric in kW", 3, 1, 24.96f, 1234.5f, "24,96 [°C]", "5.168,54 [KJ/Kg]"},
        // Held in kcal/kg already: shown as held, as in the results window.
        {"Btu/h with °C", 5, 32, 13.25f, 10, "13,25 [°C]", "10,00 [Kcal/Kg]"},
        {"kcal/h shown in English", 2, 0, 55.8f, 23.1f, "55,80 [°F]", "23,10 [Btu/Lb]"},
        {"Btu/h with °C shown in metric", 5, 1, 13.2f, 10, "13,20 [°C]", "41,87 [KJ/Kg]"},
    };
    for (const auto& c : cases) {
        StudyState s = DiagramState(c.unit);
        // Set after DiagramState, which resets the whole state. This is how a study entered in one
        // unit gets shown in another.
        s.MetricUnits = c.metricUnits;
        // The wet bulb is one degree below the dry bulb, so a dry-bulb text built from the wrong
        // field would not match.
        const DiagramTexts texts = DiagramBoxTexts(s, {QLatin1Char('M'), c.db, c.db - 1, c.h});
        EXPECT_EQ(texts.db, QString::fromUtf8(c.dbText)) << c.name;
        EXPECT_EQ(texts.h, QString::fromUtf8(c.hText)) << c.name;
    }
}

TEST_F(DiagramTest, EachDiagramShowsItsPoints)
{
    StudyState s = DiagramState(2);
    s.Reheat = 1500;
    s.SupplyDB = 16;
    s.SupplyWB = 14;
    s.SupplyH = 9.1f;
    // Joins the letters in list order, so one comparison checks both which points a diagram has
    // and their sequence.
    auto letters = [](const QVector<DiagramPoint>& points) {
        QString text;
        for (const DiagramPoint& p : points)
            text += p.letter;
        return text;
    };
    EXPECT_EQ(letters(DiagramPoints(s, DiagramKind::NoHum)), QStringLiteral("MT"));
    EXPECT_EQ(letters(DiagramPoints(s, DiagramKind::Hum)), QStringLiteral("MTS"));
    // An ASSERT, because the next line indexes the third point.
    ASSERT_EQ(DiagramPoints(s, DiagramKind::Reh).size(), 3);
    EXPECT_EQ(DiagramPoints(s, DiagramKind::Reh)[2].db, 16.0f);
    // After a raised supply temperature the reheat diagram shows the new supply state.
    s.NewReheat = 700;
    s.NewSupplyDB = 17.5f;
    s.NewSupplyWB = 14.4f;
    s.NewSupplyH = 9.4f;
    const DiagramPoint S = DiagramPoints(s, DiagramKind::Reh)[2];
    EXPECT_EQ(S.db, 17.5f);
    EXPECT_EQ(S.wb, 14.4f);
    EXPECT_EQ(S.h, 9.4f);
    // Only the reheat diagram switches to the new supply state; the humidifier diagram still reads
    // SupplyDB, 16, although NewReheat is set.
    EXPECT_EQ(DiagramPoints(s, DiagramKind::Hum)[2].db, 16.0f);
}

TEST_F(DiagramTest, PrintoutCellsFollowTheUnitsOfTheStudy)
{
    const struct {
        const char* name;
        int16_t unit;
        bool winter;
        int16_t metricUnits;
        DiagramKind kind;
        double enthalpyFactor;          // row 25 = the enthalpy held times this
        const char* temperatureUnit;    // row 19, or "" when the template's "[ °C ]" stays
        const char* enthalpyUnit;       // row 26, or "" when the template's "[Kcal/Kg]" stays
    } cases[] = {
        {"English, Btu/h", 6, false, 0, DiagramKind::Reh, 1, "[ °F ]", "[Btu/Lb]"},
        {"metric, kcal/h", 2, false, 1, DiagramKind::NoHum, 1, "", ""},
        {"metric, W", 1, true, 1, DiagramKind::Hum, 4.18675, "", "[KJ/Kg]"},
        {"metric, RT", 4, false, 1, DiagramKind::NoHum, 4.18675, "", "[KJ/Kg]"},
        {"Btu/h with °C", 5, false, 32, DiagramKind::Reh, 1, "", ""},
        {"kcal/h shown in English", 2, true, 0, DiagramKind::Hum, 1, "[ °F ]", "[Btu/Lb]"},
    };
    for (const auto& c : cases) {
        StudyState s = DiagramState(c.unit, c.winter);
        s.MetricUnits = c.metricUnits;
        const auto cells = CellsOf(s, c.kind);
        // KnownSummerStudy stores the designer and the title with blanks at both ends, so these
        // two checks also require that the printout trims them.
        EXPECT_EQ(cells.value("B3").toString(), QStringLiteral("Μελετητής : Ι. Παπαδόπουλος")) << c.name;
        EXPECT_EQ(cells.value("B6").toString(), QStringLiteral("Κτίριο Γραφείων, Αθήνα")) << c.name;
        const QVector<DiagramPoint> points = DiagramPoints(s, c.kind);
        // Each point takes two columns: the dry bulb in the first, the wet bulb and the enthalpy
        // two columns to the right. Two points use E/G and K/M, three use B/D, H/J and N/P.
        const QStringList db = c.kind == DiagramKind::NoHum ? QStringList{"E", "K"} : QStringList{"B", "H", "N"};
        const QStringList wb = c.kind == DiagramKind::NoHum ? QStringList{"G", "M"} : QStringList{"D", "J", "P"};
        ASSERT_EQ(points.size(), db.size()) << c.name;
        for (qsizetype i = 0; i < points.size(); ++i) {
            // The cells must carry the unrounded value. A coil temperature of 13.2f is about
            // 13.1999998 as a double, so a cell rounded to 13.20 would fail.
            EXPECT_DOUBLE_EQ(cells.value(db[i] + "18").toDouble(), points[i].db) << c.name;
            EXPECT_DOUBLE_EQ(cells.value(wb[i] + "18").toDouble(), points[i].wb) << c.name;
            // For the winter study in W, the mixed air's 7.0 kcal/kg must arrive as 7.0 × 4.18675
            // = 29.30725.
            EXPECT_DOUBLE_EQ(cells.value(wb[i] + "25").toDouble(), double(points[i].h) * c.enthalpyFactor) << c.name;
            // A cell that was not written reads as an empty text and so matches "". The total
            // count below is what proves that nothing was written there.
            for (const QString& col : {db[i], wb[i]})
                EXPECT_EQ(cells.value(col + "19").toString(), QString::fromUtf8(c.temperatureUnit)) << c.name;
            EXPECT_EQ(cells.value(wb[i] + "26").toString(), QString::fromUtf8(c.enthalpyUnit)) << c.name;
            EXPECT_FALSE(cells.contains(db[i] + "25")) << c.name;
        }
        // No cell of a point the diagram does not have.
        EXPECT_EQ(cells.size(), 2 + points.size() * 3 + (*c.temperatureUnit ? points.size() * 2 : 0)
                                    + (*c.enthalpyUnit ? points.size() : 0))
            << c.name;
    }
}

TEST_F(DiagramTest, EveryDiagramTemplatePrintsAFilledPage)
{
    const struct {
        DiagramKind kind;
        bool winter;
        int16_t unit;
    } diagrams[] = {{DiagramKind::Hum, true, 1}, {DiagramKind::NoHum, false, 2}, {DiagramKind::Reh, false, 6}};
    for (const auto& d : diagrams) {
        // The returned copy is not needed: FillDiagramSheet takes no study, so the values set in
        // the global Study are what count, including the reheat values below.
        DiagramState(d.unit, d.winter);
        if (d.kind == DiagramKind::Reh) {
            Study.Reheat = 15000;
            Study.SupplyDB = 61;
            Study.SupplyWB = 56.2f;
            Study.SupplyH = 24.1f;
        }
        platform::Sheet sheet;
        ASSERT_TRUE(FillDiagramSheet(d.kind, sheet));
        const QString name = QFileInfo(DiagramTemplateName(d.kind)).completeBaseName();
        const QSizeF content = sheet.ContentSize();
        // Limits in points, 72 to the inch: an A4 page lying on its side, 842 by 595, less 30 mm
        // across and 27 mm down. That leaves about 757 by 518.5.
        EXPECT_LE(content.width(), 842 - 30 / 25.4 * 72) << name.toStdString();
        EXPECT_LE(content.height(), 595 - 27 / 25.4 * 72) << name.toStdString();
        QString error;
        const QString pdf = PrintoutPicturesFolder() + QChar('/') + name + QStringLiteral(".pdf");
        EXPECT_TRUE(sheet.Print(platform::kPdfPrinterName, 1, &error, pdf)) << error.toStdString();
        EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
        SavePagePicture(sheet, name);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// ---------------------------------------------------------------- windows

TEST_F(DiagramTest, WindowsShowTheirPointsAndElements)
{
    // The study is set before the window is built, because the boxes are already filled when the
    // constructor returns; the window is not shown here.
    DiagramState(1, true);
    FrmPSHum hum;
    EXPECT_EQ(hum.windowTitle(), QStringLiteral("Σχηματική Διάταξη Θερμοκρασιών"));
    EXPECT_EQ(hum.Label1->text(), QStringLiteral("Στοιχείο Κλιματιστικής Μονάδας"));
    EXPECT_EQ(hum.Label2->text(), QStringLiteral("Υγραντήρες"));
    EXPECT_EQ(hum.TxtDB_M->text(), QStringLiteral("16,00 [°C]"));
    EXPECT_EQ(hum.TxtWB_T->text(), QStringLiteral("17,00 [°C]"));
    // The supply enthalpy equals the coil's 11.4 kcal/kg, and 11.4 × 4.18675 = 47.729.
    EXPECT_EQ(hum.Txt_h_S->text(), QStringLiteral("47,73 [KJ/Kg]"));
    EXPECT_EQ(hum.TxtDB_S->text(), QStringLiteral("32,00 [°C]"));
    EXPECT_TRUE(hum.LblWait->isHidden());
    EXPECT_TRUE(hum.TxtDB_M->isReadOnly());

    DiagramState(2);
    FrmPSNoHum plain;
    // An element or point that this diagram lacks is a null pointer, so code shared by the windows
    // must test before using it. Two points with three boxes each make the six line edits.
    EXPECT_EQ(plain.Label2, nullptr);
    EXPECT_EQ(plain.TxtDB_S, nullptr);
    EXPECT_EQ(plain.findChildren<QLineEdit*>().size(), 6);
    EXPECT_EQ(plain.Txt_h_T->text(), QStringLiteral("8,50 [Kcal/Kg]"));

    // SupplyDB stays at the coil's 55.8, so the 64,04 expected below can come only from the new
    // supply state.
    DiagramState(6);
    Study.Reheat = 15000;
    Study.NewReheat = 2000;
    Study.NewSupplyDB = 64.04f;
    Study.NewSupplyWB = 57.3f;
    Study.NewSupplyH = 24.456f;
    FrmPSReh reheat;
    EXPECT_EQ(reheat.Label2->text(), QStringLiteral("Αναθέρμανση"));
    EXPECT_EQ(reheat.TxtDB_S->text(), QStringLiteral("64,04 [°F]"));
    EXPECT_EQ(reheat.Txt_h_S->text(), QStringLiteral("24,46 [Btu/Lb]"));

    // The window draws: the unit and its points are on it.
    reheat.show();
    // Taken before the click below, which hides the window.
    const QImage shot = reheat.grab().toImage();
    reheat.SSCommand1->click();
    EXPECT_FALSE(reheat.isVisible());
    // Looks at every second pixel in both directions. White, black and greys have no saturation,
    // so a blank window or one with plain text on grey would not reach the 500 samples required.
    int coloured = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            coloured += QColor(shot.pixel(x, y)).saturation() > 80;
    EXPECT_GT(coloured, 500);
    shot.save(PrintoutPicturesFolder() + QStringLiteral("/FrmPSReh.png"));
}

// The three diagram windows, each with a study it shows.
struct DiagramWindow {
    const char* name;
    // Must run before make, since the window reads Study while it is built. It is a function, not
    // a stored state, because the three studies share the one global Study and each has to be set
    // just before its window.
    std::function<void()> study;
    std::function<std::unique_ptr<FrmPSDiagram>()> make;
};

std::vector<DiagramWindow> EachDiagramWindow()
{
    return {
        {"FrmPSHum", [] { DiagramState(1, true); }, [] { return std::make_unique<FrmPSHum>(); }},
        {"FrmPSNoHum", [] { DiagramState(2); }, [] { return std::make_unique<FrmPSNoHum>(); }},
        {"FrmPSReh", [] {
             DiagramState(6);
             Study.Reheat = 15000;
             Study.SupplyDB = 61;
         }, [] { return std::make_unique<FrmPSReh>(); }},
    };
}

TEST_F(DiagramTest, PreviewAndPrintFromEachWindow)
{
    const std::vector<DiagramWindow> windows = EachDiagramWindow();
    for (const auto& w : windows) {
        w.study();
        // Set after study(), whose reset would undo it.
        Study.WinFamilyNT = -1;
        const std::unique_ptr<FrmPSDiagram> window = w.make();
        EXPECT_EQ(window->objectName(), QString::fromLatin1(w.name));

        // The preview: Qt's print preview, shown modally.
        ModalScript modal{[](QDialog& d) { EXPECT_EQ(d.objectName(), QStringLiteral("SheetPreview")); }};
        window->CmdPreview->click();
        EXPECT_TRUE(modal.steps.empty()) << w.name;
        EXPECT_EQ(Study.Busy, 0) << w.name;

        // A cancelled printer dialog prints nothing.
        Study.Busy = -1;
        modal.steps = {[](QDialog& d) { d.reject(); }};
        window->CmdPrint->click();
        // Busy was raised to -1 by hand before the click, so the 0 below shows that the print path
        // clears it even when the user cancels. Cancelling is not recorded as an error either.
        EXPECT_EQ(Study.ErrorCode, 0) << w.name;
        EXPECT_EQ(Study.Busy, 0) << w.name;
        EXPECT_TRUE(window->LblWait->isHidden()) << w.name;

        // The PDF printer: its file is asked for once, in the printer dialog,
        // which proposes the study's name in the study folder.
        const QString pdf = folder.file(QString::fromLatin1(w.name) + QStringLiteral(".pdf"));
        QString proposed;
        // The step answers the printer dialog with pdf and stores the name the dialog proposed, so
        // the proposal can be checked apart from the file written.
        modal.steps = {PdfPrinterWrites(pdf, &proposed)};
        window->CmdPrint->click();
        EXPECT_TRUE(modal.steps.empty()) << w.name;
        EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF")) << w.name;
        // Study.FileName lies under /srv/AIRFiles, so a match with the test's folder shows that
        // the proposed folder is not taken from that path.
        EXPECT_EQ(QFileInfo(proposed).path(), folder.path()) << w.name;
        EXPECT_TRUE(QFileInfo(proposed).fileName().startsWith(PrintoutDocumentName(Study.FileName, Study.StudyTitle)))
            << proposed.toStdString();
        // The template's name, such as W_HU, must not begin the proposed file name.
        EXPECT_FALSE(proposed.contains(QStringLiteral("/W_"))) << proposed.toStdString();
        EXPECT_TRUE(window->LblWait->isHidden()) << w.name;
        EXPECT_EQ(Study.PrinterChanged, 0) << w.name;
    }
    EXPECT_TRUE(messages.shown.empty());
}

// A study saved under a name of 251 bytes, Greek: each diagram's PDF is
// proposed under the study's name shortened on whole letters, with the
// diagram's suffix and ".pdf" whole, within the system's 255 bytes, and the
// printer writes it there.
TEST_F(DiagramTest, ALongStudyNameGivesEachDiagramAPdfNameTheSystemTakes)
{
    for (const auto& w : EachDiagramWindow()) {
        SCOPED_TRACE(w.name);
        w.study();
        Study.WinFamilyNT = -1;
        // Set after study(), which assigns its own FileName. With ".AIR" the name fills the 255
        // bytes exactly, so any longer suffix forces it to be shortened.
        Study.FileName = folder.file(GreekNameOfBytes(251) + QStringLiteral(".AIR"));
        const std::unique_ptr<FrmPSDiagram> window = w.make();
        const QString suffix =
            QLatin1Char('_') + QFileInfo(DiagramTemplateName(window->Kind())).completeBaseName() + QStringLiteral(".pdf");
        QString proposed;
        ModalScript modal{PdfPrinterWrites({}, &proposed)};
        window->CmdPrint->click();
        EXPECT_TRUE(modal.steps.empty());
        // A suffix such as "_W_HU.pdf" takes 9 bytes and leaves 246. Greek letters take two bytes
        // each in UTF-8, so cutting whole letters from 251 bytes goes down in twos and stops at
        // 245.
        EXPECT_EQ(proposed, folder.file(GreekNameOfBytes(245) + suffix));
        EXPECT_LE(NameBytes(proposed), kMaxFileNameBytes);
        EXPECT_TRUE(ReadFileBytes(proposed).startsWith("%PDF"));
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DiagramTest, AMissingTemplateIsReportedAlone)
{
    DiagramState(1, true);
    // Removes the copy in the test's own folder; SetUp copies the templates afresh for each test.
    QFile::remove(folder.file(QStringLiteral("W_HU.json")));
    messages.answers = {MsgAnswer::OK};
    int16_t mode = kPrintPreview, copies = 0;
    QString printer;
    ModalScript modal;   // no window may open
    Print_By_Excel_Hum(mode, printer, copies);
    // An ASSERT, because the lines below index the first message. The count of one also rules out
    // a second box after the report.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("... Λείπει κάποιο βασικό Αρχείο ..."));
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("Η ΕΚΤΥΠΩΣΗ - μέσω του Microsoft Excel - ΔΕΝ ΕΙΝΑΙ ΔΥΝΑΤΗ"));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
}

TEST_F(DiagramTest, PrintWithNoCopiesPrintsOne)
{
    DiagramState(2);
    const QString pdf = folder.file(QStringLiteral("one.pdf"));
    // The print function is called directly with the printer already chosen, so the dialog to
    // answer is Save As and not the printer dialog.
    ModalScript modal{SaveAs(pdf)};
    int16_t mode = kPrintOut, copies = 0;
    QString printer = platform::kPdfPrinterName;
    Print_By_Excel_NoHum(mode, printer, copies);
    // The count is passed by reference and corrected in the caller's variable, from 0 to 1.
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF"));
}

TEST_F(DiagramTest, EachDiagramWindowOpensWholeAndCentredOnA1366By768Screen)
{
    const QRect screen(0, 0, 1366, 768);
    platform::SetScreenArea(screen);
    const std::vector<DiagramWindow> windows = EachDiagramWindow();
    for (const auto& w : windows) {
        w.study();
        const std::unique_ptr<FrmPSDiagram> window = w.make();
        window->show();
        // Lets Qt handle the events queued by show() before the geometry is read.
        QCoreApplication::processEvents();
        const QRect shown = window->frameGeometry();
        // frameGeometry includes the title bar and borders, so the whole window has to fit, not
        // just its contents.
        EXPECT_TRUE(screen.contains(shown)) << w.name << " at " << shown.x() << "," << shown.y() << " "
                                            << shown.width() << "x" << shown.height();
        // One pixel of tolerance, because QRect::center works in whole pixels: this screen's
        // centre is 682, and an even or odd window width can shift the window's centre by one.
        EXPECT_NEAR(shown.center().x(), screen.center().x(), 1) << w.name;
        window->grab().save(ScreenshotFolder() + QChar('/') + QString::fromLatin1(w.name) + QStringLiteral(".png"));
        window->SSCommand1->click();
    }
    // The screen area outlives the windows, so the 1366 by 768 setting is withdrawn for the tests
    // that follow. The loop uses EXPECT, not ASSERT, so a failed check still gets here.
    platform::SetScreenArea({});
}
