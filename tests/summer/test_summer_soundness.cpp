// Studies within the input limits for which the coil method gives a unit that
// cannot exist are recognised; sound studies pass.
#include "summer/SummerPsychro.h"
#include "summer/SummerCalc.h"
#include "summer/SummerSoundness.h"
#include "psychro/Psychro.h"

#include "shell/StudyState.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct EnglishStudy {
    const char* kind;
    float outDB, outWB, outRH, roomDB, roomWB, roomRH;  // a wet bulb of 0: from the RH
    float sens, lat;
    bool percent;
    float freshAir;
};

// Runs one study in English units as the driver does and returns the verdict.
SummerSoundness RunEnglishStudy(const EnglishStudy& st, int16_t* code = nullptr)
{
    ResetStudyState();
    Study.IsSummer = 1;
    Study.EnglishUnits = 1;
    const QString kind = QString::fromLatin1(st.kind);
    Study.KindMixing = kind == "AAA_NA";
    Study.KindRecirc100 = kind == "AA_100";
    Study.KindFresh100 = kind.startsWith("NA_");
    Study.FreshAirLoads = kind == "NA_PAF" ? 2 : kind == "NA_DPF" ? 1 : 0;
    float outDB = st.outDB, outWB = st.outWB, outRH = st.outRH, outAH = 0;
    float roomDB = st.roomDB, roomWB = st.roomWB, roomRH = st.roomRH, roomAH = 0;
    if (outWB == 0) FindWB_AH("n", outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, false);
    if (roomWB == 0) FindWB_AH("x", outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, false);
    ZeroVariables();
    Study.OutDB = st.outDB;
    Study.OutWB = outWB;
    Study.RoomDB = st.roomDB;
    Study.RoomWB = roomWB;
    Study.SensLoad = st.sens;
    Study.LatLoad = st.lat;
    Study.FreshAirKind = st.percent ? "P" : "C";
    Study.FreshAirFlow = Study.FreshAirGiven = st.freshAir;
    CalculateStudy(kind);
    if (code) *code = Study.ErrorCode;
    return CheckSummerResults(Study);
}

} // namespace

TEST(SummerSoundness, ImpossibleUnitsOfTheMethodAreRecognised)
{
    struct Case {
        EnglishStudy study;
        SummerSoundness expected;
    };
    const Case cases[] = {
        {{"AAA_NA", 79, 61.1f, 0, 63, 52.9f, 0, 18465, 0, false, 403}, SummerSoundness::NegativeReheat},
        // Dry outdoor air whose share of the supply takes up the latent load
        // from the room typed: a dry coil, where the room held at the outdoor
        // humidity once asked for a negative reheat.
        {{"AAA_NA", 83, 0, 18, 74, 0, 49, 349736, 16295, true, 21}, SummerSoundness::Sound},
        {{"NA_DPF", 78.9f, 0, 30, 69.9f, 0, 72, 670234, 257604, false, 29845}, SummerSoundness::NegativeCoilLoad},
        {{"AAA_NA", 103, 0, 74, 84, 0, 75.5f, 69402, 14809, false, 90772}, SummerSoundness::SensibleBalance},
        // The worked study and its recirculation twin are sound.
        {{"AAA_NA", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 1000}, SummerSoundness::Sound},
        {{"AA_100", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 0.1f}, SummerSoundness::Sound},
        {{"AAA_NA", 95, 75, 0, 78, 65, 0, 30000, 30000, false, 1000}, SummerSoundness::Sound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.study.kind);
        int16_t code = 0;
        const SummerSoundness verdict = RunEnglishStudy(c.study, &code);
        EXPECT_EQ(code, 0) << c.study.kind << " " << c.study.sens;
        EXPECT_EQ(verdict, c.expected) << c.study.kind << " " << c.study.sens << " reheat " << Study.Reheat
                                       << " coil " << Study.CoilDB << "/" << Study.CoilWB << " load " << Study.CoilLoad
                                       << " flow " << Study.SupplyFlow;
    }
}

// ---------------------------------------------------------------------------
// Thousands of studies through the calculate button's driver, over the input
// limits of the summer window, every kind, both fresh-air kinds, English and
// metric units: each one is refused with a message, or the results it shows
// (PSY_RES.TMP, in the study's units) are those of a unit that can exist.

#include "SummerStudyFixture.h"
#include "summer/SummerChecks.h"
#include "summer/SummerDriver.h"
#include "shell/Entries.h"
#include "shell/LoadUnits.h"

#include <QDir>
#include <QTemporaryDir>
#include <iostream>
#include <random>

namespace {

// The shown results, back in English units.
struct Shown {
    double outDB, roomDB, mixDB, mixWB, coilDB, coilWB, supplyDB, supplyWB;
    double supplyFlow, sens, reheat, coilLoad;
    bool supplyShown;
};

Shown InEnglishUnits(const StudyState& r, bool metric, bool btuhLoads)
{
    auto t = [&](float v) { return metric ? v * 1.8 + 32.0 : double(v); };
    auto load = [&](float v) { return metric && !btuhLoads ? v * 3.970923 : double(v); };
    Shown s{};
    s.outDB = t(r.OutDB);
    s.roomDB = t(r.RoomDB);
    s.mixDB = t(r.MixDB);
    s.mixWB = t(r.MixWB);
    s.coilDB = t(r.CoilDB);
    s.coilWB = t(r.CoilWB);
    s.supplyShown = metric ? r.SupplyDB != 0.0f : r.SupplyDB != kNotComputed;
    s.supplyDB = t(r.SupplyDB);
    s.supplyWB = t(r.SupplyWB);
    s.supplyFlow = metric ? r.SupplyFlow / 1.7 : r.SupplyFlow;
    s.sens = load(r.SensLoad);
    s.reheat = load(r.Reheat);
    s.coilLoad = load(r.CoilLoad);
    return s;
}

} // namespace

TEST(SummerSoundness, EveryStudyIsRefusedOrShowsAUnitThatCanExist)
{
    TestFolder folder;
    // The work files of every study are saved and synced to disk: in memory
    // where the machine offers it, so the sweep stays quick.
    const WorkFolderInMemory memoryFolder;
    ASSERT_TRUE(memoryFolder.isValid());
    UseEnglishSeparators();
    std::mt19937 random(9172026);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto text = [](double v, int decimals) { return QString::number(v, 'f', decimals); };

    bool shown = false;
    Entries.ShowResultsWindow = [&] { shown = true; };
    int refused = 0, valid = 0;
    for (int n = 0; n < 1600; ++n) {
        const int kind = n % 4;
        const bool percent = kind != 1 && (n / 4) % 2 == 1;
        const bool metric = (n / 8) % 2 == 1;
        const int unitsIndex = metric ? 1 : 5;   // kcal/h with °C, or Btu/h with °F
        UseDriverStudy(int16_t(unitsIndex + 1));

        // Design conditions within the window's ranges, in the units typed.
        const double outF = std::round(uniform(68, 130) * 10) / 10;
        const double roomF = std::round(uniform(50, std::min(92.0, outF - 9.5)) * 10) / 10;
        const float outRH = float(std::round(uniform(18, 100))), roomRH = float(std::round(uniform(35, 80)));
        SummerDriverInput in;
        TypeAirStates(in, metric, outF, outRH, 0, roomF, roomRH, 0);
        const double sensBtuh = std::round(uniform(1000, 600000)), latBtuh = std::round(uniform(0, 200000));
        const bool noLoads = kind == 3 && n % 5 == 0;
        in.Sens = noLoads ? "0" : text(metric ? std::round(sensBtuh / 3.970923) : sensBtuh, 0);
        in.Lat = noLoads ? "0" : text(metric ? std::round(latBtuh / 3.970923) : latBtuh, 0);
        const double cfm = std::round(uniform(10, 30000));
        in.Amount = percent ? "0" : text(metric ? std::round(cfm * 1.7) : cfm, 0);
        in.PerCent = percent ? text(std::round(uniform(1, 99)), 0) : "0";
        in.Thema = QStringLiteral("Μελέτη");
        in.KindIndex = kind;
        in.UnitsIndex = unitsIndex;
        in.OptAmount = !percent;
        in.OptPerCent = percent;

        ScriptedMessages messages{MsgAnswer::OK, MsgAnswer::OK};
        NoStudyWindowView view;
        shown = false;
        QFile::remove(StudyResultsFilePath());
        const SummerRunResult result = RunSummerCalculation(in, view);
        if (result != SummerRunResult::ResultsShown) {
            // Refused: with a message, and no results written.
            ASSERT_FALSE(shown);
            ASSERT_EQ(messages.shown.size(), 1u) << "study " << n;
            EXPECT_FALSE(QFile::exists(StudyResultsFilePath())) << "study " << n;
            ++refused;
            continue;
        }
        ASSERT_TRUE(shown);
        ASSERT_TRUE(messages.shown.empty()) << "study " << n << ": " << messages.LastText().toStdString();
        const ResultsFileContents file = ReadResultsFile();
        ASSERT_EQ(file.status, RecordStatus::Ok);
        const Shown r = InEnglishUnits(file.s, metric, false);
        const std::string id = "study " + std::to_string(n) + " kind " + std::to_string(kind);
        EXPECT_GE(r.reheat, 0.0) << id;
        EXPECT_GE(r.coilLoad, 0.0) << id;
        EXPECT_TRUE(std::isfinite(r.supplyFlow) && r.supplyFlow > 0) << id;
        // The shown temperatures are rounded to 0.1 °C in metric units.
        const double step = metric ? 0.18 : 0.1;
        EXPECT_LE(r.mixWB, r.mixDB + 1.0 + step) << id;
        EXPECT_LE(r.coilWB, r.coilDB + 1.0 + step) << id;
        if (r.supplyShown) {
            EXPECT_LE(r.supplyWB, r.supplyDB + 1.0 + step) << id;
        }
        if (kind <= 2) {
            // Every road but the fresh air that only dries carries the room's
            // sensible load, and its coil takes out at least that much.
            const double leaving = r.supplyShown ? r.supplyDB : r.coilDB;
            const double carried = 1.08 * r.supplyFlow * (r.roomDB - leaving);
            const double load = r.sens + (r.supplyShown ? 0.0 : r.reheat);
            const double rounding = 1.08 * (r.supplyFlow * 2 * step + std::fabs(r.roomDB - leaving));
            EXPECT_LE(std::fabs(carried - load), 0.05 * std::fabs(load) + rounding) << id;
            EXPECT_GE(r.coilLoad + 4.45 * r.supplyFlow * 0.02 + 1.0, r.sens) << id;
        }
        if (kind == 2) {
            const double fresh = metric ? file.s.FreshAirFlow / 1.7 : file.s.FreshAirFlow;
            EXPECT_GE(r.supplyFlow + 1.0, fresh) << id;
        }
        ++valid;
    }
    Entries.ShowResultsWindow = nullptr;
    // Both outcomes are common over the ranges: the sweep tests something.
    EXPECT_GT(valid, 400);
    EXPECT_GT(refused, 100);
}

TEST(SummerSoundness, AFreshAirPercentageWithoutASettledFlowStopsTheCalculation)
{
    // 98 % fresh air of a humid outdoor air: every pass gives another flow.
    int16_t code = 0;
    RunEnglishStudy({"AAA_NA", 95, 0, 84, 77, 0, 56, 588000, 195000, true, 98}, &code);
    EXPECT_EQ(code, kCalcNotSettled);
    // The results are reset, never the last pass's.
    EXPECT_EQ(Study.CoilDB, kNotComputed);

    ScriptedMessages messages{MsgAnswer::OK};
    Study.ErrorCode = kCalcNotSettled;
    EXPECT_EQ(MessagesPS(), QStringLiteral("CboPerC"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("Ποσοστό Νωπού Αέρα")));
}

TEST(SummerSoundness, AirBeyondSaturationIsJudgedByItsHumidityRatio)
{
    // The worked study is sound; the same results with a mixing point that
    // holds 3 % more water than saturated air at its dry bulb are fog, though
    // its wet bulb stays below its dry bulb.
    ASSERT_EQ(RunEnglishStudy({"AAA_NA", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 1000}), SummerSoundness::Sound);
    const StudyState sound = Study;
    const double saturated =
        7000.0 * psychro::HumidityRatio(psychro::FindSatPressure(sound.MixDB + 0.05f));
    Study.MixWgr = float(saturated * 1.03);
    EXPECT_LT(Study.MixWB, Study.MixDB);
    EXPECT_EQ(CheckSummerResults(Study), SummerSoundness::BeyondSaturation);
    // Saturated to the rounding of the shown values is not fog.
    Study.MixWgr = psychro::Round1(saturated);
    EXPECT_EQ(CheckSummerResults(Study), SummerSoundness::Sound);
    // Nor is the coil point, but a wet bulb far above its dry bulb still is wrong.
    Study = sound;
    Study.CoilWB = Study.CoilDB + 1.5f;
    EXPECT_EQ(CheckSummerResults(Study), SummerSoundness::BeyondSaturation);
}

TEST(SummerSoundness, SweepCountsTheStudiesTheHumidityRatioRefuses)
{
    // Summer studies over the window's ranges, straight through the
    // calculation: how many the fog judgement by the humidity ratio refuses,
    // and how many of those a wet bulb more than 1 °F above its dry bulb would
    // have refused already.
    std::mt19937 random(4471);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    const char* const kinds[] = {"AAA_NA", "AA_100", "NA_PAF", "NA_DPF"};
    int studies = 0, fog = 0, fogByWetBulb = 0, sound = 0;
    for (int n = 0; n < 8000; ++n) {
        const int kind = n % 4;
        const float outDB = float(std::round(uniform(68, 130) * 10) / 10);
        const float roomDB = float(std::round(uniform(50, std::min(92.0, outDB - 9.5)) * 10) / 10);
        const float outRH = float(std::round(uniform(18, 100))), roomRH = float(std::round(uniform(35, 80)));
        const float sens = float(std::round(uniform(1000, 600000))), lat = float(std::round(uniform(0, 200000)));
        const bool percent = kind != 1 && n % 8 >= 4;
        const float fresh = kind == 1 ? 0.1f : percent ? float(std::round(uniform(1, 99))) : float(std::round(uniform(10, 30000)));
        int16_t code = 0;
        const SummerSoundness verdict =
            RunEnglishStudy({kinds[kind], outDB, 0, outRH, roomDB, 0, roomRH, sens, lat, percent, fresh}, &code);
        if (code != 0)
            continue;
        ++studies;
        if (verdict == SummerSoundness::Sound)
            ++sound;
        if (verdict != SummerSoundness::BeyondSaturation)
            continue;
        ++fog;
        const StudyState& s = Study;
        const bool supplyShown = s.SupplyDB != kNotComputed;
        fogByWetBulb += s.MixWB > s.MixDB + 1.0f || s.CoilWB > s.CoilDB + 1.0f
                        || (supplyShown && s.SupplyWB > s.SupplyDB + 1.0f);
    }
    std::cout << studies << " summer studies calculated, " << sound << " sound; beyond saturation: " << fog
              << ", of which " << fogByWetBulb << " by a wet bulb above its dry bulb as well" << std::endl;
    RecordProperty("beyond saturation", fog);
    RecordProperty("of which by the wet bulb as well", fogByWetBulb);
    EXPECT_GT(sound, studies / 4);
}

// 100 % fresh air that takes the room loads: whichever road the method takes
// (the loads need more air than the fresh air, or less with a reheat), the
// flow, the coil point and the reheat shown are those of one unit.
TEST(SummerSoundness, FreshAirThatTakesTheLoadsIsOneUnit)
{
    struct Case {
        const char* what;
        EnglishStudy study;
        bool allFreshAirSupplied;   // the fresh air exceeds the need: reheated
    };
    const Case cases[] = {
        // The loads seem to need more air than 3,516 CFM, but the flow that
        // carries them with its own fresh-air loads is smaller: all the fresh
        // air is supplied, reheated to carry the load.
        {"more air at first, less in the end", {"NA_PAF", 105, 71.7f, 0, 65, 60.2f, 0, 7299, 3311, false, 3516}, true},
        // Far more fresh air than the loads need.
        {"fresh air in excess", {"NA_PAF", 80.9f, 58.9f, 0, 59, 52.3f, 0, 207904, 152463, false, 68980}, true},
        {"the worked study at 4000 CFM", {"NA_PAF", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 4000}, false},
        {"the worked study at 7000 CFM", {"NA_PAF", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 7000}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int16_t code = -1;
        EXPECT_EQ(RunEnglishStudy(c.study, &code), SummerSoundness::Sound);
        ASSERT_EQ(code, 0);
        const StudyState& s = Study;
        EXPECT_EQ(s.FreshAirFlow, s.SupplyFlow) << "all the air it supplies is fresh";
        EXPECT_FLOAT_EQ(s.FinalBF, 0.05f);
        EXPECT_GE(s.Reheat, 0.0f);
        EXPECT_LE(s.CoilWgr, s.RoomWgr);
        EXPECT_GE(s.CoilLoad, s.SensLoad);
        // The coil point lies on the line from the dew point to the outdoor air.
        EXPECT_NEAR(s.CoilDB, s.ADP + 0.05 * (s.OutDB - s.ADP), 0.05 + 1e-4);
        const bool supplyShown = s.SupplyDB != kNotComputed;
        EXPECT_EQ(supplyShown, c.allFreshAirSupplied);
        if (c.allFreshAirSupplied) {
            EXPECT_EQ(s.SupplyFlow, c.study.freshAir);
            EXPECT_GT(s.Reheat, 0.0f);
            EXPECT_LT(s.SupplyDB, s.RoomDB);
        } else {
            EXPECT_GT(s.SupplyFlow, c.study.freshAir);
            EXPECT_EQ(s.Reheat, 0.0f);
        }
        // The supply air carries the room's sensible load, to the rounding of
        // the shown temperature (0.1 °F) and flow (1 CFM).
        const double leaving = supplyShown ? s.SupplyDB : s.CoilDB;
        EXPECT_NEAR(1.08 * s.SupplyFlow * (s.RoomDB - leaving), s.SensLoad,
                    1.08 * (s.SupplyFlow * 0.05 + 0.5 * (s.RoomDB - leaving)));
    }
}

// Where the bypassed outdoor air alone brings in more heat than the coil can
// take out at the dew point of the loads, no flow carries them: refused.
TEST(SummerSoundness, FreshAirThatNoFlowCanCoolIsRefused)
{
    int16_t code = 0;
    RunEnglishStudy({"NA_PAF", 110, 75, 0, 60, 59, 0, 10000, 100, false, 100}, &code);
    EXPECT_EQ(code, kCalcImpossible);
    EXPECT_EQ(Study.CoilDB, kNotComputed);
    EXPECT_EQ(Study.SupplyFlow, 0.0f);
}

// The coil line starts from the humidity of the whole degree above the dew
// point; with no latent load the coil air then comes out wetter than the
// room, and the capacity below the room's sensible load: such a coil cannot
// hold the room. So too where single precision swallows a tiny latent load
// beside an absurd sensible one.
TEST(SummerSoundness, ACoilThatTakesOutLessThanTheSensibleLoadIsRefused)
{
    int16_t code = -1;
    EXPECT_EQ(RunEnglishStudy({"AAA_NA", 106.3f, 0, 22, 66.8f, 0, 77, 157479, 0, false, 379}, &code),
              SummerSoundness::CoilBelowSensibleLoad);
    EXPECT_EQ(code, 0);
    EXPECT_GT(Study.CoilWgr, Study.RoomWgr);
    EXPECT_LT(Study.CoilLoad, 0.95f * Study.SensLoad);

    TestFolder folder;
    bool shown = false;
    Entries.ShowResultsWindow = [&] { shown = true; };
    UseDriverStudy(3);   // kW with °C
    float outDB = 35, outWB = 24, outRH = 0, outAH = 0, roomDB = 26, roomWB = 0, roomRH = 50, roomAH = 0;
    FindWB_AH("x", outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, true);
    SummerDriverInput in;
    in.EnvDB = "35", in.EnvWB = "24", in.EnvRH = "40";
    in.SpaDB = "26", in.SpaWB = QString::number((roomWB - 32.0) / 1.8, 'f', 1), in.SpaRH = "50";   // the wet bulb found is in °F
    in.Sens = "999999999", in.Lat = "5";
    in.Amount = "1500", in.PerCent = "0";
    in.Thema = QStringLiteral("Μελέτη");
    in.KindIndex = 0, in.UnitsIndex = 2, in.OptAmount = true;
    ScriptedMessages messages{MsgAnswer::OK};
    NoStudyWindowView view;
    EXPECT_EQ(RunSummerCalculation(in, view), SummerRunResult::Stopped);
    Entries.ShowResultsWindow = nullptr;
    EXPECT_FALSE(shown);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.LastText().contains(QStringLiteral("ΔΕΝ είναι δυνατόν να γίνει επεξεργασία")));
    EXPECT_FALSE(QFile::exists(StudyResultsFilePath()));
}

// ---------------------------------------------------------------------------
// The room's moisture leaves with the air the unit takes back. Where the
// outdoor air is drier than the room, the coil stays dry (the room taking the
// outdoor humidity) only where the fresh air that replaces room air takes up
// the room's latent load by itself at the humidity typed; elsewhere the room
// keeps that humidity and the coil takes out what the fresh air does not.
// Elsewhere the supply air itself must be dry enough, or the study is refused
// with a message that says so.

namespace {

// 25000 W and 5000 W, as the driver converts them.
constexpr float kAuditSensBtuh = float(25000 * 0.8598554730415344 * 3.9709229469299316);
constexpr float kAuditLatBtuh = float(5000 * 0.8598554730415344 * 3.9709229469299316);

// Outdoor 35.5 °C and 25 %, room 26 °C and 50 %, in °F; fresh air in CFM.
EnglishStudy DryOutdoorStudy(float sens, float lat, bool percent, float fresh)
{
    return {"AAA_NA", 95.9f, 0, 25, 78.8f, 0, 50, sens, lat, percent, fresh};
}

// The grains (gr/lb) of a room at its design state.
double DesignGrains(double roomF, double roomRH)
{
    return 7000.0 * psychro::HumidityRatio(float(roomRH / 100.0 * psychro::FindSatPressure(float(roomF))));
}

// What the roundings of the method allow the moisture balance of a unit shown
// (English units): the coil line starts from the humidity of saturated air at
// the whole degree above the dew point, the grains are shown to 0.1 gr/lb, and
// the dew point's line may miss the loads' factor by the search's 0.01.
double MethodRounding(const StudyState& s, double flow, double sens, double lat, double reheat)
{
    const float adp = s.ADP;
    const double wholeDegree = 7000.0 * (psychro::HumidityRatio(psychro::FindSatPressure(adp + 1.0f)) -
                                         psychro::HumidityRatio(psychro::FindSatPressure(adp)));
    const double searched = s.ESHF < 1.0f ? 0.01 / (s.ESHF - 0.01) * (sens + lat + reheat) : 0.0;
    return 0.68 * flow * (wholeDegree + 0.2) + searched;
}

} // namespace

TEST(SummerSoundness, DryOutdoorAirTooLittleForTheMoistureGetsACoilThatDriesTheAir)
{
    struct Case {
        const char* what;
        EnglishStudy study;
        SummerSoundness expected;
        bool dryCoil;
    };
    const Case cases[] = {
        // 1000 and 3000 m³/h of fresh air take up a quarter and three quarters
        // of the latent load: the coil dries the air.
        {"dry outdoor air, 1000 m³/h", DryOutdoorStudy(kAuditSensBtuh, kAuditLatBtuh, false, 1000 / 1.7f),
         SummerSoundness::Sound, false},
        {"dry outdoor air, 3000 m³/h", DryOutdoorStudy(kAuditSensBtuh, kAuditLatBtuh, false, 3000 / 1.7f),
         SummerSoundness::Sound, false},
        // 6000 m³/h of the dry air take up the whole latent load: a dry coil.
        {"dry outdoor air, 6000 m³/h", DryOutdoorStudy(kAuditSensBtuh, kAuditLatBtuh, false, 6000 / 1.7f),
         SummerSoundness::Sound, true},
        {"dry outdoor air, no latent load", DryOutdoorStudy(kAuditSensBtuh, 0, false, 1000 / 1.7f),
         SummerSoundness::Sound, true},
        // As a percentage, the later passes dry the air on the coil.
        {"dry outdoor air, 20 %", DryOutdoorStudy(kAuditSensBtuh, kAuditLatBtuh, true, 20), SummerSoundness::Sound,
         false},
        // All fresh air, reheated to carry the sensible load: 8890 CFM at
        // 101.9 gr/lb take up less than half of 60000 Btu/h from a room of
        // 106.4 gr/lb.
        {"fresh air that takes the loads, reheated", {"NA_PAF", 90.4f, 81.8f, 0, 76.1f, 71.1f, 0, 70900, 60000, false, 8890},
         SummerSoundness::LatentBalance, false},
        // The worked studies carry their latent loads.
        {"worked mixing study", {"AAA_NA", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 1000}, SummerSoundness::Sound, false},
        {"worked recirculation", {"AA_100", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 0.1f}, SummerSoundness::Sound, false},
        {"worked study, dew point below 45 °F", {"AAA_NA", 95, 75, 0, 78, 65, 0, 30000, 30000, false, 1000},
         SummerSoundness::Sound, false},
        {"worked study, fresh air at 4000 CFM", {"NA_PAF", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 4000},
         SummerSoundness::Sound, false},
        {"worked study, fresh air at 7000 CFM", {"NA_PAF", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 7000},
         SummerSoundness::Sound, false},
        {"fresh air that only dries", {"NA_DPF", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 2000},
         SummerSoundness::Sound, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int16_t code = -1;
        EXPECT_EQ(RunEnglishStudy(c.study, &code), c.expected)
            << "room " << Study.RoomWgr << " gr/lb, coil " << Study.CoilWgr << " gr/lb, flow " << Study.SupplyFlow;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(Study.ESHF == 1.0f, c.dryCoil) << Study.ESHF;
    }

    // What the 1000 m³/h study shows: the room as typed, the fresh air's
    // latent load negative (it dries the room), and a coil whose condensation
    // takes up the rest: the supply air takes up the 5000 W from the room.
    ASSERT_EQ(RunEnglishStudy(cases[0].study), SummerSoundness::Sound);
    const StudyState& s = Study;
    EXPECT_NEAR(s.RoomWgr, DesignGrains(78.8, 50), 0.3) << "the room as typed";
    EXPECT_FLOAT_EQ(s.FinalBF, 0.15f);
    EXPECT_LT(s.FreshAirLatLoad, 0.0f);
    EXPECT_LT(s.ESHF, 1.0f);
    EXPECT_LT(s.CoilWgr, s.MixWgr);
    const double takenUp = 0.68 * s.SupplyFlow * (double(s.RoomWgr) - s.CoilWgr);
    EXPECT_NEAR(takenUp, kAuditLatBtuh, MethodRounding(s, s.SupplyFlow, s.SensLoad, s.LatLoad, s.Reheat));
    // The same fresh air as the share of the supply air it comes to is the
    // same unit within the percentage loop's 4 %.
    const float flow = s.SupplyFlow, coilLoad = s.CoilLoad;
    ASSERT_EQ(RunEnglishStudy(DryOutdoorStudy(kAuditSensBtuh, kAuditLatBtuh, true, 100 * (1000 / 1.7f) / flow)),
              SummerSoundness::Sound);
    EXPECT_NEAR(Study.SupplyFlow, flow, 0.04 * flow);
    EXPECT_NEAR(Study.CoilLoad, coilLoad, 0.04 * coilLoad);
}

// Over the window's ranges, a mixing study whose outdoor air is drier than the
// room keeps a dry coil exactly where its fresh air takes up the room's latent
// load at the humidity typed; elsewhere the room keeps that humidity and the
// coil condenses. None is refused for its moisture.
TEST(SummerSoundness, DryOutdoorAirKeepsADryCoilExactlyWhereItTakesUpTheMoisture)
{
    std::mt19937 random(20261218);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    int dryOutdoor = 0, dry = 0, wet = 0;
    for (int n = 0; n < 12000; ++n) {
        const float outDB = float(std::round(uniform(68, 130) * 10) / 10);
        const float roomDB = float(std::round(uniform(50, std::min(92.0, outDB - 9.5)) * 10) / 10);
        const float outRH = float(std::round(uniform(18, 60))), roomRH = float(std::round(uniform(35, 80)));
        const float sens = float(std::round(uniform(1000, 600000)));
        const float lat = n % 5 == 0 ? 0.0f : float(std::round(uniform(0, 200000)));
        const float fresh = float(std::round(uniform(10, 30000)));
        int16_t code = 0;
        const SummerSoundness verdict =
            RunEnglishStudy({"AAA_NA", outDB, 0, outRH, roomDB, 0, roomRH, sens, lat, false, fresh}, &code);
        const StudyState& s = Study;
        // The room's grains as the calculation finds them from the wet bulb
        // that goes with the humidity typed.
        float oDB = outDB, oWB = 0, oRH = outRH, oAH = 0, rDB = roomDB, rWB = 0, rRH = roomRH, rAH = 0;
        FindWB_AH("x", oDB, oWB, oRH, oAH, rDB, rWB, rRH, rAH, false);
        const double typed =
            7000.0 * psychro::HumidityRatio(float(psychro::Carrier(roomDB, rWB, psychro::FindSatPressure(rWB))));
        if (code != 0 || !(s.OutWgr < typed))
            continue;
        ++dryOutdoor;
        const std::string id = "study " + std::to_string(n);
        EXPECT_NE(verdict, SummerSoundness::LatentBalance) << id;
        const double byFreshAir = 0.68 * fresh * (typed - s.OutWgr);
        // The rule's 0.1 gr/lb, and the outdoor grains shown to 0.1.
        const double margin = 0.68 * fresh * 0.16;
        if (byFreshAir >= lat + margin) {
            ++dry;
            EXPECT_EQ(s.ESHF, 1.0f) << id;
            EXPECT_EQ(s.RoomWgr, s.OutWgr) << id;
        } else if (byFreshAir < lat - margin) {
            ++wet;
            EXPECT_LT(s.ESHF, 1.0f) << id;
            EXPECT_NEAR(s.RoomWgr, typed, 0.051) << id;
            EXPECT_LT(s.FreshAirLatLoad, 0.0f) << id;
        }
    }
    EXPECT_GT(dry, 50);
    EXPECT_GT(wet, 50);
    std::cout << dryOutdoor << " studies with outdoor air drier than the room: " << dry << " with a dry coil, "
              << wet << " condensing" << std::endl;
}
