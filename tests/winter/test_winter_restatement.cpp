// The winter method stated a second time, step by step from the inputs a user
// types, and driven side by side with the calculate button over seeded random
// studies that the window admits: every refusal must be the same refusal and
// every value the same value at the rounding it is stored with. Every accepted
// result must also hold together physically.
//
// The second statement uses nothing of the winter code but its messages: the
// saturation table comes from the kernel, every formula and search is written
// out here.
#include "StudyTestSupport.h"
#include "TestSupport.h"

#include "psychro/Psychro.h"
#include "results/FrmPSRes.h"
#include "results/FrmPsFa.h"
#include "results/ResultsActions.h"
#include "results/ResultsPrintout.h"
#include "shell/ValueFormats.h"
#include "shell/LoadUnits.h"
#include "shell/Numbers.h"
#include "shell/StudyDriverView.h"
#include "shell/StudyState.h"
#include "shell/UnitCaches.h"
#include "winter/WinterChecks.h"
#include "winter/WinterDriver.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace {

// ------------------------------------------------------------ the kernel again
constexpr double P = 29.921f;
const double kRatio = double(53.276f) / double(85.6f);
constexpr double kKcalPerKgPerBtuPerLb = 0.2518301785 / 0.45359;
constexpr double kBtuPerKcal = 3.9709229469299316;

float F(double x) { return static_cast<float>(x); }
float R1(double x) { return F(std::floor(10.0 * x + 0.5) / 10.0); }
float R2(double x) { return F(std::floor(100.0 * x + 0.5) / 100.0); }
float R0(double x) { return F(std::floor(x + 0.5)); }

double Entry(int wholeF) { return psychro::kSaturation.at(std::size_t(wholeF + 10)); }
float Ps(double t)
{
    const int i = int(std::floor(t));
    const double a = Entry(i);
    const double b = i + 1 <= 150 ? Entry(i + 1) : a;
    return F(a + (t - i) * (b - a));
}
float Carrier(double db, double wb, double psWb) { return F(psWb - (P - psWb) * (db - wb) / (2800.0 - 1.3 * wb)); }
float Ferrel(double db, double wb, double psWb)
{
    return F(psWb - 0.000367 * P * (db - wb) * (1.0 + (wb - 32.0) / 1571.0));
}
float W(double pv) { return F(kRatio * pv / (P - pv)); }
float Pv(double w) { return F(P * (w / kRatio) / (1.0 + w / kRatio)); }
float H(double t, double w) { return F(0.24 * t + w * (1060.5 + 0.45 * t)); }
float ToF(double c) { return R1(c * 9.0 / 5.0 + 32.0); }
float ToC(double f) { return R1((f - 32.0) * 5.0 / 9.0); }

// Trials by whole degrees from `start` until the trial vapour pressure meets
// pw within 0.005 inHg, or interpolation between the two trials around it. A
// first trial already past pw steps down instead.
float WetBulbSearch(float db, float pw, float start, bool ferrelBelow63)
{
    auto pvAt = [&](float wb) {
        const double ps = Entry(int(wb));
        return ferrelBelow63 && db < 63.0f ? Ferrel(db, wb, ps) : Carrier(db, wb, ps);
    };
    float wb = start;
    float pv = pvAt(wb);
    if (std::fabs(pw - pv) <= 0.005f) return wb;
    if (pw < pv) {   // below the first trial
        while (wb > -10.0f) {
            const float lower = wb - 1.0f, pvLower = pvAt(lower);
            if (std::fabs(pw - pvLower) <= 0.005f) return lower;
            if (pw > pvLower) return F(lower + (pw - pvLower) / double(pv - pvLower));
            wb = lower;
            pv = pvLower;
        }
        return wb;
    }
    for (int n = 0; n < 200 && wb < 150.0f; ++n) {
        const float next = wb + 1.0f, pvNext = pvAt(next);
        if (std::fabs(pw - pvNext) <= 0.005f) return next;
        if (pw < pvNext) return F(wb + (pw - pv) / double(pvNext - pv));
        wb = next;
        pv = pvNext;
    }
    return wb;
}

// A wet bulb from a relative humidity, as the air-state boxes find it (never
// above its dry bulb); and from a known vapour pressure, as the calculation does.
float WetBulbFromRH(float dbF, float rhPercent, float& grains)
{
    const float pw = F(rhPercent / 100.0 * Ps(dbF));
    const float start = dbF >= 10.0f ? 7.0f : -10.0f;
    grains = F(7000.0 * W(pw));
    return std::min(WetBulbSearch(dbF, pw, start, true), dbF);
}
// The search may stop on the whole degree above the dry bulb for air at
// saturation; a wet bulb is never above its dry bulb.
float WetBulbOfVapour(float dbF, float pw) { return std::min(WetBulbSearch(dbF, pw, 7.0f, false), dbF); }

// ------------------------------------------------------------ a typed study
struct Typed {
    int units = 5;                 // 0 W, 1 kcal/h, 2 kW, 3 tons, 4 Btu/h °C, 5 Btu/h °F
    float envDB = 0, envHum = 0;   // humidity: RH (%) or, with envByWB, the wet bulb
    bool envByWB = false;
    float spaDB = 0, spaHum = 0;
    bool spaByWB = false;
    double load = 0;               // whole, in the load unit; kind 3: none
    int kind = 0;
    bool percent = false;
    float amount = 0;              // m³/h or CFM, one decimal
    int pct = 0;
    bool sameUnit = true;
    double summerFlow = 0;         // whole, m³/h or CFM
    double coil = 0;               // whole (list) or the room dry bulb (kind 3)
    bool answerYes = true;

    bool celsius() const { return units <= 4; }
    std::string describe() const
    {
        std::ostringstream o;
        o << "units " << units << " out " << envDB << (envByWB ? " wb " : " rh ") << envHum << " room " << spaDB
          << (spaByWB ? " wb " : " rh ") << spaHum << " load " << load << " kind " << kind
          << (percent ? " P " : " C ") << (percent ? pct : amount) << (sameUnit ? " same " : " other ")
          << (sameUnit ? summerFlow : coil) << (answerYes ? "" : " answer NO");
        return o.str();
    }
};

// The boxes of one air state as the window shows them once left.
struct AirBoxes {
    QString db, wb, rh;
};
AirBoxes Boxes(const Typed& t, bool outdoor)
{
    const float db = outdoor ? t.envDB : t.spaDB, hum = outdoor ? t.envHum : t.spaHum;
    const bool byWB = outdoor ? t.envByWB : t.spaByWB;
    const float dbF = t.celsius() ? ToF(db) : db;
    AirBoxes b{FormatNumber(double(db), QStringLiteral("#,##0.0")), {}, {}};
    if (!byWB) {
        float grains = 0;
        const float wbF = WetBulbFromRH(dbF, hum, grains);
        b.wb = FormatNumber(double(t.celsius() ? ToC(wbF) : wbF), QStringLiteral("#,##0.0"));
        b.rh = ToLocalDecimal(double(hum));
    } else {
        const float wbF = t.celsius() ? ToF(hum) : hum;
        const float p = Carrier(dbF, wbF, Ps(wbF));
        const float ratio = F(p / double(Ps(dbF)));
        b.wb = FormatNumber(double(t.celsius() ? ToC(wbF) : wbF), QStringLiteral("#,##0.0"));
        b.rh = FormatNumber(double(ratio <= 1.0f ? F(ratio * 100.0) : ratio), QStringLiteral("#,##0.0"));
    }
    return b;
}

// What the study yields: a refusal (the code of its message) or the results,
// in the study's units as the results file holds them.
struct Outcome {
    int16_t code = 0;   // 0: results
    bool fogBorderline = false;
    std::map<std::string, double> v{};
};

Outcome Restate(const Typed& t)
{
    Outcome o;
    const AirBoxes out = Boxes(t, true), room = Boxes(t, false);
    const bool c = t.celsius();
    const double outDB = ParseNumber(out.db), outWB = ParseNumber(out.wb), outRH = ParseNumber(out.rh);
    const double roomDB = ParseNumber(room.db), roomWB = ParseNumber(room.wb), roomRH = ParseNumber(room.rh);

    // The range checks, then the plausibility checks.
    if (outDB < (c ? -20 : -4) || outDB > (c ? 15 : 59)) return {winter::kOutdoorDBRange};
    if (outRH < 30 || outRH > 100) return {winter::kOutdoorRHRange};
    if (roomDB < (c ? 15 : 59) || roomDB > (c ? 33 : 92)) return {winter::kRoomDBRange};
    if (roomRH < 35 || roomRH > 100) return {winter::kRoomRHRange};
    if (roomDB - (c ? 5 : 9) < outDB) return {winter::kRoomNotWarmer};
    if (outWB <= (c ? -12 : 10.4)) return {winter::kOutdoorWBRefused};
    if (roomWB <= (c ? 10 : 50)) return {winter::kRoomWBRefused};
    if (!t.sameUnit && (t.kind == 3 ? t.coil < roomDB : t.coil <= roomDB)) return {winter::kCoilTempRefused};
    // Air leaving another unit's coil beyond the table's end, as the same
    // unit's supply is refused there.
    if (!t.sameUnit && t.coil > (c ? 65 : 150)) return {winter::kCoilTempTooHigh};

    // The study state in English units. The load, typed whole, in kcal/h or Btu/h.
    const double v = t.load;
    float load = 0;
    switch (t.units) {
    case 0: load = F(v * 0.8598554730415344); break;
    case 1: load = F(v); break;
    case 2: load = F(v * 859.85546875); break;
    case 3: load = F(v * 12000.0 / kBtuPerKcal); break;
    default: load = F(v); break;
    }
    if (t.units <= 3) load = F(load * kBtuPerKcal);
    float oDB = F(outDB), oWB = F(outWB), rDB = F(roomDB), rWB = F(roomWB);
    if (c) oDB = ToF(oDB), oWB = ToF(oWB), rDB = ToF(rDB), rWB = ToF(rWB);
    const bool pct = t.kind == 0 && t.percent;
    const bool recirc = t.kind == 1;
    float freshGiven = recirc ? 0.1f : pct ? float(t.pct) : t.amount;
    if (c && !pct) freshGiven = R1(freshGiven / 1.7);
    float summerFlow = t.sameUnit ? F(t.summerFlow) : 0.0f;
    if (c && summerFlow != 0) summerFlow = R1(summerFlow / 1.7);
    float supplyDB = t.sameUnit ? -10000.0f : F(t.coil);
    if (c && !t.sameUnit) supplyDB = ToF(supplyDB);

    // Outdoor and room states.
    float oPv = Carrier(oDB, oWB, Ps(oWB)), oW = W(oPv), oGr = F(7000.0 * oW), oH = H(oDB, oW);
    float rPv = Carrier(rDB, rWB, Ps(rWB)), rW = W(rPv), rGr = F(7000.0 * rW), rH = H(rDB, rW);
    float oRH = F(outRH), rRH = F(roomRH);
    float bf = 0;
    const bool fresh100 = t.kind >= 2;
    // The room takes the humidity of fresh air that is wetter (on every road):
    // its relative humidity in whole percent, wet bulb and enthalpy afresh.
    auto takeOutdoorHumidity = [&] {
        rW = oW;
        rGr = oGr;
        const float ratio = F(Pv(rW) / double(Ps(rDB)));
        rRH = R2(100.0 * R2(100.0 * F(ratio / 100.0)));
        rWB = WetBulbOfVapour(rDB, Pv(rW));
        rH = H(rDB, rW);
    };
    if (!fresh100) {
        const float q = freshGiven;
        const float sens = F(1.08 * q * (rDB - oDB)), lat = F(0.68 * q * (rGr - oGr));
        if (sens == 0 && lat == 0) bf = 0.15f;
        else if (lat == 0) { rW = oW; rGr = oGr; bf = 0.05f; }
        else if (lat < 0) { takeOutdoorHumidity(); bf = 0.05f; }
        else bf = 0.15f;
    } else if (oGr > rGr) {
        takeOutdoorHumidity();
    }

    // Supply temperature or the flow of another unit.
    const bool carriesLoad = t.kind != 3;
    float flow = summerFlow;
    if (summerFlow != 0 && supplyDB == -10000.0f) supplyDB = F(rDB + load / (1.08 * summerFlow));
    else if (summerFlow == 0 && supplyDB != 0 && supplyDB != rDB) flow = F(load / (1.08 * (supplyDB - rDB)));
    // All the air fresh: found for the flow supplied, when that is more.
    if (fresh100 && carriesLoad && freshGiven > flow) supplyDB = F(rDB + load / (1.08 * freshGiven));
    if (t.sameUnit) {
        if (supplyDB > 150.0f) return {winter::kSupplyTooHot};
        if (supplyDB > 131.0f && !t.answerYes) return {winter::kSupplyTooHot};
    }
    float supplyFlow = flow;

    const float sGr = rGr, sW = F(sGr / 7000.0), sH = H(supplyDB, sW);
    const float sWB = WetBulbOfVapour(supplyDB, Pv(sW));
    float mDB, mWB, mGr, mH, freshFlow = freshGiven;
    if (!fresh100) {
        if (pct) freshFlow = F(freshGiven / 100.0 * supplyFlow);
        const double q = supplyFlow, qf = freshFlow;
        mDB = F((qf * oDB + (q - qf) * rDB) / q);
        mGr = F((qf * oGr + (q - qf) * rGr) / q);
        mH = F((qf * oH + (q - qf) * rH) / q);
        mWB = WetBulbOfVapour(mDB, Pv(F(mGr / 7000.0)));
        if (mDB < oDB) return {winter::kFreshAirExceedsSupply};
    } else {
        mDB = oDB, mWB = oWB, mH = oH, mGr = oGr;
        supplyFlow = freshGiven;
    }
    const float cGr = mGr, cW = F(cGr / 7000.0), cH = sH, cWB = sWB;
    const float cDB = F((cH - 1060.5 * cW) / (0.24 + 0.45 * cW));
    if (flow > supplyFlow) supplyFlow = flow;

    // Air beyond saturation at the mixing point (the only point that can be):
    // more water than saturated air at its dry bulb holds, beyond the table's
    // rounding; borderline within what rounding the shown dry bulb and
    // humidity can change.
    const double satGr = 7000.0 * W(Ps(mDB));
    const double slope = 7000.0 * (W(Ps(std::floor(mDB) + 1.0)) - W(Ps(std::floor(mDB))));
    const double excess = mGr / satGr - 1.0;
    const double roundingShare = (0.05 + slope * (c ? 0.09 : 0.05)) / satGr;
    o.fogBorderline = excess > 5e-4 && excess <= 5e-4 + roundingShare + 1e-4;
    if (excess > 5e-4 && !o.fogBorderline) return {winter::kFoggingPoint};
    // A supply flow that shows as no flow at all is no unit.
    if (!(R0(supplyFlow) > 0) || !std::isfinite(supplyFlow)) {
        o.code = winter::kNoAirFlow;
        return o;
    }

    const float coilLoad = F(std::fabs(4.45 * supplyFlow * (mH - cH)));
    const float water = F((sGr - cGr) * double(supplyFlow) / 7000.0);
    const float waterKg = F(supplyFlow * 1.7 * 0.00028 * (sGr - cGr));

    // Rounded results.
    auto& r = o.v;
    const float qShown = R0(supplyFlow);
    const float oDBr = R1(oDB), rDBr = R1(rDB), oGrr = R1(oGr), rGrr = R1(rGr);
    const double faFlow = recirc ? 0.0 : fresh100 ? qShown : freshFlow;
    float faSens = R0(1.08 * faFlow * (rDBr - oDBr)), faLat = R0(0.68 * faFlow * (rGrr - oGrr));
    float coilLoadR = R0(coilLoad);
    float sensLoad = load;
    const bool kcal = t.units <= 3;
    auto temp = [&](const char* name, float f) { r[name] = c ? ToC(R1(f)) : R1(f); };
    auto enth = [&](const char* name, float h) { r[name] = c ? F(R2(h) * kKcalPerKgPerBtuPerLb) : R2(h); };
    temp("OutDB", oDB), temp("OutWB", oWB), temp("RoomDB", rDB), temp("RoomWB", rWB);
    temp("MixDB", mDB), temp("MixWB", mWB), temp("CoilDB", cDB), temp("CoilWB", cWB);
    temp("SupplyDB", supplyDB), temp("SupplyWB", sWB);
    enth("OutH", oH), enth("RoomH", rH), enth("MixH", mH), enth("CoilH", cH), enth("SupplyH", sH);
    r["OutWgr"] = oGrr, r["RoomWgr"] = rGrr, r["CoilWgr"] = R1(cGr);
    if (!fresh100) r["MixWgr"] = R1(mGr);   // 100 % fresh air: the outdoor humidity, not stored
    r["SupplyWgr"] = R1(sGr);
    r["OutRH"] = R2(oRH), r["RoomRH"] = R2(rRH);
    r["SupplyFlow"] = c ? R1(qShown * 1.7) : qShown;
    // The fresh air of the results: with all the air fresh, all that is supplied.
    if (fresh100) freshFlow = qShown;
    r["FreshAirFlow"] = !c ? freshFlow : pct ? F(freshFlow * 1.7) : R1(freshFlow * 1.7);
    if (c && kcal) {
        sensLoad = F(sensLoad / kBtuPerKcal), coilLoadR = F(coilLoadR / kBtuPerKcal);
        faSens = F(faSens / kBtuPerKcal), faLat = F(faLat / kBtuPerKcal);
    }
    r["SensLoad"] = sensLoad, r["CoilLoad"] = coilLoadR;
    r["FreshAirSensLoad"] = faSens, r["FreshAirLatLoad"] = faLat;
    r["HumidifierWater"] = R2(water), r["HumidifierWaterKg"] = R2(waterKg);
    if (!fresh100) r["BF"] = bf;
    r["SummerAirFlow"] = t.sameUnit ? t.summerFlow : 0.0;
    r["GivenCoilOutDB"] = t.sameUnit ? r["SupplyDB"] : t.coil;
    return o;
}

// The step at which each result is stored (study's units), for the rounding
// boundary allowed between two statements of the same method.
double Step(const std::string& name, const Typed& t)
{
    const bool c = t.celsius();
    if (name.find("DB") != std::string::npos || name.find("WB") != std::string::npos) return 0.1;
    if (name.back() == 'H') return c ? 0.01 * kKcalPerKgPerBtuPerLb : 0.01;
    if (name.find("Wgr") != std::string::npos) return 0.1;
    if (name.find("RH") != std::string::npos) return name == "RoomRH" ? 1.0 : 0.01;
    if (name == "SupplyFlow") return c ? 1.7 : 1.0;
    if (name.find("Load") != std::string::npos) return c && t.units <= 3 ? 1.0 / kBtuPerKcal : 1.0;
    if (name.find("Water") != std::string::npos) return 0.01;
    return 0.0;
}

double ProgramValue(const StudyState& s, const std::string& n)
{
    static const std::map<std::string, float StudyState::*> fields = {
        {"OutDB", &StudyState::OutDB}, {"OutWB", &StudyState::OutWB}, {"OutRH", &StudyState::OutRH},
        {"OutWgr", &StudyState::OutWgr}, {"OutH", &StudyState::OutH}, {"RoomDB", &StudyState::RoomDB},
        {"RoomWB", &StudyState::RoomWB}, {"RoomRH", &StudyState::RoomRH}, {"RoomWgr", &StudyState::RoomWgr},
        {"RoomH", &StudyState::RoomH}, {"MixDB", &StudyState::MixDB}, {"MixWB", &StudyState::MixWB},
        {"MixWgr", &StudyState::MixWgr}, {"MixH", &StudyState::MixH}, {"CoilDB", &StudyState::CoilDB},
        {"CoilWB", &StudyState::CoilWB}, {"CoilWgr", &StudyState::CoilWgr}, {"CoilH", &StudyState::CoilH},
        {"SupplyDB", &StudyState::SupplyDB}, {"SupplyWB", &StudyState::SupplyWB},
        {"SupplyWgr", &StudyState::SupplyWgr}, {"SupplyH", &StudyState::SupplyH},
        {"SupplyFlow", &StudyState::SupplyFlow}, {"FreshAirFlow", &StudyState::FreshAirFlow},
        {"SensLoad", &StudyState::SensLoad}, {"CoilLoad", &StudyState::CoilLoad},
        {"FreshAirSensLoad", &StudyState::FreshAirSensLoad}, {"FreshAirLatLoad", &StudyState::FreshAirLatLoad},
        {"HumidifierWater", &StudyState::HumidifierWater}, {"HumidifierWaterKg", &StudyState::HumidifierWaterKg},
        {"BF", &StudyState::BF}, {"SummerAirFlow", &StudyState::SummerAirFlow},
        {"GivenCoilOutDB", &StudyState::GivenCoilOutDB}};
    return s.*(fields.at(n));
}

// ------------------------------------------------------------ the program side
struct ProgramRun {
    bool results = false;
    bool declined = false;  // the supply-temperature question answered No
    QStringList messages;   // the texts of the boxes that are no question
    StudyState s;
};

ProgramRun RunProgram(const Typed& t)
{
    ProgramRun run;
    const bool yes = t.answerYes;
    platform::SetMessageResponder([&](const platform::MessageRequest& r) {
        if (r.buttons == MsgButtons::YesNo) {
            run.declined = !yes;
            return yes ? MsgAnswer::Yes : MsgAnswer::No;
        }
        run.messages << r.text;
        return MsgAnswer::OK;
    });
    Study.IsWinter = 1;
    Study.IsSummer = 0;
    SetLoadUnits(int16_t(t.units + 1), nullptr);
    const AirBoxes out = Boxes(t, true), room = Boxes(t, false);
    WinterDriverInput in;
    in.EnvDB = out.db, in.EnvWB = out.wb, in.EnvRH = out.rh;
    in.SpaDB = room.db, in.SpaWB = room.wb, in.SpaRH = room.rh;
    if (t.kind != 3) {
        in.Sens = FormatNumber(t.load, QStringLiteral("#,##0"));
        StoreLoadCache(false, t.load);
    }
    in.KindIndex = t.kind;
    in.OptPerCent = t.kind == 0 && t.percent;
    in.OptAmount = !in.OptPerCent;
    if (in.OptPerCent) in.PerCent = ToLocalDecimal(t.pct);
    else if (t.kind != 1) in.Amount = FormatNumber(double(t.amount), QStringLiteral("#,##0.0"));
    in.KindyIndex = t.sameUnit ? 1 : 0;
    in.UnitsIndex = t.units;
    if (t.sameUnit) in.SF = FormatNumber(t.summerFlow, QStringLiteral("#,##0.0"));
    in.CoilListShown = t.kind != 3;
    if (t.kind == 3) in.TempOut = ToLocalDecimal(t.coil);
    else in.CoilText = ToLocalDecimal(t.coil);
    in.Thema = QStringLiteral("Έλεγχος");
    NoStudyWindowView view;
    run.results = RunWinterCalculation(in, view) == WinterRunResult::ResultsShown;
    run.s = Study;
    platform::SetMessageResponder({});
    return run;
}

// The code whose message the program showed last (0 when none).
int16_t ShownCode(const ProgramRun& run, const Typed& t)
{
    if (run.messages.isEmpty()) return run.declined ? winter::kSupplyTooHot : 0;
    const int16_t mu = t.units == 5 ? 0 : 1, eu = t.units == 5 ? 1 : 0;
    for (int16_t code : {winter::kOutdoorDBRange, winter::kOutdoorRHRange, winter::kRoomDBRange,
                         winter::kRoomRHRange, winter::kRoomNotWarmer, winter::kOutdoorWBRefused,
                         winter::kRoomWBRefused, winter::kCoilTempRefused, winter::kCoilTempTooHigh,
                         winter::kSupplyTooHot,
                         winter::kFreshAirExceedsSupply, winter::kFoggingPoint, winter::kCoilCools,
                         winter::kNoAirFlow, winter::kLoadNotCarried, winter::kCalcImpossible})
        if (winter::WinterMessageFor(code, mu, eu, 0).text == run.messages.back()) return code;
    return -1;
}

// ------------------------------------------------------------ the physics
// On the results as stored, taken back to English units.
void ExpectSound(const StudyState& s, const Typed& t)
{
    const std::string at = t.describe();
    const bool c = t.celsius();
    auto f = [&](float v) { return c ? v * 9.0 / 5.0 + 32.0 : double(v); };
    auto h = [&](float v) { return c ? v / kKcalPerKgPerBtuPerLb : double(v); };
    // What the stored rounding can move a temperature, °F: half a step, and on
    // a metric study half a step in °F and again in °C.
    const double tStep = c ? 0.14 : 0.05;
    const double q = c ? s.SupplyFlow / 1.7 : s.SupplyFlow;
    const double load = c && t.units <= 3 ? s.SensLoad * kBtuPerKcal : s.SensLoad;
    const double coilLoad = c && t.units <= 3 ? s.CoilLoad * kBtuPerKcal : s.CoilLoad;
    for (float v : {s.MixDB, s.MixWB, s.MixWgr, s.MixH, s.CoilDB, s.CoilWB, s.CoilWgr, s.CoilH, s.SupplyDB,
                    s.SupplyWB, s.SupplyWgr, s.SupplyH, s.SupplyFlow, s.FreshAirFlow, s.CoilLoad,
                    s.FreshAirSensLoad, s.FreshAirLatLoad, s.HumidifierWater, s.HumidifierWaterKg, s.RoomRH})
        ASSERT_TRUE(std::isfinite(v)) << at;
    ASSERT_GT(q, 0.0) << at;
    EXPECT_GT(s.FreshAirFlow, 0.0f) << at;
    // Every point at or below saturation by its humidity ratio; wet bulbs at
    // their dry bulbs at most.
    const float mixGr = t.kind >= 2 ? s.OutWgr : s.MixWgr;   // all the air fresh: the outdoor air
    struct Pt { const char* n; float db, wb, gr; };
    for (const Pt& p : {Pt{"out", s.OutDB, s.OutWB, s.OutWgr}, Pt{"room", s.RoomDB, s.RoomWB, s.RoomWgr},
                        Pt{"mix", s.MixDB, s.MixWB, mixGr}, Pt{"coil", s.CoilDB, s.CoilWB, s.CoilWgr},
                        Pt{"supply", s.SupplyDB, s.SupplyWB, s.SupplyWgr}}) {
        const double db = f(p.db) + tStep;
        const double sat = 7000.0 * W(Ps(std::min(db, 150.0)));
        EXPECT_LE(p.gr - 0.05, sat * (1 + 5e-4)) << p.n << " fogs: " << at;
        EXPECT_LE(p.wb, p.db) << p.n << " wet bulb above its dry bulb: " << at;
    }
    // The coil heats at constant humidity; the humidifier adds water at
    // constant enthalpy up to the room's humidity.
    EXPECT_GE(s.CoilDB, s.MixDB) << at;
    EXPECT_EQ(s.CoilH, s.SupplyH) << at;
    EXPECT_EQ(s.SupplyWgr, s.RoomWgr) << at;
    EXPECT_GE(s.HumidifierWater, 0.0f) << at;
    EXPECT_GE(s.HumidifierWaterKg, 0.0f) << at;
    const double added = s.SupplyWgr - s.CoilWgr;
    EXPECT_NEAR(s.HumidifierWater, q * added / 7000.0, 0.005 + (q * 0.1 + 0.5 * added) / 7000.0) << at;
    // Heat balance of the coil.
    const double dh = h(s.CoilH) - h(s.MixH);
    EXPECT_NEAR(coilLoad, 4.45 * q * dh, 1.0 + 4.45 * q * 0.011 + 4.45 * std::fabs(dh) * (c ? 1.0 : 0.5)) << at;
    // Mixing between its two airs.
    EXPECT_LE(mixGr, std::max(s.OutWgr, s.RoomWgr) + 0.1f) << at;
    EXPECT_GE(mixGr, std::min(s.OutWgr, s.RoomWgr) - 0.1f) << at;
    EXPECT_GE(s.MixDB, s.OutDB - 0.1f) << at;
    EXPECT_LE(s.MixDB, s.RoomDB + 0.1f) << at;
    // The supply air carries the room load wherever the unit takes it.
    if (t.kind != 3) {
        const double dt = f(s.SupplyDB) - f(s.RoomDB);
        const double carried = 1.08 * q * dt;
        EXPECT_NEAR(carried, load, 0.05 * load + 1.08 * (q * 2 * tStep + (c ? 1.0 : 0.5) * std::fabs(dt)) + 1.0)
            << at;
    }
}

// ------------------------------------------------------------ the sweep
float Uniform(std::mt19937& rng, double lo, double hi) { return F(std::uniform_real_distribution<double>(lo, hi)(rng)); }
float Tenth(double v) { return F(std::round(v * 10.0) / 10.0); }

Typed RandomStudy(std::mt19937& rng)
{
    Typed t;
    t.units = int(rng() % 6);
    const bool c = t.celsius();
    t.kind = int(rng() % 4);
    t.sameUnit = rng() % 2;
    t.percent = t.kind == 0 && rng() % 3 == 0;
    t.envDB = Tenth(c ? Uniform(rng, -20, 15) : Uniform(rng, -4, 59));
    const double roomLow = std::max(c ? 15.0 : 59.0, t.envDB + (c ? 5.0 : 9.0));
    t.spaDB = Tenth(Uniform(rng, roomLow, c ? 33 : 92));
    if (t.spaDB < roomLow) t.spaDB = F(roomLow);
    auto humidity = [&](float db, double rhLow, bool& byWB) {
        byWB = rng() % 5 == 0;
        if (rng() % 8 == 0) return byWB ? db : 100.0f;
        if (!byWB) return Tenth(Uniform(rng, rhLow, 100));
        return std::max(Tenth(db - Uniform(rng, 0, c ? 8 : 14)), c ? -23.0f : -9.0f);
    };
    t.envHum = humidity(t.envDB, 30, t.envByWB);
    t.spaHum = humidity(t.spaDB, 35, t.spaByWB);
    // Loads and flows over several decades beyond the usual, as the boxes
    // take any whole number.
    const double btu = std::exp(Uniform(rng, std::log(5.0), std::log(5.0e6)));
    const double perUnit[] = {3.412, 3.9709, 3412.1, 12000, 1, 1};
    t.load = t.kind == 3 ? 0.0 : std::max(1.0, std::round(btu / perUnit[t.units]));
    const double flowUnit = c ? 1.7 : 1.0;
    t.summerFlow = std::max(1.0, std::round(std::exp(Uniform(rng, std::log(5.0), std::log(300000.0))) * flowUnit));
    // All the air fresh without the loads: the box shows the room dry bulb.
    if (t.kind == 3) t.coil = t.spaDB;
    else if (rng() % 6) t.coil = c ? 25 + rng() % 30 : 75 + rng() % 56;
    else t.coil = double(rng() % 10000) / 10.0;   // typed into the list: up to three digits and a decimal
    const double loadBtu = t.load * perUnit[t.units];
    const double dtF = c ? (t.coil - t.spaDB) * 1.8 : t.coil - t.spaDB;
    const double supply = t.sameUnit ? t.summerFlow / flowUnit : dtF > 0.5 ? loadBtu / (1.08 * dtF) : 2000.0;
    t.pct = 1 + int(rng() % 99);   // the list holds 1 to 85; two digits may be typed
    const double share = t.kind >= 2 ? Uniform(rng, 0.2, 3.0) : Uniform(rng, 0.0, 1.15);
    t.amount = std::max(0.1f, Tenth(share * supply * flowUnit));
    t.answerYes = rng() % 5 != 0;
    return t;
}

class WinterRestatement : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        UseEnglishSeparators();
    }
    void TearDown() override
    {
        ResetStudyState();
        platform::SetProgramFolder(folder.path());
    }
    TestFolder folder;
};

} // namespace

TEST_F(WinterRestatement, TheWindowAndASecondStatementOfTheMethodAgree)
{
    const WorkFolderInMemory work;
    // A longer hunt: RESTATE_SEED and RESTATE_STUDIES in the environment.
    const char* seed = std::getenv("RESTATE_SEED");
    const char* count = std::getenv("RESTATE_STUDIES");
    std::mt19937 rng(seed ? unsigned(std::atol(seed)) : 20261217u);
    const int studies = count ? std::atoi(count) : 2000;
    std::map<int, int> outcomes;
    std::map<std::string, int> oneStep;
    int compared = 0, borderline = 0, failures = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < studies && failures < 20; ++i) {
        const Typed t = RandomStudy(rng);
        const Outcome mine = Restate(t);
        ResetStudyState();
        UseEnglishSeparators();
        const ProgramRun run = RunProgram(t);
        const int16_t shown = run.results ? 0 : ShownCode(run, t);
        const std::string at = t.describe();
        // Fog within the rounding of the shown values may go either way.
        const bool either = mine.fogBorderline && (shown == winter::kFoggingPoint || shown == 0);
        borderline += either;
        ++outcomes[shown];
        if (!either && shown != mine.code) {
            ADD_FAILURE() << "refusal " << shown << " against " << mine.code << ": " << at;
            ++failures;
            continue;
        }
        if (!run.results) continue;
        ++compared;
        ExpectSound(run.s, t);
        if (::testing::Test::HasFailure() && std::getenv("RESTATE_VERBOSE"))
            for (const auto& [name, expected] : mine.v)
                std::cout << "  " << name << " " << ProgramValue(run.s, name) << " / " << expected << "\n";
        for (const auto& [name, expected] : mine.v) {
            const double got = ProgramValue(run.s, name);
            const double d = std::fabs(got - expected), step = Step(name, t);
            // Equal within some units of the last place of a single (loads of
            // millions hold no whole number exactly; a flow from a percentage
            // is not rounded), or one rounding step apart.
            double ulps = 16.0 * std::ldexp(std::fabs(expected), -23);
            // A supply flow one step apart carries its share into what is
            // worked out on it.
            const double q = mine.v.at("SupplyFlow");
            if (name.find("Load") != std::string::npos || name.find("Water") != std::string::npos
                || name == "FreshAirFlow")
                ulps += std::fabs(expected) * std::fabs(run.s.SupplyFlow - q) / q;
            if (d <= std::max(1e-6, ulps)) continue;
            if (step > 0 && d <= step * 1.001 + ulps) {
                ++oneStep[name];
                if (std::getenv("RESTATE_VERBOSE"))
                    std::cout << "one step: " << name << " " << got << " / " << expected << ": " << at << "\n";
                continue;
            }
            ADD_FAILURE() << name << " " << got << " against " << expected << ": " << at;
            ++failures;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "studies " << studies << " in " << seconds << " s, results compared " << compared
              << ", fog borderline " << borderline << "\n";
    for (const auto& [code, n] : outcomes) std::cout << "  outcome " << code << ": " << n << "\n";
    for (const auto& [name, n] : oneStep) std::cout << "  one rounding step apart: " << name << " " << n << "\n";
    EXPECT_GT(compared, studies / 3);
}

// Studies at the edges that a random sweep seldom reaches, each through both
// statements; their outcome is named beside them.
TEST_F(WinterRestatement, EdgesOfTheWindowAgreeWithTheSecondStatement)
{
    const WorkFolderInMemory work;
    struct Case {
        const char* what;
        Typed t;
        int16_t code;
    };
    auto study = [](int units, int kind, bool same, double flowOrCoil, float amount, double load) {
        Typed t;
        t.units = units;
        t.kind = kind;
        t.sameUnit = same;
        const bool c = units <= 4;
        t.envDB = c ? -5.0f : 23.0f, t.envHum = 60.0f;
        t.spaDB = c ? 21.0f : 70.0f, t.spaHum = 40.0f;
        t.load = load;
        t.amount = amount;
        if (same) t.summerFlow = flowOrCoil;
        else t.coil = kind == 3 ? t.spaDB : flowOrCoil;
        return t;
    };
    const Case cases[] = {
        // All the air fresh without the loads, so little of it that the
        // supply flow shows as 0 CFM: no unit.
        {"fresh air without loads, 0.3 CFM", study(5, 3, false, 0, 0.3f, 0), winter::kNoAirFlow},
        {"fresh air without loads, 0.4 m³/h", study(1, 3, false, 0, 0.4f, 0), winter::kNoAirFlow},
        {"fresh air without loads, 1 CFM", study(5, 3, false, 0, 1.0f, 0), 0},
        // All the air fresh with a summer flow larger than the fresh air:
        // the unit supplies the summer flow, all of it fresh.
        {"fresh air with loads below the summer flow", study(5, 2, true, 3000, 1000.0f, 60000), 0},
        {"fresh air with loads above the summer flow", study(5, 2, true, 1000, 3000.0f, 60000), 0},
        {"fresh air with loads, metric, another unit", study(1, 2, false, 40, 500.0f, 20000), 0},
        // A coil leaving temperature typed into the list: up to the end of
        // the moist-air table and no further.
        {"another unit at 65 °C", study(1, 0, false, 65, 500.0f, 20000), 0},
        {"another unit at 65.6 °C", study(1, 0, false, 65.6, 500.0f, 20000), winter::kCoilTempTooHigh},
        {"another unit at 170 °C", study(1, 2, false, 170, 500.0f, 20000), winter::kCoilTempTooHigh},
        {"another unit at 150 °F", study(5, 0, false, 150, 500.0f, 60000), 0},
        {"another unit at 150.1 °F", study(5, 0, false, 150.1, 500.0f, 60000), winter::kCoilTempTooHigh},
    };
    for (const Case& k : cases) {
        ResetStudyState();
        UseEnglishSeparators();
        const Outcome mine = Restate(k.t);
        EXPECT_EQ(mine.code, k.code) << k.what;
        const ProgramRun run = RunProgram(k.t);
        ASSERT_EQ(run.results ? 0 : ShownCode(run, k.t), mine.code) << k.what;
        if (!run.results) continue;
        ExpectSound(run.s, k.t);
        for (const auto& [name, expected] : mine.v)
            EXPECT_NEAR(ProgramValue(run.s, name), expected, 1e-6 * std::max(1.0, std::fabs(expected)))
                << name << ": " << k.what;
        // The fresh air of the results is the air the loads are worked out on.
        const double faDT = run.s.RoomDB - run.s.OutDB;
        const double factor = k.t.celsius() ? 1.08 * 1.8 / 1.7 / (k.t.units <= 3 ? kBtuPerKcal : 1.0) : 1.08;
        EXPECT_NEAR(run.s.FreshAirSensLoad, factor * run.s.FreshAirFlow * faDT, 1.0 + factor * run.s.FreshAirFlow * 0.1)
            << k.what;
    }
}

// What the results window, its fresh-air loads box and the printout show of a
// winter study is the stored result in the reading of its quantity.
TEST_F(WinterRestatement, ResultsWindowBoxAndPrintoutShowTheStoredResult)
{
    const WorkFolderInMemory work;
    auto study = [](int units, int kind, bool percent, double summerFlow, float amount, double load) {
        Typed t;
        t.units = units;
        t.kind = kind;
        t.percent = percent;
        t.pct = 25;
        const bool c = units <= 4;
        t.envDB = c ? -3.0f : 25.0f, t.envHum = 70.0f;
        t.spaDB = c ? 21.0f : 70.0f, t.spaHum = 45.0f;
        t.load = load;
        t.amount = amount;
        t.summerFlow = summerFlow;
        return t;
    };
    // Power in the load unit of the study from what the state holds (kcal/h
    // for the metric load units, Btu/h otherwise).
    auto inUnit = [](const Typed& t, double v) {
        switch (t.units) {
        case 0: return v / 0.8598554730415344;
        case 2: return v / 859.85546875;
        case 3: return v * kBtuPerKcal / 12000.0;
        default: return v;
        }
    };
    const Typed studies[] = {
        study(5, 2, false, 3000, 1000.0f, 60000),   // all fresh, the summer flow the larger
        study(0, 2, false, 1700, 5100.0f, 9000),    // all fresh, the fresh air the larger, W
        study(4, 0, true, 5100, 0, 80000),          // a percentage, Btu/h with °C
        study(1, 1, false, 3400, 0, 20000),         // all the air recirculated, kcal/h
    };
    for (const Typed& t : studies) {
        ResetStudyState();
        UseEnglishSeparators();
        const ProgramRun run = RunProgram(t);
        ASSERT_TRUE(run.results) << t.describe();
        const StudyState stored = Study;
        const Shown power = t.units == 2 || t.units == 3 ? Shown::PowerKwOrTons : Shown::Power;
        FrmPSRes w;
        ASSERT_TRUE(w.Load());
        const std::pair<QLineEdit*, QString> boxes[] = {
            {w.TxtEnvDB, ShownText(Shown::Temperature, stored.OutDB)},
            {w.TxtSpaWB, ShownText(Shown::Temperature, stored.RoomWB)},
            {w.TxtDB_M, ShownText(Shown::Temperature, stored.MixDB)},
            {w.TxtWB_M, ShownText(Shown::Temperature, stored.MixWB)},
            {w.TxtDB_T, ShownText(Shown::Temperature, stored.SupplyDB)},
            {w.TxtWB_T, ShownText(Shown::Temperature, stored.SupplyWB)},
            {w.TxtFlowRate, ShownText(Shown::AirFlow, stored.SupplyFlow)},
            {w.TxtReheat, ShownText(Shown::Water, t.units == 5 ? stored.HumidifierWaterKg * 2.2046
                                                               : double(stored.HumidifierWaterKg))},
        };
        for (const auto& [box, text] : boxes)
            EXPECT_EQ(box->text(), text) << box->objectName().toStdString() << ": " << t.describe();
        // With all the air recirculated the coil shows the room load.
        const double coil = inUnit(t, t.kind == 1 ? stored.SensLoad : stored.CoilLoad);
        const double lastShown = power == Shown::Power ? 0.0101 : 0.00101;
        EXPECT_NEAR(ParseNumber(w.TxtPower->text()), coil, lastShown) << t.describe();

        QString sens, lat;
        {
            ModalScript modal{[&](QDialog& d) {
                sens = dynamic_cast<FrmPsFa&>(d).Text2->text();
                lat = dynamic_cast<FrmPsFa&>(d).Text5->text();
                d.reject();
            }};
            ShowFreshAirLoads(nullptr, QStringLiteral("[ ]"), QStringLiteral("[ ]"));
        }
        // A load held as a single may read one unit of the last shown decimal
        // apart from the same figure worked out in double precision.
        EXPECT_NEAR(ParseNumber(sens), inUnit(t, stored.FreshAirSensLoad), lastShown) << t.describe();
        EXPECT_NEAR(ParseNumber(lat), inUnit(t, stored.FreshAirLatLoad), lastShown) << t.describe();

        // The printout: the fresh air, its loads on that fresh air, the supply.
        std::map<QString, double> cells;
        for (const SheetWrite& cell : ResultsCellMap(Study))
            if (cell.value.canConvert<double>()) cells[cell.cell] = cell.value.toDouble();
        EXPECT_FLOAT_EQ(float(cells[QStringLiteral("B47")]), stored.SupplyFlow) << t.describe();
        EXPECT_NEAR(cells[QStringLiteral("B39")], inUnit(t, stored.FreshAirSensLoad), 1e-3) << t.describe();
        const bool c = t.celsius();
        const double freshCfm = cells[QStringLiteral("B38")] / (c ? 1.7 : 1.0);
        const double dtF = (stored.RoomDB - stored.OutDB) * (c ? 1.8 : 1.0);
        const double sensBtuh = 1.08 * freshCfm * dtF;
        const double loadBtuh = t.units <= 3 ? stored.FreshAirSensLoad * kBtuPerKcal : stored.FreshAirSensLoad;
        EXPECT_NEAR(loadBtuh, sensBtuh, 1.0 + 1.08 * freshCfm * (c ? 0.18 : 0.1)) << t.describe();
        if (t.kind == 2) {
            EXPECT_FLOAT_EQ(float(cells[QStringLiteral("B38")]), stored.SupplyFlow) << t.describe();
            // The window's fresh-air quantity is the printout's fresh-air flow.
            EXPECT_EQ(w.TxtFA->text(), ShownText(Shown::AirFlow, stored.SupplyFlow)) << t.describe();
        }
    }
}
