// The load unit of a study: the unit flags and codes of the study state and
// the unit captions beside the number boxes of the study windows and of the
// results window.
//
// The windows are passed in; their controls are found by object name
// (TxtDBUnits, TxtUnSens, LblAmount, ...). A control that a window does not
// have (the winter window has no absolute-humidity rows) is skipped.
#pragma once

#include "psychro/Units.h"

#include "shell/StudyState.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// Factors between the load units, in double precision: the typed loads and
// their caches in every unit are converted with these.
using psychro::kBtuhPerKcalhExact;
using psychro::kBtuhPerTon;
using psychro::kKcalhPerKW;
using psychro::kKcalhPerWatt;
using psychro::kWattPerKW;

class QWidget;

// The load-unit word of a position (1 to 6) of the load-unit list
// ("WATT", "KCAL", "KW", "RT", "BTUh", "BTU"); "" for any other position.
QString LoadUnitWord(int16_t n);

// The position (1 to 6) of a load-unit word in the load-unit list; 0 for any
// other word (exact, case-sensitive: "BTUh" and "BTU" differ).
int16_t LoadUnitPosition(const QString& word);

// The caption of the load unit in force ("[Watts]", "[Kcal/h]", "[Kw]",
// "[RT]", "[Btu/h]"), the flags tested in that order; "" when none is set.
QString LoadUnitCaption(const StudyState& s = Study);
// The metric load caption in the order of the results window ("[Kcal/h]",
// "[Watts]", "[Kw]", "[RT]"); "" when none of the four units is set.
QString MetricLoadCaption(const StudyState& s);
// "[°F]" / "[°C]" and "[CFM]" / "[m³/h]": one caption text a unit, on every
// road that writes it (window load, tab click, unit switch, printout).
QString TemperatureCaption(bool english);
QString FlowCaption(bool english);
// The caption of the fresh air as it was given: "[ % ]" for a percentage, the
// flow caption for an amount (without the kind of fresh air: an amount when
// one is held), none with 100 % recirculation.
QString FreshAirCaption(const StudyState& s, bool english);

// The unit captions of a window: the object name of each caption control and
// its text. Worked out by plain functions; the windows only apply them.
using UnitCaptions = std::vector<std::pair<QString, QString>>;
// The captions of a study window for the season and load unit in force;
// none when neither season is set or no load unit is in force.
UnitCaptions StudyWindowUnitCaptions(const StudyState& s);
// The captions of the results window for the unit code in MetricUnits (1, 0
// or 32); none for another code.
UnitCaptions ResultUnitCaptions(const StudyState& s);
// Writes each caption into the control of that name (one the window lacks is
// skipped).
void ApplyUnitCaptions(QWidget* window, const UnitCaptions& captions);

// Sets the load-unit and result-unit flags, MetricUnits/EnglishUnits and
// LoadUnitName from the position n (list position plus one, 1 to 6; any other
// value changes nothing), then writes the unit captions of `studyWindow` for
// the season in force: summer captions (with the absolute-humidity and
// latent-load boxes) while IsSummer is non-zero, winter captions while
// IsWinter is non-zero. Nothing is written when neither season is set or no
// load unit is in force.
void SetLoadUnits(int16_t n, QWidget* studyWindow);

// Writes the unit captions of the results window for the unit code in
// MetricUnits (1, 0 or 32) and the outdoor and room values as text.
void SetResultUnitLabels(QWidget* resultsWindow);

// Writes `text` into the control named `name` of `window` (a text box, label
// or button); false when the window has no such control.
bool SetControlText(QWidget* window, const QString& name, const QString& text);
