#include "SupplyRecalc.h"

#include "results/ResultsUnits.h"
#include "shell/Files.h"
#include "shell/TextRecords.h"
#include "psychro/Psychro.h"
#include "shell/RecordFiles.h"
#include "shell/Entries.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

using psychro::kMassFlowFactor;
using psychro::kSensibleFactor;
using psychro::Round1;

float Stored(double v) { return static_cast<float>(v); }

bool Finite(float v) { return std::isfinite(v); }

// The wet bulb (°F) of air of dry bulb tF and vapour pressure pw, searched by
// whole degrees from 30 °F in summer (7 °F otherwise) with Carrier's equation.
float NewWetBulb(const StudyState& s, float tF, float pw)
{
    psychro::SaturationLookup lookup;
    return psychro::WetBulbSearch(lookup, tF, pw,
                                  s.IsSummer == 1 ? psychro::kSummerFirstTrial : psychro::kWinterFirstTrial, false);
}

// The temperatures, enthalpies and flows of one conversion; the powers only
// when `powers` is set.
template <typename TempFn, typename EnthFn>
void ConvertStudy(StudyState& s, bool powers, TempFn temp, EnthFn enth, double powerFactor,
                  double flowFactor)
{
    const bool mix = s.MixDB != 0;
    const bool supply = HasSupplyPoint(s);
    for (float* t : {&s.OutDB, &s.OutWB, &s.RoomDB, &s.RoomWB, &s.CoilDB, &s.CoilWB})
        temp(*t);
    if (mix) {
        temp(s.MixDB);
        temp(s.MixWB);
    }
    if (supply) {
        temp(s.SupplyDB);
        temp(s.SupplyWB);
    }
    for (float* h : {&s.OutH, &s.RoomH, &s.CoilH})
        enth(*h);
    if (mix)
        enth(s.MixH);
    // The supply enthalpy and the fresh-air amount are held in the units of
    // the other values as well, so they travel with them.
    if (supply)
        enth(s.SupplyH);
    if (powers) {
        for (float* p : {&s.SensLoad, &s.LatLoad, &s.Reheat, &s.NewReheat, &s.FreshAirSensLoad,
                         &s.FreshAirLatLoad, &s.CoilLoad})
            Scale(*p, powerFactor);
    }
    Scale(s.FreshAirFlow, flowFactor);
    if (s.FreshAirKind == QLatin1String("C"))
        Scale(s.FreshAirGiven, flowFactor);
    if (s.FreshAirAmount != 0)
        Scale(s.FreshAirAmount, flowFactor);
    Scale(s.SupplyFlow, flowFactor);
}

// The new values that MakeNewCalc and CalcNewCoilOut leave in English units,
// brought to metric; the powers only when `powers` is set.
void NewValuesToMetric(StudyState& s, bool powers)
{
    for (float* t : {&s.NewSupplyDB, &s.NewSupplyWB, &s.NewCoilDB, &s.NewCoilWB})
        ToCelsius(*t);
    ToKcalkg(s.NewSupplyH);
    ToKcalkg(s.NewCoilH);
    Scale(s.NewAirFlow, kM3hPerCfm);
    if (powers)
        Divide(s.NewCoilLoad, kBtuhPerKcalh);
}

} // namespace

QString SupplyChangeFilePath() { return ProgramFolderPath() + QStringLiteral("PSY_VEE.TMP"); }

bool WriteSupplyChangeFile(float newSupplyDB, const QString& path)
{
    TextRecordWriter writer;
    writer.single(newSupplyDB).endRecord();
    return writer.save(path);
}

void FindPressure(float T, float& P)
{
    if (T != std::floor(T) || T < psychro::kTableFirst || T > psychro::kTableLast)
        return;
    psychro::SaturationLookup lookup;
    P = lookup.atWhole(T);
}

void Convert_To_British(StudyState& s, bool powers)
{
    ConvertStudy(s, powers, ToFahrenheit, ToBtulb, kBtuhPerKcalh, 1.0 / kM3hPerCfm);
}

void Convert_To_Metric(StudyState& s, bool powers)
{
    ConvertStudy(s, powers, ToCelsius, ToKcalkg, 1.0 / kBtuhPerKcalh, kM3hPerCfm);
}

namespace {

// The supply air at the new temperature s.NewSupplyDB with the moisture of
// the air leaving the coil (`grains` gr/lb, `w` lb/lb): its humidity, relative
// humidity (a fraction), wet bulb and enthalpy.
void NewSupplyState(StudyState& s, float grains, float w)
{
    const float T = s.NewSupplyDB;
    s.NewSupplyWgr = grains;
    const float pw = psychro::VapourPressureOfGrains(grains);
    // Both look-ups write into the same value: a failed second one leaves p2 = p1.
    const float whole = std::floor(T);
    float p = 0;
    FindPressure(whole, p);
    const float p1 = p;
    FindPressure(whole + 1, p);
    const float p2 = p;
    const float pws = Stored(p1 + (static_cast<double>(T) - whole) * (static_cast<double>(p2) - p1));
    s.NewSupplyRH = Stored(static_cast<double>(pw) / pws);
    s.NewSupplyWB = NewWetBulb(s, T, pw);
    s.NewSupplyH = psychro::Enthalpy(T, w);
}

} // namespace

void MakeNewCalc(StudyState& s)
{
    s.NewSupplyDB = Round1(s.NewSupplyDB);
    const float T = s.NewSupplyDB;
    NewSupplyState(s, s.CoilWgr, s.CoilW);
    s.NewReheat = Stored((static_cast<double>(T) - s.CoilDB) * (s.SupplyFlow * kSensibleFactor));
    s.NewAirFlow = Stored((static_cast<double>(s.SensLoad) + s.Reheat) /
                          (kSensibleFactor * (static_cast<double>(s.RoomDB) - T)));
    s.NewCoilLoad = Stored((static_cast<double>(s.MixH) - s.CoilH) * (s.NewAirFlow * kMassFlowFactor));
}

void CalcNewCoilOut(StudyState& s)
{
    const double bf = s.FinalBF;
    const double loads = bf * s.FreshAirSensLoad + s.SensLoad + s.Reheat + s.NewReheat;
    s.ADP = Stored(s.RoomDB - (loads / s.NewAirFlow) / ((1.0 - bf) * kSensibleFactor));
    s.NewCoilDB = Stored(s.ADP + bf * (static_cast<double>(s.MixDB) - s.ADP));
    const float w = Stored(s.AdpW + bf * (static_cast<double>(s.MixW) - s.AdpW));
    s.NewCoilWgr = Stored(static_cast<double>(w) * psychro::kGrainsPerPound);
    const float pw = psychro::VapourPressure(w);
    s.NewCoilWB = NewWetBulb(s, s.NewCoilDB, pw);
    s.NewCoilH = psychro::Enthalpy(s.NewCoilDB, w);
}

bool RecalculateForNewSupply(StudyState& s)
{
    StudyState work = s;
    MakeNewCalc(work);
    const double flow = work.NewAirFlow;
    if (!(Finite(work.NewAirFlow) && work.NewAirFlow > 0))
        return false;

    // The mixing point of the new flow. A fresh-air amount stays the amount,
    // so its share of the larger flow falls; a percentage keeps its share and
    // the fresh air grows with the flow (and so do its loads).
    const bool mixing = work.KindMixing == 1 && work.KindRecirc100 != 1;
    const bool amount = work.FreshAirKind == QLatin1String("C");
    StudyState forCoil = work;
    if (mixing && amount) {
        const double f = std::min(1.0, work.FreshAirFlow / flow);
        // Rounded as the calculation rounds its mixing point.
        work.MixDB = Round1(f * work.OutDB + (1.0 - f) * work.RoomDB);
        work.MixWgr = Round1(f * work.OutWgr + (1.0 - f) * work.RoomWgr);
        work.MixW = Stored(static_cast<double>(work.MixWgr) / psychro::kGrainsPerPound);
        work.MixWB = Round1(NewWetBulb(work, work.MixDB, psychro::VapourPressure(work.MixW)));
        work.MixH = psychro::Round2(psychro::Enthalpy(work.MixDB, work.MixW));
        forCoil = work;
    } else if (mixing && work.FreshAirFlow > 0) {
        // The percentage of the new flow: the fresh air and its loads grow
        // with the flow, and the mixing point stays.
        const double grown = static_cast<double>(work.FreshAirGiven) / 100.0 * flow / work.FreshAirFlow;
        work.FreshAirFlow = Stored(work.FreshAirFlow * grown);
        work.FreshAirSensLoad = Stored(work.FreshAirSensLoad * grown);
        work.FreshAirLatLoad = Stored(work.FreshAirLatLoad * grown);
        forCoil = work;
    }
    if (!mixing && work.KindRecirc100 == 1)
        forCoil.FreshAirSensLoad = 0;

    CalcNewCoilOut(forCoil);
    work.NewCoilDB = forCoil.NewCoilDB;
    work.NewCoilWB = forCoil.NewCoilWB;
    work.NewCoilWgr = forCoil.NewCoilWgr;
    work.NewCoilH = forCoil.NewCoilH;

    // The supply air carries the moisture of the air leaving the coil; the
    // reheat and the capacity are those of the new flow.
    const float coilW = Stored(static_cast<double>(work.NewCoilWgr) / psychro::kGrainsPerPound);
    NewSupplyState(work, work.NewCoilWgr, coilW);
    work.NewReheat = Stored((static_cast<double>(work.NewSupplyDB) - work.NewCoilDB) * (flow * kSensibleFactor));
    work.NewCoilLoad = Stored((static_cast<double>(work.MixH) - work.NewCoilH) * (flow * kMassFlowFactor));
    for (float v : {work.NewSupplyWB, work.NewSupplyH, work.NewSupplyRH, work.NewCoilDB, work.NewCoilWB,
                    work.NewCoilH, work.NewReheat, work.NewCoilLoad, work.MixDB, work.MixWB, work.MixH})
        if (!Finite(v))
            return false;
    work.ADP = s.ADP;
    s = work;
    return true;
}

StudyState StateAfterNewSupply(const StudyState& s)
{
    StudyState u = s;
    u.CoilDB = s.NewCoilDB;
    u.CoilWB = s.NewCoilWB;
    u.CoilH = s.NewCoilH;
    u.CoilWgr = s.NewCoilWgr;
    u.SupplyDB = s.NewSupplyDB;
    u.SupplyWB = s.NewSupplyWB;
    u.SupplyH = s.NewSupplyH;
    u.SupplyWgr = s.NewSupplyWgr;
    u.SupplyFlow = s.NewAirFlow;
    u.CoilLoad = s.NewCoilLoad;
    u.Reheat = Stored(static_cast<double>(s.Reheat) + s.NewReheat);
    return u;
}

NewSupplyOutcome ApplyNewSupplyTemperature(ResultsWindowState& w, StudyState& s)
{
    s.AppPath = ProgramFolderPath();
    const QString veePath = SupplyChangeFilePath();
    if (!QFile::exists(veePath))
        return NewSupplyOutcome::NoRequest;

    // The request is used once, whatever becomes of it.
    TextRecordReader vee = TextRecordReader::fromFile(veePath);
    float requested = 0;
    const bool veeRead = vee.single(requested) && Finite(requested);
    QFile::remove(veePath);

    StudyState work = s;
    QString kindWord;
    int16_t fileCode = 0;
    if (!veeRead || ReadStudyResultsFile(ResultsLayout::Current, kindWord, fileCode, work) != RecordStatus::Ok)
        return NewSupplyOutcome::Unreadable;

    // The file holds its values in the units of its record 1; the temperature
    // was typed in the units the window shows. Everything goes to English once.
    const int16_t shownCode = w.ResultsUnitCode;
    if (fileCode == kResultsMetric)
        Convert_To_British(work, true);
    else if (fileCode == kResultsBtuhCelsius)
        Convert_To_British(work, false);
    work.NewSupplyDB = requested;
    if (shownCode != kResultsEnglish)
        ToFahrenheit(work.NewSupplyDB);

    if (!RecalculateForNewSupply(work))
        return NewSupplyOutcome::ZeroFlow;
    // The unit at the new temperature must be one that can exist.
    if (CallEntry(Entries.StudyWindow(Season::Summer).ResultsUnsound, StateAfterNewSupply(work)))
        return NewSupplyOutcome::Unsound;

    // Back to the units the window shows.
    if (shownCode == kResultsMetric) {
        Convert_To_Metric(work, true);
        NewValuesToMetric(work, true);
    } else if (shownCode == kResultsBtuhCelsius) {
        Convert_To_Metric(work, false);
        NewValuesToMetric(work, false);
    }
    work.NewSupplyRH = Stored(static_cast<double>(work.NewSupplyRH) * 100.0);
    for (float* v : {&work.NewSupplyDB, &work.NewSupplyWB, &work.NewSupplyWgr, &work.NewSupplyH, &work.NewCoilDB,
                     &work.NewCoilWB, &work.NewCoilWgr, &work.NewCoilH, &work.NewReheat, &work.NewAirFlow,
                     &work.NewCoilLoad})
        *v = Round1(*v);
    // A flow that rounds to nothing is no flow either.
    if (!(work.NewAirFlow > 0))
        return NewSupplyOutcome::ZeroFlow;
    for (float v : {work.NewSupplyWB, work.NewSupplyH, work.NewSupplyRH, work.NewCoilDB, work.NewCoilWB,
                    work.NewCoilH, work.NewReheat, work.NewCoilLoad})
        if (!Finite(v))
            return NewSupplyOutcome::ZeroFlow;
    work.MetricUnits = MetricUnitsForCode(shownCode);
    // Values the results file does not carry are held in the units shown
    // already; the recalculation does not use them.
    work.OutH = s.OutH;
    work.RoomH = s.RoomH;
    work.FreshAirGiven = s.FreshAirGiven;

    if (!WriteStudyResultsFile(w.StudyKindWord, shownCode, work))
        return NewSupplyOutcome::WriteFailed;
    s = work;
    w.UnitsShown = shownCode == kResultsEnglish ? QStringLiteral("English") : QStringLiteral("Metric");
    w.NewSupplyShown = true;
    return NewSupplyOutcome::Applied;
}
