// Seeded random studies driven through the windows as a user drives them, in
// every load unit, both kinds of fresh air, mixing and recirculation, and both
// unit systems: calculated; switched to the other units and back; given a new
// supply temperature (summer); shown on the chart, in the diagram, in the
// printout and in the workbook; saved, opened again and calculated again.
// Every place shows the same values to its display rounding, and every state
// shown is one a unit can have.
#include "SeamsFixture.h"
#include "WorkbookReader.h"
#include "platform/Sheet.h"
#include "results/PrintoutFixture.h"
#include "results/SupplyRecalc.h"
#include "shell/SheetPrinting.h"
#include "winter/FrmPsyDaW.h"
#include "winter/WinterEntries.h"
#include "winter/WinterWindowFixture.h"

#include <QFile>
#include <random>

namespace {

// The cell of the results printout and the box of the results window that
// show one value.
const std::pair<const char*, const char*> kCellsAndBoxes[] = {
    {"B12", "TxtEnvDB"}, {"B13", "TxtEnvWB"}, {"B14", "TxtEnvRH"}, {"B17", "TxtSpaDB"}, {"B18", "TxtSpaWB"},
    {"B19", "TxtSpaRH"}, {"B29", "TxtDB_M"},  {"B30", "TxtWB_M"},  {"B31", "TxtH_M"},   {"B47", "TxtFlowRate"},
    {"B49", "TxtPower"},
};

// What the printout shows of every cell, as the sheet prints it.
std::map<QString, QString> PrintedTexts()
{
    platform::Sheet sheet;
    std::map<QString, QString> texts;
    if (!FillResultsSheet(sheet)) return texts;
    for (const auto& [cell, box] : kCellsAndBoxes) {
        const auto ref = platform::ParseCellAddress(QString::fromLatin1(cell));
        texts[QString::fromLatin1(box)] = sheet.DisplayText(ref->row, ref->col);
    }
    return texts;
}

// What the saved workbook holds of every cell, read back from the file and
// read as the window reads its box.
std::map<QString, QString> WorkbookTexts(const QString& stem)
{
    Study.WorkbookName = stem;
    int16_t mode = -2, copies = 0;
    QString printer;
    PrintResultsToExcel(mode, printer, copies);
    const QString path = stem + (Study.IsSummer ? QStringLiteral("_PSS.xlsx") : QStringLiteral("_PSW.xlsx"));
    const QMap<QString, WorkbookCell> cells = ReadWorkbookCells(path);
    const QVector<SheetWrite> written = ResultsCellMap(Study);
    std::map<QString, QString> texts;
    for (const auto& [cell, box] : kCellsAndBoxes) {
        QString format;
        for (const SheetWrite& w : written)
            if (w.cell == QLatin1String(cell)) format = w.format;
        const WorkbookCell c = cells.value(QString::fromLatin1(cell));
        texts[QString::fromLatin1(box)] = c.number ? FormatNumber(c.value.toDouble(), format) : QStringLiteral("-");
    }
    QFile::remove(path);
    return texts;
}

// The air states shown are ones air can have, the flows positive and finite,
// and no capacity, reheat or water is negative (values as held, any units).
void ExpectSound(const StudyState& s, bool newSupply)
{
    const double slack = 0.2;   // a wet bulb rounded to 0.1 °F or °C
    EXPECT_LE(s.MixWB, s.MixDB + slack);
    EXPECT_LE(s.CoilWB, s.CoilDB + slack);
    EXPECT_TRUE(std::isfinite(s.SupplyFlow) && s.SupplyFlow > 0) << s.SupplyFlow;
    EXPECT_GE(s.CoilLoad, 0.0f);
    if (s.IsSummer) {
        EXPECT_GE(s.Reheat, 0.0f);
    } else {
        EXPECT_GE(s.HumidifierWater, 0.0f);
    }
    if (!newSupply) return;
    EXPECT_LE(s.NewCoilWB, s.NewCoilDB + slack);
    EXPECT_LE(s.NewSupplyWB, s.NewSupplyDB + slack);
    EXPECT_LE(s.NewCoilDB, s.NewSupplyDB + slack);
    EXPECT_TRUE(std::isfinite(s.NewAirFlow) && s.NewAirFlow > 0) << s.NewAirFlow;
    EXPECT_GE(s.NewCoilLoad, 0.0f);
    EXPECT_GE(s.NewReheat, 0.0f);
    // The fresh air of the new flow: an amount stays and its share falls, a
    // percentage keeps its share; the mixing point is that of the share.
    if (s.KindMixing == 1) {
        if (s.FreshAirKind == QLatin1String("P")) {
            EXPECT_NEAR(s.FreshAirFlow, s.FreshAirGiven / 100.0 * s.NewAirFlow, 0.002 * s.NewAirFlow);
        }
        const double share = s.FreshAirFlow / s.NewAirFlow;
        EXPECT_NEAR(s.MixDB, share * s.OutDB + (1 - share) * s.RoomDB, 0.15);
    }
    // The season's own checks, on the unit as it runs (English units).
    StudyState english = StateAfterNewSupply(s);
    if (s.MetricUnits != 0) Convert_To_British(english, s.MetricUnits == 1);
    EXPECT_FALSE(CallEntry(Entries.StudyWindow(Season::Summer).ResultsUnsound, english));
}

// Every place shows what the results window shows.
void ExpectOneReading(const std::map<QString, QString>& window, const std::map<QString, QString>& other,
                      const char* place)
{
    for (const auto& [box, text] : other)
        EXPECT_EQ(text, window.at(box)) << place << " " << box.toStdString();
}

} // namespace

TEST_F(SeamsTest, RandomSummerStudiesShowOneSetOfNumbersEverywhere)
{
    CopyTemplates(folder.path());
    std::mt19937 random(20261217);
    auto pick = [&](double lo, double hi, int decimals) {
        const double v = std::uniform_real_distribution<double>(lo, hi)(random);
        return QString::number(v, 'f', decimals);
    };
    int shownStudies = 0, changedSupply = 0;
    for (int study = 0; study < 24; ++study) {
        TypedSummer t;
        t.unit = study % 6;
        t.kind = study % 5 == 4 ? 1 : study % 8 == 3 ? 2 : 0;
        const bool english = t.unit == 5;
        t.envDB = english ? pick(88, 104, 0) : pick(31, 40, 1);
        t.envRH = pick(30, 55, 0);
        t.spaDB = english ? pick(73, 79, 0) : pick(23, 26, 1);
        t.spaRH = pick(45, 60, 0);
        t.spaWB.clear();
        const double kcal = std::uniform_real_distribution<double>(6000, 40000)(random);
        const double perUnit[] = {0.8598554730415344, 1, 859.85546875, 3024.0, 1 / 3.970923, 1 / 3.970923};
        const int decimals = (t.unit == 2 || t.unit == 3) ? 2 : 0;
        t.sens = QString::number(kcal / perUnit[t.unit], 'f', decimals);
        t.lat = QString::number(0.2 * kcal / perUnit[t.unit], 'f', decimals);
        if (study % 2 && t.kind == 0) {
            t.amount.clear();
            t.percent = pick(10, 30, 0);
        } else {
            t.amount = QString::number(kcal / 40 * (english ? 1 / 1.7 : 1), 'f', 0);
        }
        SCOPED_TRACE("study " + std::to_string(study) + " unit " + std::to_string(t.unit));
        CloseWindow();
        ResetStudyState();
        UseSummerWindowStudy(QStringLiteral("Τυχαία μελέτη"));
        OpenWindow();
        Type(t);
        const QString path = folder.file(QStringLiteral("Τυχαία%1.AIR").arg(study));
        Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
        messages.shown.clear();
        // Saved as calculated, after a switch of units, or after a switch
        // followed by a new supply temperature.
        const int road = (study + study / 6) % 3;
        std::map<QString, QString> shown;
        bool saved = false;
        const bool calculated = Calculate([&](FrmPSRes& res) {
            ExpectSound(Study, false);
            std::map<QString, QString> before = Texts(res);
            res.CmdUnitsR->click();
            res.CmdUnitsR->click();
            EXPECT_EQ(Texts(res), before);
            if (road == 2) {
                res.CmdUnitsR->click();
                ASSERT_TRUE(messages.shown.empty()) << messages.LastText().toStdString();
                before = Texts(res);
            }

            // A new supply temperature halfway between the air leaving the
            // unit and the highest the dialog takes.
            const bool shownEnglish = res.State().ResultsUnitCode == kResultsEnglish;
            const double room = ParseNumber(before.at(QStringLiteral("TxtSpaDB")));
            const double present = ParseNumber(before.at(QStringLiteral("TxtDB_T")));
            const double highest = room - (shownEnglish ? 9 : 5);
            const bool raised = present + 0.4 < highest;
            if (raised) {
                NewSupplyTemperature(res, QString::number((present + highest) / 2, 'f', 1));
                if (!res.ShpVee->isHidden()) {
                    ++changedSupply;
                    ExpectSound(Study, true);
                } else {
                    messages.shown.clear();   // refused with its message
                }
            }
            const std::map<QString, QString> now = Texts(res);
            res.CmdUnitsR->click();
            res.CmdUnitsR->click();
            EXPECT_EQ(Texts(res), now);
            ExpectOneReading(now, PrintedTexts(), "printout");
            ExpectOneReading(now, WorkbookTexts(folder.file(QStringLiteral("wb%1").arg(study))), "workbook");

            // The chart and the diagram: the same points.
            charts.clear();
            res.CmdPSPlot->click();
            EXPECT_EQ(charts.size(), 1u);
            if (!charts.empty()) {
                EXPECT_EQ(ShownText(Shown::Temperature, charts[0].Process.M.DryBulb), now.at("TxtDB_M"));
                EXPECT_EQ(ShownText(Shown::Temperature, charts[0].Process.S.DryBulb), now.at("TxtDB_T"));
            }
            if (DiagramForStudy(Study)) {
                const std::map<QString, QString> diagram = DiagramTexts(res);
                EXPECT_EQ(diagram.at("TxtDB_M").section(' ', 0, 0), now.at("TxtDB_M"));
                EXPECT_EQ(diagram.at("Txt_h_M").section(' ', 0, 0), now.at("TxtH_M"));
                const QString leaving = diagram.count("TxtDB_S") ? "TxtDB_S" : "TxtDB_T";
                EXPECT_EQ(diagram.at(leaving).section(' ', 0, 0), now.at("TxtDB_T"));
            }
            if (road == 1) {
                res.CmdUnitsR->click();
                ASSERT_TRUE(messages.shown.empty()) << messages.LastText().toStdString();
                if (!res.ShpVee->isHidden()) ExpectSound(Study, true);
            }
            shown = Texts(res);
            res.CmdSaveR->click();
            saved = Study.DataNotSaved == 0;
        });
        if (!calculated) continue;   // refused with its message
        ++shownStudies;
        ASSERT_TRUE(saved);

        // Opened again and calculated again (a raised supply temperature
        // kept): every text as it was shown when saved.
        const std::map<QString, QString> again = OpenAndCalculate(path);
        EXPECT_EQ(again, shown);
    }
    EXPECT_GE(shownStudies, 18);
    EXPECT_GE(changedSupply, 6);
}

// Winter: every load unit, switched there and back, the diagram, the
// printout and the workbook read as the window; saved as calculated or after
// a switch of units, opened and calculated again to the same texts.
TEST_F(SeamsWinterTest, RandomWinterStudiesShowOneSetOfNumbersEverywhere)
{
    std::vector<ChartRequest> charts;
    Entries.ShowChart = [&](const ChartRequest& r) { charts.push_back(r); };
    CopyTemplates(folder.path());
    std::mt19937 random(1217);
    auto pick = [&](double lo, double hi) {
        return QString::number(std::uniform_real_distribution<double>(lo, hi)(random), 'f', 0);
    };
    int shownStudies = 0;
    for (int study = 0; study < 12; ++study) {
        SCOPED_TRACE("winter study " + std::to_string(study));
        CloseWindow();
        ResetStudyState();
        OpenWindow(QStringLiteral("Τυχαία μελέτη"));
        TypedWinterStudy t;
        t.units = study % 6;
        const bool english = t.units == 5;
        t.envDB = english ? pick(20, 40) : pick(-8, 3);
        t.envRH = pick(60, 90);
        t.spaDB = english ? pick(66, 72) : pick(19, 22);
        t.spaRH = pick(40, 50);
        const double kcal = std::uniform_real_distribution<double>(8000, 30000)(random);
        const double perUnit[] = {0.8598554730415344, 1, 859.85546875, 3024.0, 1 / 3.970923, 1 / 3.970923};
        t.sens = QString::number(kcal / perUnit[t.units], 'f', (t.units == 2 || t.units == 3) ? 2 : 0);
        t.kind = study % 4 == 3 ? 1 : study % 4 == 2 ? 2 : 0;
        t.amount = QString::number(kcal / 30 * (english ? 1 / 1.7 : 1), 'f', 0);
        t.sameUnit = study % 3 != 1;
        t.summerFlow = QString::number(kcal / 1.2 * (english ? 1 / 1.7 : 1), 'f', 0);
        t.coil = english ? QStringLiteral("113") : QStringLiteral("45");
        TypeWinterStudy(*w, t);
        const QString path = folder.file(QStringLiteral("Τυχαία%1.WIR").arg(study));
        Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
        const bool switched = study % 2 == 1 && t.units != 4;   // Btu/h with °C has no switch
        std::map<QString, QString> shown;
        messages.answers = {platform::MsgAnswer::OK};   // a refusal, if any, is answered
        const bool calculated = Calculate([&](FrmPSRes& res) {
            messages.answers.clear();
            ExpectSound(Study, false);
            const std::map<QString, QString> before = BoxTexts(res);
            res.CmdUnitsR->click();
            res.CmdUnitsR->click();
            EXPECT_EQ(BoxTexts(res), before);
            ExpectOneReading(before, PrintedTexts(), "printout");
            ExpectOneReading(before, WorkbookTexts(folder.file(QStringLiteral("wb%1").arg(study))), "workbook");
            charts.clear();
            res.CmdPSPlot->click();
            ASSERT_EQ(charts.size(), 1u);
            EXPECT_EQ(ShownText(Shown::Temperature, charts[0].Process.M.DryBulb), before.at("TxtDB_M"));
            std::map<QString, QString> diagram;
            modal.steps.push_front([&](QDialog& d2) {
                diagram = BoxTexts(d2);
                dynamic_cast<FrmPSDiagram&>(d2).SSCommand1->click();
            });
            res.Cmd_Dgrm->click();
            EXPECT_EQ(diagram.at("TxtDB_M").section(' ', 0, 0), before.at("TxtDB_M"));
            EXPECT_EQ(diagram.at("Txt_h_M").section(' ', 0, 0), before.at("TxtH_M"));
            if (switched) {
                res.CmdUnitsR->click();
                ASSERT_TRUE(messages.shown.empty()) << messages.LastText().toStdString();
                ExpectSound(Study, false);
            }
            shown = BoxTexts(res);
            res.CmdSaveR->click();
            EXPECT_EQ(Study.DataNotSaved, 0);
        });
        messages.answers.clear();
        messages.shown.clear();
        if (!calculated) continue;
        ++shownStudies;
        EXPECT_EQ(OpenAndCalculate(path), shown);
    }
    EXPECT_GE(shownStudies, 8);
}
