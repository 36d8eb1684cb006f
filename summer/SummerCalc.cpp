#include "SummerCalc.h"

#include "SummerPsychro.h"
#include "SummerSoundness.h"
#include "shell/RecordFiles.h"
#include "shell/Files.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

using namespace psychro;

namespace {

constexpr float kBypassLow = 0.05f;
constexpr float kBypassHigh = 0.15f;
constexpr float kEshfTolerance = 0.01f;
// A line that falls short of its target by more than this goes on for sure,
// whatever the roundings of the trial.
constexpr double kSurelyShort = 0.0101;
constexpr float kDryCoilTolerance = 0.01f;   // gr/lb
// The grains are shown to 0.1 gr/lb: what a difference of two may miss.
constexpr double kShownGrains = 0.1;
constexpr float kFreshAirTolerance = 0.04f;  // relative change of the supply flow
constexpr float kFirstAdpTrial = 45.0f;
constexpr float kRestartAdp = 48.0f;
constexpr float kFirstDryCoilTrial = 30.0f;
constexpr float kFirstWetBulbTrial = 30.0f;
// The supply flow of 100 % fresh air is settled when a pass changes it by no
// more than this (CFM): a tenth of the whole CFM it is rounded to.
constexpr double kFlowSettled = 0.05;

// Ends the calculation with an error code.
struct CalcStop {
    int16_t code;
    UnsoundCause cause = UnsoundCause::CoilState;  // for a unit that cannot exist
};

// A formula's double result stored as a single. A result that is not a finite
// single (a division by zero, an overflow) stops the calculation.
float S(double x)
{
    if (!(std::fabs(x) <= FLT_MAX))
        throw CalcStop{kCalcImpossible};
    return static_cast<float>(x);
}

double D(float x) { return static_cast<double>(x); }

class SummerCalculation {
public:
    SummerCalculation(StudyState& state, const QString& kindWord)
        : s(state), recirculationOnly(kindWord == QLatin1String("AA_100")),
          freshAirPercent(state.FreshAirKind == QLatin1String("P"))
    {
    }

    void run()
    {
        airPoint(s.OutDB, s.OutWB, s.OutW, s.OutWgr, s.OutH);
        airPoint(s.RoomDB, s.RoomWB, s.RoomW, s.RoomWgr, s.RoomH);
        if (s.KindFresh100 == 1 && s.KindMixing != 1 && s.KindRecirc100 != 1) {
            setBypass(kBypassLow);
            freshAir100();
        } else {
            mainRoad();
        }
    }

private:
    StudyState& s;
    const bool recirculationOnly;  // the kind word "AA_100"
    const bool freshAirPercent;    // fresh air given as a percentage ("P")
    SaturationLookup lookup;
    float b = 0.0f;  // bypass factor of the coil
    // The room's humidity as typed (humidity ratio, grains, relative humidity,
    // wet bulb).
    struct {
        float w, grains, rh, wb;
    } typedRoom{};
    // The last pass dries outdoor air that is drier than the room, the fresh
    // air being too little to take up the room's latent load by itself.
    bool dryAirCondensing = false;
    // 100 % fresh air whose loads ask for a line below every line of the coil
    // (the downward search found none): a sensible heat factor that no dew
    // point gives without a reheat. The road that searched it ends there.
    bool noCoilLine = false;

    void setBypass(float value) { b = s.BF = value; }

    // ------------------------------------------------------------- kernel steps

    float enthalpy(float t, float w) { return S(Enthalpy(t, w)); }

    float wetBulb(float t, float pw)
    {
        return S(WetBulbSearch(lookup, t, pw, kFirstWetBulbTrial, false));
    }
    float wetBulbOfRatio(float t, float w) { return wetBulb(t, S(VapourPressure(w))); }

    // Humidity ratio, grains and enthalpy of air of dry bulb t and wet bulb wb.
    void airPoint(float t, float wb, float& w, float& grains, float& h)
    {
        const float ps = lookup.pressure(wb);
        const float pv = S(Carrier(t, wb, ps));
        w = S(HumidityRatio(pv));
        grains = S(kGrainsPerPound * D(w));
        h = enthalpy(t, w);
    }

    void freshAirLoads(float flow)
    {
        s.FreshAirSensLoad = S(kSensibleFactor * flow * (D(s.OutDB) - s.RoomDB));
        s.FreshAirLatLoad = S(kLatentFactor * flow * (D(s.OutWgr) - s.RoomWgr));
    }

    double coilSensible() const { return D(s.SensLoad) + D(b) * s.FreshAirSensLoad; }
    double coilLatent() const { return D(s.LatLoad) + D(b) * s.FreshAirLatLoad; }
    // The denominator adds its four terms from left to right, as written.
    float eshf()
    {
        const double sensible = coilSensible();
        return S(sensible / (sensible + s.LatLoad + D(b) * s.FreshAirLatLoad));
    }

    // The supply flow that carries the sensible loads and `reheat` at `adp`.
    float supplyFlowAt(float adp, float reheat)
    {
        return S((coilSensible() + reheat) / (kSensibleFactor * (1.0 - b) * (D(s.RoomDB) - adp)));
    }

    void mixFromOutdoor()
    {
        s.MixDB = s.OutDB;
        s.MixWB = s.OutWB;
        s.MixH = s.OutH;
        s.MixRH = s.OutRH;
        s.MixW = s.OutW;
        s.MixWgr = s.OutWgr;
    }

    // Saturation humidity ratio at the whole temperature a, into AdpW/AdpWgr.
    void saturatedAt(float a)
    {
        s.AdpW = S(SaturationHumidityRatio(lookup, a));
        s.AdpWgr = S(kGrainsPerPound * D(s.AdpW));
    }

    // Sensible heat factor of the line from the room to the saturated air at a
    // (saturatedAt(a) must have run).
    float lineAt(float a)
    {
        return S(LineSensibleHeatFactor(D(s.RoomDB) - a, D(s.RoomWgr) - s.AdpWgr));
    }

    void adpTrial(float a)
    {
        saturatedAt(a);
        s.EshfLine = s.EshfReached = lineAt(a);
    }

    // Whether the last trial's line meets the sensible heat factor `target`.
    bool trialMeets(float target) const { return std::fabs(S(D(target) - s.EshfLine)) <= kEshfTolerance; }

    // The dew point a search ends with; the searches for the reheat's target
    // clear the reheat as they end.
    float searchEnds(float adp, bool clearsReheat)
    {
        if (clearsReheat)
            s.Reheat = 0.0f;
        return adp;
    }

    // The apparatus dew point on the line of sensible heat factor `target`: trials
    // by whole degrees up from 45 °F, interpolated between the last two. AdpW and
    // AdpWgr are left at the whole degree above an interpolated point. When the
    // 45 °F trial is already past the target, the main road restarts at 48 °F;
    // the 100 % fresh-air road searches downwards instead.
    // Whether the trial at a certainly goes on (its line falls short of the
    // target by more than the tolerance), told without the division of the
    // line and without storing the trial or touching the look-up: it settles
    // most trials of a search, and any trial it does not settle is made in
    // full (so the trial that ends the search leaves the state and the look-up
    // as before). a is a whole degree of the table.
    bool certainlyShort(float a, double target)
    {
        const float w = SaturationHumidityRatio(static_cast<int>(a));
        const double grains = S(D(kGrainsPerPound) * w);
        const double sensible = 0.244 * (D(s.RoomDB) - a);
        const double whole = sensible + (1076.0 / D(kGrainsPerPound)) * (D(s.RoomWgr) - grains);
        return whole > 0.0 && std::fabs(target) < 100.0 && sensible < (target - kSurelyShort) * whole;
    }

    float adpSearch(float target, bool restartAt48, bool clearsReheat)
    {
        float a = kFirstAdpTrial;
        float aPrev = 0.0f, linePrev = 0.0f;
        bool previousMade = false;  // aPrev and linePrev hold the trial below a
        for (bool first = true; a <= kTableLast; first = false) {
            if (certainlyShort(a, target)) {
                aPrev = a;
                previousMade = false;
                a += 1.0f;
                continue;
            }
            if (!first && !previousMade) {
                // The trial below went on: make it in full for the interpolation.
                SaturationLookup scratch;
                const float wBelow = S(SaturationHumidityRatio(scratch, aPrev));
                const float grainsBelow = S(kGrainsPerPound * D(wBelow));
                linePrev = S(LineSensibleHeatFactor(D(s.RoomDB) - aPrev, D(s.RoomWgr) - grainsBelow));
            }
            adpTrial(a);
            if (trialMeets(target))
                return searchEnds(a, clearsReheat);
            if (target > s.EshfLine) {
                aPrev = a;
                linePrev = s.EshfLine;
                previousMade = true;
                a += 1.0f;
                continue;
            }
            if (first)
                return restartAt48 ? restart48() : adpSearchDown(target, clearsReheat);
            return searchEnds(S(aPrev + (D(target) - linePrev) / (D(s.EshfLine) - linePrev)), clearsReheat);
        }
        // No trial met the line: the last one is left as made.
        if (!previousMade)
            adpTrial(aPrev);
        throw CalcStop{kCalcImpossible};
    }

    float restart48()
    {
        setBypass(kBypassLow);
        saturatedAt(kRestartAdp);
        const float e48 = lineAt(kRestartAdp);
        s.Reheat = S(D(e48) / (1.0 - e48) * coilLatent() - coilSensible());
        return kRestartAdp;
    }

    // Downward search from 45 °F; leaves the trial values of the whole degree
    // above the point found, as the upward search does.
    float adpSearchDown(float target, bool clearsReheat)
    {
        float high = kFirstAdpTrial;
        float lineHigh = s.EshfLine;
        for (float a = high - 1.0f; a >= kTableFirst; high = a, a -= 1.0f) {
            adpTrial(a);
            if (trialMeets(target))
                return searchEnds(a, clearsReheat);
            if (target > s.EshfLine) {
                const float adp = S(a + (D(target) - s.EshfLine) / (D(lineHigh) - s.EshfLine));
                adpTrial(high);
                return searchEnds(adp, clearsReheat);
            }
            lineHigh = s.EshfLine;
        }
        noCoilLine = true;
        return s.ADP;  // the dew point held stays
    }

    // Dry coil: the dew point of the room air, by whole degrees up from 30 °F,
    // interpolated on the humidity ratio; downwards when the room dew point lies
    // below 30 °F.
    float dryCoilSearch()
    {
        auto within = [&] { return std::fabs(S(D(s.AdpWgr) - s.RoomWgr)) <= kDryCoilTolerance; };
        auto between = [&](float aLow, float wLow, float wHigh) {
            return S(aLow + (D(s.RoomW) - wLow) / (D(wHigh) - wLow));
        };
        float a = kFirstDryCoilTrial;
        saturatedAt(a);
        if (within())
            return a;
        if (s.AdpWgr < s.RoomWgr) {
            while (a < kTableLast) {
                const float aPrev = a, wPrev = s.AdpW;
                a += 1.0f;
                saturatedAt(a);
                if (within())
                    return a;
                if (!(s.AdpWgr < s.RoomWgr))
                    return between(aPrev, wPrev, s.AdpW);
            }
        } else {
            while (a > kTableFirst) {
                const float aHigh = a, wHigh = s.AdpW;
                a -= 1.0f;
                saturatedAt(a);
                if (within())
                    return a;
                if (s.AdpWgr < s.RoomWgr) {
                    const float adp = between(a, s.AdpW, wHigh);
                    saturatedAt(aHigh);
                    return adp;
                }
            }
        }
        throw CalcStop{kCalcImpossible};
    }

    // ------------------------------------------------------------- main road

    // Outdoor air drier than the room: whether the fresh air, replacing room
    // air of the humidity typed, takes up the room's latent load by itself
    // (0.68 x fresh air x the grains between the two), within the rounding of
    // the grains shown. Only then does the coil stay dry.
    bool dryFreshAirTakesLatentLoad(float freshAir) const
    {
        const double grains = D(typedRoom.grains) - s.OutWgr + kShownGrains;
        return kLatentFactor * D(freshAir) * grains >= D(s.LatLoad);
    }

    // The room as typed, given back to the state after passes that held it
    // at the outdoor humidity for a dry coil.
    void restoreTypedRoom()
    {
        s.RoomW = typedRoom.w;
        s.RoomWgr = typedRoom.grains;
        s.RoomRH = typedRoom.rh;
        s.RoomWB = typedRoom.wb;
    }

    void mainRoad()
    {
        typedRoom = {s.RoomW, s.RoomWgr, s.RoomRH, s.RoomWB};
        const bool recirc = s.KindRecirc100 == 1;
        float previousFlow = 0.0f;
        bool freshAirAlone = false;  // the fresh air alone is the supply air
        // With the fresh air as an amount the dry coil is decided once, from
        // that amount. As a percentage the passes keep a dry coil for dry
        // outdoor air until the flow settles; the fresh air it settles on
        // decides, and where it falls short the passes go on with the coil
        // drying the air.
        const bool amountDecides = !(freshAirPercent && s.KindMixing != 0);
        bool dryCoilAllowed = !amountDecides || dryFreshAirTakesLatentLoad(s.FreshAirFlow);
        for (int pass = 1;; ++pass) {
            if (pass > kFreshAirPercentMaxPasses)
                throw CalcStop{kCalcNotSettled};
            // Every pass starts from the room typed: a pass that held it at the
            // outdoor humidity for a dry coil does not decide the next one.
            restoreTypedRoom();
            if (s.FreshAirFlow == 0.0f || recirculationOnly) {
                s.FreshAirSensLoad = s.FreshAirLatLoad = 0.0f;
            } else {
                freshAirLoads(s.FreshAirFlow);
            }

            bool dryFreshAir = false;  // this pass keeps the coil dry for the dry fresh air
            dryAirCondensing = false;
            if (s.FreshAirSensLoad == 0.0f && s.FreshAirLatLoad == 0.0f) {
                setBypass(kBypassHigh);
            } else if (s.FreshAirLatLoad == 0.0f) {
                s.RoomW = s.OutW;
                s.RoomWgr = s.OutWgr;
                setBypass(kBypassLow);
            } else if (s.FreshAirLatLoad < 0.0f && dryCoilAllowed) {
                s.RoomW = s.OutW;
                s.RoomWgr = s.OutWgr;
                setBypass(kBypassLow);
                s.FreshAirLatLoad = 0.0f;
                const float pv = S(VapourPressure(s.RoomW));
                s.RoomRH = S(D(pv) / lookup.pressure(s.RoomDB));
                s.RoomWB = wetBulb(s.RoomDB, pv);
                s.ESHF = 1.0f;
                dryFreshAir = true;
            } else {
                // Outdoor air more humid than the room, or drier but too
                // little of it: the room keeps the humidity typed and the coil
                // takes out what the fresh air does not.
                dryAirCondensing = s.FreshAirLatLoad < 0.0f;
                setBypass(s.RoomRH < 65.0f ? kBypassHigh : kBypassLow);
            }
            if (!dryFreshAir)
                s.ESHF = eshf();
            // The pass that ends the road with a dry coil for a fresh-air
            // percentage: the fresh air settled on must take up the load, or
            // the passes go on drying the air.
            auto dryCoilFallsShort = [&] {
                if (amountDecides || !dryFreshAir || dryFreshAirTakesLatentLoad(s.FreshAirFlow))
                    return false;
                dryCoilAllowed = false;
                return true;
            };

            float adp = 0.0f;
            if (s.ESHF == 1.0f) {
                setBypass(kBypassLow);
                adp = dryCoilSearch();
                // The dry coil has no line of its own: the factor reached is 1.
                s.EshfReached = s.ESHF;
                const float flow = supplyFlowAt(adp, 0.0f);
                if (!(flow > s.FreshAirFlow)) {
                    if (dryCoilFallsShort())
                        continue;
                    s.SupplyFlow = s.FreshAirFlow;
                    s.ADP = S(D(s.RoomDB) - coilSensible() / (kSensibleFactor * (1.0 - b) * s.FreshAirFlow));
                    s.AdpH = enthalpy(s.ADP, s.AdpW);
                    mixFromOutdoor();
                    freshAirAlone = true;
                    break;
                }
            } else {
                adp = adpSearch(s.ESHF, true, true);
            }

            s.ADP = adp;
            s.AdpH = enthalpy(s.ADP, s.AdpW);
            s.SupplyFlow = std::fabs(supplyFlowAt(s.ADP, s.Reheat));

            if (freshAirPercent && s.KindMixing != 0) {
                const float change = S(std::fabs(D(previousFlow) - s.SupplyFlow) / s.SupplyFlow);
                s.FreshAirFlow = S(D(s.FreshAirGiven) / 100.0 * s.SupplyFlow);
                if (change > kFreshAirTolerance || dryCoilFallsShort()) {
                    previousFlow = s.SupplyFlow;
                    continue;
                }
            }
            break;
        }

        if (!freshAirAlone) {
            // Dry outdoor air that the coil dries further at 48 °F with a
            // reheat, and more of it than the flow the loads need: the unit
            // supplies all of it, as 100 % fresh air.
            if (dryAirCondensing && s.Reheat != 0.0f && s.SupplyFlow < s.FreshAirFlow) {
                const float flow = outdoorFlowAt48();
                if (!(flow > s.FreshAirFlow)) {
                    outdoorAirReheated(s.FreshAirFlow, flow < s.FreshAirFlow);
                    freshAirAlone = true;
                }
            }
        }
        if (!freshAirAlone) {
            if (s.SupplyFlow < s.FreshAirFlow && s.KindRecirc100 == 0) {
                // Dry outdoor air that the coil dries further: the coil runs
                // with the bypass factor the dew point is worked out with, so
                // that the whole fresh air supplied carries the sensible load.
                if (dryAirCondensing)
                    setBypass(kBypassLow);
                s.SupplyFlow = s.FreshAirFlow;
                s.ADP = S(D(s.RoomDB) - (D(s.SensLoad) + 0.05 * s.FreshAirSensLoad)
                                          / ((1.0 - 0.05) * kSensibleFactor * s.SupplyFlow));
            }
            if (recirc) {
                s.MixDB = s.RoomDB;
                s.MixWB = s.RoomWB;
                s.MixW = s.RoomW;
                // Also the grains, so that no value of an earlier study is
                // left in the mixing point that is shown and rounded.
                s.MixWgr = s.RoomWgr;
                s.MixH = s.RoomH;
                s.CoilH = S(D(s.RoomH) - (D(s.SensLoad) + s.LatLoad) / (kMassFlowFactor * s.SupplyFlow));
            } else {
                const double f = s.FreshAirFlow, sf = s.SupplyFlow;
                s.MixDB = S((f * s.OutDB + (sf - f) * s.RoomDB) / sf);
                s.MixWgr = S((f * s.OutWgr + (sf - f) * s.RoomWgr) / sf);
                s.MixW = S(D(s.MixWgr) / kGrainsPerPound);
                s.MixWB = wetBulbOfRatio(s.MixDB, s.MixW);
                s.MixH = enthalpy(s.MixDB, s.MixW);
            }
        }

        coilPoint();
        // Dry outdoor air whose coil line starts above the humidity of the
        // air it cools (the dew point's whole degree, or a percentage whose
        // larger flow brings in enough dry air): a coil adds no water, the
        // air leaves it as humid as it came.
        if (dryAirCondensing && s.CoilW > s.MixW) {
            s.CoilW = s.MixW;
            s.CoilWgr = S(kGrainsPerPound * D(s.CoilW));
            s.CoilWB = wetBulbOfRatio(s.CoilDB, s.CoilW);
        }
        if (!recirc) {
            s.CoilH = enthalpy(s.CoilDB, s.CoilW);
            if (s.Reheat != 0.0f)
                supplyFromReheat();
        }
        s.CoilLoad = recirc ? S(D(s.SensLoad) + s.LatLoad)
                            : S(kMassFlowFactor * s.SupplyFlow * (D(s.MixH) - s.CoilH));
        finalRounding(false);
        if (s.RoomRH >= 71.0f)
            highHumidity();
        s.FinalBF = b;
    }

    void coilPoint()
    {
        s.CoilDB = S(s.ADP + D(b) * (D(s.MixDB) - s.ADP));
        s.CoilW = S(s.AdpW + D(b) * (D(s.MixW) - s.AdpW));
        s.CoilWgr = S(kGrainsPerPound * D(s.CoilW));
        s.CoilWB = wetBulbOfRatio(s.CoilDB, s.CoilW);
    }

    void supplyFromReheat()
    {
        s.SupplyDB = S(s.CoilDB + D(s.Reheat) / (kSensibleFactor * s.SupplyFlow));
        s.SupplyW = s.CoilW;
        s.SupplyWgr = s.CoilWgr;
        s.SupplyH = enthalpy(s.SupplyDB, s.SupplyW);
        s.SupplyWB = wetBulbOfRatio(s.SupplyDB, s.SupplyW);
    }

    // The rounding at the end of a calculation. The 100 % fresh-air road rounds
    // the supply point only when it has a reheat and never resets it.
    void finalRounding(bool freshAir100)
    {
        if (s.RoomRH < 1.0f)
            s.RoomRH = S(100.0 * s.RoomRH);
        if (s.OutRH < 1.0f)
            s.OutRH = S(100.0 * s.OutRH);
        s.RoomRH = Round2(s.RoomRH);
        s.OutRH = Round2(s.OutRH);
        for (float* v : {&s.OutDB, &s.OutWB, &s.RoomDB, &s.RoomWB, &s.MixDB, &s.MixWB, &s.CoilDB,
                         &s.CoilWB, &s.OutWgr, &s.RoomWgr, &s.MixWgr, &s.CoilWgr})
            *v = Round1(*v);
        for (float* v : {&s.OutH, &s.RoomH, &s.MixH, &s.CoilH})
            *v = Round2(*v);
        if (freshAir100 ? s.Reheat > 0.0f : s.Reheat != 0.0f) {
            s.Reheat = RoundWhole(s.Reheat);
            s.SupplyDB = Round1(s.SupplyDB);
            s.SupplyWB = Round1(s.SupplyWB);
            s.SupplyWgr = Round1(s.SupplyWgr);
            s.SupplyH = Round2(s.SupplyH);
        } else if (!freshAir100) {
            s.SupplyDB = s.SupplyWB = s.SupplyH = kNotComputed;
            s.SupplyW = s.SupplyWgr = 0.0f;
        }
        s.SupplyFlow = RoundWhole(s.SupplyFlow);
        s.CoilLoad = RoundWhole(s.CoilLoad);
    }

    // ------------------------------------------------------------- high humidity

    // A second operating point at a reduced flow for humid rooms. Its own
    // repetition is bounded; when it does not settle, meets a zero divisor or
    // ends on a point no unit can have, the variant is dropped and the main
    // road's results stand alone.
    void highHumidity()
    {
        s.HighRHCase = 1;
        std::array<float, 27> r = s.HighRHResults;
        try {
            const double roomDB = s.RoomDB, roomWgr = s.RoomWgr;
            const float v = S(std::floor(0.6729475 * s.SupplyFlow));
            r[24] = v;
            float k = 5.0f;
            bool settled = false;
            for (int pass = 0; pass < kHighRHMaxPasses && !settled; ++pass) {
                const float latent = S(D(k) * v * kLatentFactor);
                const float sensible = S((D(s.SensLoad) + 0.05 * s.FreshAirSensLoad) - latent);
                r[19] = S(roomDB - sensible / ((1.0 - 0.05) * kSensibleFactor * v));
                r[20] = S(HumidityRatio(lookup.pressure(r[19])));
                r[21] = S(kGrainsPerPound * D(r[20]));
                r[23] = S(LineSensibleHeatFactor(roomDB - r[19], roomWgr - r[21]));
                const float lineLatent = S((1.0 - r[23]) * sensible / r[23]);
                const float rest = S(D(lineLatent) - v - D(b) * s.FreshAirLatLoad);
                settled = S(std::fabs(D(rest) - latent) / latent) <= 0.2f;
                if (!settled)
                    k = S(std::floor(rest) / (kLatentFactor * v));
            }
            if (!settled)
                throw CalcStop{kCalcImpossible};

            const double f = s.FreshAirFlow;
            r[1] = S((f * s.OutDB + (v - f) * roomDB) / v);
            r[5] = S((f * s.OutWgr + (v - f) * roomWgr) / v);
            r[4] = S(D(r[5]) / kGrainsPerPound);
            r[2] = wetBulbOfRatio(r[1], r[4]);
            r[6] = S((f * s.OutH + (v - f) * s.RoomH) / v);

            r[7] = S(r[19] + D(b) * (D(r[1]) - r[19]));
            r[10] = S(r[20] + D(b) * (D(r[4]) - r[20]));
            r[11] = S(kGrainsPerPound * D(r[10]));
            r[8] = wetBulbOfRatio(r[7], r[10]);
            r[12] = enthalpy(r[7], r[10]);

            r[17] = S(roomWgr - 5.0);
            r[16] = S(D(r[17]) / kGrainsPerPound);
            const float pv = S(VapourPressure(r[16]));
            r[14] = s.RoomWB;
            const float ps = lookup.pressure(r[14]);
            r[13] = S(DryBulbFromCarrier(r[14], ps, pv));
            r[18] = s.RoomH;

            r[25] = S(kMassFlowFactor * v * (D(r[6]) - r[12]));
            r[26] = S((D(v) / 13.5) * 5.0 * (60.0 * kKgPerLb / D(kGrainsPerPound)));

            for (int i : {1, 2, 7, 8, 5, 11})
                r[static_cast<size_t>(i)] = Round1(r[static_cast<size_t>(i)]);
            for (int i : {6, 12})
                r[static_cast<size_t>(i)] = Round2(r[static_cast<size_t>(i)]);
            for (int i : {13, 14, 17})
                r[static_cast<size_t>(i)] = Round1(r[static_cast<size_t>(i)]);
            r[18] = Round2(r[18]);
            for (int i : {24, 25, 26})
                r[static_cast<size_t>(i)] = RoundWhole(r[static_cast<size_t>(i)]);
            // A point no unit can have (fog at the coil when nearly all the
            // reduced flow is humid fresh air) is not offered either.
            if (!HighHumidityPointSound(r))
                throw CalcStop{kCalcImpossible};
            s.HighRHResults = r;
        } catch (const CalcStop&) {
            s.HighRHCase = 0;
        }
    }

    // ------------------------------------------------------------- 100 % fresh air

    void freshAir100()
    {
        freshAirLoads(s.FreshAirFlow);
        if (s.FreshAirLoads == 1) {
            freshAirOnlyDries();
            finishFreshAir100();
            return;
        }
        const StudyState typed = s;
        try {
            freshAirTakesLoadsOnEitherRoad();
        } catch (const CalcStop& stop) {
            if (stop.code == kCalcImpossible && stop.cause != UnsoundCause::Fog && AllOutdoorAirDriesTheRoom(typed))
                throw CalcStop{kCalcImpossible, UnsoundCause::OutdoorAirTooDry};
            throw;
        }
    }

    void freshAirTakesLoadsOnEitherRoad()
    {
        freshAirTakesLoads();
        if (noCoilLine) {
            // The road with a reheat is taken only where it gives a unit
            // that can exist (outdoor air humid enough to leave the coil
            // as fog has none); otherwise the study stops as it stood.
            const StudyState stopped = s;
            try {
                freshAirTakesLoadsWithReheat();
                finishFreshAir100();
                if (const SummerSoundness verdict = CheckSummerResults(s); verdict != SummerSoundness::Sound)
                    throw CalcStop{kCalcImpossible, CauseOfUnsound(verdict)};
            } catch (const CalcStop&) {
                s = stopped;
                throw;
            }
            return;
        }
        finishFreshAir100();
    }

    void finishFreshAir100()
    {
        s.CoilLoad = S(kMassFlowFactor * s.SupplyFlow * (D(s.MixH) - s.CoilH));
        s.FreshAirSensLoad = S(kSensibleFactor * s.SupplyFlow * (D(s.MixDB) - s.CoilDB));
        s.FreshAirLatLoad = S(kLatentFactor * s.SupplyFlow * (D(s.MixWgr) - s.CoilWgr));
        finalRounding(true);
        // The unit takes in all the air it supplies: that is its fresh air.
        s.FreshAirFlow = s.SupplyFlow;
        s.FinalBF = b;
    }

    // All of the supply air outdoor air, dried on the coil at 48 °F and
    // reheated. The coil point does not depend on the flow then: this is the
    // flow whose coil air takes up the room's latent load.
    float outdoorFlowAt48()
    {
        const float w48 = S(SaturationHumidityRatio(lookup, kRestartAdp));
        const float coilW = S(w48 + D(kBypassLow) * (D(s.OutW) - w48));
        const double drier = D(s.RoomWgr) - kGrainsPerPound * D(coilW);
        // The coil's driest air is no drier than the room: nothing takes up
        // the latent load (the room humidity typed is too low for the coil).
        if (!(drier > 0.0))
            throw CalcStop{kCalcRoomTooDryForCoil};
        return S(D(s.LatLoad) / (kLatentFactor * drier));
    }

    // That outdoor air supplied at `flow`: the dew point, the mixing point
    // (the outdoor point), the loads, the coil point, and the reheat that
    // brings the coil air to the temperature that carries the room's sensible
    // load. Where the flow is more than the coil at 48 °F needs (`above48`),
    // the dew point rises to the one whose air, at that flow, takes up just
    // the room's latent load: saturated air of the humidity ratio the coil
    // line needs, its temperature interpolated between the whole degrees.
    void outdoorAirReheated(float flow, bool above48)
    {
        setBypass(kBypassLow);
        if (above48) {
            const double coilW = D(s.RoomW) - D(s.LatLoad) / (kLatentFactor * kGrainsPerPound * D(flow));
            s.AdpW = S((coilW - D(b) * s.OutW) / (1.0 - b));
            s.AdpWgr = S(kGrainsPerPound * D(s.AdpW));
            float a = kRestartAdp;
            float wLow = S(SaturationHumidityRatio(lookup, a));
            while (a < kTableLast) {
                const float wHigh = S(SaturationHumidityRatio(lookup, a + 1.0f));
                if (wHigh >= s.AdpW) {
                    s.ADP = S(a + (D(s.AdpW) - wLow) / (D(wHigh) - wLow));
                    break;
                }
                a += 1.0f;
                wLow = wHigh;
            }
            if (!(a < kTableLast))
                throw CalcStop{kCalcImpossible};
        } else {
            s.ADP = kRestartAdp;
            saturatedAt(kRestartAdp);
        }
        s.AdpH = enthalpy(s.ADP, s.AdpW);
        mixFromOutdoor();
        s.SupplyFlow = flow;
        freshAirLoads(flow);
        s.ESHF = eshf();
        coilPoint();
        s.CoilH = S(s.AdpH + D(b) * (D(s.MixH) - s.AdpH));
        s.Reheat = S(kSensibleFactor * flow * (D(s.RoomDB) - s.CoilDB) - s.SensLoad);
        if (!(s.Reheat > 0.0f))
            throw CalcStop{kCalcImpossible};
    }

    // "NA_PAF" whose loads ask for more latent heat than any line of the coil
    // carries with their sensible heat (a small sensible load, a large latent
    // one): as on the main road, the coil runs at 48 °F and a reheat makes up
    // the sensible heat; the flow is the one that takes up the latent load,
    // or the typed amount where that is more (its coil then a little warmer).
    void freshAirTakesLoadsWithReheat()
    {
        adpTrial(kFirstAdpTrial);  // the line reached is that of the first trial
        const float need = outdoorFlowAt48();
        outdoorAirReheated(std::max(need, s.FreshAirFlow), need < s.FreshAirFlow);
        supplyFromReheat();
    }

    // "NA_DPF": the outdoor air is dried to the room humidity and reheated to
    // the room dry bulb.
    void freshAirOnlyDries()
    {
        s.SupplyFlow = s.FreshAirFlow;
        mixFromOutdoor();
        freshAirLoads(s.SupplyFlow);
        s.CoilW = s.RoomW;
        s.CoilWgr = s.RoomWgr;
        setBypass(kBypassLow);
        s.AdpW = S((D(s.CoilW) - D(b) * s.MixW) / (1.0 - b));
        s.AdpWgr = S(kGrainsPerPound * D(s.AdpW));
        const double ratio = D(kRatioNumerator) / D(kRatioDenominator);
        const float p = S(D(s.AdpW) * kAtmosphere / (ratio + s.AdpW));
        float adp = 0.0f;
        FindSatTemperature(p, adp);
        s.ADP = adp;
        s.AdpH = enthalpy(s.ADP, s.AdpW);
        s.CoilDB = S(s.ADP + D(b) * (D(s.MixDB) - s.ADP));
        s.Reheat = S(kSensibleFactor * s.SupplyFlow * (D(s.RoomDB) - s.CoilDB));
        s.CoilH = S(s.AdpH + D(b) * (D(s.MixH) - s.AdpH));
        s.CoilWB = wetBulbOfRatio(s.CoilDB, s.CoilW);
        const float psWet = lookup.pressure(s.CoilWB);
        const float pv = S(Carrier(s.CoilDB, s.CoilWB, psWet));
        s.CoilRH = S(D(pv) / lookup.pressure(s.CoilDB));
        if (s.CoilDB < s.CoilWB) {
            std::swap(s.CoilDB, s.CoilWB);
            s.Reheat = S(kSensibleFactor * s.SupplyFlow * (D(s.RoomDB) - s.CoilDB));
        }
        s.SupplyDB = s.RoomDB;
        s.SupplyWB = s.RoomWB;
        s.SupplyWgr = s.RoomWgr;
        s.SupplyH = s.RoomH;
    }

    // "NA_PAF": the fresh air takes the room loads. One or two passes tell
    // whether the loads need more air than the fresh air (then the flow is
    // worked out for its own fresh-air loads) or less (then the whole fresh
    // air is supplied and reheated). Either way the flow, the coil point and
    // the reheat shown belong to one unit: the supply air carries the room's
    // sensible load.
    void freshAirTakesLoads()
    {
        float adp1 = 0.0f;
        bool reheatsSurplus = false;
        for (int pass = 1;; ++pass) {
            freshAirLoads(s.FreshAirFlow);
            s.ESHF = eshf();
            s.ADP = adpSearch(s.ESHF, false, true);
            if (noCoilLine)
                return;
            if (pass == 1)
                adp1 = s.ADP;
            s.AdpH = enthalpy(s.ADP, s.AdpW);
            s.SupplyFlow = supplyFlowAt(s.ADP, s.Reheat);
            if (s.SupplyFlow == s.FreshAirFlow)
                break;
            if (s.SupplyFlow > s.FreshAirFlow) {
                // The loads need more air than the fresh-air amount. Should the
                // flow that carries them settle below it after all, the fresh
                // air is supplied whole with a reheat, from the dew point the
                // loads ask for.
                const bool more = supplyFlowForLoads();
                if (noCoilLine)
                    return;
                if (!more) {
                    adp1 = s.ADP;
                    reheatsSurplus = true;
                }
                break;
            }
            if (pass == 1) {
                setBypass(kBypassHigh);
                continue;
            }
            // The fresh air exceeds the need even with the larger bypass factor.
            reheatsSurplus = true;
            break;
        }
        if (reheatsSurplus) {
            surplusDewPoint(adp1);
            if (noCoilLine)
                return;
        }

        s.AdpH = enthalpy(s.ADP, s.AdpW);
        mixFromOutdoor();
        coilPoint();
        s.CoilH = S(s.AdpH + D(b) * (D(s.MixH) - s.AdpH));
        if (s.CoilWgr > s.RoomWgr)
            throw CalcStop{kCalcExcessFreshAir};
        if (reheatsSurplus) {
            // The reheat that brings the whole fresh air, leaving the coil,
            // to the temperature that carries the room's sensible load.
            s.Reheat = S(kSensibleFactor * s.SupplyFlow * (D(s.RoomDB) - s.CoilDB) - s.SensLoad);
            if (s.Reheat < 0.0f)
                s.Reheat = 0.0f;
        }
        if (s.Reheat > 0.0f)
            supplyFromReheat();
        else
            s.SupplyDB = s.SupplyWB = s.SupplyH = kNotComputed;
    }

    // The supply flow that carries the room's sensible load with the coil at
    // the dew point of its own line, the fresh-air loads being those of that
    // same flow: the coil leaves at ADP + b (out - ADP), so
    //     1.08 x flow x (room - coil) = sensible load.
    // The dew point follows the flow through the ESHF, weakly (through b), so
    // a few passes settle it. Where the ESHF of one flow meets its line within
    // the tolerance at a whole degree and that of the other between two, the
    // passes swing between two flows: the swing ends the repetition too. The
    // flow kept is always the one worked out for the dew point found last.
    // Leaves the flow in SupplyFlow and returns true, or returns false when
    // the flow settles at or below the fresh-air amount.
    bool supplyFlowForLoads()
    {
        setBypass(kBypassLow);
        float flow = s.SupplyFlow;
        float before = -1.0f;  // the flow of the pass before the last
        for (int pass = 1; pass <= kFreshAirLoadsMaxPasses; ++pass) {
            freshAirLoads(flow);
            s.ESHF = eshf();
            s.ADP = adpSearch(s.ESHF, false, true);
            if (noCoilLine)
                return false;
            const double span = (1.0 - b) * (D(s.RoomDB) - s.ADP) - D(b) * (D(s.OutDB) - s.RoomDB);
            // The bypassed outdoor air brings in as much heat as the coil takes
            // out: no flow carries the load.
            if (!(span > 0.0))
                throw CalcStop{kCalcImpossible, UnsoundCause::SensibleLoad};
            const float next = S(D(s.SensLoad) / (kSensibleFactor * span));
            const bool settled =
                std::fabs(D(next) - flow) <= kFlowSettled || std::fabs(D(next) - before) <= kFlowSettled;
            before = flow;
            flow = next;
            if (settled)
                break;
        }
        // The fresh-air loads of the flow kept (the ESHF stays that of the
        // last search).
        freshAirLoads(flow);
        s.SupplyFlow = flow;
        return flow > s.FreshAirFlow;
    }

    // The dew point of a unit that supplies all its fresh air: the reheat at
    // the dew point `adpLoads` (where the loads are met) is the heat the whole
    // fresh air removes there beyond the loads, and the coil line runs to the
    // ESHF with that reheat. The reheat itself is worked out again from the
    // coil point that follows.
    void surplusDewPoint(float adpLoads)
    {
        s.SupplyFlow = s.FreshAirFlow;
        setBypass(kBypassLow);
        freshAirLoads(s.FreshAirFlow);
        s.Reheat = S(kSensibleFactor * s.FreshAirFlow * (1.0 - b) * (D(s.RoomDB) - adpLoads) - s.SensLoad
                     - D(b) * s.FreshAirSensLoad);
        const double sensible = D(b) * s.FreshAirSensLoad + s.SensLoad + s.Reheat;
        const float target = S(sensible / (sensible + s.LatLoad + D(b) * s.FreshAirLatLoad));
        s.ADP = adpSearch(target, false, false);
    }
};

} // namespace

void CalculateStudy(const QString& kindWord, StudyState& s, UnsoundCause* stopCause)
{
    s.HighRHCase = 0;
    s.SupplyFlow = 0.0f;
    try {
        SummerCalculation(s, kindWord).run();
    } catch (const CalcStop& stop) {
        s.ErrorCode = stop.code;
        if (stopCause)
            *stopCause = stop.cause;
        ZeroVariables(s);
    }
}

void Calculate(StudyState& s, UnsoundCause* stopCause)
{
    s.AppPath = ProgramFolderPath();
    QString kindWord;
    if (ReadStudyInputFile(kindWord, s) != RecordStatus::Ok) {
        s.ErrorCode = kCalcInputUnreadable;
        return;
    }
    if (s.MetricUnits == 1 || s.MetricUnits == 32)
        Convert_British(s);
    if (s.FreshAirKind == QLatin1String("C"))
        s.FreshAirFlow = s.FreshAirGiven;
    CalculateStudy(kindWord, s, stopCause);
}
