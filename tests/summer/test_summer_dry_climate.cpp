// Summer studies of dry climates, whose outdoor air is drier than the room,
// through the calculate button's driver as the window runs it. The unit is
// designed for the room typed: the coil stays dry only where the fresh air
// takes up the room's latent load by itself at the humidity typed; elsewhere
// the room keeps that humidity and the coil takes out what the fresh air does
// not. One building gets one unit whatever units or form its inputs take, the
// coil moves little where it starts to condense, and drier outdoor air never
// needs a bigger coil.
#include "SummerStudyFixture.h"
#include "TestSupport.h"
#include "psychro/Psychro.h"
#include "shell/Entries.h"
#include "shell/RecordFiles.h"
#include "shell/StudyState.h"
#include "summer/SummerCalc.h"
#include "summer/SummerDriver.h"

#include <QFile>
#include <cmath>
#include <iostream>
#include <string>
#include <gtest/gtest.h>

namespace {

constexpr double kWattsPerKcalh = 1.0 / 0.8598554730415344;
constexpr double kBtuhPerWatt = 0.8598554730415344 * 3.9709229469299316;

// One study as a user types it: temperatures in °C (typed to 0.1 °C, or as
// °F to 0.1 °F in English units), relative humidities, loads in watts, the
// fresh air in m³/h or as a percentage.
struct Design {
    double outC;
    float outRH;
    double roomC;
    float roomRH;
    double sensW, latW;
    double fresh;   // m³/h, or a percentage
    bool percent = false;
    int kindIndex = 0;
};

// A design and the load unit it is typed in (its position in the list).
struct TypedDesign {
    Design d;
    int units;
};

// What the driver left: shown or refused (with the message), and the study
// state in English units (calculation units), the loads in Btu/h and flows in
// CFM whatever the units typed.
struct Outcome {
    bool shown = false;
    QString message;
    StudyState s;   // as the driver left it (the study's units)
    double coilBtuh = 0, supplyCfm = 0, freshCfm = 0, latBtuh = 0, reheatBtuh = 0;
    double roomGrains = 0, outGrains = 0, coilGrains = 0, mixGrains = 0, supplyGrains = 0;
    bool dryCoil = false;
};

// The load unit positions: 1 watts, 2 kcal/h, 3 kW, 4 RT, 5 Btu/h (°C), 6 Btu/h (°F).
double TypedPerWatt(int unitsPosition)
{
    switch (unitsPosition) {
    case 1: return 1.0;
    case 2: return 0.8598554730415344;
    case 3: return 0.001;
    case 4: return kBtuhPerWatt / 12000.0;
    default: return kBtuhPerWatt;
    }
}

Outcome Drive(const Design& d, int unitsPosition = 1, float roomRH = -1)
{
    bool shown = false;
    Entries.ShowResultsWindow = [&] { shown = true; };
    UseDriverStudy(int16_t(unitsPosition));
    const bool metric = unitsPosition != 6;
    SummerDriverInput in;
    TypeAirStates(in, metric, d.outC * 1.8 + 32, d.outRH, 0, d.roomC * 1.8 + 32, roomRH < 0 ? d.roomRH : roomRH, 0);
    const double perWatt = TypedPerWatt(unitsPosition);
    in.Sens = QString::number(d.sensW * perWatt, 'f', 2);
    in.Lat = QString::number(d.latW * perWatt, 'f', 2);
    in.Amount = d.percent ? "0" : QString::number(std::lround(metric ? d.fresh : d.fresh / 1.7));
    in.PerCent = d.percent ? QString::number(d.fresh) : "0";
    in.Thema = QStringLiteral("Μελέτη");
    in.KindIndex = d.kindIndex, in.UnitsIndex = unitsPosition - 1;
    in.OptAmount = !d.percent, in.OptPerCent = d.percent;
    ScriptedMessages messages{MsgAnswer::OK};
    NoStudyWindowView view;
    QFile::remove(StudyResultsFilePath());
    const SummerRunResult result = RunSummerCalculation(in, view);
    Outcome r;
    r.shown = result == SummerRunResult::ResultsShown && shown;
    EXPECT_EQ(r.shown, QFile::exists(StudyResultsFilePath()));
    r.message = messages.LastText();
    r.s = Study;
    const StudyState& s = Study;
    const bool btuhLoads = s.MetricUnits == 32;
    const double load = metric && !btuhLoads ? 3.970923 : 1.0;
    const double flow = metric ? 1.0 / 1.7 : 1.0;
    r.coilBtuh = s.CoilLoad * load;
    r.reheatBtuh = s.Reheat * load;
    r.latBtuh = s.LatLoad * load;
    r.supplyCfm = s.SupplyFlow * flow;
    r.freshCfm = s.FreshAirFlow * flow;
    r.roomGrains = s.RoomWgr, r.outGrains = s.OutWgr, r.coilGrains = s.CoilWgr, r.mixGrains = s.MixWgr;
    r.supplyGrains = s.SupplyWgr;
    r.dryCoil = s.ESHF == 1.0f;
    Entries.ShowResultsWindow = nullptr;
    return r;
}

// The grains (gr/lb) of a room at its design state.
double DesignGrains(double roomC, double roomRH)
{
    const float t = float(roomC * 1.8 + 32);
    return 7000.0 * psychro::HumidityRatio(float(roomRH / 100.0 * psychro::FindSatPressure(t)));
}

// Saturated air's grains gained over one whole degree above the dew point:
// the coil line starts from the humidity of the whole degree above it.
double WholeDegreeGrains(float adpF)
{
    return 7000.0 * (psychro::HumidityRatio(psychro::FindSatPressure(adpF + 1.0f)) -
                     psychro::HumidityRatio(psychro::FindSatPressure(adpF)));
}

std::string Describe(const Design& d, int units)
{
    return std::to_string(d.outC) + "/" + std::to_string(d.outRH) + " room " + std::to_string(d.roomC) + "/" +
           std::to_string(d.roomRH) + " loads " + std::to_string(d.sensW) + "/" + std::to_string(d.latW) + " W fresh " +
           std::to_string(d.fresh) + (d.percent ? " %" : " m3/h") + " units " + std::to_string(units);
}

class DryClimate : public ::testing::Test {
protected:
    TestFolder folder;
    const WorkFolderInMemory memoryFolder;
};

} // namespace

// Greek and Cypriot design days in both unit systems, every load unit, the
// fresh air as an amount and as a percentage: every study is shown, and the
// room's water balance holds at the humidity typed. Where the coil condenses
// the room is shown as typed and the supply air takes up the latent load from
// it; where the coil is dry the fresh air alone takes it up.
TEST_F(DryClimate, GreekDesignDaysKeepTheRoomTyped)
{
    struct Climate {
        const char* name;
        double outC;
        float outRH;
    };
    const Climate climates[] = {{"Αθήνα", 38, 25}, {"Λάρισα", 39, 22}, {"Λευκωσία", 40, 20}, {"Λεμεσός", 37, 22}};
    struct Room {
        double roomC;
        float roomRH;
        double sensW, latW;
    };
    // Rooms more humid than the outdoor air of the four.
    const Room rooms[] = {{26, 55, 30000, 6000}, {24, 60, 15000, 2500}, {27, 50, 80000, 12000}, {25, 55, 5000, 8000}};
    const double freshAir[] = {1250, 3000, 9000, 20000, -15, -40};   // m³/h, or a percentage when negative
    int n = 0, wet = 0, dry = 0;
    for (const Climate& c : climates)
        for (const Room& room : rooms)
            for (const double fresh : freshAir) {
                const int units = 1 + n++ % 6;
                const Design d{c.outC, c.outRH, room.roomC, room.roomRH, room.sensW, room.latW, std::fabs(fresh), fresh < 0};
                const std::string id = std::string(c.name) + " " + Describe(d, units);
                SCOPED_TRACE(id);
                const Outcome r = Drive(d, units);
                ASSERT_TRUE(r.shown) << r.message.toStdString();
                const StudyState& s = r.s;
                ASSERT_LT(r.outGrains, DesignGrains(room.roomC, room.roomRH)) << "outdoor air drier than the room";
                const double typed = DesignGrains(room.roomC, room.roomRH);
                // The grains the fresh air takes up by replacing room air; the
                // wet bulb typed to 0.1 °C makes up the margin.
                const double margin = 0.68 * r.freshCfm * 0.7;
                const double byFreshAir = 0.68 * r.freshCfm * (typed - r.outGrains);
                if (r.dryCoil) {
                    ++dry;
                    EXPECT_GE(byFreshAir, r.latBtuh - margin) << "a dry coil only where the fresh air takes up the load";
                    continue;
                }
                ++wet;
                if (byFreshAir >= r.latBtuh + margin) {
                    // A percentage whose dry coil settled on too little fresh
                    // air, and the air of the coil drying it on enough: the
                    // coil cools the air and adds no water to it.
                    EXPECT_TRUE(d.percent);
                    EXPECT_EQ(r.coilGrains, r.mixGrains);
                }
                EXPECT_FLOAT_EQ(s.RoomRH, room.roomRH) << "the room as typed";
                EXPECT_NEAR(r.roomGrains, typed, 0.6);
                EXPECT_LT(s.FreshAirLatLoad, 0.0f) << "the fresh air dries the room";
                const float adp = s.ADP;
                // The coil condenses, but for the whole degree of its line.
                EXPECT_LT(r.coilGrains, r.mixGrains + WholeDegreeGrains(adp));
                // The supply air takes up the latent load from the room typed,
                // within the whole degree of the coil line and the grains shown.
                const double leaving = s.Reheat > 0 ? r.supplyGrains : r.coilGrains;
                const double takenUp = 0.68 * r.supplyCfm * (r.roomGrains - leaving);
                EXPECT_NEAR(takenUp, r.latBtuh, 0.68 * r.supplyCfm * (WholeDegreeGrains(adp) + 0.2) + 0.03 * r.latBtuh)
                    << "supply " << r.supplyCfm << " CFM";
            }
    std::cout << wet << " studies condensing, " << dry << " with a dry coil" << std::endl;
    EXPECT_GT(wet, 20);
    EXPECT_GT(dry, 10);
}

// The rooms that were shown drier than typed now keep the humidity
// typed; and the design whose drier outdoor air once needed a coil nine times
// larger needs one no larger than with the more humid air.
TEST_F(DryClimate, TheRoomIsDesignedAsTypedAndDrierAirNeedsNoBiggerCoil)
{
    const TypedDesign cases[] = {
        {{38, 25, 24, 60, 50000, 10000, 3000}, 1},
        {{40, 20, 26, 50, 30000, 6000, 1250}, 1},
        {{37, 22, 24, 55, 30000, 6000, 1250}, 1},
    };
    for (const TypedDesign& c : cases) {
        SCOPED_TRACE(Describe(c.d, c.units));
        const Outcome r = Drive(c.d, c.units);
        ASSERT_TRUE(r.shown);
        EXPECT_FALSE(r.dryCoil);
        EXPECT_FLOAT_EQ(r.s.RoomRH, c.d.roomRH);
    }
    // 31 °C and 26 % against 45 %, a room of 24 °C and 60 %, 237450 / 91700
    // kcal/h, 28140 m³/h of fresh air.
    const Design dry{31, 26, 24, 60, 237450 * kWattsPerKcalh, 91700 * kWattsPerKcalh, 28140};
    Design humid = dry;
    humid.outRH = 45;
    const Outcome a = Drive(dry, 2), b = Drive(humid, 2);
    ASSERT_TRUE(a.shown);
    ASSERT_TRUE(b.shown);
    EXPECT_FLOAT_EQ(a.s.RoomRH, 60.0f);
    EXPECT_EQ(a.s.Reheat, 0.0f);
    EXPECT_LE(a.s.CoilLoad, b.s.CoilLoad);
    EXPECT_LT(a.s.SupplyFlow, 1.1 * b.s.SupplyFlow);
}

// A sweep of the fresh air across the amount at which the dry air starts to
// take up the latent load by itself: the coil stops condensing there with
// little change of its capacity. Along the whole sweep the capacity moves by
// at most a few % for 1 % more fresh air; the largest steps come from the
// coil line's dew point passing between whole degrees of the table, the
// method's own rounding, which studies of humid outdoor air share.
TEST_F(DryClimate, TheCapacityMovesLittleWhereTheCoilStopsCondensing)
{
    const Design base{40, 20, 26, 50, 30000, 6000, 0};
    double largest = 0, atSwitch = 0;
    int switches = 0;
    for (int step = 0; step <= 400; ++step) {
        Design a = base, b = base;
        a.fresh = std::round(3000.0 * std::pow(1.0025, step));
        b.fresh = std::round(a.fresh * 1.01);
        const Outcome ra = Drive(a), rb = Drive(b);
        ASSERT_TRUE(ra.shown && rb.shown) << a.fresh;
        const double change = std::fabs(rb.coilBtuh - ra.coilBtuh) / ra.coilBtuh;
        largest = std::max(largest, change);
        if (ra.dryCoil != rb.dryCoil) {
            ++switches;
            EXPECT_FALSE(ra.dryCoil) << "more fresh air, a dry coil";
            atSwitch = std::max(atSwitch, change);
        }
    }
    std::cout << "largest capacity step for 1 % more fresh air: " << 100 * largest << " %, across the switch "
              << 100 * atSwitch << " %" << std::endl;
    EXPECT_GT(switches, 0);
    EXPECT_LT(atSwitch, 0.03);
    EXPECT_LT(largest, 0.05);
}

// The same design with more humid outdoor air (the same dry bulb) never gets
// a smaller coil, beyond what the whole degree of the coil line takes from
// the capacity; from outdoor air much drier than the room to air more humid
// than it, in both unit systems, as an amount and as a percentage.
TEST_F(DryClimate, MoreHumidOutdoorAirNeverNeedsASmallerCoil)
{
    const TypedDesign cases[] = {
        {{38, 24, 24, 60, 50000, 10000, 3000}, 1},
        {{40, 20, 26, 50, 30000, 6000, 5000}, 2},
        {{37, 22, 24, 55, 20000, 8000, 2000}, 6},
        {{39, 22, 26, 55, 30000, 6000, 3000}, 3},
        {{31, 26, 24, 60, 237450 * kWattsPerKcalh, 91700 * kWattsPerKcalh, 28140}, 2},
        {{38, 25, 24, 60, 50000, 10000, 20, true}, 1},
        {{40, 20, 26, 50, 30000, 6000, 40, true}, 6},
    };
    int compared = 0;
    for (const TypedDesign& c : cases) {
        SCOPED_TRACE(Describe(c.d, c.units));
        Outcome before;
        for (float rh = 18; rh <= 60; rh += 1) {
            Design d = c.d;
            d.outRH = rh;
            const Outcome r = Drive(d, c.units);
            if (!r.shown)
                continue;
            if (before.shown) {
                const float adp = before.s.ADP;
                const double allowance = 0.68 * before.supplyCfm * 1.1 * WholeDegreeGrains(adp) + 1.0;
                EXPECT_GE(r.coilBtuh, before.coilBtuh - allowance) << "outdoor RH " << rh;
                ++compared;
            }
            before = r;
        }
    }
    EXPECT_GT(compared, 250);
}

// One building, one unit: typed in metric or English units, or with its fresh
// air as the percentage of the supply air that its amount comes to, a design
// gets the same kind of coil and the same capacity within the rounding of what
// is typed (the temperatures to 0.1 °C or °F, the percentage to a whole one).
TEST_F(DryClimate, OneBuildingGetsOneUnitWhateverItsTyping)
{
    const Design designs[] = {
        {38, 25, 24, 60, 50000, 10000, 3000},   {39, 22, 26, 55, 30000, 6000, 3000},
        {40, 20, 26, 50, 30000, 6000, 1250},    {40, 20, 26, 50, 30000, 6000, 7000},
        {37, 22, 24, 55, 20000, 8000, 2000},    {38, 25, 26, 50, 20000, 4000, 6000},
        {40, 20, 24, 50, 5000, 8000, 1250},
    };
    for (const Design& d : designs) {
        SCOPED_TRACE(Describe(d, 1));
        const Outcome metric = Drive(d, 1);
        const Outcome english = Drive(d, 6);
        ASSERT_TRUE(metric.shown && english.shown);
        EXPECT_EQ(metric.dryCoil, english.dryCoil);
        EXPECT_NEAR(english.coilBtuh, metric.coilBtuh, 0.03 * metric.coilBtuh);
        // The same fresh air as the share of the supply air it comes to.
        Design share = d;
        share.percent = true;
        share.fresh = std::round(100.0 * d.fresh / metric.s.SupplyFlow);
        if (share.fresh >= 100)
            continue;   // all the supply air is fresh air: no share to type
        const Outcome percent = Drive(share, 1);
        ASSERT_TRUE(percent.shown);
        EXPECT_EQ(percent.dryCoil, metric.dryCoil) << share.fresh << " %";
        // A whole percentage and the loop's 4 % on the supply flow.
        EXPECT_NEAR(percent.coilBtuh, metric.coilBtuh, 0.04 * metric.coilBtuh) << share.fresh << " %";
    }
}

// The refusals that remain name their cause, and their advice works: a room
// typed too dry for the coil's lowest dew point is shown once its relative
// humidity is raised as the message advises, on the mixing road and with all
// the air fresh. A study whose room humidity changes nothing is not told to
// raise it.
TEST_F(DryClimate, ARefusalNamesItsCauseAndItsAdviceWorks)
{
    const QString raise = QStringLiteral("Δοκιμάστε να την αυξήσετε λίγο");
    struct Case {
        const char* what;
        Design d;
        bool advised;   // to raise the room humidity
        const char* cause = "Αισθητό Φορτίο";   // named where there is no advice
    };
    const Case cases[] = {
        // Outdoor air more humid than a dry room with no latent load: the
        // coil's lowest dew point lies above the room's.
        {"mixing, a room too dry", {38, 25, 22, 40, 5000, 0, 1000}, true},
        // All the air fresh, a large latent load: the coil at 48 °F leaves
        // air more humid than the room typed.
        {"all fresh air, a room too dry", {35, 40, 20, 35, 2000, 3000, 500, false, 2}, true},
        // Refusals that a more humid room does not mend name their cause and
        // give no advice: far more fresh air than a few hundred watts need,
        // which the supply air raised to it cannot carry; and all outdoor air,
        // so dry that, cooled without condensing in the flow the sensible
        // load needs, it would take up four times the latent load and leave
        // the room far drier than typed.
        {"more fresh air than the loads need", {36.4, 63, 21.3, 75, 1956, 790, 9001}, false},
        {"all fresh air, too dry for the room", {29.9, 28, 23.2, 71, 224792, 56461, 11270, false, 2}, false,
         "Ο Νωπός Αέρας είναι πολύ ξηρός"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome refused = Drive(c.d);
        ASSERT_FALSE(refused.shown);
        const std::string text = refused.message.toStdString();
        EXPECT_EQ(refused.message.contains(raise), c.advised) << text;
        if (!c.advised) {
            EXPECT_TRUE(refused.message.contains(QString::fromUtf8(c.cause))) << text;
        }
        // Raised as advised, in steps of 5 up to the window's 80 %, the study
        // is shown; where no advice is given, no humidity helps.
        bool shown = false;
        for (float rh = c.d.roomRH + 5; rh < 85 && !shown; rh += 5)
            shown = Drive(c.d, 1, std::min(rh, 80.0f)).shown;
        EXPECT_EQ(shown, c.advised);
    }
    // 35 °C and a wet bulb of 18.9 °C, a room of 24 °C, 238070 / 72750 kcal/h,
    // 8000 m³/h: refused at every room humidity from 54 to 80 % with the
    // advice to raise it, when the room took the outdoor humidity; now shown
    // at each, as typed.
    for (float rh = 54; rh <= 80; rh += 2) {
        SCOPED_TRACE(rh);
        Design d{35, 30, 24, rh, 238070 * kWattsPerKcalh, 72750 * kWattsPerKcalh, 8000};
        const Outcome r = Drive(d, 2);
        ASSERT_TRUE(r.shown) << r.message.toStdString();
        EXPECT_FLOAT_EQ(r.s.RoomRH, rh);
    }
    // All fresh air, reheated to carry the sensible load and too humid for the
    // room's latent load: the message says the supply air cannot take up the
    // room's moisture, and gives no advice.
    {
        UseDriverStudy(6);
        SummerDriverInput in;
        TypeAirStates(in, false, 90.4, 69, 0, 76.1, 79, 0);
        in.EnvWB = "81.8", in.SpaWB = "71.1";
        in.Sens = "70900", in.Lat = "60000", in.Amount = "8890", in.PerCent = "0";
        in.Thema = QStringLiteral("Μελέτη");
        in.KindIndex = 2, in.UnitsIndex = 5, in.OptAmount = true;
        ScriptedMessages messages{MsgAnswer::OK};
        NoStudyWindowView view;
        EXPECT_EQ(RunSummerCalculation(in, view), SummerRunResult::Stopped);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.LastText().contains(QStringLiteral("ΔΕΝ μπορεί να παραλάβει την Υγρασία")));
        EXPECT_FALSE(messages.LastText().contains(raise));
    }
}

// 100 % fresh air taking the loads on the same days. The fresh air of the
// results is the air the unit takes in, all it supplies, not the amount typed
// where the loads need more; and loads that no line of the coil carries with
// their sensible heat (a small sensible load, a large latent one) get the
// coil at 48 °F and a reheat, as on the mixing road, instead of a refusal.
TEST_F(DryClimate, AllFreshAirShowsTheAirTheUnitTakesIn)
{
    // Athens, a room of 26 °C / 50 %, 20000 / 4000 W, 1250 m³/h typed.
    const Outcome athens = Drive({38, 25, 26, 50, 20000, 4000, 1250, false, 2});
    ASSERT_TRUE(athens.shown);
    EXPECT_GT(athens.s.SupplyFlow, 5000.0f);
    EXPECT_EQ(athens.s.FreshAirFlow, athens.s.SupplyFlow);
    EXPECT_EQ(athens.s.FreshAirAmount, 1250.0f) << "the amount typed stays the input";
    StudyState file;
    QString kind;
    int16_t code = 0;
    ASSERT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code, file), RecordStatus::Ok);
    EXPECT_EQ(file.FreshAirFlow, athens.s.SupplyFlow) << "the study saved holds the air taken in";

    // Nicosia, a room of 24 °C / 50 %, 5000 / 8000 W and 2000 / 20000 W,
    // 1250 m³/h typed: a unit of all outdoor air, its coil at 48 °F (8.9 °C),
    // reheated to carry the sensible load, its supply air taking up the
    // latent load from the room typed.
    for (const auto& [sens, lat] : {std::pair{5000.0, 8000.0}, std::pair{2000.0, 20000.0}}) {
        SCOPED_TRACE(lat);
        const Outcome r = Drive({40, 20, 24, 50, sens, lat, 1250, false, 2});
        ASSERT_TRUE(r.shown) << r.message.toStdString();
        const StudyState& s = r.s;
        EXPECT_EQ(s.FreshAirFlow, s.SupplyFlow);
        EXPECT_GT(s.SupplyFlow, 1250.0f);
        EXPECT_NEAR(s.CoilDB, 10.4, 0.3);
        EXPECT_GT(s.Reheat, 0.0f);
        EXPECT_GT(s.SupplyDB, s.CoilDB);
        EXPECT_LT(s.SupplyDB, s.RoomDB);
        EXPECT_FLOAT_EQ(s.RoomRH, 50.0f);
        // The room's balances, from what is shown (metric: 0.335 W per m³/h
        // and K, the grains in English units).
        EXPECT_NEAR(0.68 * r.supplyCfm * (r.roomGrains - r.supplyGrains), r.latBtuh, 0.68 * r.supplyCfm * 0.2);
        EXPECT_NEAR(1.08 * r.supplyCfm * 1.8 * (s.RoomDB - s.SupplyDB), sens * kBtuhPerWatt,
                    1.08 * r.supplyCfm * 0.2);
    }
    const Outcome nicosia = Drive({40, 20, 24, 50, 5000, 8000, 1250, false, 2});
    EXPECT_NEAR(nicosia.s.SupplyFlow, 4500, 300);
    EXPECT_NEAR(nicosia.s.SupplyDB, 20.7, 0.5);
}

// 100 % fresh air taking the loads, over outdoor and room states, loads and
// amounts: a study that no unit of all outdoor air serves is refused with its
// cause (fog at the coil, supply air that cannot carry the sensible load, a
// coil state no coil reaches, a room humidity too low), never with the bare
// request to check the data.
TEST_F(DryClimate, EveryRefusalOfAllFreshAirNamesItsCause)
{
    const QString bare = QStringLiteral("ΕΛΕΓΞΤΕ τα Δεδομένα");
    int refused = 0;
    for (double outC : {30.0, 35.0, 40.0})
        for (float outRH : {20.0f, 45.0f, 70.0f})
            for (const auto& [roomC, roomRH] : {std::pair{22.0, 40.0f}, std::pair{24.0, 55.0f}, std::pair{26.0, 75.0f}})
                for (const auto& [sens, lat] : {std::pair{2000.0, 8000.0}, std::pair{20000.0, 4000.0},
                                                std::pair{60000.0, 30000.0}})
                    for (double fresh : {300.0, 3000.0, 12000.0}) {
                        const Design d{outC, outRH, roomC, roomRH, sens, lat, fresh, false, 2};
                        const Outcome r = Drive(d);
                        if (r.shown)
                            continue;
                        ++refused;
                        EXPECT_FALSE(r.message.contains(bare)) << Describe(d, 1) << ": " << r.message.toStdString();
                    }
    EXPECT_GT(refused, 0);
    // 30 °C / 20 %, a room of 24 °C / 55 %, 20000 / 4000 W: all outdoor air
    // through a coil that stays dry (about 3250 m³/h to carry the sensible
    // load) would take up some four times the latent load, leaving the room
    // near 36 %: the message says the outdoor air is too dry for the room.
    const Outcome dry = Drive({30, 20, 24, 55, 20000, 4000, 1250, false, 2});
    ASSERT_FALSE(dry.shown);
    EXPECT_TRUE(dry.message.contains(QStringLiteral("Ο Νωπός Αέρας είναι πολύ ξηρός"))) << dry.message.toStdString();
    EXPECT_FALSE(dry.message.contains(QStringLiteral("Δοκιμάστε"))) << dry.message.toStdString();
}
