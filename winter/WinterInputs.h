// The plain-code side of the winter study window's inputs: which keys each
// number box takes, the change of load unit of what the window shows, and the
// coil-leaving temperature list in either temperature scale.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The number boxes of the winter window.
enum class WinterBox { EnvDB, EnvWB, EnvRH, SpaDB, SpaWB, SpaRH, Sens, Amount, SF };

// Whether a typed character passes the key filter of a winter number box:
// digits and Backspace always; Enter, the regional decimal separator and the
// minus sign where the box takes them.
bool WinterKeyPasses(WinterBox box, QChar c);

// The coil-leaving temperature list of a separate unit: whole degrees, 25 to
// 54 in °C and 75 to 130 in °F, written as plain integers.
struct CoilList {
    int first = 25;
    int last = 54;
    QStringList items() const;
    // The position of the whole temperature `t` rounded half up, or -1 when it
    // lies outside the list.
    int position(double t) const;
};
inline constexpr CoilList kCoilListC{25, 54};
inline constexpr CoilList kCoilListF{75, 130};
// The position of "45" in the °C list, the coil temperature of a new study.
inline constexpr int kDefaultCoilIndex = 20;

// The captions beside the coil list and the summer air flow.
inline const QString kThermC = QStringLiteral("σε [ °C ]");
inline const QString kThermF = QStringLiteral("σε [ °F ]");
inline const QString kFlowM3h = QStringLiteral("σε [ m³/h ]");
inline const QString kFlowCfm = QStringLiteral("σε [ CFM ]");

// What the unit change shows in the boxes (texts as the window shows them).
struct WinterUnitTexts {
    QString Sens;
    QString EnvDB, EnvWB, SpaDB, SpaWB;
    QString Amount, SF;
    QString CoilText;   // the text of the coil list
};

// The coil list after a change of temperature scale.
struct CoilListChange {
    CoilList list;
    int index = -1;     // -1: no selection, an empty text
    QString therm;      // caption beside the coil list
    QString flow;       // caption beside the summer air flow
};

// `Change_Winter_Data`: re-expresses the texts for a change of load unit from
// the word `previous` to `current`. The load comes from Study.LoadCache, the
// fresh air and the summer air flow from their caches, and the temperatures
// are converted from their texts and rounded to 0.1 (kept in Study.OutDB,
// OutWB, RoomDB, RoomWB). Empty boxes and boxes that show the compute marker
// stay as they are. Gives the rebuilt coil list when the scale changes.
std::optional<CoilListChange> Change_Winter_Data(WinterUnitTexts& texts, const QString& previous,
                                                 const QString& current);

// The text of a load box as the window shows it after the box is left: a
// whole number with thousands separators (a pasted fraction is rounded).
QString WinterLoadText(const QString& typed);

// The load-cache position of a load-unit word (0 kcal/h, 2 W, 4 kW, 6 tons,
// 8 Btu/h); -1 for any other word.
int LoadCachePosition(const QString& unitWord);

// The computed humidities of one air state, in the study's units.
struct AirHumidity {
    float WetBulb = 0;   // °C on a metric study, else °F
    float RH = 0;        // %
    float Humidity = 0;  // g/kg (two decimals) on a metric study, else gr/lb
    // False when the values given are no air that the property table
    // describes (a temperature outside it, a relative humidity above 100 %,
    // a wet bulb above its dry bulb): nothing is computed then, and only the
    // values given come back.
    bool IsAir = true;
};

// The wet bulb of the outdoor or room air from its dry bulb (study's units)
// and relative humidity (%); `unitsIndex` is the position of the units list.
// Leaves the wet bulb and humidity ratio in Study (OutWB/OutWgr or
// RoomWB/RoomWgr) in the study's units; nothing else of Study changes, and
// nothing at all for no air (IsAir false).
AirHumidity WinterWetBulbFromRH(bool outdoor, float dryBulb, float rh, int unitsIndex);

// The relative humidity of the outdoor or room air from its dry and wet bulbs
// (study's units); the wet bulb comes back as the study keeps it (rounded to
// 0.1 °C on a metric study). Leaves OutWB/OutRH/OutWgr or RoomWB/RoomRH/RoomWgr
// in Study; for no air, a wet bulb above the dry bulb among it (IsAir false),
// Study is left as it was.
AirHumidity WinterRHFromWetBulb(bool outdoor, float dryBulb, float wetBulb, int unitsIndex);

// The load of an opened study (kcal/h for the unit code 0, Btu/h for 1 and 32)
// in the load unit `unitWord`.
double OpenedStudyLoad(double load, int16_t unitCode, const QString& unitWord);
