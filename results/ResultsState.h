// What the results window keeps of its own while it is loaded: the unit code
// of the values it holds, the kind word of the study, the loads as typed in the
// study window, and whether a new supply temperature has been applied.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// Unit codes of the results file (record 1) and of the window.
inline constexpr int16_t kResultsMetric = 0;
inline constexpr int16_t kResultsEnglish = 1;
inline constexpr int16_t kResultsBtuhCelsius = 32;

// The outdoor and room states as the study window held them for the
// calculation (PSY_DAT.TMP). The study file keeps them; the results show the
// states the calculation worked with, which may differ (a room that takes the
// outdoor air's humidity shows that humidity).
struct TypedAirStates {
    float OutDB = 0, OutWB = 0, OutRH = 0;
    float RoomDB = 0, RoomWB = 0, RoomRH = 0;
};

struct ResultsWindowState {
    // Unit code of the values the window holds: 0 metric, 1 English, 32 Btu/h
    // loads with temperatures in degrees C. Written into record 1 of the
    // results file.
    int16_t ResultsUnitCode = 0;
    // Kind code of the study ("AAA_NA", "AA_100", "NA_PAF" or "NA_DPF").
    QString StudyKindWord;
    // "" until a new supply temperature has been applied, then "Metric" or
    // "English".
    QString UnitsShown;
    // The marker of an applied new supply temperature is visible.
    bool NewSupplyShown = false;
    // The air states as typed, in the units of the values held; unknown
    // before the work files were read.
    std::optional<TypedAirStates> TypedAir;
};

// The value of the global MetricUnits that goes with a window unit code.
inline int16_t MetricUnitsForCode(int16_t code)
{
    return code == kResultsMetric ? 1 : code == kResultsEnglish ? 0 : code;
}
