// The winter calculation: outdoor and room states, fresh-air loads, bypass
// factor, the supply temperature of the same unit or the air flow of another
// unit, mixing, the heating coil, the adiabatic humidifier, capacity and water,
// and the unit conversions of the study state.
//
// The unit modelled: fresh air N and room air X mix to M; the heating coil
// heats M to T at constant humidity ratio; the humidifier takes T to the
// supply state S at constant enthalpy; S carries the room's humidity ratio.
// With 100 % fresh air M is the outdoor point.
//
// How the window's calculate button uses it (after the checks of
// WinterChecks.h and its own missing-input messages):
//   1. fill the study state, write PSY_DAT.TMP (WriteStudyInputFile);
//   2. Calculate(Study, wait)  -- `wait` shows or hides the wait box;
//   3. read Study.ErrorCode:
//        0                        results in `Study`, English units; run
//                                 Convert_Metric() for MetricUnits 1 or 32;
//        kSupplyTooHot (-100)     stopped at the supply-temperature limit; the
//                                 message has been shown: set 0, hide the wait
//                                 box, stop;
//        any other negative code  (-2003, -9, -2004 to -2009) hide the wait box,
//                                 MessagesPS(), set 0, stop. Nothing of the
//                                 study is a result then.
//   No result left in the state after a 0 is NaN or infinite, and every study
//   that ends with 0 holds together physically: no air beyond saturation at
//   the mixing, coil and supply points (judged by the humidity ratio, see
//   psychro::BeyondSaturation) and their wet bulbs at their dry bulbs at most,
//   a coil that heats, a humidifier water of 0 or more, positive finite flows,
//   and, on every road that carries the room load (all but 100 % fresh air
//   without the loads), supply air that carries it within 5 % beyond rounding.
//
// Where the method leaves a fault, the calculation mends it:
//   - 100 % fresh air: the supply temperature is found for the flow the unit
//     supplies (the fresh air, when it is more than the flow the temperature
//     was found for), never above the temperature first found;
//   - fresh air more humid than the room, on every road: the room takes its
//     humidity ratio, with its relative humidity, wet bulb and enthalpy found
//     afresh, so the humidifier adds no water and never a negative amount;
//   - the fresh-air loads of the results are on the fresh-air flow: the amount,
//     the percentage of the supply flow, the whole supply flow with 100 % fresh
//     air, none with 100 % recirculation.
#pragma once

#include "shell/StudyState.h"

#include <functional>

namespace winter {

// Shows (true) or hides (false) the window's wait box; may be empty.
using WaitBox = std::function<void(bool visible)>;

// Supply-temperature limits of the same unit (°F, strict).
inline constexpr float kSupplyStopF = 150.0f;
inline constexpr float kSupplyWarnF = 131.0f;

// `Convert_British`: the inputs of a metric study to English units, in place:
// temperatures to °F rounded to 0.1 (`SupplyDB` unless it holds -10000), a
// fresh-air amount ("C") and the summer air flow (unless 0) to CFM rounded to
// 0.1, and, unless MetricUnits is 32, the loads from kcal/h to Btu/h.
void Convert_British(StudyState& state = Study);

// `Convert_Metric`: the results back to metric units, in place: temperatures
// to °C rounded to 0.1, enthalpies to kcal/kg, flows to m³/h (rounded to 0.1
// except a percentage turned into a flow), a supply point of -100000 to 0, and,
// unless MetricUnits is 32, the loads from Btu/h to kcal/h.
void Convert_Metric(StudyState& state = Study);

// `Calculate`: clears SupplyFlow, sets AppPath, reads PSY_DAT.TMP from the
// program folder into `state` (kInputUnreadable when it cannot be read whole;
// the state is then unchanged but for AppPath), converts a metric study (MetricUnits 1 or 32)
// and runs CalculateWinterStudy.
void Calculate(StudyState& state = Study, const WaitBox& wait = {});

// The calculation on inputs already in `state`, in English units: the outdoor
// and room states, the fresh-air loads and bypass factor, WinterCalc, and the
// final relative humidities. `state.ErrorCode` is left as on entry (0) when
// the results are complete.
void CalculateWinterStudy(StudyState& state = Study, const WaitBox& wait = {});

// `WinterCalc`: supply, mixing, coil, capacity and humidifier water from the
// outdoor and room states; asks the question of -102 through MessagesPS and
// shows the stop of -100. Relative humidities are percentages on entry and on
// a complete return.
void WinterCalc(StudyState& state = Study, const WaitBox& wait = {});

} // namespace winter
