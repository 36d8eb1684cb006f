#include "SummerInputs.h"

#include "SummerPsychro.h"
#include "SummerChecks.h"
#include "psychro/Psychro.h"
#include "shell/LoadUnits.h"
#include "shell/Numbers.h"
#include "shell/StudyState.h"
#include "shell/UnitCaches.h"

#include <cmath>

namespace {


QChar SepChar(int16_t code) { return QChar(static_cast<char16_t>(code)); }

bool ShowsNumber(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t != kComputeMarker;
}

// Re-expresses one temperature box across the °C/°F boundary.
void ConvertTemperature(QString& text, float& kept, bool toCelsius)
{
    if (!ShowsNumber(text)) return;
    const double v = ParseNumber(text.trimmed());
    kept = static_cast<float>(toCelsius ? psychro::CelsiusFromFahrenheit(v) : psychro::FahrenheitFromCelsius(v));
    kept = RoundTo(kept, 1);
    text = FormatNumber(kept, QStringLiteral("#,##0.0"));
}

void ConvertHumidity(QString& text, float& kept, bool toGrams)
{
    if (!ShowsNumber(text)) return;
    const double v = ParseNumber(text.trimmed());
    kept = static_cast<float>(toGrams ? v / psychro::kGrainsPerPound * psychro::kGramsPerKg : v / psychro::kGramsPerKg * psychro::kGrainsPerPound);
    text = FormatNumber(kept, QStringLiteral("#,##0.0"));
}

void ConvertAmount(QString& text, float cached)
{
    if (text.trimmed().isEmpty()) return;
    text = FormatNumber(cached, QStringLiteral("#,##0.0"));
}

// One air state as the psychrometric finders take it: they are handed the
// outdoor and the room state side by side, the other state left at zero.
struct FinderAir {
    float db = 0, wb = 0, rh = 0, ah = 0;
};

using AirFinder = void (*)(const QString&, float&, float&, float&, float&, float&, float&, float&, float&, bool);

// Runs `find` on the outdoor ("n") or the room ("x") air state and hands back
// that state as the finder left it.
FinderAir RunFinder(AirFinder find, bool outdoor, FinderAir air, bool metric)
{
    FinderAir other;
    FinderAir& o = outdoor ? air : other;
    FinderAir& r = outdoor ? other : air;
    find(outdoor ? QStringLiteral("n") : QStringLiteral("x"), o.db, o.wb, o.rh, o.ah, r.db, r.wb, r.rh, r.ah, metric);
    return air;
}

// Keeps the humidity ratio found (gr/lb) in Study (OutWgr or RoomWgr), in
// g/kg on a metric study after the study's values are turned metric, and
// hands it back.
float KeepHumidity(bool outdoor, float grains, bool metric)
{
    float& wgr = outdoor ? Study.OutWgr : Study.RoomWgr;
    wgr = grains;
    if (metric) {
        Convert_Metric();
        wgr = psychro::GramsPerKgFromGrains(wgr);
    }
    return wgr;
}

// A temperature of a box as the finders take it: °F, from °C rounded to 0.1 °F.
float WorkingF(float t, bool metric) { return metric ? psychro::CelsiusToFahrenheit1(t) : t; }

} // namespace

bool SummerKeyPasses(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return true;
    if (u == 13 || u == 8) return true;
    return Study.DecimalSepCode != 0 && c == SepChar(Study.DecimalSepCode);
}

void StoreFreshAirCache(double amount)
{
    StoreFlowCache(amount, Study.FreshAirCacheM3h, Study.FreshAirCacheCFM);
}

void Change_Summer_Data(UnitChangeTexts& t, const QString& previous, const QString& current)
{
    StudyState& s = Study;
    int pair = -1;
    if (current == QLatin1String("KCAL")) pair = 0;
    else if (current == QLatin1String("WATT")) pair = 2;
    else if (current == QLatin1String("KW")) pair = 4;
    else if (current == QLatin1String("RT")) pair = 6;
    else if (current == QLatin1String("BTUh") || current == QLatin1String("BTU")) pair = 8;
    if (pair >= 0) {
        const QString pattern = QStringLiteral("#,##0.00");
        if (!t.Sens.trimmed().isEmpty()) t.Sens = FormatNumber(s.LoadCache[pair], pattern);
        if (!t.Lat.trimmed().isEmpty()) t.Lat = FormatNumber(s.LoadCache[pair + 1], pattern);
    }

    const bool leavingF = previous == QLatin1String("BTU");
    const bool enteringF = current == QLatin1String("BTU");
    if (leavingF == enteringF) return;
    const bool toCelsius = leavingF;
    ConvertTemperature(t.EnvDB, s.OutDB, toCelsius);
    ConvertTemperature(t.EnvWB, s.OutWB, toCelsius);
    ConvertHumidity(t.EnvAH, s.OutW, toCelsius);
    ConvertTemperature(t.SpaDB, s.RoomDB, toCelsius);
    ConvertTemperature(t.SpaWB, s.RoomWB, toCelsius);
    ConvertHumidity(t.SpaAH, s.RoomW, toCelsius);
    ConvertAmount(t.Amount, toCelsius ? s.FreshAirCacheM3h : s.FreshAirCacheCFM);
}

AirStateValues WetBulbFromRH(bool outdoor, float dryBulb, float rh, bool metric)
{
    if (!psychro::IsAirOfRelativeHumidity(WorkingF(dryBulb, metric), rh))
        return {.RH = rh, .IsAir = false};
    const FinderAir air = RunFinder(FindWB_AH, outdoor, {.db = dryBulb, .rh = rh}, metric);
    const float wgr = KeepHumidity(outdoor, air.ah, metric);
    return {outdoor ? Study.OutWB : Study.RoomWB, rh, wgr};
}

AirStateValues RHFromWetBulb(bool outdoor, float dryBulb, float wetBulb, bool metric)
{
    if (wetBulb > dryBulb || !psychro::IsAirOfWetBulb(WorkingF(dryBulb, metric), WorkingF(wetBulb, metric)))
        return {.WetBulb = wetBulb, .IsAir = false};
    const FinderAir air = RunFinder(FindRH_AH, outdoor, {.db = dryBulb, .wb = wetBulb}, metric);
    if (outdoor) {
        // The outdoor call gives a fraction, saturated air exactly 1.
        Study.OutRH = static_cast<float>(air.rh * 100.0);
    } else {
        Study.RoomRH = air.rh < 1 ? static_cast<float>(air.rh * 100.0) : air.rh;
        Study.RoomRH = static_cast<float>(std::floor(Study.RoomRH * 10.0 + 0.5) / 10);
    }
    const float wgr = KeepHumidity(outdoor, air.ah, metric);
    return {outdoor ? Study.OutWB : Study.RoomWB, outdoor ? Study.OutRH : Study.RoomRH, wgr};
}
