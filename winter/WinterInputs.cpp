/*
 * Works out what the winter boxes show from texts, positions and Study, without touching a
 * control. On a unit change the load and flows come from the caches in Study, which must be filled
 * beforehand, while temperatures are converted from their own texts. The two humidity functions
 * pass one air state to winter::FindWB_AH or winter::FindRH_AH, whose results are in °F and gr/lb,
 * and convert these before storing them.
 */
#include "WinterInputs.h"

#include "shell/Numbers.h"
#include "shell/StudyState.h"
#include "shell/UnitCaches.h"
#include "psychro/Psychro.h"
#include "WinterChecks.h"
#include "WinterPsychro.h"

#include <cmath>

namespace {

const QString kPattern1 = QStringLiteral("#,##0.0");

bool ShowsNumber(const QString& text)
{
    const QString t = text.trimmed();
    return !t.isEmpty() && t != kComputeMarker;
}

// Brings the values just computed (°F, gr/lb) to the study's units.
AirHumidity InStudyUnits(float wetBulbF, float grains, bool metric)
{
    AirHumidity a;
    a.WetBulb = metric ? psychro::FahrenheitToCelsius1(wetBulbF) : wetBulbF;
    a.Humidity = metric ? psychro::GramsPerKgFromGrains(grains) : grains;
    return a;
}

// Re-expresses one temperature box across the °C/°F boundary; the value kept
// is the one shown.
void ConvertTemperature(QString& text, float& kept, bool toCelsius)
{
    if (!ShowsNumber(text)) return;
    const double x = ParseNumber(text);
    // x is a double, so no integer division takes place: 68.0 °F gives 36 * 5 / 9 = 20.0 °C, and
    // 35.0 °C gives 95.0 °F.
    float v = static_cast<float>(toCelsius ? (x - 32) * 5 / 9 : 9.0 / 5 * x + 32);
    v = RoundTo(v, 1);
    kept = v;
    text = FormatNumber(v, kPattern1);
}

// Shows the cached flow rather than converting the text, so repeated unit changes do not pile up
// rounding errors.
void ShowCached(QString& text, float cached)
{
    if (text.trimmed().isEmpty()) return;
    text = FormatNumber(cached, kPattern1);
}

// The coil list's temperature in the other scale, rounded half up to a whole
// degree; an empty text stands for the window's initial coil temperature.
float CoilInOtherScale(const QString& coilText, bool toCelsius)
{
    // 113 °F equals 45 °C, so an empty text leads to 45 in the °C list (position 20) or 113 in the
    // °F list (position 38).
    const float t = coilText.isEmpty() ? (toCelsius ? 113.0f : 45.0f)
                                       : static_cast<float>(ParseNumber(coilText));
    const float converted = toCelsius ? static_cast<float>((t - 32.0) * 5 / 9)
                                      : static_cast<float>(t * 9.0 / 5 + 32);
    return RoundTo(converted, 0);
}

} // namespace

bool WinterKeyPasses(WinterBox box, QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || u == 8) return true;
    if (u == 13) return box != WinterBox::SF;
    // Every box takes a decimal: a load in kW or refrigeration tons needs one.
    if (Study.DecimalSepCode != 0 && u == static_cast<char16_t>(Study.DecimalSepCode)) return true;
    if (u == u'-') return box == WinterBox::EnvDB || box == WinterBox::EnvWB;
    return false;
}

QStringList CoilList::items() const
{
    QStringList list;
    for (int t = first; t <= last; ++t) list << QString::number(t);
    return list;
}

int CoilList::position(double t) const
{
    if (!(t >= first && t <= last)) return -1;   // NaN included
    // The cast drops a fraction, so the caller rounds first, as CoilInOtherScale does.
    return static_cast<int>(t) - first;
}

int LoadCachePosition(const QString& word)
{
    if (word == QLatin1String("KCAL")) return 0;
    if (word == QLatin1String("WATT")) return 2;
    if (word == QLatin1String("KW")) return 4;
    if (word == QLatin1String("RT")) return 6;
    // Both Btu words share one cached load; they differ only in the temperature scale, which
    // Change_Winter_Data settles.
    if (word == QLatin1String("BTUh") || word == QLatin1String("BTU")) return 8;
    return -1;
}

std::optional<CoilListChange> Change_Winter_Data(WinterUnitTexts& t, const QString& previous,
                                                 const QString& current)
{
    StudyState& s = Study;
    const int pos = LoadCachePosition(current);
    if (pos >= 0 && !t.Sens.trimmed().isEmpty())
        // The cached single is shown with its exact value's digits.
        t.Sens = FormatNumber(static_cast<double>(s.LoadCache[static_cast<size_t>(pos)]), QStringLiteral("#,##0.00"));

    const bool leavingF = previous == QLatin1String("BTU");
    const bool enteringF = current == QLatin1String("BTU");
    // Only BTU goes with °F. A change such as KCAL to BTUh stays in °C, so just the load text is
    // renewed and no list is returned.
    if (leavingF == enteringF) return std::nullopt;
    const bool toCelsius = leavingF;

    ConvertTemperature(t.EnvDB, s.OutDB, toCelsius);
    ConvertTemperature(t.EnvWB, s.OutWB, toCelsius);
    ConvertTemperature(t.SpaDB, s.RoomDB, toCelsius);
    ConvertTemperature(t.SpaWB, s.RoomWB, toCelsius);
    ShowCached(t.Amount, toCelsius ? s.FreshAirCacheM3h : s.FreshAirCacheCFM);
    ShowCached(t.SF, toCelsius ? s.SummerFlowCacheM3h : s.SummerFlowCacheCFM);

    CoilListChange change;
    change.list = toCelsius ? kCoilListC : kCoilListF;
    // A temperature outside the new list leaves no selection: 75 °F rounds to 24 °C, below 25, so
    // the index is -1 and the text empty. 130 °F rounds to 54 °C, index 29.
    change.index = change.list.position(CoilInOtherScale(t.CoilText, toCelsius));
    change.therm = toCelsius ? kThermC : kThermF;
    change.flow = toCelsius ? kFlowM3h : kFlowCfm;
    t.CoilText = change.index >= 0 ? change.list.items().at(change.index) : QString();
    return change;
}

QString WinterLoadText(const QString& typed)
{
    return FormatNumber(ParseNumber(No_Comma(typed).trimmed()), QStringLiteral("#,##0.00"));
}

AirHumidity WinterWetBulbFromRH(bool outdoor, float dryBulb, float rh, int unitsIndex)
{
    if (!winter::IsAirOfRelativeHumidity(dryBulb, rh, unitsIndex))
        return {.RH = rh, .IsAir = false};
    StudyState& s = Study;
    const bool metric = winter::CelsiusUnits(unitsIndex);
    float o[4] = {}, r[4] = {};
    // Selects the state to compute; the other array stays zero. The slots are dry bulb, wet bulb,
    // relative humidity and humidity ratio, and the results are read back from slots 1 and 3.
    float* air = outdoor ? o : r;
    air[0] = dryBulb;
    air[2] = rh;
    winter::FindWB_AH(outdoor ? QStringLiteral("n") : QStringLiteral("x"), o[0], o[1], o[2], o[3], r[0],
                      r[1], r[2], r[3], unitsIndex, s);
    AirHumidity a = InStudyUnits(air[1], air[3], metric);
    a.RH = rh;
    (outdoor ? s.OutWB : s.RoomWB) = a.WetBulb;
    (outdoor ? s.OutWgr : s.RoomWgr) = a.Humidity;
    return a;
}

AirHumidity WinterRHFromWetBulb(bool outdoor, float dryBulb, float wetBulb, int unitsIndex)
{
    // Equal bulbs pass the first test, since saturated air has its wet bulb at its dry bulb.
    if (wetBulb > dryBulb || !winter::IsAirOfWetBulb(dryBulb, wetBulb, unitsIndex))
        return {.WetBulb = wetBulb, .IsAir = false};
    StudyState& s = Study;
    const bool metric = winter::CelsiusUnits(unitsIndex);
    // The routine takes both wet bulbs into the study; the other air state's
    // is kept as it was.
    const float otherWB = outdoor ? s.RoomWB : s.OutWB;
    float o[4] = {}, r[4] = {};
    float* air = outdoor ? o : r;
    air[0] = dryBulb;
    air[1] = wetBulb;
    winter::FindRH_AH(outdoor ? QStringLiteral("n") : QStringLiteral("x"), o[0], o[1], o[2], o[3], r[0],
                      r[1], r[2], r[3], unitsIndex, s);
    // The routine leaves this wet bulb in Study in °F, so it must be read before the converted
    // value replaces it further down.
    const float wetBulbF = outdoor ? s.OutWB : s.RoomWB;
    (outdoor ? s.RoomWB : s.OutWB) = otherWB;
    AirHumidity a = InStudyUnits(wetBulbF, air[3], metric);
    // The outdoor air gives a ratio (1 when saturated), the room air percent.
    a.RH = outdoor ? static_cast<float>(static_cast<double>(air[2]) * 100.0) : air[2];
    (outdoor ? s.OutWB : s.RoomWB) = a.WetBulb;
    (outdoor ? s.OutWgr : s.RoomWgr) = a.Humidity;
    (outdoor ? s.OutRH : s.RoomRH) = a.RH;
    return a;
}

double OpenedStudyLoad(double load, int16_t unitCode, const QString& unitWord)
{
    // Every unit code except 0 is taken as Btu/h. When LoadInUnit gives no value, the load comes
    // back unconverted.
    return LoadInUnit(load, unitCode == 0 ? QStringLiteral("KCAL") : QStringLiteral("BTUh"), unitWord).value_or(load);
}
