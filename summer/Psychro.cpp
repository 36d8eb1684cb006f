/*
 * Computes the moisture state of outdoor and room air and converts or resets the study values held
 * in the shared Study object. FindWB_AH and FindRH_AH work in opposite directions: the first turns
 * relative humidity into a vapour pressure and searches for the wet bulb that gives it, the second
 * gets the vapour pressure straight from the wet bulb. Both read the saturation table through one
 * SaturationLookup per call, whose remembered last value makes the order of look-ups matter.
 * ZeroVariables sets the kNotComputed markers, and Convert_Metric later tests the one in SupplyDB.
 */
#include "Psychro.h"

#include "shell/StudyState.h"

#include <array>
#include <cfloat>
#include <cmath>

namespace psychro {
namespace {

// Saturation pressure of water vapour (inHg) at every whole °F from -10 to 130
// (over ice below 32 °F).
constexpr std::array<float, 141> kSaturation = {
    0.02203f, 0.02327f, 0.02457f, 0.02594f, 0.02737f, 0.02888f, 0.03047f, 0.03213f, 0.03388f, 0.03572f,
    0.03764f, 0.03966f, 0.04178f, 0.044f,   0.04633f, 0.04878f, 0.05134f, 0.05402f, 0.05683f, 0.05977f,
    0.06286f, 0.06608f, 0.06946f, 0.073f,   0.07669f, 0.08056f, 0.08461f, 0.08884f, 0.09326f, 0.09789f,
    0.1027f,  0.1078f,  0.113f,   0.1186f,  0.1243f,  0.1303f,  0.1366f,  0.1431f,  0.15f,    0.1571f,
    0.16457f, 0.1723f,  0.1803f,  0.18778f, 0.19546f, 0.20342f, 0.21166f, 0.2202f,  0.22904f, 0.23819f,
    0.24767f, 0.25748f, 0.26763f, 0.27813f, 0.28899f, 0.30023f, 0.31185f, 0.32387f, 0.33629f, 0.34913f,
    0.3624f,  0.37611f, 0.39028f, 0.40402f, 0.42003f, 0.43564f, 0.45176f, 0.4684f,  0.48558f, 0.5033f,
    0.5216f,  0.54047f, 0.55994f, 0.58002f, 0.60073f, 0.62209f, 0.64411f, 0.66681f, 0.69021f, 0.71432f,
    0.73916f, 0.76476f, 0.79113f, 0.81829f, 0.84626f, 0.87506f, 0.90472f, 0.93524f, 0.96666f, 0.999f,
    1.0323f,  1.0665f,  1.1017f,  1.138f,   1.1752f,  1.2136f,  1.253f,   1.2935f,  1.3351f,  1.3779f,
    1.4219f,  1.4671f,  1.5136f,  1.5613f,  1.6103f,  1.6607f,  1.7124f,  1.7655f,  1.82f,    1.8759f,
    1.9334f,  1.9923f,  2.0529f,  2.1149f,  2.1786f,  2.244f,   2.311f,   2.3798f,  2.4503f,  2.5226f,
    2.5968f,  2.6728f,  2.7507f,  2.8306f,  2.9125f,  2.9963f,  3.0823f,  3.1703f,  3.2606f,  3.353f,
    3.4477f,  3.5446f,  3.6439f,  3.7455f,  3.8496f,  3.9561f,  4.0651f,  4.1768f,  4.291f,   4.4078f,
    4.5274f};

// A double result stored as a single. Values beyond the single range become
// infinite (a defined conversion), which the callers that must stay finite
// check; NaN stays NaN.
float single(double x)
{
    // Converting a double beyond the float range is undefined in C++, so both ends are caught
    // before the cast. NaN fails both comparisons and goes through the cast unchanged.
    if (x > FLT_MAX)
        return INFINITY;
    if (x < -FLT_MAX)
        return -INFINITY;
    return static_cast<float>(x);
}

double P() { return static_cast<double>(kAtmosphere); }
// Both factors are widened before the division; dividing them as floats would round the ratio
// (about 0.62238) to single precision first.
double ratio() { return static_cast<double>(kRatioNumerator) / static_cast<double>(kRatioDenominator); }

// Most trials a wet-bulb search makes: from the lowest start to well past the
// top of the table.
constexpr int kMaxWetBulbTrials = 400;

} // namespace

// Halves go up for negative values too: 2.25 gives 2.3, but -2.25 gives -2.2.
float Round1(double x) { return single(std::floor(10.0 * x + 0.5) / 10.0); }
float Round2(double x) { return single(std::floor(100.0 * x + 0.5) / 100.0); }
float RoundWhole(double x) { return single(std::floor(x + 0.5)); }

float SaturationLookup::atWhole(double wholeF)
{
    // The range test comes before the index cast, so the index stays within 0 to 140 and NaN is
    // rejected as well. For example, 70 °F reads entry 80, which is 0.73916.
    if (wholeF >= kTableFirst && wholeF <= kTableLast && wholeF == std::floor(wholeF))
        last_ = kSaturation[static_cast<size_t>(wholeF - kTableFirst)];
    return last_;
}

float SaturationLookup::pressure(double tF)
{
    if (!std::isfinite(tF))
        return last_;
    // At 70.5 °F the neighbours are 0.73916 and 0.76476, which gives 0.75196. The lower degree
    // must be read first: at 130 °F the look-up of 131 finds nothing and repeats the 130 value, so
    // the result stays 4.5274.
    const double i = std::floor(tF);
    const double p1 = atWhole(i);
    const double p2 = atWhole(i + 1.0);
    return single((tF - i) * (p2 - p1) + p1);
}

float FindSatPressure(float tF)
{
    SaturationLookup lookup;
    return lookup.pressure(tF);
}

bool FindSatTemperature(float p, float& tF)
{
    // Entry k + 10 belongs to k °F, and the first entry above p gives the degree below it. A
    // pressure of 0.75 is first exceeded at 71 °F, so the answer is 70; anything under the 8 °F
    // value gives 7.
    for (int k = 8; k <= 96; ++k) {
        if (p < kSaturation[static_cast<size_t>(k + 10)]) {
            tF = static_cast<float>(k - 1);
            return true;
        }
    }
    return false;
}

// At p = 0.4 this gives about 0.00843 lb/lb, or 59 gr/lb. The divisor reaches zero when p equals
// the atmosphere, so the result can be infinite and the callers here pass it through finiteOrZero.
float HumidityRatio(float p) { return single(ratio() * p / (P() - p)); }

// Exact inverse of HumidityRatio, solved for the pressure, apart from rounding to single.
float VapourPressure(float w)
{
    const double n = kRatioNumerator, d = kRatioDenominator;
    return single((d / n) * P() * w / (d * w / n + 1.0));
}

float Enthalpy(float tF, float w)
{
    const double t = tF;
    return single(0.24 * t + w * (1060.5 + 0.45 * t));
}

// With dry bulb 80, wet bulb 67 and ps 0.66681 the result is about 0.5266. Equal dry and wet bulbs
// give ps itself, and a very low wet bulb gives a negative pressure, which the search simply
// treats as too low.
float Carrier(float tF, float wF, float psW)
{
    const double ps = psW, w = wF;
    return single(ps - (P() - ps) * (tF - w) / (2800.0 - 1.3 * w));
}

float Ferrel(float tF, float wF, float psW)
{
    const double w = wF;
    return single(psW - 0.000367 * P() * (tF - w) * (1.0 + (w - 32.0f) / 1571.0f));
}

// The start must be a whole degree, because trials read the table through atWhole, which answers a
// fractional temperature with the previous value.
float WetBulbSearch(SaturationLookup& lookup, float tF, float pw, float startF, bool ferrelBelow63)
{
    // NaN would make each comparison below false and infinities would spoil the interpolation, so
    // the start is handed back untouched.
    if (!std::isfinite(tF) || !std::isfinite(pw) || !std::isfinite(startF))
        return startF;
    const bool ferrel = ferrelBelow63 && tF < 63.0f;
    auto trial = [&](float w) {
        const float ps = lookup.atWhole(w);
        return ferrel ? Ferrel(tF, w, ps) : Carrier(tF, w, ps);
    };
    auto within = [&](float p) { return std::fabs(single(double(pw) - p)) <= kWetBulbTolerance; };
    // Linear interpolation over one degree: with 0.30 at 50 °F, 0.34 at 51 °F and pw 0.32, the wet
    // bulb is 50.5.
    auto between = [&](float wLow, float pLow, float pHigh) {
        return single(wLow + (double(pw) - pLow) / (double(pHigh) - pLow));
    };

    float w = startF;
    float p = trial(w);
    if (within(p))
        return w;
    if (pw > p) {
        // Upwards until the air's vapour pressure is passed. The trial vapour
        // pressure rises with the trial temperature, so the first trial that
        // stops the search is found by bisection over the whole degrees of the
        // table, with the same result as trials one degree at a time; the
        // look-up is left as those would leave it, at the last trial.
        auto stops = [&](float pt) { return within(pt) || pw < pt; };
        // The top of the table is tried first, since bisection needs an upper end that is known to
        // stop the search.
        float hi = kTableLast;
        float pHi = trial(hi);
        if (startF < kTableLast && stops(pHi)) {
            float lo = startF, pLo = p;  // lo goes on, hi stops
            // Each pass keeps lo as a trial that is too low and hi as one that stops, so the loop
            // ends with neighbouring degrees. From 30 to 130 it takes at most seven halvings.
            while (hi - lo > 1.0f) {
                const float mid = std::floor((lo + hi) / 2.0f);
                const float pMid = trial(mid);
                if (stops(pMid)) {
                    hi = mid;
                    pHi = pMid;
                } else {
                    lo = mid;
                    pLo = pMid;
                }
            }
            // The last midpoint tried may have been lo, so the look-up is repeated to leave the
            // value of hi remembered.
            lookup.atWhole(hi);
            return within(pHi) ? hi : between(lo, pLo, pHi);
        }
        // Even 130 °F was too low, so the search goes on from there. Above the table the
        // saturation pressure stays at the 130 °F value, and the trial pressure rises only because
        // the wet bulb depression shrinks.
        if (startF < kTableLast) {
            w = kTableLast;
            p = trial(w);
        }
        for (int n = 0; n < kMaxWetBulbTrials; ++n) {
            const float wPrev = w, pPrev = p;
            w = w + 1.0f;
            p = trial(w);
            if (within(p))
                return w;
            if (!(pw > p))
                return between(wPrev, pPrev, p);
        }
        return w;
    }
    // The first trial is already past: downwards to the bottom of the table.
    while (w - 1.0f >= kTableFirst) {
        // Going down, the previous trial is the upper end of the interpolation and the new one the
        // lower end. If the bottom of the table is reached without a crossing, that last degree is
        // returned.
        const float pHigh = p;
        w = w - 1.0f;
        p = trial(w);
        if (within(p))
            return w;
        if (pw > p)
            return between(w, p, pHigh);
    }
    return w;
}

// One-decimal Celsius values survive the trip to Fahrenheit and back, but Fahrenheit values may
// not: 80.0 °F becomes 26.7 °C, which returns as 80.1 °F.
float CelsiusToFahrenheit1(float tC) { return Round1(double(tC) * 9.0 / 5.0 + 32.0); }
float FahrenheitToCelsius1(float tF) { return Round1((double(tF) - 32.0) * 5.0 / 9.0); }

} // namespace psychro

using namespace psychro;

namespace {

float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

} // namespace

void FindWB_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, bool metric)
{
    const bool outdoor = which == QLatin1String("n");
    if (!outdoor && which != QLatin1String("x"))
        return;
    // The wet bulb of the requested state is not converted because the search result overwrites
    // it. The other one must still be in °C on entry, or it would be converted twice.
    if (metric) {
        outDB = CelsiusToFahrenheit1(outDB);
        roomDB = CelsiusToFahrenheit1(roomDB);
        if (outdoor)
            Study.RoomWB = CelsiusToFahrenheit1(Study.RoomWB);
        else
            Study.OutWB = CelsiusToFahrenheit1(Study.OutWB);
    }
    const float t = outdoor ? outDB : roomDB;
    const float r = single(double(outdoor ? outRH : roomRH) / 100.0);
    SaturationLookup lookup;
    const float pw = single(double(r) * lookup.pressure(t));
    // A start above the answer is allowed, since the search then steps downwards.
    const float start = Study.IsSummer != 0 ? 30.0f : (t >= 10.0f ? 7.0f : -10.0f);
    const float wb = finiteOrZero(WetBulbSearch(lookup, t, pw, start, true));
    const float grains = finiteOrZero(single(double(kGrainsPerPound) * HumidityRatio(pw)));
    if (outdoor) {
        Study.OutWB = outWB = wb;
        outAH = grains;
    } else {
        Study.RoomWB = roomWB = wb;
        roomAH = grains;
    }
}

void FindRH_AH(const QString& which, float& outDB, float& outWB, float& outRH, float& outAH,
               float& roomDB, float& roomWB, float& roomRH, float& roomAH, bool metric)
{
    // These copies are made before the selector is checked, so an unknown selector still changes
    // both wet bulbs in Study.
    Study.OutWB = outWB;
    Study.RoomWB = roomWB;
    const bool outdoor = which == QLatin1String("n");
    if (!outdoor && which != QLatin1String("x"))
        return;
    if (metric) {
        outDB = CelsiusToFahrenheit1(outDB);
        roomDB = CelsiusToFahrenheit1(roomDB);
        Study.OutWB = CelsiusToFahrenheit1(Study.OutWB);
        Study.RoomWB = CelsiusToFahrenheit1(Study.RoomWB);
    }
    const float t = outdoor ? outDB : roomDB;
    const float w = outdoor ? Study.OutWB : Study.RoomWB;
    // The wet bulb is looked up before the dry bulb through the same object, so a dry bulb beyond
    // the table takes the last table value read for the wet bulb.
    SaturationLookup lookup;
    const float psW = lookup.pressure(w);
    const float p = Carrier(t, w, psW);
    const float psT = lookup.pressure(t);
    // For 80 °F dry and 67 °F wet, 0.5266 / 1.0323 gives 0.51: the outdoor call returns 0.51, the
    // room call 51.
    const float r = psT != 0.0f ? finiteOrZero(single(double(p) / psT)) : 0.0f;
    const float grains = finiteOrZero(single(double(kGrainsPerPound) * HumidityRatio(p)));
    if (outdoor) {
        outRH = r;
        outAH = grains;
    } else {
        roomRH = finiteOrZero(single(100.0 * r));
        roomAH = grains;
    }
}

void Convert_British()
{
    StudyState& s = Study;
    s.OutDB = CelsiusToFahrenheit1(s.OutDB);
    s.OutWB = CelsiusToFahrenheit1(s.OutWB);
    s.RoomDB = CelsiusToFahrenheit1(s.RoomDB);
    s.RoomWB = CelsiusToFahrenheit1(s.RoomWB);
    s.SensLoad = single(double(s.SensLoad) * kBtuhPerKcalh);
    s.LatLoad = single(double(s.LatLoad) * kBtuhPerKcalh);
    // Air flows are converted only for kind C; for other kinds both keep their values.
    if (s.FreshAirKind == QLatin1String("C")) {
        s.FreshAirFlow = Round1(s.FreshAirFlow / kM3hPerCfm);
        s.FreshAirGiven = Round1(s.FreshAirGiven / kM3hPerCfm);
    }
}

void Convert_Metric()
{
    StudyState& s = Study;
    // Works as a single factor of about 0.5552 on the enthalpies, so 30 Btu/lb becomes about
    // 16.66.
    const double kcalPerBtu = 0.2518301785 / 0.45359;
    s.OutDB = FahrenheitToCelsius1(s.OutDB);
    s.OutWB = FahrenheitToCelsius1(s.OutWB);
    s.RoomDB = FahrenheitToCelsius1(s.RoomDB);
    s.RoomWB = FahrenheitToCelsius1(s.RoomWB);
    if (s.FreshAirKind == QLatin1String("C")) {
        s.FreshAirFlow = Round1(s.FreshAirFlow * kM3hPerCfm);
        s.FreshAirGiven = Round1(s.FreshAirGiven * kM3hPerCfm);
    } else if (s.FreshAirKind == QLatin1String("P")) {
        // For kind P only the flow is converted, without rounding, and FreshAirGiven stays as it
        // is.
        s.FreshAirFlow = single(s.FreshAirFlow * kM3hPerCfm);
    }
    s.MixDB = FahrenheitToCelsius1(s.MixDB);
    s.MixWB = FahrenheitToCelsius1(s.MixWB);
    s.MixH = single(s.MixH * kcalPerBtu);
    s.CoilDB = FahrenheitToCelsius1(s.CoilDB);
    s.CoilWB = FahrenheitToCelsius1(s.CoilWB);
    s.CoilH = single(s.CoilH * kcalPerBtu);
    // The marker must be tested before conversion, which would turn it into an ordinary-looking
    // temperature. The exact float comparison holds because ZeroVariables stores this same
    // constant.
    if (s.SupplyDB == kNotComputed) {
        s.SupplyDB = s.SupplyWB = s.SupplyH = 0.0f;
    } else {
        s.SupplyDB = FahrenheitToCelsius1(s.SupplyDB);
        s.SupplyWB = FahrenheitToCelsius1(s.SupplyWB);
        s.SupplyH = single(s.SupplyH * kcalPerBtu);
    }
    s.SupplyFlow = Round1(s.SupplyFlow * kM3hPerCfm);
    if (s.MetricUnits != 32) {
        for (float* load : {&s.SensLoad, &s.LatLoad, &s.CoilLoad, &s.FreshAirSensLoad,
                            &s.FreshAirLatLoad, &s.Reheat})
            *load = single(double(*load) / kBtuhPerKcalh);
    }
}

void PSInitialize()
{
    StudyState& s = Study;
    s.FreshAirKind.clear();
    for (float* v : {&s.CoilW, &s.SupplyW, &s.OutDB, &s.OutWB, &s.OutRH, &s.RoomDB, &s.RoomWB,
                     &s.RoomRH, &s.SensLoad, &s.LatLoad, &s.FreshAirGiven, &s.MixDB, &s.MixWB,
                     &s.MixH, &s.CoilDB, &s.CoilWB, &s.CoilH, &s.SupplyDB, &s.SupplyWB, &s.SupplyH,
                     &s.Reheat, &s.SupplyFlow, &s.CoilLoad, &s.FreshAirFlow, &s.NewSupplyDB,
                     &s.NewSupplyWB, &s.NewSupplyRH, &s.NewSupplyWgr, &s.NewSupplyH, &s.NewAirFlow,
                     &s.NewCoilLoad})
        *v = 0.0f;
    s.KindMixing = s.KindRecirc100 = s.KindFresh100 = s.FreshAirLoads = 0;
    s.HighRHCase = 0;
    s.HighRHResults.fill(0.0f);
}

// Leaves the study inputs alone. Temperatures, enthalpies and moisture contents get the marker,
// while loads, reheat, new air flow and coil humidities start at zero.
void ZeroVariables()
{
    StudyState& s = Study;
    for (float* v : {&s.CoilDB, &s.CoilWB, &s.CoilH, &s.CoilWgr, &s.SupplyDB, &s.SupplyWB,
                     &s.SupplyH, &s.SupplyWgr, &s.NewSupplyDB, &s.NewSupplyWB, &s.NewSupplyH,
                     &s.NewSupplyWgr, &s.NewCoilDB, &s.NewCoilWB, &s.NewCoilH, &s.NewCoilWgr})
        *v = kNotComputed;
    // Indices 0 and 3 are in neither list and keep their values. HighRHResults needs at least 27
    // entries for these writes.
    for (int i : {1, 2, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22})
        s.HighRHResults[static_cast<size_t>(i)] = kNotComputed;
    for (int i : {9, 15, 23, 24, 25, 26})
        s.HighRHResults[static_cast<size_t>(i)] = 0.0f;
    for (float* v : {&s.CoilRH, &s.NewCoilRH, &s.CoilLoad, &s.Reheat, &s.NewReheat, &s.NewAirFlow,
                     &s.NewCoilLoad})
        *v = 0.0f;
}
