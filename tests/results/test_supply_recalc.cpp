// The recalculation for a new supply temperature: the saturation look-up, the
// new supply state and coil point against hand-worked values, and the whole
// change through the work files in every combination of held and shown units.
#include "ResultsFixture.h"
#include "results/ResultsUnits.h"
#include "results/SupplyRecalc.h"
#include "shell/TextRecords.h"
#include "shell/RecordFiles.h"
#include "summer/SummerPsychro.h"
#include "summer/SummerSoundness.h"

#include <QFile>
#include <cmath>

namespace {

float ReadBack(QString& kind, int16_t& code, StudyState& into)
{
    return static_cast<float>(ReadStudyResultsFile(ResultsLayout::Current, kind, code, into) == RecordStatus::Ok);
}

} // namespace

TEST(FindPressure, TakesWholeDegreesOfTheTableAndLeavesOthersAlone)
{
    struct Case {
        float T;
        float expected;
    } cases[] = {
        {32.0f, 0.1803f}, {100.0f, 1.9334f}, {0.0f, 0.03764f}, {130.0f, 4.5274f}, {-10.0f, 0.02203f},
        {30.5f, -1.0f},   {131.0f, -1.0f},   {-11.0f, -1.0f},
    };
    for (const Case& c : cases) {
        float p = -1.0f;
        FindPressure(c.T, p);
        EXPECT_FLOAT_EQ(p, c.expected) << c.T;
    }
}

class RecalcTest : public ResultsTest {};

// The worked example of the summer calculation (English units), raised from
// the coil leaving point 58.5 °F to 65 °F.
TEST_F(RecalcTest, NewSupplyStateOfTheWorkedExample)
{
    Calculate(EnglishWorkedExample());
    StudyState s = Study;
    ASSERT_FLOAT_EQ(s.CoilDB, 58.5f);
    ASSERT_FLOAT_EQ(s.RoomDB, 78.0f);
    ASSERT_EQ(s.Reheat, 0.0f);

    s.NewSupplyDB = 65.0f;
    MakeNewCalc(s);
    EXPECT_FLOAT_EQ(s.NewSupplyDB, 65.0f);
    EXPECT_FLOAT_EQ(s.NewSupplyWgr, s.CoilWgr);
    // No reheat in the study: the flow carries the sensible load alone.
    EXPECT_NEAR(s.NewAirFlow, 100000.0 / (1.08 * 13.0), 0.01);
    EXPECT_NEAR(s.NewReheat, 6.5 * s.SupplyFlow * 1.08, 0.05);
    EXPECT_NEAR(s.NewCoilLoad, (s.MixH - s.CoilH) * s.NewAirFlow * 4.45, 0.5);
    // The coil air reheated: same moisture, higher dry bulb, lower humidity.
    const double pw = s.CoilWgr * 29.921 / (s.CoilWgr + 4354.0);
    EXPECT_NEAR(s.NewSupplyRH, pw / 0.62209, 1e-5);   // 65 °F is a whole degree of the table
    EXPECT_NEAR(s.NewSupplyH, 0.24 * 65 + s.CoilW * (1060.5 + 0.45 * 65), 1e-4);
    EXPECT_GT(s.NewSupplyWB, s.CoilWB);
    EXPECT_LT(s.NewSupplyWB, 65.0f);

    StudyState warmer = Study;
    warmer.NewSupplyDB = 68.0f;
    MakeNewCalc(warmer);
    EXPECT_LT(warmer.NewSupplyRH, s.NewSupplyRH);
}

TEST_F(RecalcTest, RequestedTemperatureIsRoundedHalfUpToOneDecimal)
{
    Calculate(EnglishWorkedExample());
    for (auto [typed, used] : {std::pair{55.04f, 55.0f}, std::pair{55.06f, 55.1f}, std::pair{65.0f, 65.0f}}) {
        StudyState s = Study;
        s.NewSupplyDB = typed;
        MakeNewCalc(s);
        EXPECT_FLOAT_EQ(s.NewSupplyDB, used) << typed;
        EXPECT_NEAR(s.NewAirFlow, 100000.0 / (1.08 * (78.0 - used)), 0.01) << typed;
    }
}

// The saturation pressure at the new temperature: the table value at a whole
// degree, the straight line between two whole degrees, and above 130 °F the
// 130 °F value (the table ends there).
TEST_F(RecalcTest, SaturationPressureOfTheNewSupplyTemperature)
{
    Calculate(EnglishWorkedExample());
    const auto table = [](float t) {
        float p = 0;
        FindPressure(t, p);
        return static_cast<double>(p);
    };
    struct Case {
        float T;
        double pws;
    } cases[] = {
        {65.0f, table(65)},
        {66.5f, (table(66) + table(67)) / 2},
        {100.0f, 1.9334},
        {130.0f, 4.5274},
        {130.5f, 4.5274},
    };
    const double pw = Study.CoilWgr * 29.921 / (Study.CoilWgr + 4354.0);
    for (const Case& c : cases) {
        StudyState s = Study;
        s.NewSupplyDB = c.T;
        MakeNewCalc(s);
        EXPECT_NEAR(s.NewSupplyRH, pw / c.pws, 2e-6) << c.T;
    }
}

// With the study's own air flow the new coil point is the study's coil point:
// the apparatus dew point and bypass factor of the calculation are kept.
TEST_F(RecalcTest, CoilPointForTheStudysOwnFlowIsTheCalculatedOne)
{
    Calculate(EnglishWorkedExample());
    StudyState s = Study;
    s.NewAirFlow = s.SupplyFlow;
    s.NewReheat = 0;
    CalcNewCoilOut(s);
    EXPECT_NEAR(s.ADP, 54.40, 0.01);
    EXPECT_NEAR(s.NewCoilDB, 58.5, 0.05);
    EXPECT_NEAR(s.NewCoilWB, 57.0, 0.05);
    EXPECT_NEAR(s.NewCoilWgr, 66.3, 0.05);
    EXPECT_NEAR(s.NewCoilH, 24.32, 0.01);
}

TEST_F(RecalcTest, ConversionsThereAndBackRestoreTheStudyAndSkipMarkers)
{
    Calculate(MetricStudy(kKcal, "50000", "10000"));
    const StudyState before = Study;
    for (bool powers : {true, false}) {
        StudyState s = before;
        s.SupplyDB = s.SupplyWB = s.SupplyH = kNotComputed;
        Convert_To_British(s, powers);
        EXPECT_NEAR(s.OutDB, before.OutDB * 9.0 / 5.0 + 32.0, 1e-4);
        EXPECT_NEAR(s.SensLoad, powers ? before.SensLoad * 3.970923 : before.SensLoad, 0.05);
        EXPECT_NEAR(s.SupplyFlow, before.SupplyFlow / 1.7, 0.01);
        EXPECT_EQ(s.SupplyDB, kNotComputed);
        Convert_To_Metric(s, powers);
        for (auto [got, want] : {std::pair{s.OutDB, before.OutDB}, std::pair{s.RoomWB, before.RoomWB},
                                 std::pair{s.MixDB, before.MixDB}, std::pair{s.MixH, before.MixH},
                                 std::pair{s.CoilDB, before.CoilDB}, std::pair{s.CoilH, before.CoilH},
                                 std::pair{s.SensLoad, before.SensLoad}, std::pair{s.CoilLoad, before.CoilLoad},
                                 std::pair{s.SupplyFlow, before.SupplyFlow},
                                 std::pair{s.FreshAirFlow, before.FreshAirFlow},
                                 std::pair{s.FreshAirAmount, before.FreshAirAmount}})
            EXPECT_NEAR(got, want, std::abs(want) * 1e-6 + 1e-4);
        EXPECT_EQ(s.SupplyDB, kNotComputed);
        EXPECT_EQ(s.SupplyH, kNotComputed);
    }
}

// The whole change through the work files.
class SupplyChangeTest : public ResultsTest {
protected:
    // The window's state as it loads the study just calculated.
    ResultsWindowState Window()
    {
        ResultsWindowState w;
        StudyState scratch = Study;
        EXPECT_TRUE(ReadBack(w.StudyKindWord, w.ResultsUnitCode, scratch));
        return w;
    }

    NewSupplyOutcome Request(ResultsWindowState& w, float typed)
    {
        EXPECT_TRUE(WriteSupplyChangeFile(typed));
        const NewSupplyOutcome outcome = ApplyNewSupplyTemperature(w);
        EXPECT_FALSE(QFile::exists(SupplyChangeFilePath()));
        return outcome;
    }

    // The results file agrees with the study state and the window's code.
    void ExpectFileAgrees(const ResultsWindowState& w)
    {
        StudyState fromFile;
        QString kind;
        int16_t code = -1;
        ASSERT_TRUE(ReadBack(kind, code, fromFile));
        EXPECT_EQ(kind, w.StudyKindWord);
        EXPECT_EQ(code, w.ResultsUnitCode);
        EXPECT_EQ(fromFile.MetricUnits, MetricUnitsForCode(code));
        EXPECT_EQ(Study.MetricUnits, fromFile.MetricUnits);
        for (auto [got, want] : {std::pair{fromFile.OutDB, Study.OutDB}, std::pair{fromFile.CoilDB, Study.CoilDB},
                                 std::pair{fromFile.SensLoad, Study.SensLoad},
                                 std::pair{fromFile.SupplyFlow, Study.SupplyFlow},
                                 std::pair{fromFile.NewSupplyDB, Study.NewSupplyDB},
                                 std::pair{fromFile.NewAirFlow, Study.NewAirFlow},
                                 std::pair{fromFile.NewCoilLoad, Study.NewCoilLoad},
                                 std::pair{fromFile.NewCoilDB, Study.NewCoilDB}})
            EXPECT_FLOAT_EQ(got, want);
    }
};

TEST_F(SupplyChangeTest, EnglishStudyKeepsEnglishUnits)
{
    Calculate(EnglishWorkedExample());
    ResultsWindowState w = Window();
    ASSERT_EQ(w.ResultsUnitCode, kResultsEnglish);
    const float adp = Study.ADP;
    ASSERT_EQ(Request(w, 65.0f), NewSupplyOutcome::Applied);
    EXPECT_TRUE(w.NewSupplyShown);
    EXPECT_EQ(w.UnitsShown, QStringLiteral("English"));
    EXPECT_FLOAT_EQ(Study.NewSupplyDB, 65.0f);
    EXPECT_FLOAT_EQ(Study.NewAirFlow, std::floor(100000.0 / (1.08 * 13.0) * 10 + 0.5) / 10);
    EXPECT_FLOAT_EQ(Study.ADP, adp);   // the study's own dew point stays
    EXPECT_GT(Study.NewSupplyRH, 1.0f); // per cent
    EXPECT_LT(Study.NewSupplyRH, 100.0f);
    ExpectFileAgrees(w);
}

// A metric study gives, in metric units, what the English one gives: the
// typed °C value is converted once, and so are the results.
TEST_F(SupplyChangeTest, MetricStudyMatchesItsEnglishTwinAndSwitchedWindowsAgree)
{
    const SummerStudy study = MetricStudy(kKcal, "50000", "10000");

    // Shown as calculated (metric), 18 °C typed.
    Calculate(study);
    ResultsWindowState metric = Window();
    ASSERT_EQ(metric.ResultsUnitCode, kResultsMetric);
    ASSERT_EQ(Request(metric, 18.0f), NewSupplyOutcome::Applied);
    const StudyState metricResult = Study;
    EXPECT_FLOAT_EQ(metricResult.NewSupplyDB, 18.0f);
    ExpectFileAgrees(metric);
    // The moisture of the new points stays in grains per pound; the supply
    // air carries the moisture of the air leaving the coil at the new flow.
    EXPECT_NEAR(metricResult.NewSupplyWgr, metricResult.NewCoilWgr, 0.05);
    EXPECT_NEAR(metricResult.NewSupplyWgr, metricResult.CoilWgr, 0.5);
    EXPECT_GT(metricResult.NewCoilWgr, 30.0f);

    // The same study switched to English first, then 64.4 °F typed: no value
    // is converted twice, and the results come back in °F, CFM and Btu/h.
    Calculate(study);
    ResultsWindowState english = Window();
    ConvertResultsToEnglish(Study, english, {50000, 10000});
    const StudyState shownEnglish = Study;
    ASSERT_EQ(Request(english, 64.4f), NewSupplyOutcome::Applied);
    // Values that only the study state carries keep their English values.
    EXPECT_EQ(Study.OutH, shownEnglish.OutH);
    EXPECT_EQ(Study.RoomH, shownEnglish.RoomH);
    EXPECT_EQ(Study.FreshAirGiven, shownEnglish.FreshAirGiven);
    EXPECT_EQ(english.ResultsUnitCode, kResultsEnglish);
    EXPECT_EQ(Study.MetricUnits, 0);
    EXPECT_FLOAT_EQ(Study.NewSupplyDB, 64.4f);
    EXPECT_NEAR(Study.NewAirFlow, metricResult.NewAirFlow / 1.7, 0.1);
    EXPECT_NEAR(Study.NewCoilLoad, metricResult.NewCoilLoad * 3.970923, 1.0);
    EXPECT_NEAR(Study.NewReheat, metricResult.NewReheat * 3.970923, 1.0);
    EXPECT_NEAR((Study.NewCoilDB - 32) * 5 / 9, metricResult.NewCoilDB, 0.06);
    EXPECT_NEAR(Study.RoomDB, 77.0, 1e-4);
    EXPECT_NEAR(Study.SupplyFlow, metricResult.SupplyFlow / 1.7, 0.01);
    ExpectFileAgrees(english);

    // Back to metric and a second change to 19 °C starts from the English file.
    ConvertResultsToMetric(Study, english, {50000, 10000});
    ASSERT_EQ(Request(english, 19.0f), NewSupplyOutcome::Applied);
    EXPECT_EQ(english.ResultsUnitCode, kResultsMetric);
    EXPECT_FLOAT_EQ(Study.NewSupplyDB, 19.0f);
    EXPECT_NEAR(Study.RoomDB, 25.0, 1e-4);
    ExpectFileAgrees(english);
    const StudyState viaSwitches = Study;
    Calculate(study);
    ResultsWindowState direct = Window();
    ASSERT_EQ(Request(direct, 19.0f), NewSupplyOutcome::Applied);
    EXPECT_NEAR(viaSwitches.NewAirFlow, Study.NewAirFlow, 0.2);
    EXPECT_NEAR(viaSwitches.NewCoilLoad, Study.NewCoilLoad, 0.2);
    EXPECT_NEAR(viaSwitches.NewReheat, Study.NewReheat, 0.2);
    EXPECT_NEAR(viaSwitches.NewCoilDB, Study.NewCoilDB, 0.1);
    EXPECT_NEAR(viaSwitches.CoilDB, Study.CoilDB, 1e-4);
    EXPECT_NEAR(viaSwitches.MixH, Study.MixH, 1e-4);
}

// Btu/h loads with °C temperatures: temperatures and flows metric, powers in Btu/h.
TEST_F(SupplyChangeTest, BtuhCelsiusStudyTakesMetricTemperaturesAndBtuhLoads)
{
    Calculate(MetricStudy(kKcal, "50000", "10000"));
    ResultsWindowState kcal = Window();
    ASSERT_EQ(Request(kcal, 18.0f), NewSupplyOutcome::Applied);
    const StudyState kcalResult = Study;

    Calculate(MetricStudy(kBtuhC, "198546,15", "39709,23"));
    ResultsWindowState btuh = Window();
    ASSERT_EQ(btuh.ResultsUnitCode, kResultsBtuhCelsius);
    ASSERT_EQ(Request(btuh, 18.0f), NewSupplyOutcome::Applied);
    EXPECT_EQ(btuh.ResultsUnitCode, kResultsBtuhCelsius);
    EXPECT_EQ(Study.MetricUnits, 32);
    EXPECT_FLOAT_EQ(Study.NewSupplyDB, 18.0f);
    EXPECT_NEAR(Study.NewAirFlow, kcalResult.NewAirFlow, 0.2);
    EXPECT_NEAR(Study.NewCoilLoad, kcalResult.NewCoilLoad * 3.970923, 2.0);
    EXPECT_NEAR(Study.NewReheat, kcalResult.NewReheat * 3.970923, 2.0);
    EXPECT_NEAR(Study.NewCoilDB, kcalResult.NewCoilDB, 0.05);
    ExpectFileAgrees(btuh);
}

TEST_F(SupplyChangeTest, RefusalsLeaveStateAndFileAsTheyWere)
{
    Calculate(EnglishWorkedExample());
    const QByteArray fileBefore = ReadFileBytes(StudyResultsFilePath());

    struct Case {
        const char* name;
        std::function<void()> prepare;
        NewSupplyOutcome expected;
    } cases[] = {
        {"no request", [] { QFile::remove(SupplyChangeFilePath()); }, NewSupplyOutcome::NoRequest},
        {"unreadable request",
         [] { WriteFileBytes(SupplyChangeFilePath(), "\"abc\"\r\n"); },
         NewSupplyOutcome::Unreadable},
        {"short results file",
         [&] {
             ASSERT_TRUE(WriteSupplyChangeFile(65.0f));
             WriteFileBytes(StudyResultsFilePath(), fileBefore.left(fileBefore.size() / 2));
         },
         NewSupplyOutcome::Unreadable},
        {"no sensible load: no positive air flow",
         [&] {
             StudyState zero = Study;
             zero.SensLoad = 0;
             ASSERT_TRUE(WriteStudyResultsFile(QStringLiteral("AAA_NA"), kResultsEnglish, zero));
             ASSERT_TRUE(WriteSupplyChangeFile(65.0f));
         },
         NewSupplyOutcome::ZeroFlow},
        {"a load so small that the air flow rounds to nothing",
         [&] {
             StudyState tiny = Study;
             tiny.SensLoad = 0.01f;
             ASSERT_TRUE(WriteStudyResultsFile(QStringLiteral("AAA_NA"), kResultsEnglish, tiny));
             ASSERT_TRUE(WriteSupplyChangeFile(65.0f));
         },
         NewSupplyOutcome::ZeroFlow},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteStudyResultsFile(QStringLiteral("AAA_NA"), kResultsEnglish, Study));
        c.prepare();
        const QByteArray fileNow = ReadFileBytes(StudyResultsFilePath());
        const StudyState stateBefore = Study;
        ResultsWindowState w;
        w.ResultsUnitCode = kResultsEnglish;
        w.StudyKindWord = QStringLiteral("AAA_NA");
        EXPECT_EQ(ApplyNewSupplyTemperature(w), c.expected) << c.name;
        EXPECT_FALSE(QFile::exists(SupplyChangeFilePath())) << c.name;
        EXPECT_EQ(ReadFileBytes(StudyResultsFilePath()), fileNow) << c.name;
        EXPECT_FALSE(w.NewSupplyShown) << c.name;
        EXPECT_EQ(Study.NewSupplyDB, stateBefore.NewSupplyDB) << c.name;
        EXPECT_EQ(Study.SensLoad, stateBefore.SensLoad) << c.name;
        EXPECT_EQ(Study.CoilDB, stateBefore.CoilDB) << c.name;
    }
}

// Outdoor air drier than the room: the room is shown at the outdoor humidity,
// and 6000 m³/h of that dry air take up the room's moisture, so the study is
// sound. A new supply temperature, which only raises the flow, keeps it sound,
// in the units it was typed in and in English units.
TEST_F(SupplyChangeTest, ADryOutdoorStudyThatHoldsItsRoomTakesANewSupplyTemperature)
{
    Entries.StudyWindow(Season::Summer).ResultsUnsound = [](const StudyState& s) {
        return CheckSummerResults(s) != SummerSoundness::Sound;
    };
    float outDB = 95.9f, outWB = 0, outRH = 25, outAH = 0, roomDB = 78.8f, roomWB = 0, roomRH = 50, roomAH = 0;
    FindWB_AH(QStringLiteral("n"), outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, false);
    FindWB_AH(QStringLiteral("x"), outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, false);
    auto celsius = [](float f) { return QString::number((f - 32) / 1.8, 'f', 1).replace('.', ','); };
    const SummerStudy study{"dry outdoor", kWatt, "35,5", celsius(outWB), "25", "26", celsius(roomWB), "50",
                            "25000", "5000", 0, "6000", ""};

    Calculate(study);
    EXPECT_EQ(Study.RoomWgr, Study.OutWgr);   // the room at the outdoor humidity
    ResultsWindowState metric = Window();
    ASSERT_EQ(Request(metric, 16.0f), NewSupplyOutcome::Applied);
    ExpectFileAgrees(metric);

    Calculate(study);
    ResultsWindowState english = Window();
    ConvertResultsToEnglish(Study, english, {25000, 5000});
    ASSERT_EQ(Request(english, 61.0f), NewSupplyOutcome::Applied);
    ExpectFileAgrees(english);
}
