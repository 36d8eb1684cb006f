// One value, one reading. Studies of both seasons typed into their windows
// and calculated: the results printout, its workbook (written through the
// print options and read back) and the fresh-air loads box read as the
// results window reads, unit captions included, at load, after unit switches
// and after a new supply temperature; a switch there and back after tab
// clicks restores every text; over the states of the chart the read-out shows
// the window's values; loads and amounts with decimals are typed with keys
// and come back from the study file.
#include "SeamsFixture.h"
#include "WorkbookReader.h"
#include "chart/ChartEntries.h"
#include "chart/ChartFixture.h"
#include "chart/ChartTable.h"
#include "chart/frmPsyDrawForm.h"
#include "platform/Printers.h"
#include "platform/Sheet.h"
#include "results/FrmPSPrn.h"
#include "results/FrmPsFa.h"
#include "results/PrintoutFixture.h"
#include "shell/ClientList.h"
#include "shell/Printers.h"
#include "winter/FrmPsyDaW.h"
#include "winter/WinterEntries.h"
#include "winter/WinterWindowFixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <random>

namespace {

// What the fresh-air loads box shows, opened from the results window.
std::map<QString, QString> FreshAirBoxTexts(FrmPSRes& res, ModalScript& modal)
{
    std::map<QString, QString> texts;
    modal.steps.push_front([&](QDialog& d) {
        texts = BoxTexts(d);
        dynamic_cast<FrmPsFa&>(d).SSCommand1->click();
    });
    res.CmdFA->click();
    return texts;
}

// Each cell of the results printout and the text the window shows of the
// same value or unit caption (empty: the window's box is empty).
std::vector<std::pair<QString, QString>> WindowTextsByCell(FrmPSRes& res, ModalScript& modal)
{
    const std::map<QString, QString> w = BoxTexts(res);
    const std::map<QString, QString> fa = FreshAirBoxTexts(res, modal);
    std::vector<std::pair<QString, QString>> cells;
    for (const auto& [cell, box] : std::initializer_list<std::pair<const char*, const char*>>{
             {"B12", "TxtEnvDB"},  {"C12", "TxtDBUnits"}, {"B13", "TxtEnvWB"},    {"C13", "TxtWBUnits"},
             {"B14", "TxtEnvRH"},  {"C14", "TxtRHUnits"}, {"B17", "TxtSpaDB"},    {"C17", "TxtDBUn"},
             {"B18", "TxtSpaWB"},  {"C18", "TxtWBUn"},    {"B19", "TxtSpaRH"},    {"C19", "TxtRHUn"},
             {"B22", "TxtSens"},   {"C22", "TxtUnSens"},  {"B23", "TxtLat"},      {"C23", "TxtUnLat"},
             {"B24", "TxtOA"},     {"C24", "TxtOAUn"},    {"B29", "TxtDB_M"},     {"C29", "TxtDBMUn"},
             {"B30", "TxtWB_M"},   {"C30", "TxtWBMUn"},   {"B31", "TxtH_M"},      {"C31", "TxtHMUn"},
             {"C34", "TxtDBTUn"},  {"C35", "TxtWBTUn"},   {"C36", "TxtHTUn"},     {"B38", "TxtFA"},
             {"C38", "TxtFAUn"},   {"B42", "TxtReheat"},  {"C42", "TxtRehUN"},    {"B44", "TxtDB_T"},
             {"C44", "TxtDBTUn"},  {"B45", "TxtWB_T"},    {"C45", "TxtWBTUn"},    {"B47", "TxtFlowRate"},
             {"C47", "TxtFRUn"},   {"B49", "TxtPower"},   {"C49", "TxtPUn"}})
        cells.emplace_back(QString::fromLatin1(cell), w.at(QString::fromLatin1(box)));
    // The air leaving the coil is shown when no supply point is apart from it.
    if (!HasSupplyPoint(Study) && res.ShpVee->isHidden())
        for (const auto& [cell, box] : {std::pair{"B34", "TxtDB_T"}, std::pair{"B35", "TxtWB_T"}, std::pair{"B36", "TxtH_T"}})
            cells.emplace_back(QString::fromLatin1(cell), w.at(QString::fromLatin1(box)));
    for (const auto& [cell, box] : {std::pair{"B39", "Text2"}, std::pair{"C39", "Text3"}, std::pair{"B40", "Text5"},
                                    std::pair{"C40", "Text6"}})
        cells.emplace_back(QString::fromLatin1(cell), fa.at(QString::fromLatin1(box)));
    return cells;
}

// The workbook of the results, written as the user writes it: the print
// button, Shift+Esc, the workbook option and its name, the preview button.
QMap<QString, WorkbookCell> WorkbookOfTheWindow(FrmPSRes& res, ModalScript& modal, ScriptedMessages& messages,
                                                const QString& stem)
{
    Study.PrintViaSpreadsheet = -1;
    modal.steps.push_front([&](QDialog& d) {
        auto& options = dynamic_cast<FrmPSPrn&>(d);
        QKeyEvent shiftEsc(QEvent::KeyPress, Qt::Key_Escape, Qt::ShiftModifier);
        QApplication::sendEvent(&options, &shiftEsc);
        modal.steps.push_front(SaveAs(stem + QStringLiteral(".xlsx")));
        options.Chk_XL->setChecked(true);
        messages.answers.push_back(MsgAnswer::Yes);   // "a workbook will be written"
        options.SSCommand1->click();
        options.SSCommand3->click();
    });
    res.CmdPrintR->click();
    const QString path = stem + (Study.IsSummer ? QStringLiteral("_PSS.xlsx") : QStringLiteral("_PSW.xlsx"));
    const QMap<QString, WorkbookCell> cells = ReadWorkbookCells(path);
    QFile::remove(path);
    return cells;
}

// Every value and caption of the printout reads as the window shows it, and
// the workbook holds, of each number, the number the window's text reads.
void ExpectPrintoutReadsAsTheWindow(FrmPSRes& res, ModalScript& modal, ScriptedMessages& messages,
                                    const QString& stem)
{
    const auto expected = WindowTextsByCell(res, modal);
    platform::Sheet sheet;
    ASSERT_TRUE(FillResultsSheet(sheet, &res.State()));
    const QMap<QString, WorkbookCell> workbook = WorkbookOfTheWindow(res, modal, messages, stem);
    ASSERT_FALSE(workbook.isEmpty());
    for (const auto& [cell, text] : expected) {
        const auto ref = platform::ParseCellAddress(cell);
        EXPECT_EQ(sheet.DisplayText(ref->row, ref->col), text) << "printout " << cell.toStdString();
        const WorkbookCell stored = workbook.value(cell);
        if (stored.number) {
            EXPECT_EQ(stored.value.toDouble(), ParseNumber(text))
                << "workbook " << cell.toStdString() << " " << stored.value.toStdString();
        } else {
            EXPECT_EQ(stored.value, text) << "workbook " << cell.toStdString();
        }
    }
}

// The designer list, the printers and the templates the printouts need.
void PrepareThePrintouts(const TestFolder& folder)
{
    CopyTemplates(folder.path());
    platform::SetTestPrinters({{QStringLiteral("Office"), QStringLiteral("CUPS,Office:")},
                               {platform::kPdfPrinterName, QStringLiteral("PDF,FILE:")}},
                              platform::kPdfPrinterName);
    Study.WinFamilyNT = -1;
    ASSERT_TRUE(BuildPrinterList());
    ASSERT_TRUE(WriteClientList(ClientListPath(), {{QStringLiteral("Ι. Παπαδόπουλος")}, MakePasswordField({})}));
}

// The texts of the results window after its tabs were clicked through.
std::map<QString, QString> AfterTabClicks(FrmPSRes& res)
{
    res.SSTab1->setCurrentIndex(1);
    res.SSTab1->setCurrentIndex(0);
    res.SSTab1->setCurrentIndex(1);
    return BoxTexts(res);
}

class OneReadingTest : public SeamsTest {
protected:
    void SetUp() override
    {
        SeamsTest::SetUp();
        PrepareThePrintouts(folder);
    }
    void TearDown() override
    {
        platform::ClearTestPrinters();
        SeamsTest::TearDown();
    }
    void Restart(const TypedSummer& t)
    {
        CloseWindow();
        ResetStudyState();
        UseSummerWindowStudy(QStringLiteral("Μελέτη"));
        PrepareThePrintouts(folder);
        OpenWindow();
        Type(t);
        Study.FileName = folder.file(QStringLiteral("Μελέτη.AIR"));
    }
};

// The winter window, its results window and the printouts.
class OneReadingWinterTest : public SeamsWinterTest {
protected:
    void TearDown() override
    {
        platform::ClearTestPrinters();
        SeamsWinterTest::TearDown();
    }
    void Open(const TypedWinterStudy& t)
    {
        CloseWindow();
        ResetStudyState();
        UseWinterWindowStudy(QStringLiteral("Μελέτη χειμώνα"));
        PrepareThePrintouts(folder);
        OpenStudyWindow(w);
        TypeWinterStudy(*w, t);
        Study.FileName = folder.file(QStringLiteral("Μελέτη.WIR"));
    }
};

const QString kM3h = QStringLiteral("[m³/h]");

} // namespace

// The captions of the fresh air, the loads and the flows read the same after
// the tabs were clicked as after a switch of units there and back.
TEST_F(OneReadingTest, ASwitchThereAndBackAfterTabClicksRestoresEveryText)
{
    const struct {
        const char* name;
        TypedSummer typed;
    } cases[] = {
        {"W, amount", {0, 0, "35", "40", "25", "18.5", "28765", "5753", "1500", {}, {}}},
        {"tons, percent", {3, 0, "33", "45", "24", "17.5", "8.4", "1.75", {}, "20", {}}},
        {"kW, recirculation", {2, 1, "34", "40", "26", "19", "29.575", "5.25", {}, {}, {}}},
        {"English", {5, 0, {}, {}, {}, {}, {}, {}, "1000", {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.typed);
        ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
            const std::map<QString, QString> before = AfterTabClicks(res);
            res.CmdUnitsR->click();
            res.CmdUnitsD->click();
            EXPECT_EQ(BoxTexts(res), before);
            EXPECT_EQ(AfterTabClicks(res), before);
        }));
    }
}

TEST_F(OneReadingWinterTest, ASwitchThereAndBackAfterTabClicksRestoresEveryText)
{
    TypedWinterStudy t;
    t.units = 0;   // W
    t.envDB = "2.6", t.envRH = "75", t.spaDB = "21.1", t.spaRH = "40", t.sens = "28765";
    t.amount = "824", t.summerFlow = "15459";
    Open(t);
    ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
        const std::map<QString, QString> before = AfterTabClicks(res);
        EXPECT_EQ(before.at("TxtOAUn"), kM3h);
        res.CmdUnitsR->click();
        EXPECT_EQ(res.TxtOAUn->text(), QStringLiteral("[CFM]"));
        res.CmdUnitsD->click();
        EXPECT_EQ(BoxTexts(res), before);
    }));
}

// Summer studies of every load unit, both kinds of fresh air and 100 %
// recirculation: at load, switched to the other units, given a new supply
// temperature there, and switched back.
TEST_F(OneReadingTest, PrintoutAndWorkbookReadAsTheWindowInEveryState)
{
    const struct {
        const char* name;
        TypedSummer typed;
        const char* supply;   // the new supply temperature, in the units of the switched window
    } cases[] = {
        {"W, amount", {0, 0, "35", "40", "25", "18.5", "28765", "5753", "1500", {}, {}}, "60"},
        {"kcal/h, percent", {1, 0, "34", "45", "25", "18", "25000", "5000", {}, "15", {}}, "59"},
        {"kW, recirculation", {2, 1, "34", "40", "26", "19", "29.575", "5.25", {}, {}, {}}, "62"},
        {"tons typed with decimals, amount", {3, 0, "33", "45", "24", "17.5", "5.45", "1.2", "2000", {}, {}}, "58"},
        {"Btu/h with °C", {4, 0, "35", "40", "25", "18.5", "99000", "20000", "1500", {}, {}}, "16"},
        {"Btu/h with °F", {5, 0, {}, {}, {}, {}, {}, {}, "1000", {}, {}}, "16"},
    };
    int study = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.typed);
        ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
            auto check = [&](const char* when) {
                SCOPED_TRACE(when);
                ExpectPrintoutReadsAsTheWindow(res, modal, messages, folder.file(QStringLiteral("wb%1").arg(study++)));
            };
            check("at load");
            res.CmdUnitsR->click();
            check("switched");
            NewSupplyTemperature(res, QString::fromLatin1(c.supply));
            EXPECT_FALSE(res.ShpVee->isHidden()) << messages.LastText().toStdString();
            check("new supply temperature");
            res.CmdUnitsR->click();
            check("new supply temperature, switched back");
        }));
    }
}

// The loads' cells hold the number the window's load boxes show, on every
// road: the printout and workbook of the window, and those filled from the
// study state alone (the single-precision kcal/h the calculation holds,
// converted back, read 75,018.99 for 75,019.00). Loads typed in Btu/h with
// °C, and loads of W and kcal/h studies switched to English units (73,164.26
// read 73,164.27), each also after a new supply temperature.
TEST_F(OneReadingTest, TheLoadCellsHoldTheLoadsAsTheWindowShowsThem)
{
    const struct {
        int unit;   // 0 W, 1 kcal/h, 4 Btu/h with °C
        const char *sens, *lat;
    } cases[] = {
        {4, "75019", "15019"}, {4, "80343", "17067"}, {4, "81028", "17332"}, {4, "81302", "17438"},
        {4, "81713", "17597"}, {4, "82946", "18074"}, {4, "79147", "16019"},
        {1, "16918", "5742"},  {1, "18425", "6325"},  {1, "19247", "6643"},  {1, "23083", "8127"},
        {0, "16507", "5583"},  {0, "19795", "6855"},  {0, "22124", "7756"},  {0, "22398", "7862"},
    };
    auto expectCells = [&](FrmPSRes& res, const char* when) {
        SCOPED_TRACE(when);
        platform::Sheet ofTheWindow, ofTheState;
        ASSERT_TRUE(FillResultsSheet(ofTheWindow, &res.State()));
        ASSERT_TRUE(FillResultsSheet(ofTheState));
        for (const auto& [cell, box] : {std::pair{"B22", res.TxtSens}, std::pair{"B23", res.TxtLat}}) {
            const auto ref = platform::ParseCellAddress(QString::fromLatin1(cell));
            for (const platform::Sheet* sheet : {&ofTheWindow, &ofTheState}) {
                EXPECT_EQ(sheet->DisplayText(ref->row, ref->col), box->text()) << cell;
                EXPECT_EQ(sheet->Cell(ref->row, ref->col).toDouble(), ParseNumber(box->text())) << cell;
            }
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.unit) + " " + c.sens + " " + c.lat);
        Restart({c.unit, 0, "35", "40", "25", "18.5", c.sens, c.lat, "1500", {}, {}});
        ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
            expectCells(res, "at load");
            if (c.unit != 4) {
                res.CmdUnitsR->click();
                expectCells(res, "switched");
            }
            NewSupplyTemperature(res, QString::fromLatin1(c.unit == 4 ? "16" : "60"));
            EXPECT_FALSE(res.ShpVee->isHidden()) << messages.LastText().toStdString();
            expectCells(res, "new supply temperature");
        })) << messages.LastText().toStdString();
    }
}

// Winter studies: the same unit (its summer flow), another unit (its coil
// temperature), all the air fresh, 100 % recirculation, in W, kW, RT, kcal/h
// and Btu/h with °F; at load and switched.
TEST_F(OneReadingWinterTest, PrintoutAndWorkbookReadAsTheWindow)
{
    auto study = [](int units, int kind, bool sameUnit, const char* amount) {
        TypedWinterStudy t;
        const bool english = units == 5;
        t.units = units;
        t.kind = kind;
        t.sameUnit = sameUnit;
        t.envDB = english ? "36" : "2.6", t.envRH = "75", t.spaDB = english ? "70" : "21.1", t.spaRH = "40";
        const char* loads[] = {"28765", "24735", "28.77", "8.18", "98000", "98000"};
        const char* flows[] = {"15459", "15459", "15459", "15459", "15459", "9100"};
        t.sens = loads[units];
        t.summerFlow = flows[units];
        t.amount = english ? "485" : amount;
        return t;
    };
    const struct {
        const char* name;
        TypedWinterStudy typed;
    } cases[] = {
        {"W, same unit", study(0, 0, true, "824")},
        {"kW, another unit", study(2, 0, false, "824")},
        {"tons, all fresh with the loads", study(3, 2, true, "2400")},
        {"kcal/h, recirculation", study(1, 1, true, "824")},
        {"Btu/h with °F, another unit", study(5, 0, false, "485")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.typed);
        ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
            ExpectPrintoutReadsAsTheWindow(res, modal, messages, folder.file(QStringLiteral("w%1").arg(n++)));
            res.CmdUnitsR->click();
            ExpectPrintoutReadsAsTheWindow(res, modal, messages, folder.file(QStringLiteral("w%1").arg(n++)));
        })) << messages.LastText().toStdString();
    }
}

// A study typed in Btu/h with °F shows its metric view in kcal/h, as the
// study saved there opens, with the fresh-air loads box reading as the
// window; a switch back shows the Btu/h again, digit for digit: at load and
// after a new supply temperature given in the metric view.
TEST_F(OneReadingTest, ABtuhStudySwitchedToMetricReadsInKcalAndComesBackWhole)
{
    for (const char* sens : {"100000", "123457", "200687", "377771"}) {
        SCOPED_TRACE(sens);
        TypedSummer t{5, 0, "95", "40", "78", "65", sens, "20000", "1000", {}, {}};
        Restart(t);
        ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
            auto powers = [&] {
                const std::map<QString, QString> fa = FreshAirBoxTexts(res, modal);
                return QStringList{res.TxtPower->text(), res.TxtReheat->text(), fa.at("Text2"), fa.at("Text5")};
            };
            const QStringList english = powers();
            res.CmdUnitsR->click();   // metric
            EXPECT_EQ(res.TxtPUn->text(), QStringLiteral("[Kcal/h]"));
            EXPECT_EQ(res.TxtUnSens->text(), QStringLiteral("[Kcal/h]"));
            const QStringList metric = powers();
            EXPECT_NE(metric, english);
            res.CmdUnitsR->click();   // English again
            EXPECT_EQ(powers(), english);
            res.CmdUnitsR->click();   // metric again
            EXPECT_EQ(powers(), metric);
            NewSupplyTemperature(res, QStringLiteral("18"));
            ASSERT_FALSE(res.ShpVee->isHidden());
            const QStringList raised = powers();
            res.CmdUnitsR->click();   // English
            EXPECT_EQ(res.TxtPUn->text(), QStringLiteral("[Btu/h]"));
            res.CmdUnitsR->click();   // metric
            EXPECT_EQ(powers(), raised);
        }));
    }
}

// A winter flow typed in m³/h is the flow the unit supplies, shown as typed;
// the coil temperature of another unit reads as every temperature reads.
TEST_F(OneReadingWinterTest, FlowsTypedInCubicMetresAndTheCoilTemperatureReadAsTyped)
{
    const struct {
        const char* name;
        int kind;
        bool sameUnit;
        const char* amount;
        const char* summerFlow;
        double flow;   // the flow supplied, as typed
    } cases[] = {
        {"same unit", 0, true, "824", "8000", 8000},
        {"same unit, the issue's study", 0, true, "824", "15459", 15459},
        {"all fresh, more than the summer flow", 2, true, "9001", "8000", 9001},
        {"all fresh, less than the summer flow", 2, true, "3001", "8000", 8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TypedWinterStudy t;
        t.units = 0;
        t.kind = c.kind;
        t.sameUnit = c.sameUnit;
        t.envDB = "2.6", t.envRH = "75", t.spaDB = "21.1", t.spaRH = "40", t.sens = "28765";
        t.amount = c.amount;
        t.summerFlow = c.summerFlow;
        Open(t);
        ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
            EXPECT_EQ(res.TxtFlowRate->text(), FormatNumber(c.flow, QStringLiteral("#,##0.0")));
            if (c.kind == 2) {
                EXPECT_EQ(res.TxtFA->text(), FormatNumber(c.flow, QStringLiteral("#,##0.0")));
            }
        })) << messages.LastText().toStdString();
    }

    TypedWinterStudy other;
    other.units = 2;   // kW
    other.envDB = "2.6", other.envRH = "75", other.spaDB = "21.1", other.spaRH = "40", other.sens = "28.77";
    other.amount = "824";
    other.sameUnit = false;
    other.coil = "40";
    Open(other);
    ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
        EXPECT_EQ(res.TxtSpecial->text(), FormatNumber(40.0, QStringLiteral("0.00")));
        EXPECT_EQ(res.TxtSpecial->text(), res.TxtDB_T->text());
    })) << messages.LastText().toStdString();
}

// Loads and amounts with decimals, typed with keys (and pasted): kept as
// typed in the study window, shown in the results window, and opened again
// from the study file.
TEST_F(OneReadingTest, DecimalLoadsAndAmountsAreTypedWithKeysAndSurviveTheStudyFile)
{
    const QString path = folder.file(QStringLiteral("Δεκαδικά.AIR"));
    Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
    Restart({3, 0, "33", "45", "24", "17.5", "5.45", "1.2", "1500.5", {}, {}});   // refrigeration tons
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("5.45"));
    EXPECT_EQ(w->TxtLat->text(), QStringLiteral("1.20"));
    EXPECT_EQ(w->TxtAmount->text(), QStringLiteral("1,500.5"));
    // Pasted as typed: whole, or not at all.
    QGuiApplication::clipboard()->setText(QStringLiteral("1.25"));
    w->TxtLat->setFocus();
    w->TxtLat->selectAll();
    QTest::keySequence(w->TxtLat, QKeySequence::Paste);
    QGuiApplication::clipboard()->setText(QStringLiteral("1,2x"));
    QTest::keySequence(w->TxtLat, QKeySequence::Paste);
    w->CboKind->setFocus();
    EXPECT_EQ(w->TxtLat->text(), QStringLiteral("1.25"));

    ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
        EXPECT_EQ(res.TxtSens->text(), QStringLiteral("5.450"));
        EXPECT_EQ(res.TxtLat->text(), QStringLiteral("1.250"));
        EXPECT_EQ(res.TxtOA->text(), QStringLiteral("1,500.5"));
        res.CmdSaveR->click();
    }));
    CloseWindow();
    ResetStudyState();
    UseSummerWindowStudy(QString());
    OpenWindow();
    Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
    w->CmdPSOpen->click();
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("5.45"));
    EXPECT_EQ(w->TxtLat->text(), QStringLiteral("1.25"));
}

TEST_F(OneReadingWinterTest, DecimalLoadsAndFlowsAreTypedWithKeys)
{
    TypedWinterStudy t;
    t.units = 2;   // kW
    t.envDB = "2.6", t.envRH = "75", t.spaDB = "21.1", t.spaRH = "40";
    t.sens = "28.77", t.amount = "824.5", t.summerFlow = "8000.5";
    Open(t);
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("28.77"));
    EXPECT_EQ(w->TxtAmount->text(), QStringLiteral("824.5"));
    EXPECT_EQ(w->TxtSF->text(), QStringLiteral("8,000.5"));
    ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
        EXPECT_EQ(res.TxtSens->text(), QStringLiteral("28.770"));
        EXPECT_EQ(res.TxtOA->text(), QStringLiteral("824.5"));
    })) << messages.LastText().toStdString();
}

// ---------------------------------------------------------------- the chart

namespace {

// The read-outs over the states of the chart the results window opens.
struct ReadOuts {
    QStringList M, N, T, S, X;
};
ReadOuts ChartReadOuts(FrmPSRes& res, ModalScript& modal)
{
    ReadOuts r;
    modal.steps.push_front([&](QDialog& d) {
        auto& chart = dynamic_cast<frmPsyDrawForm&>(d);
        const ChartProcessRecord& p = PsyDraw.ChartProcess;
        r = {ReadOutOverState(chart, p.M), ReadOutOverState(chart, p.N), ReadOutOverState(chart, p.T),
             ReadOutOverState(chart, p.S), ReadOutOverState(chart, p.X)};
        d.reject();
    });
    res.CmdPSPlot->click();
    return r;
}

// A read-out shows the state of the window's boxes (dry bulb, wet bulb,
// enthalpy), each to the display rounding of both: one decimal on the chart,
// two in the window. The chart shows kJ/kg where a kcal/h study shows
// kcal/kg (`toChart`).
void ExpectReadOutOf(const QStringList& readOut, const QLineEdit* db, const QLineEdit* wb, const QLineEdit* h,
                     double toChart, const char* state)
{
    ASSERT_EQ(readOut.size(), 5) << state;
    EXPECT_NEAR(ParseNumber(readOut[0]), ParseNumber(db->text()), 0.05 + 0.005 + 1e-9) << state;
    EXPECT_NEAR(ParseNumber(readOut[1]), ParseNumber(wb->text()), 0.05 + 0.005 + 1e-9) << state;
    EXPECT_NEAR(ParseNumber(readOut[3]), toChart * ParseNumber(h->text()), 0.05 + 0.005 * toChart + 1e-9) << state;
}

void UseTheChart(const TestFolder& folder)
{
    WriteFileBytes(folder.file(kChartTableFile), GeneratedTable());
    PsyDraw = PsyDrawModule{};
    RegisterChartEntries();
}

} // namespace

// Reheat adds no water: after a raised supply temperature the supply air and
// the air leaving the coil read one humidity. Over a state the read-out shows
// the window's values, also where the mixing point lies on the room's.
TEST_F(OneReadingTest, OverItsStatesTheChartReadsTheWindowsValues)
{
    UseTheChart(folder);
    const struct {
        const char* name;
        TypedSummer typed;
        const char* supply;
    } cases[] = {
        {"English, raised supply", {5, 0, {}, {}, {}, {}, {}, {}, "1000", {}, {}}, "62"},
        {"W, raised supply", {0, 0, "35", "40", "25", "18.5", "28765", "5753", "1500", {}, {}}, "17"},
        {"W, all recirculated", {0, 1, "34", "40", "26", "19", "10000", "2000", {}, {}, {}}, nullptr},
        {"kcal/h, all recirculated", {1, 1, "33", "45", "24", "17.5", "21000", "4200", {}, {}, {}}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.typed);
        ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
            if (c.supply) {
                NewSupplyTemperature(res, QString::fromLatin1(c.supply));
                ASSERT_FALSE(res.ShpVee->isHidden());
            }
            const ReadOuts over = ChartReadOuts(res, modal);
            if (c.supply) {
                EXPECT_EQ(over.T[2], over.S[2]) << "humidity of T and S";
            }
            const double toChart = c.typed.unit == 1 ? 4.18675 : 1.0;
            ExpectReadOutOf(over.M, res.TxtDB_M, res.TxtWB_M, res.TxtH_M, toChart, "M");
            ExpectReadOutOf(over.S, res.TxtDB_T, res.TxtWB_T, res.TxtH_T, toChart, "S");
            // All the air recirculated: the room is the mixing point.
            if (c.typed.kind == 1)
                ExpectReadOutOf(over.X, res.TxtDB_M, res.TxtWB_M, res.TxtH_M, toChart, "X on M");
        }));
    }
    PsyDraw = PsyDrawModule{};
}

// All the air fresh, or all recirculated: the mixing point is the outdoor
// air, or the room's, and over either the read-out shows the mixing point of
// the window.
TEST_F(OneReadingWinterTest, WhereTheMixingPointLiesOnAnotherStateTheChartReadsTheWindowsValues)
{
    UseTheChart(folder);
    std::mt19937 random(2517);
    auto pick = [&](double lo, double hi) {
        return QString::number(std::uniform_real_distribution<double>(lo, hi)(random), 'f', 1);
    };
    for (int study = 0; study < 12; ++study) {
        TypedWinterStudy t;
        t.units = 0;   // W: kJ/kg in the window and on the chart
        t.kind = 1 + study % 3;
        t.envDB = pick(-10, 5), t.envRH = pick(55, 95), t.spaDB = pick(19, 23), t.spaRH = pick(35, 50);
        t.sens = "28765", t.amount = "2400", t.summerFlow = "8000";
        SCOPED_TRACE(std::to_string(t.kind) + " " + t.envDB.toStdString() + " " + t.envRH.toStdString() + " " +
                     t.spaDB.toStdString() + " " + t.spaRH.toStdString());
        Open(t);
        ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
            const ReadOuts over = ChartReadOuts(res, modal);
            ExpectReadOutOf(over.M, res.TxtDB_M, res.TxtWB_M, res.TxtH_M, 1.0, "M");
            ExpectReadOutOf(t.kind == 1 ? over.X : over.N, res.TxtDB_M, res.TxtWB_M, res.TxtH_M, 1.0, "on M");
        })) << messages.LastText().toStdString();
    }
    PsyDraw = PsyDrawModule{};
}

// A cold winter day, -2.0 °C and 80 % outdoors: the window shows "80.0", and
// over N the chart's read-out says 80 % (it said 79 %, the humidity of the
// place where N is drawn); over the room's air, the room's 40 %.
TEST_F(OneReadingWinterTest, OverTheOutdoorAirOfAColdWinterTheChartReadsTheWindowsHumidity)
{
    UseTheChart(folder);
    TypedWinterStudy t;
    t.units = 0;   // W
    t.envDB = "-2", t.envRH = "80", t.spaDB = "21", t.spaRH = "40", t.sens = "28765";
    t.amount = "824", t.summerFlow = "8000";
    Open(t);
    ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
        EXPECT_EQ(res.TxtEnvRH->text(), QStringLiteral("80.0"));
        EXPECT_EQ(res.TxtSpaRH->text(), QStringLiteral("40.0"));
        const ReadOuts over = ChartReadOuts(res, modal);
        ASSERT_EQ(over.N.size(), 5);
        EXPECT_EQ(over.N[4], QStringLiteral("80%"));
        EXPECT_EQ(over.X[4], QStringLiteral("40%"));
    })) << messages.LastText().toStdString();
    PsyDraw = PsyDrawModule{};
}
