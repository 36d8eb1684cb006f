// A winter study as the window hands it to the calculation.
#pragma once

#include "winter/WinterCalc.h"
#include "winter/WinterPsychro.h"

#include "psychro/Psychro.h"
#include "shell/StudyState.h"

#include <QString>
#include <sstream>
#include <string>

// As typed: °F, Btu/h and CFM, or with `metric` °C, kcal/h and m³/h.
struct WinterStudy {
    bool metric = false;
    float outDB = 14.0f, outRH = 70.0f;
    float roomDB = 68.0f, roomRH = 40.0f;
    float load = 30000.0f;   // Btu/h
    int kind = 0;            // 0 mixing, 1 recirculation, 2 fresh air with loads, 3 without
    bool sameUnit = true;
    float summerFlow = 1000.0f;  // CFM, the same unit
    float coilTemp = 113.0f;     // °F, another unit
    bool percent = false;
    float fresh = 200.0f;        // CFM, or percent

    std::string describe() const
    {
        std::ostringstream o;
        o << (metric ? "metric" : "english") << " out " << outDB << "/" << outRH << " room " << roomDB
          << "/" << roomRH << " load " << load << " kind " << kind << (sameUnit ? " same " : " other ")
          << summerFlow << " coil " << coilTemp << (percent ? " P " : " C ") << fresh;
        return o.str();
    }
};

inline QString KindWordOf(int kind)
{
    static const char* const words[] = {"AAA_NA", "AA_100", "NA_PAF", "NA_DPF"};
    return QString::fromLatin1(words[kind]);
}

// Fills `s` as the calculate button does, in the study's units: the wet bulbs
// come from the typed relative humidities through FindWB_AH and are shown,
// on a metric study, in °C rounded to 0.1.
inline void FillWinterStudy(StudyState& s, const WinterStudy& w)
{
    s.IsSummer = 0;
    s.IsWinter = 1;
    s.MetricUnits = w.metric ? 1 : 0;
    s.EnglishUnits = w.metric ? 0 : 1;
    float outDB = w.outDB, outRH = w.outRH, roomDB = w.roomDB, roomRH = w.roomRH;
    float outWB = 0, outAH = 0, roomWB = 0, roomAH = 0;
    const int units = w.metric ? 1 : 5;
    winter::FindWB_AH(QStringLiteral("n"), outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, units, s);
    winter::FindWB_AH(QStringLiteral("x"), outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, units, s);
    s.OutDB = w.outDB;
    s.OutRH = w.outRH;
    s.RoomDB = w.roomDB;
    s.RoomRH = w.roomRH;
    s.OutWB = w.metric ? psychro::FahrenheitToCelsius1(outWB) : outWB;
    s.RoomWB = w.metric ? psychro::FahrenheitToCelsius1(roomWB) : roomWB;
    s.SensLoad = w.load;
    s.KindMixing = w.kind == 0;
    s.KindRecirc100 = w.kind == 1;
    s.KindFresh100 = w.kind >= 2;
    s.FreshAirLoads = w.kind == 2 ? 2 : w.kind == 3 ? 1 : 0;
    s.FreshAirKind = w.percent && w.kind == 0 ? QStringLiteral("P") : QStringLiteral("C");
    const float fresh = w.kind == 1 ? 0.1f : w.fresh;
    s.FreshAirAmount = s.FreshAirKind == QLatin1String("C") && w.kind != 1 ? fresh : 0.0f;
    s.FreshAirPercent = s.FreshAirKind == QLatin1String("P") || w.kind == 1 ? fresh : 0.0f;
    s.FreshAirFlow = s.FreshAirGiven = fresh;
    s.SupplyDB = w.sameUnit ? kNotComputedWinter : w.coilTemp;
    s.SummerAirFlow = w.sameUnit ? w.summerFlow : 0.0f;
}
