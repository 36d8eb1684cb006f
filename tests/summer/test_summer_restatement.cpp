// The summer coil method written out a second time, step by step and apart from
// the program's calculation, and run beside the calculate button's driver over
// a seeded sweep of studies the checks admit: every kind, fresh air as an
// amount and as a percentage, both unit systems, every load unit. Each value
// the driver leaves must equal the second writing to its rounding, and every
// accepted study must describe air that can exist.
#include "SummerStudyFixture.h"
#include "psychro/Psychro.h"
#include "shell/Entries.h"
#include "shell/LoadUnits.h"
#include "shell/RecordFiles.h"
#include "shell/StudyState.h"
#include "summer/SummerCalc.h"
#include "summer/SummerDriver.h"
#include "summer/SummerPsychro.h"
#include "summer/SummerSoundness.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <sstream>

namespace {

using psychro::Single;

// ---------------------------------------------------------------------------
// The second writing of the method. Every stored value is a single; every
// formula is worked in double and stored before the next step uses it.

const double kP = double(29.921f);
const double kRatio = double(53.276f) / double(85.6f);
const double kB05 = double(0.05f), kB15 = double(0.15f);
constexpr float kNone = -100000.0f;

float R1(double x) { return Single(std::floor(10.0 * x + 0.5) / 10.0); }
float R2(double x) { return Single(std::floor(100.0 * x + 0.5) / 100.0); }
float RW(double x) { return Single(std::floor(x + 0.5)); }

// A look-up finds only the whole degrees -10..130 °F; outside them it gives
// the previous look-up of the same procedure (0 when there was none).
float TableAt(double wholeF, float& last)
{
    if (wholeF >= -10 && wholeF <= 130) last = psychro::kSaturation[std::size_t(int(wholeF) + 10)];
    return last;
}
float TableAt(double wholeF)
{
    float last = 0;
    return TableAt(wholeF, last);
}
float SatPressure(double t)   // interpolated between the whole degrees around t
{
    const double i = std::floor(t);
    float last = 0;
    const double p1 = TableAt(i, last);
    const double p2 = TableAt(i + 1, last);
    return Single((t - i) * (p2 - p1) + p1);
}
float CarrierP(double t, double w, double psw) { return Single(psw - (kP - psw) * (t - w) / (2800.0 - 1.3 * w)); }
float RatioOf(double p) { return Single(kRatio * p / (kP - p)); }
float VapourOf(double w)
{
    return Single((double(85.6f) / double(53.276f)) * kP * w / (double(85.6f) * w / double(53.276f) + 1.0));
}
float EnthalpyOf(double t, double w) { return Single(0.24 * t + w * (1060.5 + 0.45 * t)); }

struct Restated {
    StudyState s;
    bool unresolved = false;   // a step whose outcome is left to the implementer
    bool variantOpen = false;  // the high-humidity values are not compared
    int16_t code = 0;          // -15: the 100 % fresh-air stop
    std::string why;
    std::string road;          // 100 % fresh air taking the loads: the road taken
    bool dryFreshAir = false;  // the coil kept dry for outdoor air drier than the room
    bool belowEveryLine = false;  // 100 % fresh air whose loads no line of the coil carries
};

float WetBulb(Restated& r, double t, double pw)
{
    double w = 30, wPrev = 0, pPrev = 0;
    float last = 0;
    bool prev = false;
    for (int n = 0; n < 101; ++n, w += 1) {
        const float p = CarrierP(t, w, TableAt(w, last));
        if (std::fabs(float(pw) - p) <= 0.005f) return float(w);
        if (float(pw) > p) {
            wPrev = w, pPrev = p, prev = true;
            continue;
        }
        if (!prev) {
            // No trial below: the kernel's own answer (a search downwards).
            psychro::SaturationLookup lookup;
            return psychro::WetBulbSearch(lookup, float(t), float(pw), 30.0f, false);
        }
        return Single(wPrev + (pw - pPrev) / (p - pPrev));
    }
    r.unresolved = true, r.why = "wet-bulb search";
    return 0;
}

// ESHF line of a whole trial temperature.
struct Trial {
    float w, gr, line;
};
Trial LineAt(const StudyState& s, int a)
{
    Trial t;
    t.w = RatioOf(TableAt(a));
    t.gr = Single(7000.0 * t.w);
    const double d = 0.244 * (double(s.RoomDB) - a);
    t.line = Single(d / (d + (1076.0 / 7000.0) * (double(s.RoomWgr) - t.gr)));
    return t;
}

// The ADP search for a target; false when the first trial is past it.
// `restartAllowed`: the 48 °F restart of the mixing road.
enum class Adp { Found, Restart, FirstPast, BelowEveryLine, Unbounded };
Adp SearchAdp(Restated& r, float target, float& adp, bool downward = false)
{
    StudyState& s = r.s;
    int a = 45;
    int aPrev = 0;
    float linePrev = 0;
    // Makes the trial at the whole degree `at`: its values are the state's.
    auto trial = [&s](int at) {
        const Trial t = LineAt(s, at);
        s.AdpW = t.w, s.AdpWgr = t.gr, s.EshfLine = t.line, s.EshfReached = t.line;
        return t;
    };
    // A trial whose line meets the target ends the search at its degree.
    auto meets = [&](const Trial& t, int at) {
        if (!(std::fabs(target - t.line) <= 0.01f)) return false;
        s.Reheat = 0;
        adp = float(at);
        return true;
    };
    for (; a <= 130; ++a) {
        const Trial t = trial(a);
        if (meets(t, a)) return Adp::Found;
        if (target > t.line) {
            aPrev = a, linePrev = t.line;
            continue;
        }
        if (a == 45) {
            if (!downward) return Adp::FirstPast;
            // The program's choice where the first trial is already past:
            // whole degrees down from 45 °F, interpolated between the degree
            // found and the one above, whose trial values are kept.
            float lineHigh = t.line;
            for (int d = 44; d >= -10; --d) {
                const Trial u = trial(d);
                if (meets(u, d)) return Adp::Found;
                if (target > u.line) {
                    adp = Single(d + (double(target) - u.line) / (double(lineHigh) - u.line));
                    trial(d + 1);
                    s.Reheat = 0;
                    return Adp::Found;
                }
                lineHigh = u.line;
            }
            return Adp::BelowEveryLine;
        }
        adp = Single(aPrev + (double(target) - linePrev) / (double(t.line) - linePrev));
        s.Reheat = 0;
        return Adp::Found;
    }
    return Adp::Unbounded;
}

float Eshf(const StudyState& s, double b)
{
    const double sens = s.SensLoad + b * s.FreshAirSensLoad;
    return Single(sens / (sens + s.LatLoad + b * s.FreshAirLatLoad));
}

void FinalRounding(StudyState& s, bool supplyItem, bool resetSupply)
{
    for (float* rh : {&s.RoomRH, &s.OutRH}) {
        if (*rh < 1) *rh = Single(*rh * 100.0);
        *rh = R2(*rh);
    }
    for (float* v : {&s.OutDB, &s.OutWB, &s.RoomDB, &s.RoomWB, &s.MixDB, &s.MixWB, &s.CoilDB, &s.CoilWB,
                     &s.OutWgr, &s.RoomWgr, &s.MixWgr, &s.CoilWgr})
        *v = R1(*v);
    for (float* v : {&s.OutH, &s.RoomH, &s.MixH, &s.CoilH}) *v = R2(*v);
    if (supplyItem) {
        s.Reheat = RW(s.Reheat);
        s.SupplyDB = R1(s.SupplyDB), s.SupplyWB = R1(s.SupplyWB), s.SupplyWgr = R1(s.SupplyWgr);
        s.SupplyH = R2(s.SupplyH);
    } else if (resetSupply) {
        s.SupplyDB = s.SupplyWB = s.SupplyH = kNone;
        s.SupplyW = s.SupplyWgr = 0;
    }
    s.SupplyFlow = RW(s.SupplyFlow);
    s.CoilLoad = RW(s.CoilLoad);
}

void MixIsOutdoor(StudyState& s)
{
    s.MixDB = s.OutDB, s.MixWB = s.OutWB, s.MixH = s.OutH, s.MixRH = s.OutRH, s.MixW = s.OutW, s.MixWgr = s.OutWgr;
}

void HighHumidity(Restated& r, double b)
{
    StudyState& s = r.s;
    auto& v = s.HighRHResults;
    s.HighRHCase = 1;
    const double V = std::floor(0.6729475 * s.SupplyFlow);
    v[24] = Single(V);
    float k = 5;
    bool settled = false, outside = false;
    int passes = 0;
    for (int n = 0; n < 100 && !settled; ++n, ++passes) {
        const float L = Single(double(k) * V * 0.68);
        const float S = Single((s.SensLoad + 0.05 * s.FreshAirSensLoad) - L);
        v[19] = Single(s.RoomDB - S / ((1.0 - 0.05) * 1.08 * V));
        if (!(v[19] >= -10 && v[19] < 130)) outside = true;
        const float ps = SatPressure(v[19]);
        v[20] = RatioOf(ps);
        v[21] = Single(7000.0 * v[20]);
        const double d = 0.244 * (double(s.RoomDB) - v[19]);
        v[23] = Single(d / (d + (1076.0 / 7000.0) * (double(s.RoomWgr) - v[21])));
        const float Lp = Single((1.0 - v[23]) * S / v[23]);
        const float R = Single(double(Lp) - V - b * s.FreshAirLatLoad);
        if (Single(std::fabs((double(R) - L) / L)) <= 0.2f) settled = true;
        else k = Single(std::floor(R) / (0.68 * V));
    }
    if (!settled) {
        // The program's choice: the variant is dropped.
        s.HighRHCase = 0;
        r.variantOpen = true;
        return;
    }
    // A pass whose dew point leaves the table reads no saturation pressure
    // there; what the table rule gives then is not compared. Nor is the end of
    // a repetition that swings ever wider and stops by chance: there the last
    // bit of a single decides where it stops.
    r.variantOpen = outside || passes > 10;
    const double F = s.FreshAirFlow;
    v[1] = Single((F * s.OutDB + (V - F) * s.RoomDB) / V);
    v[5] = Single((F * s.OutWgr + (V - F) * s.RoomWgr) / V);
    v[4] = Single(v[5] / 7000.0);
    v[2] = WetBulb(r, v[1], VapourOf(v[4]));
    v[6] = Single((F * s.OutH + (V - F) * s.RoomH) / V);
    v[7] = Single(v[19] + b * (double(v[1]) - v[19]));
    v[10] = Single(v[20] + b * (double(v[4]) - v[20]));
    v[11] = Single(7000.0 * v[10]);
    v[8] = WetBulb(r, v[7], VapourOf(v[10]));
    v[12] = EnthalpyOf(v[7], v[10]);
    v[17] = Single(s.RoomWgr - 5.0);
    v[16] = Single(v[17] / 7000.0);
    const float pv = VapourOf(v[16]);
    v[14] = s.RoomWB;
    const float ps = SatPressure(v[14]);
    v[13] = Single(v[14] + (double(ps) - pv) * (2800.0 - 1.3 * v[14]) / (kP - ps));
    v[18] = s.RoomH;
    v[25] = Single(4.45 * V * (double(v[6]) - v[12]));
    v[26] = Single((V / 13.5) * 5 * (60 * 0.453592 / 7000));
    for (int i : {1, 2, 7, 8, 5, 11}) v[i] = R1(v[i]);
    for (int i : {6, 12}) v[i] = R2(v[i]);
    for (int i : {13, 14, 17}) v[i] = R1(v[i]);
    v[18] = R2(v[18]);
    for (int i : {24, 25, 26}) v[i] = RW(v[i]);
}

// 100 % fresh air; false when the road stops or meets an open step.
void FreshAirRoad(Restated& r)
{
    StudyState& s = r.s;
    const double F = s.FreshAirFlow;
    auto freshLoads = [&](double flow) {
        s.FreshAirSensLoad = Single(1.08 * flow * (double(s.OutDB) - s.RoomDB));
        s.FreshAirLatLoad = Single(0.68 * flow * (double(s.OutWgr) - s.RoomWgr));
    };
    freshLoads(F);
    double b = kB05;
    if (s.FreshAirLoads == 1) {
        s.SupplyFlow = float(F);
        MixIsOutdoor(s);
        freshLoads(s.SupplyFlow);
        s.CoilW = s.RoomW, s.CoilWgr = s.RoomWgr;
        b = kB05, s.BF = 0.05f;
        s.AdpW = Single((double(s.CoilW) - b * s.MixW) / (1.0 - b));
        s.AdpWgr = Single(7000.0 * s.AdpW);
        const float p = Single(double(s.AdpW) * kP / (kRatio + s.AdpW));
        float adp = 0;
        int k = 8;
        for (; k <= 96; ++k)
            if (p < TableAt(k)) break;
        adp = k <= 96 ? float(k - 1) : 0.0f;
        s.ADP = adp;
        s.AdpH = EnthalpyOf(s.ADP, s.AdpW);
        s.CoilDB = Single(s.ADP + b * (double(s.MixDB) - s.ADP));
        s.Reheat = Single(1.08 * s.SupplyFlow * (double(s.RoomDB) - s.CoilDB));
        s.CoilH = Single(s.AdpH + b * (double(s.MixH) - s.AdpH));
        s.CoilWB = WetBulb(r, s.CoilDB, VapourOf(s.CoilW));
        const float pv = CarrierP(s.CoilDB, s.CoilWB, SatPressure(s.CoilWB));
        s.CoilRH = Single(double(pv) / SatPressure(s.CoilDB));
        if (s.CoilDB < s.CoilWB) {
            std::swap(s.CoilDB, s.CoilWB);
            s.Reheat = Single(1.08 * s.SupplyFlow * (double(s.RoomDB) - s.CoilDB));
        }
        s.SupplyDB = s.RoomDB, s.SupplyWB = s.RoomWB, s.SupplyWgr = s.RoomWgr, s.SupplyH = s.RoomH;
    } else {
        float adp = 0, adp1 = 0;
        auto search = [&](float target) {
            const Adp a = SearchAdp(r, target, adp, true);
            if (a != Adp::Found) r.code = kCalcImpossible;   // no trial of the table meets the line
            r.belowEveryLine = a == Adp::BelowEveryLine;
            return a == Adp::Found;
        };
        int pass = 1;
        float sf = 0;
        bool surplus = false;   // the whole fresh air is supplied, with a reheat
        for (;;) {
            s.ESHF = Eshf(s, b);
            if (!search(s.ESHF)) return;
            s.ADP = adp;
            if (pass == 1) adp1 = adp;
            s.AdpH = EnthalpyOf(s.ADP, s.AdpW);
            sf = Single((s.SensLoad + b * s.FreshAirSensLoad + s.Reheat) / (1.08 * (1.0 - b) * (double(s.RoomDB) - s.ADP)));
            s.SupplyFlow = sf;
            if (sf == float(F)) {
                r.road = "the flow of a pass";
                break;
            }
            if (sf > float(F)) {
                r.road = "E (more air than the fresh air)";
                // Path E: the flow whose own fresh-air loads, through the ESHF
                // and its dew point, give a coil air that carries the room's
                // sensible load: 1.08 x flow x (room - coil) = load, repeated
                // until the flow moves by 0.05 CFM or less, or comes back to
                // the flow of the pass before (50 passes at most).
                b = kB05, s.BF = 0.05f;
                float flow = sf, before = -1;
                for (int n = 0; n < 50; ++n) {
                    freshLoads(flow);
                    s.ESHF = Eshf(s, b);
                    if (!search(s.ESHF)) return;
                    s.ADP = adp;
                    const double coilBelowRoom = (1.0 - b) * (double(s.RoomDB) - s.ADP) - b * (double(s.OutDB) - s.RoomDB);
                    if (!(coilBelowRoom > 0)) {
                        r.code = kCalcImpossible;   // no flow carries the load
                        return;
                    }
                    const float next = Single(s.SensLoad / (1.08 * coilBelowRoom));
                    // Settled, or swinging between the flows of two dew points.
                    const bool settled = std::fabs(double(next) - flow) <= 0.05 || std::fabs(double(next) - before) <= 0.05;
                    before = flow;
                    flow = next;
                    if (settled) break;
                }
                freshLoads(flow);
                s.SupplyFlow = flow;
                if (!(flow > float(F))) {
                    // Less air than the fresh air after all: path F from the
                    // dew point at which the loads are met.
                    adp1 = s.ADP;
                    surplus = true;
                    r.road = "E then F (the flow settles below the fresh air)";
                }
                break;
            }
            if (pass == 1) {
                b = kB15, s.BF = 0.15f, pass = 2;
                freshLoads(F);
                continue;
            }
            surplus = true;
            r.road = "F (the fresh air exceeds the need)";
            break;
        }
        if (surplus) {
            // Path F: the reheat at adp1 sets the line's target; the reheat
            // itself follows from the coil point.
            s.SupplyFlow = float(F);
            b = kB05, s.BF = 0.05f;
            freshLoads(F);
            s.Reheat = Single(1.08 * F * (1.0 - b) * (double(s.RoomDB) - adp1) - s.SensLoad - b * s.FreshAirSensLoad);
            const double sens = b * s.FreshAirSensLoad + s.SensLoad + s.Reheat;
            const float e = Single(sens / (sens + s.LatLoad + b * s.FreshAirLatLoad));
            const float reheat = s.Reheat;
            if (!search(e)) return;
            s.Reheat = reheat;
            s.ADP = adp;
        }
        s.AdpH = EnthalpyOf(s.ADP, s.AdpW);
        MixIsOutdoor(s);
        s.CoilDB = Single(s.ADP + b * (double(s.MixDB) - s.ADP));
        s.CoilW = Single(s.AdpW + b * (double(s.MixW) - s.AdpW));
        s.CoilWgr = Single(7000.0 * s.CoilW);
        s.CoilWB = WetBulb(r, s.CoilDB, VapourOf(s.CoilW));
        s.CoilH = Single(s.AdpH + b * (double(s.MixH) - s.AdpH));
        if (s.CoilWgr > s.RoomWgr) {
            r.code = -15;
            return;
        }
        if (surplus) s.Reheat = std::max(0.0f, Single(1.08 * s.SupplyFlow * (double(s.RoomDB) - s.CoilDB) - s.SensLoad));
        if (s.Reheat > 0) {
            s.SupplyDB = Single(s.CoilDB + s.Reheat / (1.08 * s.SupplyFlow));
            s.SupplyW = s.CoilW, s.SupplyWgr = s.CoilWgr;
            s.SupplyH = EnthalpyOf(s.SupplyDB, s.SupplyW);
            s.SupplyWB = WetBulb(r, s.SupplyDB, VapourOf(s.SupplyW));
        } else {
            s.SupplyDB = s.SupplyWB = s.SupplyH = kNone;
        }
    }
    s.CoilLoad = Single(4.45 * s.SupplyFlow * (double(s.MixH) - s.CoilH));
    s.FreshAirSensLoad = Single(1.08 * s.SupplyFlow * (double(s.MixDB) - s.CoilDB));
    s.FreshAirLatLoad = Single(0.68 * s.SupplyFlow * (double(s.MixWgr) - s.CoilWgr));
    FinalRounding(s, s.Reheat > 0, false);
    s.FinalBF = float(b);
    s.FreshAirFlow = s.SupplyFlow;   // the unit takes in all it supplies
}

// All of the supply air outdoor air, dried on the coil at 48 °F (b 0.05): the
// flow whose coil air takes up the room's latent load, or -1 when the coil's
// air is no drier than the room.
float OutdoorFlowAt48(const StudyState& s)
{
    const float w48 = RatioOf(TableAt(48));
    const float coilW = Single(w48 + kB05 * (double(s.OutW) - w48));
    const double drier = double(s.RoomWgr) - 7000.0 * double(coilW);
    return drier > 0 ? Single(s.LatLoad / (0.68 * drier)) : -1.0f;
}

// That outdoor air supplied at `flow`, the reheat bringing the coil's air to
// the temperature that carries the sensible load; false for no reheat.
// More flow than the coil at 48 °F needs: the dew point of the coil line that
// takes up just the latent load, interpolated between whole degrees.
bool OutdoorAirReheated(Restated& r, float flow, bool above48)
{
    StudyState& s = r.s;
    s.BF = 0.05f;
    s.ADP = 48;
    s.AdpW = RatioOf(TableAt(48)), s.AdpWgr = Single(7000.0 * s.AdpW);
    if (above48) {
        const double coilW = double(s.RoomW) - s.LatLoad / (0.68 * 7000.0 * flow);
        s.AdpW = Single((coilW - kB05 * s.OutW) / (1.0 - kB05));
        s.AdpWgr = Single(7000.0 * s.AdpW);
        int a = 48;
        while (RatioOf(TableAt(a + 1)) < s.AdpW) ++a;
        const float wLow = RatioOf(TableAt(a)), wHigh = RatioOf(TableAt(a + 1));
        s.ADP = Single(a + (double(s.AdpW) - wLow) / (double(wHigh) - wLow));
    }
    s.AdpH = EnthalpyOf(s.ADP, s.AdpW);
    MixIsOutdoor(s);
    s.SupplyFlow = flow;
    s.FreshAirSensLoad = Single(1.08 * flow * (double(s.OutDB) - s.RoomDB));
    s.FreshAirLatLoad = Single(0.68 * flow * (double(s.OutWgr) - s.RoomWgr));
    s.ESHF = Eshf(s, kB05);
    s.CoilDB = Single(s.ADP + kB05 * (double(s.MixDB) - s.ADP));
    s.CoilW = Single(s.AdpW + kB05 * (double(s.MixW) - s.AdpW));
    s.CoilWgr = Single(7000.0 * s.CoilW);
    s.CoilWB = WetBulb(r, s.CoilDB, VapourOf(s.CoilW));
    s.CoilH = Single(s.AdpH + kB05 * (double(s.MixH) - s.AdpH));
    s.Reheat = Single(1.08 * flow * (double(s.RoomDB) - s.CoilDB) - s.SensLoad);
    return s.Reheat > 0;
}

// "NA_PAF" whose loads no line of the coil carries: the coil at 48 °F with a
// reheat, for the flow that takes up the latent load or the amount typed.
void FreshAirReheatedRoad(Restated& r)
{
    StudyState& s = r.s;
    r.code = 0;
    r.road = "48 °F with a reheat";
    const Trial t45 = LineAt(s, 45);
    s.EshfLine = s.EshfReached = t45.line;
    const float need = OutdoorFlowAt48(s);
    if (need < 0) {
        r.code = kCalcRoomTooDryForCoil;
        return;
    }
    if (!OutdoorAirReheated(r, std::max(need, s.FreshAirFlow), need < s.FreshAirFlow)) {
        r.code = kCalcImpossible;
        return;
    }
    s.SupplyDB = Single(s.CoilDB + s.Reheat / (1.08 * s.SupplyFlow));
    s.SupplyW = s.CoilW, s.SupplyWgr = s.CoilWgr;
    s.SupplyH = EnthalpyOf(s.SupplyDB, s.SupplyW);
    s.SupplyWB = WetBulb(r, s.SupplyDB, VapourOf(s.SupplyW));
    s.CoilLoad = Single(4.45 * s.SupplyFlow * (double(s.MixH) - s.CoilH));
    s.FreshAirSensLoad = Single(1.08 * s.SupplyFlow * (double(s.MixDB) - s.CoilDB));
    s.FreshAirLatLoad = Single(0.68 * s.SupplyFlow * (double(s.MixWgr) - s.CoilWgr));
    FinalRounding(s, true, false);
    s.FinalBF = 0.05f;
    s.FreshAirFlow = s.SupplyFlow;
    if (CheckSummerResults(s) != SummerSoundness::Sound) r.code = kCalcImpossible;
}

// The whole method on the inputs of PSY_DAT.TMP as the calculation reads them.
Restated Restate(const StudyState& input, const QString& kind)
{
    Restated r;
    r.s = input;
    StudyState& s = r.s;
    // What the driver's clearing before the calculation leaves.
    for (float* v : {&s.CoilDB, &s.CoilWB, &s.CoilH, &s.CoilWgr, &s.SupplyDB, &s.SupplyWB, &s.SupplyH, &s.SupplyWgr})
        *v = kNone;
    s.CoilRH = s.CoilLoad = s.Reheat = 0;
    s.HighRHCase = 0, s.SupplyFlow = 0;
    if (s.MetricUnits == 1 || s.MetricUnits == 32) {
        for (float* t : {&s.OutDB, &s.OutWB, &s.RoomDB, &s.RoomWB}) *t = R1(*t * 9.0 / 5.0 + 32.0);
        s.SensLoad = Single(s.SensLoad * 3.970923), s.LatLoad = Single(s.LatLoad * 3.970923);
        if (s.FreshAirKind == "C") {
            s.FreshAirFlow = R1(s.FreshAirFlow / 1.7);
            s.FreshAirGiven = R1(s.FreshAirGiven / 1.7);
        }
    }
    if (s.FreshAirKind == "C") s.FreshAirFlow = s.FreshAirGiven;
    // Outdoor and room points.
    auto point = [&](float t, float wb, float& W, float& gr, float& h) {
        const float pv = CarrierP(t, wb, SatPressure(wb));
        W = RatioOf(pv);
        gr = Single(7000.0 * W);
        h = EnthalpyOf(t, W);
    };
    point(s.OutDB, s.OutWB, s.OutW, s.OutWgr, s.OutH);
    point(s.RoomDB, s.RoomWB, s.RoomW, s.RoomWgr, s.RoomH);

    if (s.KindFresh100 == 1 && s.KindMixing != 1 && s.KindRecirc100 != 1) {
        s.BF = 0.05f;
        const StudyState before = s;
        FreshAirRoad(r);
        if (r.belowEveryLine) {
            r.s = before;
            FreshAirReheatedRoad(r);
        }
        return r;
    }

    // Outdoor air drier than the room: a dry coil only where the fresh air
    // takes up the latent load from the room typed (within 0.1 gr/lb); with
    // a percentage, on the fresh air the flow settles on.
    const float typedW = s.RoomW, typedGr = s.RoomWgr, typedRH = s.RoomRH, typedWB = s.RoomWB;
    auto takesUp = [&](double fresh) { return 0.68 * fresh * (double(typedGr) - s.OutWgr + 0.1) >= s.LatLoad; };
    const bool amountDecides = !(s.FreshAirKind == "P" && s.KindMixing != 0);
    bool dryAllowed = !amountDecides || takesUp(s.FreshAirFlow);
    bool condensingDry = false;

    double b = kB15;
    float fPrev = 0;
    float adp = 0;
    bool outdoorFinish = false;
    int passes = 0;
    for (;; ++passes) {
        if (passes >= kFreshAirPercentMaxPasses) {
            r.code = kCalcNotSettled;   // no supply flow carries that share of fresh air
            return r;
        }
        s.RoomW = typedW, s.RoomWgr = typedGr, s.RoomRH = typedRH, s.RoomWB = typedWB;
        // Fresh-air loads.
        if (s.FreshAirFlow == 0 || kind == "AA_100") {
            s.FreshAirSensLoad = s.FreshAirLatLoad = 0;
        } else {
            s.FreshAirSensLoad = Single(1.08 * s.FreshAirFlow * (double(s.OutDB) - s.RoomDB));
            s.FreshAirLatLoad = Single(0.68 * s.FreshAirFlow * (double(s.OutWgr) - s.RoomWgr));
        }
        // Bypass factor and ESHF.
        bool dryRoom = false;
        condensingDry = false;
        if (s.FreshAirSensLoad == 0 && s.FreshAirLatLoad == 0) {
            b = kB15;
        } else if (s.FreshAirLatLoad == 0) {
            s.RoomW = s.OutW, s.RoomWgr = s.OutWgr, b = kB05;
        } else if (s.FreshAirLatLoad < 0 && dryAllowed) {
            s.RoomW = s.OutW, s.RoomWgr = s.OutWgr, b = kB05, s.FreshAirLatLoad = 0;
            const float pv = VapourOf(s.RoomW);
            s.RoomRH = Single(double(pv) / SatPressure(s.RoomDB));
            s.RoomWB = WetBulb(r, s.RoomDB, pv);
            dryRoom = true;
            s.ESHF = 1;
        } else {
            condensingDry = s.FreshAirLatLoad < 0;
            b = s.RoomRH < 65 ? kB15 : kB05;
        }
        s.BF = float(b);
        if (!dryRoom) s.ESHF = Eshf(s, b);
        r.dryFreshAir = dryRoom;

        if (s.ESHF != 1.0f) {
            const Adp a = SearchAdp(r, s.ESHF, adp);
            if (a == Adp::Unbounded) {
                r.code = kCalcImpossible;
                return r;
            }
            if (a == Adp::FirstPast) {   // restart at 48 °F
                b = kB05, s.BF = 0.05f;
                const Trial t48 = LineAt(s, 48);
                s.AdpW = t48.w, s.AdpWgr = t48.gr;
                const double e48 = t48.line;
                s.Reheat = Single(e48 / (1.0 - e48) * (s.LatLoad + b * s.FreshAirLatLoad) -
                                  (s.SensLoad + b * s.FreshAirSensLoad));
                adp = 48;
            }
        } else {   // dry coil
            b = kB05, s.BF = 0.05f;
            int a = 30;
            int aPrev = 0;
            float wPrev = 0;
            bool found = false, prev = false;
            for (; a <= 130; ++a) {
                s.AdpW = RatioOf(TableAt(a));
                s.AdpWgr = Single(7000.0 * s.AdpW);
                if (std::fabs(s.AdpWgr - s.RoomWgr) <= 0.01f) {
                    adp = float(a), found = true;
                    break;
                }
                if (s.AdpWgr < s.RoomWgr) {
                    aPrev = a, wPrev = s.AdpW, prev = true;
                    continue;
                }
                if (!prev) {
                    // The room dew point lies below 30 °F: the program's choice,
                    // whole degrees down, the degree above kept.
                    float wHigh = s.AdpW;
                    for (int d = 29; d >= -10 && !found; --d) {
                        s.AdpW = RatioOf(TableAt(d));
                        s.AdpWgr = Single(7000.0 * s.AdpW);
                        if (std::fabs(s.AdpWgr - s.RoomWgr) <= 0.01f) {
                            adp = float(d), found = true;
                        } else if (s.AdpWgr < s.RoomWgr) {
                            adp = Single(d + (double(s.RoomW) - s.AdpW) / (double(wHigh) - s.AdpW));
                            s.AdpW = RatioOf(TableAt(d + 1));
                            s.AdpWgr = Single(7000.0 * s.AdpW);
                            found = true;
                        }
                        wHigh = s.AdpW;
                    }
                    break;
                }
                adp = Single(aPrev + (double(s.RoomW) - wPrev) / (double(s.AdpW) - wPrev));
                found = true;
                break;
            }
            if (!found) {
                r.code = kCalcImpossible;
                return r;
            }
            const float sf = Single((s.SensLoad + b * s.FreshAirSensLoad) / (1.08 * (1.0 - b) * (double(s.RoomDB) - adp)));
            if (!(sf > s.FreshAirFlow)) {
                if (!amountDecides && !takesUp(s.FreshAirFlow)) {
                    dryAllowed = false;
                    continue;
                }
                s.SupplyFlow = s.FreshAirFlow;
                s.ADP = Single(s.RoomDB - (s.SensLoad + b * s.FreshAirSensLoad) / (1.08 * (1.0 - b) * s.FreshAirFlow));
                s.AdpH = EnthalpyOf(s.ADP, s.AdpW);
                MixIsOutdoor(s);
                outdoorFinish = true;
                break;
            }
        }
        // ADP values and supply flow.
        s.ADP = adp;
        s.AdpH = EnthalpyOf(s.ADP, s.AdpW);
        s.SupplyFlow = Single(std::fabs((s.SensLoad + b * s.FreshAirSensLoad + s.Reheat) /
                                        (1.08 * (1.0 - b) * (double(s.RoomDB) - s.ADP))));
        if (s.FreshAirKind == "P" && s.KindMixing != 0) {
            const float change = Single(std::fabs(double(fPrev) - s.SupplyFlow) / s.SupplyFlow);
            s.FreshAirFlow = Single(s.FreshAirGiven / 100.0 * s.SupplyFlow);
            // The fresh air settled on decides the coil once: a dry coil
            // whose fresh air falls short goes on drying the air.
            bool again = change > 0.04f;
            if (!again && !amountDecides && dryRoom && !takesUp(s.FreshAirFlow)) {
                dryAllowed = false;
                again = true;
            }
            if (again) {
                fPrev = s.SupplyFlow;
                continue;
            }
        }
        break;
    }
    const bool recirc = s.KindRecirc100 == 1;
    // Dry outdoor air dried further at 48 °F with a reheat, more of it than
    // the loads need: all of it supplied as outdoor air.
    if (!outdoorFinish && condensingDry && s.Reheat != 0 && s.SupplyFlow < s.FreshAirFlow) {
        const float need = OutdoorFlowAt48(s);
        if (need < 0) {
            r.code = kCalcRoomTooDryForCoil;
            return r;
        }
        if (!(need > s.FreshAirFlow)) {
            if (!OutdoorAirReheated(r, s.FreshAirFlow, need < s.FreshAirFlow)) {
                r.code = kCalcImpossible;
                return r;
            }
            b = kB05;
            outdoorFinish = true;
        }
    }
    if (!outdoorFinish) {
        if (s.SupplyFlow < s.FreshAirFlow && s.KindRecirc100 == 0) {
            if (condensingDry) b = kB05, s.BF = 0.05f;
            s.SupplyFlow = s.FreshAirFlow;
            s.ADP = Single(s.RoomDB - (s.SensLoad + kB05 * s.FreshAirSensLoad) / ((1.0 - kB05) * 1.08 * s.SupplyFlow));
        }
        if (recirc) {
            s.MixDB = s.RoomDB, s.MixWB = s.RoomWB, s.MixW = s.RoomW, s.MixH = s.RoomH;
            s.CoilH = Single(s.RoomH - (double(s.SensLoad) + s.LatLoad) / (4.45 * s.SupplyFlow));
        } else {
            const double F = s.FreshAirFlow, SF = s.SupplyFlow;
            s.MixDB = Single((F * s.OutDB + (SF - F) * s.RoomDB) / SF);
            s.MixWgr = Single((F * s.OutWgr + (SF - F) * s.RoomWgr) / SF);
            s.MixW = Single(s.MixWgr / 7000.0);
            s.MixWB = WetBulb(r, s.MixDB, VapourOf(s.MixW));
            s.MixH = EnthalpyOf(s.MixDB, s.MixW);
        }
    }
    s.CoilDB = Single(s.ADP + b * (double(s.MixDB) - s.ADP));
    s.CoilW = Single(s.AdpW + b * (double(s.MixW) - s.AdpW));
    s.CoilWgr = Single(7000.0 * s.CoilW);
    s.CoilWB = WetBulb(r, s.CoilDB, VapourOf(s.CoilW));
    if (condensingDry && s.CoilW > s.MixW) {   // a coil adds no water
        s.CoilW = s.MixW;
        s.CoilWgr = Single(7000.0 * s.CoilW);
        s.CoilWB = WetBulb(r, s.CoilDB, VapourOf(s.CoilW));
    }
    if (!recirc) {
        s.CoilH = EnthalpyOf(s.CoilDB, s.CoilW);
        if (s.Reheat != 0) {
            s.SupplyDB = Single(s.CoilDB + s.Reheat / (1.08 * s.SupplyFlow));
            s.SupplyW = s.CoilW, s.SupplyWgr = s.CoilWgr;
            s.SupplyH = EnthalpyOf(s.SupplyDB, s.SupplyW);
            s.SupplyWB = WetBulb(r, s.SupplyDB, VapourOf(s.SupplyW));
        }
    }
    s.CoilLoad = recirc ? Single(double(s.SensLoad) + s.LatLoad) : Single(4.45 * s.SupplyFlow * (double(s.MixH) - s.CoilH));
    FinalRounding(s, s.Reheat != 0, true);
    if (s.RoomRH >= 71) HighHumidity(r, b);
    // A reduced-flow point that no unit can have is not offered.
    if (s.HighRHCase == 1 && !r.variantOpen && !HighHumidityPointSound(s.HighRHResults)) s.HighRHCase = 0;
    s.FinalBF = float(b);
    return r;
}

// The conversion of the results back to the metric display units.
void ToMetric(StudyState& s)
{
    auto c = [](float& t) { t = R1((double(t) - 32.0) * 5.0 / 9.0); };
    for (float* t : {&s.OutDB, &s.OutWB, &s.RoomDB, &s.RoomWB}) c(*t);
    if (s.FreshAirKind == "C") {
        s.FreshAirFlow = R1(s.FreshAirFlow * 1.7), s.FreshAirGiven = R1(s.FreshAirGiven * 1.7);
    } else if (s.FreshAirKind == "P") {
        s.FreshAirFlow = Single(s.FreshAirFlow * 1.7);
    }
    const double kcal = 0.2518301785 / 0.45359;
    c(s.MixDB), c(s.MixWB), s.MixH = Single(s.MixH * kcal);
    c(s.CoilDB), c(s.CoilWB), s.CoilH = Single(s.CoilH * kcal);
    if (s.SupplyDB == kNone) {
        s.SupplyDB = s.SupplyWB = s.SupplyH = 0;
    } else {
        c(s.SupplyDB), c(s.SupplyWB), s.SupplyH = Single(s.SupplyH * kcal);
    }
    s.SupplyFlow = R1(s.SupplyFlow * 1.7);
    if (s.MetricUnits != 32)
        for (float* l : {&s.SensLoad, &s.LatLoad, &s.CoilLoad, &s.FreshAirSensLoad, &s.FreshAirLatLoad, &s.Reheat})
            *l = Single(*l / 3.970923);
}

// ---------------------------------------------------------------------------
// Comparison at the rounding of each value.

struct Field {
    const char* name;
    float StudyState::*member;
    double step;   // the shown rounding (0: a value kept unrounded)
};

}  // namespace

TEST(SummerRestatement, EveryStudyOfTheSweepMatchesTheMethodWrittenApart)
{
    TestFolder folder;
    const WorkFolderInMemory memoryFolder;
    ASSERT_TRUE(memoryFolder.isValid());
    // A longer hunt: RESTATE_SEED and RESTATE_STUDIES in the environment.
    const char* seed = std::getenv("RESTATE_SEED");
    const char* count = std::getenv("RESTATE_STUDIES");
    std::mt19937 random(seed ? unsigned(std::atol(seed)) : 20261217u);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    auto text = [](double v, int decimals) { return QString::number(v, 'f', decimals); };
    bool shown = false;
    Entries.ShowResultsWindow = [&] { shown = true; };

    std::map<std::string, int> tally;
    std::map<std::string, std::string> firstExample;
    int compared = 0, mismatched = 0;
    const auto start = std::chrono::steady_clock::now();
    const int kStudies = count ? std::atoi(count) : 1800;
    for (int n = 0; n < kStudies; ++n) {
        const int kind = n % 4;
        const bool percent = kind != 1 && (n / 4) % 2 == 1;
        const int unitsIndex = (n / 8) % 6;
        const bool metric = unitsIndex != 5;
        UseDriverStudy(int16_t(unitsIndex + 1));

        const double outF = std::round(uniform(77.5, 130) * 10) / 10;
        const double roomF = std::round(uniform(50, std::min(92.0, outF - 9.5)) * 10) / 10;
        const float outRH = float(std::round(uniform(18, 100) * 10) / 10), roomRH = float(std::round(uniform(35, 80) * 100) / 100);
        SummerDriverInput in;
        TypeAirStates(in, metric, outF, outRH, 1, roomF, roomRH, 2);
        const double perKcal = LoadToKcalh(1.0);   // kcal/h of one typed unit
        const double sensBtuh = std::exp(uniform(std::log(2000.0), std::log(600000.0)));
        const double latBtuh = n % 7 == 0 ? 0.0 : sensBtuh * uniform(0, 0.6);
        in.Sens = text(std::max(1.0, std::round(sensBtuh / 3.970923 / perKcal)), 0);
        in.Lat = text(std::round(latBtuh / 3.970923 / perKcal), 0);
        const double cfm = std::exp(uniform(std::log(20.0), std::log(30000.0)));
        in.Amount = percent ? "0" : text(std::round(metric ? cfm * 1.7 : cfm), 0);
        in.PerCent = percent ? text(std::round(uniform(1, 99)), 0) : "0";
        in.Thema = QStringLiteral("Μελέτη");
        in.KindIndex = kind;
        in.UnitsIndex = unitsIndex;
        in.OptAmount = !percent;
        in.OptPerCent = percent;

        std::ostringstream id;
        id << "study " << n << " kind " << kind << " units " << unitsIndex << " out " << in.EnvDB.toStdString() << "/"
           << in.EnvWB.toStdString() << " room " << in.SpaDB.toStdString() << "/" << in.SpaWB.toStdString() << " ("
           << in.SpaRH.toStdString() << "%) loads " << in.Sens.toStdString() << "/" << in.Lat.toStdString()
           << " fresh " << (percent ? in.PerCent.toStdString() + "%" : in.Amount.toStdString());

        ScriptedMessages messages{MsgAnswer::OK, MsgAnswer::OK};
        NoStudyWindowView view;
        shown = false;
        QFile::remove(StudyInputFilePath());
        QFile::remove(StudyResultsFilePath());
        const SummerRunResult result = RunSummerCalculation(in, view);
        const StudyState program = Study;

        // What the calculation read.
        StudyState input;
        QString kindWord;
        if (!QFile::exists(StudyInputFilePath())) {
            ++tally["refused by the checks"];
            continue;
        }
        ASSERT_EQ(ReadStudyInputFile(kindWord, input), RecordStatus::Ok) << id.str();
        input.FreshAirGiven = input.FreshAirFlow;
        Restated r = Restate(input, kindWord);
        if (!r.unresolved && r.code == 0 && r.dryFreshAir) ++tally["dry outdoor air taking up the latent load: dry coil"];
        if (r.unresolved) {
            ++tally["left open (" + r.why + ")"];
            continue;
        }
        const std::string road = r.road.empty() ? "" : "NA_PAF road " + r.road + ": ";
        if (r.code != 0) {
            if (!road.empty()) ++tally[road + "stopped " + std::to_string(r.code)];
            EXPECT_EQ(result, SummerRunResult::Stopped) << id.str();
            ++tally["stopped " + std::to_string(r.code) + " " + kindWord.toStdString()];
            continue;
        }
        if (result != SummerRunResult::ResultsShown) {
            // Refused after the calculation: it must be a unit that cannot exist.
            const SummerSoundness verdict = CheckSummerResults(r.s);
            // The coil state is judged negative in the study's own units.
            StudyState shownUnits = r.s;
            if (input.MetricUnits == 1 || input.MetricUnits == 32) ToMetric(shownUnits);
            const bool negativeCoil = shownUnits.CoilDB < 0 || shownUnits.CoilWB < 0 || shownUnits.CoilH < 0;
            const std::string key =
                "refused after calculation (" + std::to_string(int(verdict)) + ") " + kindWord.toStdString();
            ++tally[key];
            if (!road.empty()) ++tally[road + "refused (" + std::to_string(int(verdict)) + ")"];
            if (verdict == SummerSoundness::Sound && !negativeCoil) {
                ++tally["refused though the method gives a sound unit"];
                firstExample.emplace("refused-sound", id.str());
            }
            continue;
        }
        ASSERT_TRUE(shown) << id.str();
        ++compared;
        ++tally["shown " + kindWord.toStdString()];
        if (!road.empty()) ++tally[road + "shown"];
        if (input.MetricUnits == 1 || input.MetricUnits == 32) ToMetric(r.s);

        // Every stored value at its rounding.
        const bool metricShown = input.MetricUnits == 1 || input.MetricUnits == 32;
        const double tStep = metricShown ? 0.1 : 0.1;
        const double hStep = metricShown ? 0.01 * 0.2518301785 / 0.45359 + 1e-6 : 0.01;
        const double loadStep = metricShown && input.MetricUnits != 32 ? 1.0 / 3.970923 : 1.0;
        const double flowStep = metricShown ? 1.7 : 1.0;
        std::vector<Field> fields = {
            {"OutDB", &StudyState::OutDB, tStep},       {"OutWB", &StudyState::OutWB, tStep},
            {"OutRH", &StudyState::OutRH, 0.01},        {"OutWgr", &StudyState::OutWgr, 0.1},
            {"OutH", &StudyState::OutH, 0.01},          {"RoomDB", &StudyState::RoomDB, tStep},
            {"RoomWB", &StudyState::RoomWB, tStep},     {"RoomRH", &StudyState::RoomRH, 0.01},
            {"RoomWgr", &StudyState::RoomWgr, 0.1},     {"RoomH", &StudyState::RoomH, 0.01},
            {"MixDB", &StudyState::MixDB, tStep},       {"MixWB", &StudyState::MixWB, tStep},
            {"MixH", &StudyState::MixH, hStep},         {"CoilDB", &StudyState::CoilDB, tStep},
            {"CoilWB", &StudyState::CoilWB, tStep},     {"CoilWgr", &StudyState::CoilWgr, 0.1},
            {"CoilH", &StudyState::CoilH, hStep},       {"SupplyDB", &StudyState::SupplyDB, tStep},
            {"SupplyWB", &StudyState::SupplyWB, tStep}, {"SupplyWgr", &StudyState::SupplyWgr, 0.1},
            {"SupplyH", &StudyState::SupplyH, hStep},   {"ADP", &StudyState::ADP, 0},
            {"AdpW", &StudyState::AdpW, 0},             {"ESHF", &StudyState::ESHF, 0},
            {"BF", &StudyState::BF, 0},                 {"FinalBF", &StudyState::FinalBF, 0},
            {"SupplyFlow", &StudyState::SupplyFlow, flowStep}, {"FreshAirFlow", &StudyState::FreshAirFlow, 0},
            {"CoilLoad", &StudyState::CoilLoad, loadStep}, {"Reheat", &StudyState::Reheat, loadStep},
            {"FreshAirSensLoad", &StudyState::FreshAirSensLoad, 0},
            {"FreshAirLatLoad", &StudyState::FreshAirLatLoad, 0},
        };
        if (kindWord != "AA_100") fields.push_back({"MixWgr", &StudyState::MixWgr, 0.1});
        if (r.s.ESHF != 1.0f) fields.push_back({"EshfReached", &StudyState::EshfReached, 0});
        bool bad = false;
        for (const Field& f : fields) {
            const double a = program.*f.member, e = r.s.*f.member;
            const double tol = f.step > 0 ? f.step * 1.001 + 1e-6 * std::fabs(e) : 2e-4 * std::fabs(e) + 1e-4;
            if (!(std::fabs(a - e) <= tol)) {
                bad = true;
                ++tally[std::string("differs: ") + f.name];
                firstExample.emplace(f.name, id.str() + " program " + std::to_string(a) + " method " + std::to_string(e));
            }
        }
        if (!r.variantOpen) {
            EXPECT_EQ(program.HighRHCase, r.s.HighRHCase) << id.str();
        }
        if (r.variantOpen) ++tally["high-humidity values not compared (a dew point outside the table, or a swinging repetition)"];
        if (r.s.HighRHCase == 1 && !r.variantOpen) ++tally["high-humidity values compared"];
        if (r.s.HighRHCase == 1 && !r.variantOpen)
            for (int i : {1, 2, 5, 6, 7, 8, 11, 12, 13, 14, 17, 18, 19, 23, 24, 25, 26}) {
                const double a = program.HighRHResults[i], e = r.s.HighRHResults[i];
                const double tol = i == 24 || i == 25 || i == 26 ? 1.001 : i == 19 || i == 23 ? 2e-4 * std::fabs(e) + 1e-4 : 0.1001;
                if (!(std::fabs(a - e) <= tol + 1e-6 * std::fabs(e))) {
                    bad = true;
                    ++tally["differs: HighRH " + std::to_string(i)];
                    firstExample.emplace("HighRH" + std::to_string(i),
                                         id.str() + " program " + std::to_string(a) + " method " + std::to_string(e));
                }
            }
        if (bad) ++mismatched;

        // The high-humidity point at the reduced flow, shown beside the main one.
        if (program.HighRHCase == 1) {
            const auto& v = program.HighRHResults;
            const double roomF = metricShown ? program.RoomDB * 1.8 + 32.0 : double(program.RoomDB);
            const std::string hid = id.str() + " (high humidity: V " + std::to_string(v[24]) + " dew point " +
                                    std::to_string(v[19]) + " coil " + std::to_string(v[7]) + "/" + std::to_string(v[8]) +
                                    "/" + std::to_string(v[11]) + " gr, mix " + std::to_string(v[1]) + "/" +
                                    std::to_string(v[2]) + "/" + std::to_string(v[5]) + " gr)";
            EXPECT_GT(v[24], 0.0f) << hid;
            EXPECT_GE(v[25], 0.0f) << hid;
            EXPECT_LT(v[19], roomF) << hid;   // the variant stays in English units
            EXPECT_LE(v[2], v[1] + 0.1f) << hid;
            EXPECT_LE(v[8], v[7] + 1.1f) << hid;
            EXPECT_GE(v[13] + 0.1f, v[14]) << hid;
            EXPECT_FALSE(psychro::BeyondSaturation(v[1], v[2], v[5], 0.1, 0.05)) << hid;
            EXPECT_FALSE(psychro::BeyondSaturation(v[7], std::min(v[8], v[7]), v[11], 1.1, 0.05)) << hid;
        }

        // Physics of the unit shown (English units).
        const StudyState& p = program;
        auto F = [&](float v) { return metricShown ? v * 1.8 + 32.0 : double(v); };
        const double step = metricShown ? 0.18 : 0.1;
        const double flow = metricShown ? p.SupplyFlow / 1.7 : p.SupplyFlow;
        EXPECT_TRUE(std::isfinite(flow) && flow > 0) << id.str();
        EXPECT_GE(p.CoilLoad, 0.0f) << id.str();
        EXPECT_GE(p.Reheat, 0.0f) << id.str();
        EXPECT_LE(F(p.MixWB), F(p.MixDB) + step) << id.str();
        EXPECT_LE(F(p.CoilWB), F(p.CoilDB) + 1.0 + step) << id.str();
        const bool supplyShown = metricShown ? p.SupplyDB != 0.0f : p.SupplyDB != kNone;
        if (supplyShown && kindWord != "NA_DPF") {
            EXPECT_LE(F(p.SupplyWB), F(p.SupplyDB) + 1.0 + step) << id.str();
        }
        EXPECT_FALSE(psychro::BeyondSaturation(F(p.MixDB), F(p.MixWB), p.MixWgr, step, 0.05)) << id.str();
        EXPECT_FALSE(psychro::BeyondSaturation(F(p.CoilDB), std::min(F(p.CoilWB), F(p.CoilDB)), p.CoilWgr, 1.0 + step, 0.05))
            << id.str();
        if (kindWord != "NA_DPF") {
            // The supply air carries the room sensible load.
            const double leaving = supplyShown ? F(p.SupplyDB) : F(p.CoilDB);
            const double toBtuh = metricShown && p.MetricUnits != 32 ? 3.970923 : 1.0;
            const double load = p.SensLoad * toBtuh + (supplyShown ? 0.0 : p.Reheat * toBtuh);
            const double carried = 1.08 * flow * (F(p.RoomDB) - leaving);
            const bool carries =
                std::fabs(carried - load) <= 0.05 * load + 1.08 * (flow * 2 * step + std::fabs(F(p.RoomDB) - leaving));
            EXPECT_TRUE(carries) << id.str() << " carried " << carried << " load " << load;
            // Nor does a coil take out less than that load.
            EXPECT_GE(p.CoilLoad * toBtuh + 4.45 * flow * 0.02 + 1.0, p.SensLoad * toBtuh) << id.str();
            if (kindWord == "NA_PAF") {
                EXPECT_GE(p.SupplyFlow * 1.0001 + flowStep, p.FreshAirFlow) << id.str();
            }
        }
        if (kindWord != "AA_100") {
            // Coil capacity from the mass flow and the enthalpy drop.
            const double toBtuLb = metricShown ? 0.45359 / 0.2518301785 : 1.0;
            const double toBtuh = metricShown && p.MetricUnits != 32 ? 3.970923 : 1.0;
            const double dh = (p.MixH - p.CoilH) * toBtuLb;
            const double expected = 4.45 * flow * dh;
            EXPECT_NEAR(p.CoilLoad * toBtuh, expected, 4.45 * (flow * 0.02 + std::fabs(dh) * 1.0) + 1e-3 * expected + 5)
                << id.str();
        }
    }
    Entries.ShowResultsWindow = nullptr;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "sweep: " << kStudies << " studies, " << compared << " compared, " << mismatched << " differing, "
              << seconds << " s\n";
    for (const auto& [k, v] : tally) std::cout << "  " << k << ": " << v << "\n";
    for (const auto& [k, v] : firstExample) std::cout << "  e.g. " << k << ": " << v << "\n";
    EXPECT_EQ(mismatched, 0);
    EXPECT_GT(compared, kStudies / 3);
}

// The reduced-flow point of a humid room is shown beside the main results: it
// too must be air that can exist. Almost all fresh air at the reduced flow
// puts the mixing point near the humid outdoor air, and the coil line from
// the dew point to it runs steeper than saturation: its coil point is fog.
TEST(SummerRestatement, AHighHumidityPointBeyondSaturationIsNotShown)
{
    TestFolder folder;
    platform::SetProgramFolder(folder.path());
    bool shown = false;
    Entries.ShowResultsWindow = [&] { shown = true; };
    UseDriverStudy(3);   // kW with °C
    SummerDriverInput in;
    in.EnvDB = "39.4", in.EnvWB = "31.8", in.EnvRH = "60.0";
    in.SpaDB = "16.1", in.SpaWB = "13.5", in.SpaRH = "74.65";
    in.Sens = "1", in.Lat = "1";
    in.Amount = "0", in.PerCent = "66";
    in.Thema = QStringLiteral("Μελέτη");
    in.KindIndex = 0, in.UnitsIndex = 2, in.OptPerCent = true;
    ScriptedMessages messages{};
    NoStudyWindowView view;
    ASSERT_EQ(RunSummerCalculation(in, view), SummerRunResult::ResultsShown);
    EXPECT_TRUE(shown);
    Entries.ShowResultsWindow = nullptr;
    // The main results are sound and shown; the reduced-flow point is not.
    EXPECT_EQ(Study.HighRHCase, 0);
    const auto& v = Study.HighRHResults;
    EXPECT_EQ(v[7], kNone);   // as the clearing before the calculation left it
    ResultsFileContents file = ReadResultsFile();
    ASSERT_EQ(file.status, RecordStatus::Ok);
    EXPECT_EQ(file.s.HighRHCase, 0);
}
