// Writes the chart's property table Data.dat: moist air at the standard
// atmosphere by whole degree, a metric set (°C, g/kg, kJ/kg) from -23 to 65 °C
// and an inch-pound set (°F, grains/lb, Btu/lb) from -10 to 150 °F, both from
// the psychrometric kernel (its saturation table, humidity ratio and
// enthalpy). Metric enthalpies are the Btu/lb values in kcal/kg and then kJ/kg
// with the program's own factors, so the chart agrees with the results.
//
//     make_chart_table <path of Data.dat>
#include "psychro/Psychro.h"
#include "psychro/Units.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace psychro;

namespace {

constexpr int kMetricFirst = -23, kMetricLast = 65;      // -9.4 to 149 °F
constexpr int kInchPoundFirst = -10, kInchPoundLast = 150;

void PutDouble(std::vector<unsigned char>& out, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

void PutLong(std::vector<unsigned char>& out, int32_t v)
{
    const auto bits = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(bits >> (8 * i)));
}

// Humidity ratio (lb/lb) of air at dry bulb t (°F) and relative humidity rh (0..1).
double Ratio(double tF, double rh)
{
    SaturationLookup lookup(SaturationTable::To150);
    return HumidityRatio(static_cast<float>(rh * lookup.pressure(tF)));
}

// The slope of the wet-bulb lines on the chart, in °F per grain/lb: the mean
// slope of Carrier's wet-bulb lines from the saturation curve over 20 °F of
// depression, for the wet bulbs of usual design states (40 to 80 °F).
double InchPoundSlope()
{
    double sum = 0;
    int n = 0;
    for (int wb = 40; wb <= 80; ++wb) {
        SaturationLookup lookup(SaturationTable::To150);
        const float ps = lookup.pressure(wb);
        const double db = wb + 20.0;
        const double grains = kGrainsPerPound * HumidityRatio(Carrier(static_cast<float>(db), static_cast<float>(wb), ps));
        const double saturated = kGrainsPerPound * HumidityRatio(ps);
        sum += (db - wb) / (grains - saturated);
        ++n;
    }
    return sum / n;
}

// One set: the slope, the range and a row per whole degree. `toF` turns a
// degree of the set into °F, `humidity` lb/lb into the set's unit and
// `enthalpy` Btu/lb into the set's unit.
template <typename ToF, typename Hum, typename Enth>
void PutSet(std::vector<unsigned char>& out, double slope, int first, int last, ToF toF, Hum humidity, Enth enthalpy)
{
    PutDouble(out, slope);
    PutLong(out, first);
    PutLong(out, last);
    for (int t = first; t <= last; ++t) {
        const double tF = toF(t);
        std::array<double, 11> hum{};
        for (int i = 0; i <= 10; ++i)
            hum[i] = humidity(Ratio(tF, i / 10.0));
        const double tempX0 = t - hum[10] * slope;
        PutDouble(out, tempX0);   // lower end of the wet-bulb line, as drawn before clipping
        PutDouble(out, 0.0);
        PutDouble(out, tempX0);
        for (double h : hum)
            PutDouble(out, h);
        PutDouble(out, enthalpy(Enthalpy(static_cast<float>(tF), static_cast<float>(Ratio(tF, 1.0)))));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_chart_table <Data.dat>\n");
        return 2;
    }
    const double slopeIP = InchPoundSlope();
    // 1 g/kg is 7 grains/lb and 1 °C is 9/5 °F.
    const double slopeSI = slopeIP * 5.0 / 9.0 * (kGrainsPerPound / kGramsPerKg);

    std::vector<unsigned char> bytes;
    PutSet(bytes, slopeSI, kMetricFirst, kMetricLast, [](int t) { return FahrenheitFromCelsius(t); },
           [](double w) { return w * kGramsPerKg; },
           [](double h) { return h * kKcalkgPerBtulb * kKjPerKcal; });
    PutSet(bytes, slopeIP, kInchPoundFirst, kInchPoundLast, [](int t) { return static_cast<double>(t); },
           [](double w) { return w * kGrainsPerPound; }, [](double h) { return h; });

    // Written beside the old table first, so a failed write leaves it whole.
    const std::string path = argv[1];
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return 1;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
