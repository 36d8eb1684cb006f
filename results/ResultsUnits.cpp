/*
 * Converts studies and results between metric and English units, and picks the values, units and
 * captions to show. The state holds metric powers in kcal/h and enthalpies in kcal/kg, and
 * ShownPower and ShownEnthalpy turn them into the study's own units only for display.
 * ConvertResultsToMetric and ConvertResultsToEnglish rewrite the state in place and set the unit
 * code last, so each must run only on a state held in the opposite units. "Not computed" markers
 * pass through the conversions unchanged, since later tests look for their exact value.
 */
#include "ResultsUnits.h"

#include "shell/UnitCaches.h"

#include <cmath>

void ToFahrenheit(float& t)
{
    // Converting a marker would turn it into an ordinary-looking temperature that later tests
    // could no longer tell from a real one. The helpers below keep the same rule.
    if (!IsNotComputedMarker(t))
        t = static_cast<float>(psychro::FahrenheitFromCelsius(t));
}

void ToCelsius(float& t)
{
    if (!IsNotComputedMarker(t))
        t = static_cast<float>(psychro::CelsiusFromFahrenheit(t));
}

void ToBtulb(float& h)
{
    if (!IsNotComputedMarker(h))
        h = static_cast<float>(static_cast<double>(h) / kKcalkgPerBtulb);
}

void ToKcalkg(float& h)
{
    if (!IsNotComputedMarker(h))
        h = static_cast<float>(static_cast<double>(h) * kKcalkgPerBtulb);
}

void Scale(float& v, double factor)
{
    if (!IsNotComputedMarker(v))
        v = static_cast<float>(static_cast<double>(v) * factor);
}

void Divide(float& v, double divisor)
{
    if (!IsNotComputedMarker(v))
        v = static_cast<float>(static_cast<double>(v) / divisor);
}

namespace {

// Half up by the integer part of the value times 10^d plus one half.
void Round(float& v, int decimals)
{
    if (IsNotComputedMarker(v))
        return;
    // Any count other than 1 rounds to two decimals.
    const double p = decimals == 1 ? 10.0 : 100.0;
    // Floor sends halves upwards for negative values too: with one decimal 2.25 becomes 2.3, but
    // -2.25 becomes -2.2.
    v = static_cast<float>(std::floor(static_cast<double>(v) * p + 0.5) / p);
}

// The temperatures and enthalpies of every point, in one direction.
template <typename TempFn, typename EnthFn>
void ConvertPoints(StudyState& s, TempFn temp, EnthFn enth)
{
    // Both flags are taken before anything is converted, because conversion can change the answer:
    // a supply point of 32 °F becomes 0 °C, which counts as none, and its enthalpy would then be
    // left in the old unit.
    const bool supply = HasSupplyPoint(s);
    const bool newSupply = HasNewSupply(s);
    for (float* t : {&s.OutDB, &s.OutWB, &s.RoomDB, &s.RoomWB, &s.MixDB, &s.MixWB, &s.CoilDB, &s.CoilWB})
        temp(*t);
    if (newSupply) {
        // The new coil leaving point travels with the new supply point, so that
        // the results file and the coil message keep the units of the window.
        for (float* t : {&s.NewSupplyDB, &s.NewSupplyWB, &s.NewCoilDB, &s.NewCoilWB})
            temp(*t);
    }
    if (supply) {
        temp(s.SupplyDB);
        temp(s.SupplyWB);
    }
    for (float* h : {&s.OutH, &s.RoomH, &s.MixH, &s.CoilH})
        enth(*h);
    if (newSupply) {
        enth(s.NewSupplyH);
        enth(s.NewCoilH);
    }
    if (supply)
        enth(s.SupplyH);
}

} // namespace

bool HasSupplyPoint(const StudyState& s)
{
    // Both 0 and the marker stand for "no supply point", so a temperature of exactly 0 counts as
    // none.
    return s.SupplyDB != 0 && !IsNotComputedMarker(s.SupplyDB);
}

bool HasNewSupply(const StudyState& s)
{
    return s.NewSupplyDB != 0 && !IsNotComputedMarker(s.NewSupplyDB);
}

// A new supply temperature counts only in summer; a value left in the state of a winter study is
// ignored.
bool NewSupplyHeld(const StudyState& s) { return s.IsSummer != 0 && HasNewSupply(s); }

float ShownFreshAirGiven(const StudyState& s)
{
    // With kind "P" the figure as given is returned, even when FreshAirAmount holds a flow. Other
    // kinds prefer the amount and fall back to the given figure when it is 0.
    return s.FreshAirKind != QLatin1String("P") && s.FreshAirAmount != 0 ? s.FreshAirAmount : s.FreshAirGiven;
}

float ShownFreshAirFlow(const StudyState& s)
{
    // A unit taking all its air fresh takes in all it supplies, not the
    // amount given: in winter the fresh-air flow of its results, on which the
    // fresh-air loads are worked out; in summer the air flow it supplies
    // (which a study saved before held apart from its fresh-air flow).
    if (s.KindFresh100 == 1) {
        if (s.IsWinter && !s.IsSummer)
            return s.FreshAirFlow;
        return HasNewSupply(s) ? s.NewAirFlow : s.SupplyFlow;
    }
    // Here 0 means that no amount was set, so the calculated flow is used instead.
    return s.FreshAirAmount != 0 ? s.FreshAirAmount : s.FreshAirFlow;
}

void StudyFileToOtherUnits(StudyState& f, bool toEnglish, const QString& metricWord)
{
    const auto temp = toEnglish ? ToFahrenheit : ToCelsius;
    for (float* t : {&f.OutDB, &f.OutWB, &f.RoomDB, &f.RoomWB, &f.GivenCoilOutDB})
        temp(*t);
    // Scale multiplies, so the way to English uses the reciprocal: m³/h times 1/kM3hPerCfm gives
    // cfm.
    const double flow = toEnglish ? 1.0 / kM3hPerCfm : kM3hPerCfm;
    for (float* q : {&f.FreshAirAmount, &f.SummerAirFlow})
        if (*q != 0) Scale(*q, flow);
    const QString word = toEnglish ? QStringLiteral("BTU") : metricWord;
    // A summer file keeps the loads as typed, a winter file as calculated.
    const QString from = f.IsSummer ? f.LoadUnitName : toEnglish ? QStringLiteral("KCAL") : QStringLiteral("BTU");
    const QString to = f.IsSummer ? word : toEnglish ? QStringLiteral("BTU") : QStringLiteral("KCAL");
    // A unit name that LoadInUnit cannot convert gives no value, and the load then keeps its
    // number.
    for (float* load : {&f.SensLoad, &f.LatLoad})
        *load = static_cast<float>(LoadInUnit(*load, from, to).value_or(*load));
    f.LoadUnitName = word;
    f.MetricUnits = toEnglish ? 0 : 1;
    f.EnglishUnits = toEnglish ? 1 : 0;
}

// The inverse of MetricUnitsForCode: MetricUnits 0 gives code 1, 1 gives 0, and 32 stays 32. Any
// other value reads as metric.
int16_t ShownUnitCode(const StudyState& s)
{
    if (s.MetricUnits == 0)
        return kResultsEnglish;
    return s.MetricUnits == kResultsBtuhCelsius ? kResultsBtuhCelsius : kResultsMetric;
}

// The number of Btu/h in one unit of the typed loads. Loads already in Btu/h, or with no unit flag
// set, get 1.
double LoadUnitToBtuh(const StudyState& s)
{
    if (s.LoadUnitKcal)
        return kBtuhPerKcalh;
    if (s.LoadUnitWatt)
        return kKcalhPerWatt * kBtuhPerKcalh;
    if (s.LoadUnitKW)
        return kKcalhPerKW * kBtuhPerKcalh;
    if (s.LoadUnitRT)
        return kBtuhPerTon;
    return 1.0;
}

void ConvertResultsToMetric(StudyState& s, ResultsWindowState& w, TypedLoads typed)
{
    ConvertPoints(s, ToCelsius, ToKcalkg);
    for (float* p : {&s.SensLoad, &s.LatLoad, &s.CoilLoad, &s.NewCoilLoad, &s.FreshAirSensLoad,
                     &s.FreshAirLatLoad})
        Divide(*p, kBtuhPerKcalh);
    // Only a summer study's reheat is converted; the winter box shows the humidifier water, which
    // is set apart below.
    if (s.IsSummer) {
        Divide(s.Reheat, kBtuhPerKcalh);
        Divide(s.NewReheat, kBtuhPerKcalh);
    }
    if (s.FreshAirAmount != 0)
        Scale(s.FreshAirAmount, kM3hPerCfm);
    Scale(s.SupplyFlow, kM3hPerCfm);
    Scale(s.NewAirFlow, kM3hPerCfm);
    Scale(s.FreshAirFlow, kM3hPerCfm);
    // Only kind "C" is scaled as a flow. A percentage is the same in both unit systems.
    if (s.FreshAirKind == QLatin1String("C"))
        Scale(s.FreshAirGiven, kM3hPerCfm);
    // The typed loads arrive in the study's own load unit, which is what the metric window shows,
    // so they are stored without a factor.
    s.TypedSensLoad = typed.Sens;
    s.TypedLatLoad = s.IsSummer ? typed.Lat : 0.0;
    // Taken afresh from the kilogram figure rather than converted back, so repeated switching adds
    // no rounding drift.
    if (s.IsWinter)
        s.HumidifierWater = s.HumidifierWaterKg;

    w.ResultsUnitCode = kResultsMetric;
    s.MetricUnits = MetricUnitsForCode(kResultsMetric);
    if (!w.UnitsShown.isEmpty())
        w.UnitsShown = QStringLiteral("Metric");
}

void ConvertResultsToEnglish(StudyState& s, ResultsWindowState& w, TypedLoads typed)
{
    ConvertPoints(s, ToFahrenheit, ToBtulb);
    Scale(s.SensLoad, kBtuhPerKcalh);
    Scale(s.LatLoad, kBtuhPerKcalh);
    if (s.FreshAirAmount != 0)
        Divide(s.FreshAirAmount, kM3hPerCfm);
    Divide(s.SupplyFlow, kM3hPerCfm);
    Divide(s.NewAirFlow, kM3hPerCfm);

    // CoilLoad and Reheat are rounded here, in kcal/h, before their conversion.
    for (float* v : {&s.SensLoad, &s.LatLoad, &s.CoilLoad, &s.HighRHResults[25], &s.Reheat, &s.OutDB,
                     &s.OutWB, &s.OutWgr, &s.RoomDB, &s.RoomWB, &s.RoomWgr, &s.SupplyDB, &s.SupplyWB,
                     &s.SupplyWgr, &s.SupplyFlow, &s.NewAirFlow})
        Round(*v, 1);
    for (float* v : {&s.OutH, &s.RoomH, &s.SupplyH})
        Round(*v, 2);

    for (float* p : {&s.CoilLoad, &s.NewCoilLoad, &s.FreshAirSensLoad, &s.FreshAirLatLoad})
        Scale(*p, kBtuhPerKcalh);
    if (s.IsSummer) {
        Scale(s.Reheat, kBtuhPerKcalh);
        Scale(s.NewReheat, kBtuhPerKcalh);
    }
    // Brings the typed loads from the study's load unit to Btu/h: 2 RT are stored as 2 times
    // kBtuhPerTon.
    const double factor = LoadUnitToBtuh(s);
    s.TypedSensLoad = typed.Sens * factor;
    s.TypedLatLoad = s.IsSummer ? typed.Lat * factor : 0.0;
    if (s.IsWinter)
        s.HumidifierWater = static_cast<float>(static_cast<double>(s.HumidifierWaterKg) * kLbPerKg);
    Divide(s.FreshAirFlow, kM3hPerCfm);
    if (s.FreshAirKind == QLatin1String("C"))
        Divide(s.FreshAirGiven, kM3hPerCfm);

    w.ResultsUnitCode = kResultsEnglish;
    s.MetricUnits = MetricUnitsForCode(kResultsEnglish);
    if (!w.UnitsShown.isEmpty())
        w.UnitsShown = QStringLiteral("English");
}

double ShownEnthalpy(const StudyState& s, int16_t unitCode, float h)
{
    // English and code 32 states are shown as held, in Btu/lb and kcal/kg. Only a metric study
    // with loads in another unit than kcal turns to kJ/kg. EnthalpyCaption makes the same choice,
    // so change the two together.
    if (unitCode != kResultsMetric || s.LoadUnitKcal || IsNotComputedMarker(h))
        return h;
    return static_cast<double>(h) * kKjPerKcal;
}

double ShownPower(const StudyState& s, int16_t unitCode, float p)
{
    const double v = p;
    // Outside the metric code the powers are held in Btu/h and need no conversion. A marker is
    // returned as it is so that it still reads as dashes.
    if (unitCode != kResultsMetric || IsNotComputedMarker(p))
        return v;
    if (s.LoadUnitKcal)
        return v;
    if (s.LoadUnitWatt)
        return v / kKcalhPerWatt;
    if (s.LoadUnitKW)
        return v / kKcalhPerKW;
    // The quotient is the number of kcal/h in one ton of refrigeration.
    if (s.LoadUnitRT)
        return v / (kBtuhPerTon / kBtuhPerKcalh);
    if (s.LoadUnitBtu || s.LoadUnitBtuh)
        return v * kBtuhPerKcalh;
    return v;
}

bool PowersNeedThreeDecimals(const StudyState& s)
{
    return s.ResultUnitKW || s.ResultUnitRT;
}

Shown PowerReading(const StudyState& s, int16_t unitCode)
{
    // English powers are in Btu/h, so they keep the plain pattern even when the study's result
    // unit is kW or RT.
    return PowersNeedThreeDecimals(s) && unitCode != kResultsEnglish ? Shown::PowerKwOrTons : Shown::Power;
}

QString EnthalpyCaption(const StudyState& s, int16_t unitCode)
{
    if (unitCode == kResultsEnglish)
        return QStringLiteral("[Btu/Lb]");
    if (unitCode == kResultsBtuhCelsius || s.LoadUnitKcal)
        return QStringLiteral("[Kcal/Kg]");
    return QStringLiteral("[KJ/Kg]");
}

UnitCaptions ResultsWindowUnitCaptions(const StudyState& s, int16_t unitCode)
{
    UnitCaptions captions;
    const bool english = unitCode == kResultsEnglish;
    for (const char* name : {"TxtDBUnits", "TxtWBUnits", "TxtDBUn", "TxtWBUn", "TxtDBMUn", "TxtWBMUn", "TxtDBTUn", "TxtWBTUn"})
        captions.emplace_back(QString::fromLatin1(name), TemperatureCaption(english));
    // Powers in the study's load unit while metric; a study with Btu/h loads
    // and °C temperatures shows Btu/h.
    QString load = english ? QStringLiteral("[Btu/h]") : MetricLoadCaption(s);
    if (load.isEmpty() && (s.LoadUnitBtuh || s.LoadUnitBtu))
        load = QStringLiteral("[Btu/h]");
    // With no known load unit these captions are left out, and Caption then returns an empty text
    // for them.
    if (!load.isEmpty()) {
        for (const char* name : {"TxtUnSens", "TxtUnLat", "TxtPUn"})
            captions.emplace_back(QString::fromLatin1(name), load);
    }
    if (s.IsSummer) {
        if (!load.isEmpty())
            captions.emplace_back(QStringLiteral("TxtRehUN"), load);
    } else if (s.IsWinter) {
        // In winter this caption belongs to a water flow, so it does not depend on the load unit.
        captions.emplace_back(QStringLiteral("TxtRehUN"), english ? QStringLiteral("[Lb/h]") : QStringLiteral("[Kg/h]"));
    }
    const QString enthalpy = EnthalpyCaption(s, unitCode);
    captions.emplace_back(QStringLiteral("TxtHMUn"), enthalpy);
    captions.emplace_back(QStringLiteral("TxtHTUn"), enthalpy);
    captions.emplace_back(QStringLiteral("TxtFRUn"), FlowCaption(english));
    captions.emplace_back(QStringLiteral("TxtFAUn"), FlowCaption(english));
    // The data tab keeps the fresh air as entered: a percentage stays one.
    captions.emplace_back(QStringLiteral("TxtOAUn"), FreshAirCaption(s, english));
    return captions;
}
