// The plain-code side of the summer study window's number boxes: the key
// filter, the cleaning and formatting of the load and fresh-air texts, the
// caches that keep the loads and the fresh-air amount in every unit, the
// re-expression of the shown values on a change of load unit, and the
// computation of the other humidities of an air state.
#pragma once

#include <QString>
#include <cstdint>

#include "shell/UnitCaches.h"

// Number boxes refuse values of this magnitude or more: the window keeps
// every value, converted to any unit, as a single-precision number.
inline constexpr double kMaxBoxValue = 1e9;

// Whether a typed character passes the key filter of a summer number box:
// digits, Enter (13), Backspace (8) and the regional decimal separator (a
// temperature, a humidity, and a load in kW or refrigeration tons need one).
bool SummerKeyPasses(QChar c);

// Stores the fresh-air amount shown (m³/h for the °C units, CFM for the °F
// unit) in Study.FreshAirCacheM3h and Study.FreshAirCacheCFM.
void StoreFreshAirCache(double amount);

// The texts of the boxes that a change of load unit re-expresses.
struct UnitChangeTexts {
    QString EnvDB, EnvWB, EnvAH;
    QString SpaDB, SpaWB, SpaAH;
    QString Amount;
    QString Sens, Lat;
};

// `Change_Summer_Data`: re-expresses the texts for a change from the unit word
// `previous` to `current`: the loads from Study.LoadCache, and, when the change
// leaves or enters the °F unit ("BTU"), the temperatures, absolute humidities
// (kept in Study.OutDB, OutWB, OutW, RoomDB, RoomWB, RoomW) and the fresh-air
// amount from its cache. Empty boxes stay empty; a box that shows the compute
// marker keeps it.
void Change_Summer_Data(UnitChangeTexts& texts, const QString& previous, const QString& current);

// The computed humidities of one air state, in the study's units.
struct AirStateValues {
    float WetBulb = 0;   // °C on a metric study, else °F
    float RH = 0;        // %
    float Humidity = 0;  // g/kg (two decimals) on a metric study, else gr/lb
    // False when the values given are no air that the property table
    // describes (a temperature outside it, a relative humidity above 100 %,
    // a wet bulb above its dry bulb): nothing is computed then, and only the
    // values given come back.
    bool IsAir = true;
};

// Wet bulb and absolute humidity of the outdoor or room air from its dry
// bulb and relative humidity (%), both in the study's units. Leaves the wet
// bulb and humidity ratio in Study (OutWB/OutWgr or RoomWB/RoomWgr); for no
// air (IsAir false) Study is left as it was.
AirStateValues WetBulbFromRH(bool outdoor, float dryBulb, float rh, bool metric);

// Relative humidity (%) and absolute humidity of the outdoor or room air from
// its dry bulb and wet bulb in the study's units; the wet bulb comes back as
// the study keeps it (rounded to 0.1 °C on a metric study). Saturated outdoor
// air shows 100 %. For no air (IsAir false) Study is left as it was.
AirStateValues RHFromWetBulb(bool outdoor, float dryBulb, float wetBulb, bool metric);
