#include "psychro/Psychro.h"

#include <algorithm>
#include <cmath>

namespace psychro {
namespace {

// The saturation table as written (see Psychro.h).
constexpr std::array<float, 161> kSaturationValues = {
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
    4.5274f,  4.6498f,  4.775f,   4.903f,   5.034f,   5.1679f,  5.3049f,  5.445f,   5.5881f,  5.7345f,
    5.8842f,  6.0371f,  6.1934f,  6.3532f,  6.5164f,  6.6832f,  6.8536f,  7.0277f,  7.2056f,  7.3872f,
    7.5727f};

} // namespace

const std::array<float, 161> kSaturation = kSaturationValues;

namespace {

using detail::P;

// Most trials each stage of a wet-bulb search makes (the bisection, the steps
// up, the steps down): more than the table has degrees, and more than the
// halvings from the farthest single to the table. Whatever the first trial,
// far outside the table or not whole, the search ends.
constexpr int kMaxWetBulbTrials = 400;

} // namespace

float FirstWetBulbTrial(bool cooling, float tF)
{
    if (cooling)
        return kSummerFirstTrial;
    return tF >= kColdDryBulb ? kWinterFirstTrial : kColdFirstTrial;
}



float FindSatPressure(float tF, SaturationTable table)
{
    SaturationLookup lookup(table);
    return lookup.pressure(tF);
}

bool FindSatTemperature(float p, float& tF)
{
    for (int k = 8; k <= 96; ++k) {
        if (p < kSaturation[static_cast<std::size_t>(k + 10)]) {
            tF = static_cast<float>(k - 1);
            return true;
        }
    }
    return false;
}


namespace {

// HumidityRatio at every entry of the table, by the same steps.
constexpr std::array<float, 161> MakeSaturationRatios()
{
    std::array<float, 161> r{};
    const double ratio = static_cast<double>(kRatioNumerator) / static_cast<double>(kRatioDenominator);
    const double P = static_cast<double>(kAtmosphere);
    for (std::size_t j = 0; j < r.size(); ++j) {
        const double p = kSaturationValues[j];
        r[j] = static_cast<float>(ratio * p / (P - p));
    }
    return r;
}

} // namespace

const std::array<float, 161> kSaturationRatios = MakeSaturationRatios();


float VapourPressureOfGrains(float grains)
{
    const double g = grains;
    return Single(g * P() / (g + kGrainsVapourFactor));
}


float DryBulbFromEnthalpy(float h, float w)
{
    const double x = w;
    return Single((h - 1060.5 * x) / (0.24 + 0.45 * x));
}

float HumidityRatioFromEnthalpy(float h, float tF)
{
    const double t = tF;
    return Single((h - 0.24 * t) / (1060.5 + 0.45 * t));
}


float DryBulbFromCarrier(float wF, float psW, float pv)
{
    return Single(wF + (double(psW) - pv) * (2800.0 - 1.3 * wF) / (P() - psW));
}


namespace {

// The trial vapour pressure of a wet-bulb search at the whole degree w is
// linear in the dry bulb t: p = ps(w) - b(w) (t - w), with b(w) the factor of
// the equation at w. The factors of both equations at every whole degree of
// the table, worked out once, in single precision: they serve an estimate.
struct TrialFactors {
    std::array<float, 161> degree{};
    std::array<float, 161> carrier{};
    std::array<float, 161> ferrel{};
};

constexpr TrialFactors MakeTrialFactors()
{
    TrialFactors f;
    const double P = static_cast<double>(kAtmosphere);
    for (std::size_t j = 0; j < kSaturationValues.size(); ++j) {
        const double w = static_cast<double>(j) + kTableFirst;
        const double ps = kSaturationValues[j];
        f.degree[j] = static_cast<float>(w);
        f.carrier[j] = static_cast<float>((P - ps) / (2800.0 - 1.3 * w));
        f.ferrel[j] = static_cast<float>(0.000367 * P * (1.0 + (w - 32.0) / 1571.0));
    }
    return f;
}

constexpr TrialFactors kTrialFactors = MakeTrialFactors();

// Where the trials of a wet-bulb search first reach the air's vapour pressure
// less the tolerance: the whole degrees in (startF, last] up to the dry bulb
// whose trial pressure, worked out with the factors above, falls short are
// counted (the pressure rises with the degree, and from the dry bulb up it is
// above the saturation pressure at the dry bulb, so above the air's own). Only
// an estimate (it rounds other than the trials): the search verifies it with
// the trials.
float FirstStopEstimate(float t, float pw, bool ferrel, float startF, float last)
{
    const float target = pw - kWetBulbTolerance;
    const std::array<float, 161>& b = ferrel ? kTrialFactors.ferrel : kTrialFactors.carrier;
    const int first = static_cast<int>(startF - kTableFirst) + 1;
    const float top = std::clamp(std::ceil(t), startF + 1.0f, last);
    const int end = static_cast<int>(top - kTableFirst);
    int shortOf = 0;
    for (int j = first; j <= end; ++j)
        shortOf += kSaturationValues[j] - b[j] * (t - kTrialFactors.degree[j]) < target;
    // + 0.0f makes a -0 the 0 that trials counted up from below reach.
    return std::min(startF + 1.0f + static_cast<float>(shortOf), top) + 0.0f;
}

} // namespace

float WetBulbSearch(SaturationLookup& lookup, float tF, float pw, float startF, bool ferrelBelow63)
{
    if (!std::isfinite(tF) || !std::isfinite(pw) || !std::isfinite(startF))
        return startF;
    const float tableLast = lookup.tableLast();
    const bool ferrel = ferrelBelow63 && tF < kFerrelBelowF;
    auto trial = [&](float w) {
        const float ps = lookup.atWhole(w);
        return ferrel ? Ferrel(tF, w, ps) : Carrier(tF, w, ps);
    };
    auto within = [&](float p) { return std::fabs(Single(double(pw) - p)) <= kWetBulbTolerance; };
    auto between = [&](float wLow, float pLow, float pHigh) {
        return Single(wLow + (double(pw) - pLow) / (double(pHigh) - pLow));
    };

    auto stops = [&](float pt) { return within(pt) || pw < pt; };

    // The trial vapour pressure rises with the trial temperature, so the
    // search ends at the first whole degree whose trial stops it: found here
    // from an estimate and verified by the trials on either side of it, with
    // the same result as trials one degree at a time from the start. The
    // look-up is left as those would leave it, at the last trial. When the
    // first trial already stops, or no trial in the table does, the search
    // goes the long way below.
    if (startF == std::floor(startF) && startF >= kTableFirst && startF < tableLast) {
        float k = FirstStopEstimate(tF, pw, ferrel, startF, tableLast);
        // Both trials at once: the estimate is mostly right, and then both
        // are needed.
        float below = k - 1.0f;
        float pK = trial(k);
        float pBelow = trial(below);
        bool found = false;
        if (stops(pK)) {
            for (bool first = true;; first = false) {  // down until the trial below goes on
                if (!first)
                    pBelow = trial(below);
                if (!stops(pBelow)) {
                    found = true;
                    break;
                }
                if (below <= startF)
                    break;
                k = below;
                pK = pBelow;
                below = k - 1.0f;
            }
        } else {
            while (k < tableLast) {  // up until a trial stops
                below = k;
                pBelow = pK;
                k = k + 1.0f;
                pK = trial(k);
                if (stops(pK)) {
                    found = true;
                    break;
                }
            }
        }
        if (found) {
            lookup.atWhole(k);
            return within(pK) ? k : between(below, pBelow, pK);
        }
    }

    float w = startF;
    float p = trial(w);
    if (within(p))
        return w;
    if (pw > p) {
        // Upwards until the air's vapour pressure is passed: the first trial
        // that stops the search is found by bisection over the whole degrees
        // of the table.
        float hi = tableLast;
        float pHi = trial(hi);
        if (startF < tableLast && stops(pHi)) {
            float lo = startF, pLo = p;  // lo goes on, hi stops
            for (int n = 0; n < kMaxWetBulbTrials && hi - lo > 1.0f; ++n) {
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
            lookup.atWhole(hi);
            return within(pHi) ? hi : between(lo, pLo, pHi);
        }
        if (startF < tableLast) {
            w = tableLast;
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
    for (int n = 0; n < kMaxWetBulbTrials && w - 1.0f >= kTableFirst; ++n) {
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

float CelsiusToFahrenheit1(float tC) { return Round1(FahrenheitFromCelsius(tC)); }
float FahrenheitToCelsius1(float tF) { return Round1(CelsiusFromFahrenheit(tF)); }

WetBulbAndGrains AirFromRelativeHumidity(float tF, float rhPercent, bool cooling, SaturationTable table)
{
    const float r = Single(static_cast<double>(rhPercent) / 100.0);
    SaturationLookup lookup(table);
    const float pw = Single(static_cast<double>(r) * lookup.pressure(tF));
    const float start = FirstWetBulbTrial(cooling, tF);
    return {FiniteOrZero(std::min(WetBulbSearch(lookup, tF, pw, start, true), tF)),
            FiniteOrZero(Single(static_cast<double>(kGrainsPerPound) * HumidityRatio(pw)))};
}

RatioAndGrains RelativeHumidityFromWetBulb(float tF, float wbF, SaturationTable table)
{
    SaturationLookup lookup(table);
    const float psW = lookup.pressure(wbF);
    const float p = Carrier(tF, wbF, psW);
    const float psT = lookup.pressure(tF);
    RatioAndGrains air;
    air.ratio = psT != 0.0f ? FiniteOrZero(Single(static_cast<double>(p) / psT)) : 0.0f;
    air.grains = FiniteOrZero(Single(static_cast<double>(kGrainsPerPound) * HumidityRatio(p)));
    return air;
}

bool WetBulbBelowTable(SaturationLookup& lookup, float tF, float pw)
{
    const float lowest = lookup.atWhole(kTableFirst);
    const float p = tF < kFerrelBelowF ? Ferrel(tF, kTableFirst, lowest) : Carrier(tF, kTableFirst, lowest);
    return std::fabs(Single(double(pw) - p)) > kWetBulbTolerance && !(pw > p);
}

bool IsAirOfRelativeHumidity(float tF, float rhPercent, SaturationTable table)
{
    if (!InTable(tF, table) || !(rhPercent >= 0.0f && rhPercent <= 100.0f))
        return false;
    SaturationLookup lookup(table);
    const float pw = Single(static_cast<double>(Single(static_cast<double>(rhPercent) / 100.0)) * lookup.pressure(tF));
    return !WetBulbBelowTable(lookup, tF, pw);
}

bool IsAirOfWetBulb(float tF, float wbF, SaturationTable table)
{
    return InTable(tF, table) && InTable(wbF, table) && wbF <= tF;
}

float GramsPerKgFromGrains(float grains)
{
    return static_cast<float>(std::floor(grains * 14.28578672369 + 0.5) / 100);
}

bool BeyondSaturation(float tF, float wbF, float grains, double tRoundingF, double grainsRounding)
{
    if (!std::isfinite(tF) || !std::isfinite(wbF) || !std::isfinite(grains))
        return true;
    if (wbF > tF + kWetBulbSearchStepF)
        return true;
    const double t = std::clamp(double(tF) + tRoundingF, double(kTableFirst), double(kExtendedTableLast));
    const double saturated = kGrainsPerPound * double(HumidityRatio(FindSatPressure(float(t), SaturationTable::To150)));
    return grains > saturated * (1.0 + kSaturationAllowance) + grainsRounding;
}

bool CarriesSensibleLoad(double flowCfm, double dtF, double loadBtuh, double temperatureStepF,
                         double flowStepCfm)
{
    const double carried = kSensibleFactor * flowCfm * dtF;
    const double rounding = kSensibleFactor * (flowCfm * temperatureStepF + flowStepCfm * std::fabs(dtF));
    return std::fabs(carried - loadBtuh) <= kSensibleBalanceAllowed * std::fabs(loadBtuh) + rounding;
}

} // namespace psychro
