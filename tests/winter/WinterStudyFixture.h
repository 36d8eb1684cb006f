// A winter study as the window hands it to the calculation, in English units.
#pragma once

#include "winter/WinterCalc.h"
#include "winter/WinterPsychro.h"

#include "shell/StudyState.h"

#include <QString>

struct WinterStudy {
    float outDB = 14.0f, outRH = 70.0f;
    float roomDB = 68.0f, roomRH = 40.0f;
    float load = 30000.0f;   // Btu/h
    int kind = 0;            // 0 mixing, 1 recirculation, 2 fresh air with loads, 3 without
    bool sameUnit = true;
    float summerFlow = 1000.0f;  // CFM, the same unit
    float coilTemp = 113.0f;     // °F, another unit
    bool percent = false;
    float fresh = 200.0f;        // CFM, or percent
};

inline QString KindWordOf(int kind)
{
    static const char* const words[] = {"AAA_NA", "AA_100", "NA_PAF", "NA_DPF"};
    return QString::fromLatin1(words[kind]);
}

// Fills `s` as the calculate button does for a °F study: the wet bulbs come
// from the typed relative humidities through FindWB_AH.
inline void FillWinterStudy(StudyState& s, const WinterStudy& w)
{
    s.IsSummer = 0;
    s.IsWinter = 1;
    s.MetricUnits = 0;
    s.EnglishUnits = 1;
    float outDB = w.outDB, outRH = w.outRH, roomDB = w.roomDB, roomRH = w.roomRH;
    float outWB = 0, outAH = 0, roomWB = 0, roomAH = 0;
    winter::FindWB_AH(QStringLiteral("n"), outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, 5, s);
    winter::FindWB_AH(QStringLiteral("x"), outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, 5, s);
    s.OutDB = w.outDB;
    s.OutRH = w.outRH;
    s.RoomDB = w.roomDB;
    s.RoomRH = w.roomRH;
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
