#include "WinterCalc.h"

#include "WinterChecks.h"
#include "WinterPsychro.h"

#include "psychro/Psychro.h"
#include "shell/Files.h"
#include "shell/RecordFiles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace psychro;

namespace winter {
namespace {

constexpr float kBypassDry = 0.15f;   // fresh air drier than the room, or none
constexpr float kBypassHumid = 0.05f; // fresh air as humid as the room or more
// A coil may leave air this much colder (°F) than it receives, as rounding.
constexpr double kCoilRoundingF = 0.05;

// Ends the calculation with an error code.
struct CalcStop {
    int16_t code;
};

// A formula's double result stored as a single; a result that is not a
// finite single stops the calculation.
float S(double x)
{
    if (!(std::fabs(x) <= FLT_MAX))
        throw CalcStop{kCalcImpossible};
    return static_cast<float>(x);
}

double D(float x) { return static_cast<double>(x); }

bool FreshAirAsPercent(const StudyState& s) { return s.FreshAirKind == QLatin1String("P"); }

class Winter {
public:
    Winter(StudyState& state, const WaitBox& waitBox) : s(state), wait(waitBox) {}

    void run()
    {
        unitChoice();
        sizeForFreshAir();
        if (!supplyLimits())
            return;
        if (s.SummerAirFlow != 0.0f)
            s.SupplyFlow = s.SummerAirFlow;
        s.OutRH = S(D(s.OutRH) / 100.0);
        s.RoomRH = S(D(s.RoomRH) / 100.0);
        supplyPoint();
        if (s.FreshAirLoads == 0 && !mixing())
            return;
        coilPoint();
        if (s.FreshAirLoads != 0) {
            s.MixDB = s.OutDB;
            s.MixWB = s.OutWB;
            s.MixH = s.OutH;
            s.SupplyFlow = s.FreshAirFlow;
        }
        if (s.SummerAirFlow > s.SupplyFlow)
            s.SupplyFlow = s.SummerAirFlow;
        capacityAndWater();
        holdsTogether();
        finalValues();
        carriesTheLoad();
    }

private:
    StudyState& s;
    const WaitBox& wait;
    bool sameUnit = false;

    void showWait(bool visible)
    {
        if (wait)
            wait(visible);
    }

    bool freshWithoutLoads() const { return s.FreshAirLoads == 1; }

    // The supply temperature of the same unit, or the air flow of another.
    void unitChoice()
    {
        sameUnit = s.SummerAirFlow != 0.0f && s.SupplyDB == kNotComputedWinter;
        if (sameUnit) {
            s.SupplyDB = S(D(s.RoomDB) + D(s.SensLoad) / (kSensibleFactor * s.SummerAirFlow));
            return;
        }
        if (s.SupplyDB == kNotComputedWinter)  // the same unit without its summer air flow
            throw CalcStop{kNoAirFlow};
        // Another unit: its coil leaving temperature must lie above the room's,
        // or at it for fresh air that takes no load.
        const bool refused = freshWithoutLoads() ? s.SupplyDB < s.RoomDB : s.SupplyDB <= s.RoomDB;
        if (refused)
            throw CalcStop{kCoilTempRefused};
        // Beyond the end of the moist-air table, as for the same unit.
        if (s.SupplyDB > kSupplyStopF)
            throw CalcStop{kCoilTempTooHigh};
        if (s.SummerAirFlow == 0.0f && s.SupplyDB != 0.0f && s.SupplyDB != s.RoomDB)
            s.SummerAirFlow = S(D(s.SensLoad) / (kSensibleFactor * (D(s.SupplyDB) - s.RoomDB)));
    }

    // All the air fresh: the unit supplies the larger of the flow its supply
    // temperature was found for and the fresh air. When the fresh air is the
    // larger, the supply temperature is found again for the fresh-air flow, so
    // that the air supplied carries the room load and no more. (It only ever
    // comes down: below the coil leaving temperature given for another unit.)
    void sizeForFreshAir()
    {
        if (s.FreshAirLoads == 0 || FreshAirAsPercent(s) || !(s.FreshAirFlow > s.SummerAirFlow))
            return;
        const float supplyDB = S(D(s.RoomDB) + D(s.SensLoad) / (kSensibleFactor * s.FreshAirFlow));
        if (supplyDB < s.SupplyDB)
            s.SupplyDB = supplyDB;
    }

    // False when the calculation stops at the supply-temperature limits.
    bool supplyLimits()
    {
        if (!sameUnit)
            return true;
        if (s.SupplyDB > kSupplyStopF) {
            showWait(false);
            s.ErrorCode = kSupplyTooHot;
            MessagesPS(s);
            return false;
        }
        if (s.SupplyDB > kSupplyWarnF) {
            showWait(false);
            s.ErrorCode = kSupplyHotQuestion;
            MessagesPS(s);
            if (s.Answer == QLatin1String("YES")) {
                s.ErrorCode = 0;
                showWait(true);
            } else {
                s.ErrorCode = kSupplyTooHot;
                return false;
            }
        }
        return true;
    }

    float wetBulbOfRatio(float t, float w)
    {
        const float wb = WetBulbOfAir(t, w);
        if (!std::isfinite(wb))
            throw CalcStop{kCalcImpossible};
        return wb;
    }

    void supplyPoint()
    {
        s.SupplyWgr = s.RoomWgr;
        s.SupplyW = S(D(s.SupplyWgr) / kGrainsPerPound);
        s.SupplyH = S(Enthalpy(s.SupplyDB, s.SupplyW));
        s.SupplyWB = wetBulbOfRatio(s.SupplyDB, s.SupplyW);
    }

    // False when the fresh air exceeds the supply air.
    bool mixing()
    {
        if (FreshAirAsPercent(s))
            s.FreshAirFlow = S(D(s.FreshAirGiven) / 100.0 * s.SupplyFlow);
        const double q = s.SupplyFlow, qf = s.FreshAirFlow;
        if (!(q > 0.0) || qf < 0.0)
            throw CalcStop{kNoAirFlow};
        s.MixDB = S((qf * s.OutDB + (q - qf) * s.RoomDB) / q);
        if (s.MixDB < s.OutDB) {
            s.ErrorCode = kFreshAirExceedsSupply;
            return false;
        }
        s.MixWgr = S((qf * s.OutWgr + (q - qf) * s.RoomWgr) / q);
        s.MixW = S(D(s.MixWgr) / kGrainsPerPound);
        s.MixH = S((qf * s.OutH + (q - qf) * s.RoomH) / q);
        s.MixWB = wetBulbOfRatio(s.MixDB, s.MixW);
        return true;
    }

    void coilPoint()
    {
        s.CoilWB = s.SupplyWB;
        s.CoilWgr = s.FreshAirLoads == 0 ? s.MixWgr : s.OutWgr;
        s.CoilW = S(D(s.CoilWgr) / kGrainsPerPound);
        s.CoilH = s.SupplyH;
        s.CoilDB = S(DryBulbFromEnthalpy(s.CoilH, s.CoilW));
    }

    void capacityAndWater()
    {
        const double added = D(s.SupplyWgr) - s.CoilWgr;
        s.CoilLoad = S(std::fabs(kMassFlowFactor * s.SupplyFlow * (D(s.MixH) - s.CoilH)));
        s.HumidifierWater = S(added * s.SupplyFlow / kGrainsPerPound);
        s.HumidifierWaterKg = S(D(s.SupplyFlow) * kM3hPerCfm * kHumidifierKgPerM3hGrain * added);
    }

    // Refuses a study whose unit no air handler can have.
    void holdsTogether()
    {
        for (float v : {s.SupplyFlow, s.FreshAirFlow, s.SupplyDB, s.SupplyWB, s.SupplyH, s.MixDB,
                        s.MixWB, s.MixH, s.CoilDB, s.CoilWB, s.CoilH, s.CoilLoad, s.HumidifierWater,
                        s.HumidifierWaterKg})
            if (!std::isfinite(v))
                throw CalcStop{kCalcImpossible};
        if (!(s.SupplyFlow > 0.0f) || (s.FreshAirLoads != 0 && !(s.FreshAirFlow > 0.0f)))
            throw CalcStop{kNoAirFlow};
        // Air beyond saturation, judged by its humidity ratio (the mixing point
        // of 100 % fresh air is the outdoor point).
        const float mixGrains = s.FreshAirLoads == 0 ? s.MixWgr : s.OutWgr;
        if (BeyondSaturation(s.MixDB, s.MixWB, mixGrains) || BeyondSaturation(s.CoilDB, s.CoilWB, s.CoilWgr)
            || BeyondSaturation(s.SupplyDB, s.SupplyWB, s.SupplyWgr))
            throw CalcStop{kFoggingPoint};
        if (D(s.CoilDB) < D(s.MixDB) - kCoilRoundingF)
            throw CalcStop{kCoilCools};
        // The humidifier adds water; the room never asks it to take any out
        // (the room takes the humidity of wetter fresh air, see
        // RoomTakesOutdoorHumidity), so a negative water is a fault.
        if (s.HumidifierWater < 0.0f || s.HumidifierWaterKg < 0.0f)
            throw CalcStop{kCalcImpossible};
        // Air that is not beyond saturation has its wet bulb at its dry bulb
        // at most; the searches may stop on the whole degree above it. The
        // humidifier keeps the wet bulb: the coil's is the supply's.
        s.MixWB = std::min(s.MixWB, s.MixDB);
        s.SupplyWB = std::min(s.SupplyWB, s.SupplyDB);
        s.CoilWB = std::min(s.SupplyWB, s.CoilDB);
    }

    void finalValues()
    {
        s.RoomRH = S(D(s.RoomRH) * 100.0);
        s.RoomRH = Round2(s.RoomRH);
        s.OutRH = S(D(s.OutRH) * 100.0);
        s.OutRH = Round2(s.OutRH);
        for (float* v : {&s.OutDB, &s.OutWB, &s.RoomDB, &s.RoomWB, &s.MixDB, &s.MixWB, &s.CoilDB,
                         &s.CoilWB, &s.SupplyDB, &s.SupplyWB, &s.OutWgr, &s.RoomWgr, &s.MixWgr,
                         &s.CoilWgr, &s.SupplyWgr})
            *v = Round1(*v);
        for (float* v : {&s.OutH, &s.RoomH, &s.MixH, &s.CoilH, &s.SupplyH})
            *v = Round2(*v);
        for (float* v : {&s.SupplyFlow, &s.SummerAirFlow, &s.CoilLoad})
            *v = RoundWhole(*v);
        // With all the air fresh, the fresh air of the results is all the unit
        // supplies (the summer flow when that is more than the amount given),
        // as its loads are.
        if (s.FreshAirLoads != 0)
            s.FreshAirFlow = s.SupplyFlow;
        const double qf = freshAirFlow();
        s.FreshAirSensLoad = RoundWhole(kSensibleFactor * qf * (D(s.RoomDB) - s.OutDB));
        s.FreshAirLatLoad = RoundWhole(kLatentFactor * qf * (D(s.RoomWgr) - s.OutWgr));
        s.HumidifierWater = Round2(s.HumidifierWater);
        s.HumidifierWaterKg = Round2(s.HumidifierWaterKg);
        s.HighRHResults[26] = s.HumidifierWaterKg;
    }

    // The fresh air the loads of the results are for: the amount given, the
    // percentage of the supply flow, all of the supply flow with 100 % fresh
    // air, none with 100 % recirculation (whose 0.1 CFM only marks the kind).
    double freshAirFlow() const
    {
        if (s.KindRecirc100 == 1)
            return 0.0;
        if (s.FreshAirLoads != 0)
            return s.SupplyFlow;
        return s.FreshAirFlow;
    }

    // The supply flow as shown is positive on every road; on every road that
    // carries the room load (all but fresh air that takes no load) the supply
    // air, as shown, carries it within the tolerance and what the rounding of
    // the shown flow and temperatures can change.
    void carriesTheLoad()
    {
        // A flow that shows as none is no unit, whatever the road.
        if (!(s.SupplyFlow > 0.0f))
            throw CalcStop{kNoAirFlow};
        if (freshWithoutLoads())
            return;
        // The shown temperatures are rounded to 0.1 °F, the flow to a whole CFM.
        if (!CarriesSensibleLoad(s.SupplyFlow, D(s.SupplyDB) - s.RoomDB, s.SensLoad, 0.1, 0.5))
            throw CalcStop{kLoadNotCarried};
    }
};

// Humidity ratio, grains and enthalpy of an air state from its dry and wet bulb.
void airPoint(float t, float wb, float& w, float& grains, float& h)
{
    const AirProperties a = AirFromWetBulb(t, wb);
    w = a.W;
    grains = a.Wgr;
    h = a.H;
}

// The outdoor air is more humid than the room: the room takes its humidity
// ratio (a humidifier adds water, it cannot take any out), and its relative
// humidity (a fraction), wet bulb and enthalpy follow from its dry bulb and
// that humidity.
void RoomTakesOutdoorHumidity(StudyState& s)
{
    s.RoomW = s.OutW;
    s.RoomWgr = s.OutWgr;
    const float pv = S(VapourPressure(s.RoomW));
    s.RoomRH = S(D(pv) / SaturationPressure(s.RoomDB));
    const float wb = WetBulbOfAir(s.RoomDB, s.RoomW);
    if (!std::isfinite(wb))
        throw CalcStop{kCalcImpossible};
    s.RoomWB = std::min(wb, s.RoomDB);
    s.RoomH = S(Enthalpy(s.RoomDB, s.RoomW));
}

void bypassAndRoomHumidity(StudyState& s)
{
    if (s.FreshAirSensLoad == 0.0f && s.FreshAirLatLoad == 0.0f) {
        s.BF = kBypassDry;
    } else if (s.FreshAirLatLoad == 0.0f) {
        s.RoomW = s.OutW;
        s.RoomWgr = s.OutWgr;
        s.BF = kBypassHumid;
    } else if (s.FreshAirLatLoad < 0.0f) {
        RoomTakesOutdoorHumidity(s);
        s.BF = kBypassHumid;
        s.FreshAirLatLoad = 0.0f;
    } else {
        s.BF = kBypassDry;
    }
}

} // namespace

void Convert_British(StudyState& s)
{
    s.OutDB = CelsiusToFahrenheit1(s.OutDB);
    s.OutWB = CelsiusToFahrenheit1(s.OutWB);
    s.RoomDB = CelsiusToFahrenheit1(s.RoomDB);
    s.RoomWB = CelsiusToFahrenheit1(s.RoomWB);
    if (s.FreshAirKind == QLatin1String("C")) {
        s.FreshAirFlow = Round1(s.FreshAirFlow / kM3hPerCfm);
        s.FreshAirGiven = Round1(s.FreshAirGiven / kM3hPerCfm);
    }
    if (s.SupplyDB != kNotComputedWinter)
        s.SupplyDB = CelsiusToFahrenheit1(s.SupplyDB);
    if (s.SummerAirFlow != 0.0f)
        s.SummerAirFlow = Round1(s.SummerAirFlow / kM3hPerCfm);
    if (s.MetricUnits != 32) {
        s.SensLoad = Single(double(s.SensLoad) * kBtuhPerKcalhExact);
        s.LatLoad = Single(double(s.LatLoad) * kBtuhPerKcalhExact);
    }
}

void Convert_Metric(StudyState& s)
{
    auto point = [](float& db, float& wb, float& h) {
        db = FahrenheitToCelsius1(db);
        wb = FahrenheitToCelsius1(wb);
        h = Single(h * kKcalkgPerBtulb);
    };
    point(s.OutDB, s.OutWB, s.OutH);
    point(s.RoomDB, s.RoomWB, s.RoomH);
    point(s.MixDB, s.MixWB, s.MixH);
    point(s.CoilDB, s.CoilWB, s.CoilH);
    if (s.FreshAirKind == QLatin1String("C")) {
        s.FreshAirFlow = Round1(s.FreshAirFlow * kM3hPerCfm);
        s.FreshAirGiven = Round1(s.FreshAirGiven * kM3hPerCfm);
    } else if (s.FreshAirKind == QLatin1String("P")) {
        s.FreshAirFlow = Single(s.FreshAirFlow * kM3hPerCfm);
    }
    if (s.SupplyDB == kNotComputed)
        s.SupplyDB = s.SupplyWB = s.SupplyH = 0.0f;
    else
        point(s.SupplyDB, s.SupplyWB, s.SupplyH);
    s.SupplyFlow = Round1(s.SupplyFlow * kM3hPerCfm);
    if (s.MetricUnits != 32) {
        for (float* load : {&s.SensLoad, &s.LatLoad, &s.CoilLoad, &s.FreshAirSensLoad,
                            &s.FreshAirLatLoad, &s.Reheat})
            *load = Single(double(*load) / kBtuhPerKcalhExact);
    }
}

void WinterCalc(StudyState& state, const WaitBox& wait)
{
    try {
        Winter(state, wait).run();
    } catch (const CalcStop& stop) {
        state.ErrorCode = stop.code;
    }
}

void CalculateWinterStudy(StudyState& s, const WaitBox& wait)
{
    if (s.FreshAirKind == QLatin1String("C"))
        s.FreshAirFlow = s.FreshAirGiven;
    try {
        airPoint(s.OutDB, s.OutWB, s.OutW, s.OutWgr, s.OutH);
        airPoint(s.RoomDB, s.RoomWB, s.RoomW, s.RoomWgr, s.RoomH);
        const bool fresh100Only = s.KindMixing != 1 && s.KindRecirc100 != 1 && s.KindFresh100 == 1;
        if (!fresh100Only) {
            const double qf = s.FreshAirFlow;
            s.FreshAirSensLoad = S(kSensibleFactor * qf * (D(s.RoomDB) - s.OutDB));
            s.FreshAirLatLoad = S(kLatentFactor * qf * (D(s.RoomWgr) - s.OutWgr));
            bypassAndRoomHumidity(s);
        } else if (s.OutWgr > s.RoomWgr) {
            // All the air fresh and wetter than the room: no water to add,
            // and the supply keeps the fresh air's humidity.
            RoomTakesOutdoorHumidity(s);
        }
    } catch (const CalcStop& stop) {
        s.ErrorCode = stop.code;
        return;
    }
    WinterCalc(s, wait);
    if (s.ErrorCode == kSupplyTooHot)
        return;
    if (s.OutRH < 1.0f)
        s.OutRH = static_cast<float>(D(s.OutRH) * 100.0);
    if (s.RoomRH < 1.0f)
        s.RoomRH = static_cast<float>(D(s.RoomRH) * 100.0);
    s.OutRH = Round2(s.OutRH);
    s.RoomRH = Round2(s.RoomRH);
}

void Calculate(StudyState& s, const WaitBox& wait)
{
    s.AppPath = ProgramFolderPath();
    QString kindWord;
    if (ReadStudyInputFile(kindWord, s) != RecordStatus::Ok) {
        s.ErrorCode = kInputUnreadable;
        return;
    }
    s.SupplyFlow = 0.0f;
    if (s.MetricUnits == 1 || s.MetricUnits == 32)
        Convert_British(s);
    CalculateWinterStudy(s, wait);
}

} // namespace winter
