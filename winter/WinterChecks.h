// The checks of a winter study before its calculation, the reset of its
// results and the numbered messages of the winter study window.
//
// The window reads its boxes and lists into WinterCheckInput and calls, on its
// calculate button:
//   1. CheckForLimits(in): design ranges; shows its own message. When the
//      result's code is negative, empty the boxes of `clear`, focus `focus`
//      (when not empty), set Study.ErrorCode to 0 and stop.
//   2. ZeroVariables().
//   3. CheckPSValues(in): plausibility; sets Study.ErrorCode only. When it is
//      negative, call MessagesPS() (it returns the box to focus), set
//      Study.ErrorCode to 0 and stop.
// The calculation calls MessagesPS for its own codes (-100, -102); the window
// calls it for -2003 and for the refusals of the calculation listed in
// WinterCalc.h.
//
// Every text and title is data (WinterMessageFor); MessagesPS shows the one of
// Study.ErrorCode through the platform's message layer, so tests answer it.
#pragma once

#include "shell/StudyDriverView.h"
#include "shell/StudyState.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace winter {

// Codes of the checks, the calculation and the window (Study.ErrorCode).
inline constexpr int16_t kOutdoorDBRefused = -1;
inline constexpr int16_t kOutdoorWBRefused = -2;
inline constexpr int16_t kOutdoorRHRefused = -3;
inline constexpr int16_t kRoomDBRefused = -4;
inline constexpr int16_t kRoomWBRefused = -5;
inline constexpr int16_t kRoomRHRefused = -6;
inline constexpr int16_t kSensLoadRefused = -7;
// The coil leaving temperature of another unit is not above the room dry bulb
// (kinds 0 to 2), or below it (kind 3, which supplies at room temperature).
inline constexpr int16_t kCoilTempRefused = -9;
// The coil leaving temperature of another unit (typed into its list) lies
// above 65 °C (150 °F), where the moist-air table of the calculation ends and
// the same unit's supply temperature is refused too.
inline constexpr int16_t kCoilTempTooHigh = -8;
inline constexpr int16_t kOutdoorDBRange = -10;
inline constexpr int16_t kOutdoorRHRange = -11;
inline constexpr int16_t kRoomDBRange = -12;
inline constexpr int16_t kRoomRHRange = -13;
inline constexpr int16_t kRoomNotWarmer = -14;
inline constexpr int16_t kSupplyTooHot = -100;       // stop: supply above 150 °F
inline constexpr int16_t kSupplyHotQuestion = -102;  // question: supply above 131 °F
inline constexpr int16_t kFreshAirExceedsSupply = -2003;
// Refusals of the calculation: a result that no unit can have.
inline constexpr int16_t kFoggingPoint = -2004;       // air beyond saturation (fog)
inline constexpr int16_t kCoilCools = -2005;          // the heating coil leaves colder air
inline constexpr int16_t kNoAirFlow = -2006;          // supply or fresh air not positive
inline constexpr int16_t kLoadNotCarried = -2007;     // supply air does not carry the load
inline constexpr int16_t kCalcImpossible = -2008;     // a step without a defined result
inline constexpr int16_t kInputUnreadable = -2009;    // PSY_DAT.TMP could not be read
inline constexpr int16_t kWorkFileUnwritable = -2010; // a work file could not be written

// The texts of the boxes and the list positions that the checks read.
struct WinterCheckInput {
    QString EnvDB, EnvWB, EnvRH;   // TxtEnvDB, TxtEnvWB, TxtEnvRH
    QString SpaDB, SpaWB, SpaRH;   // TxtSpaDB, TxtSpaWB, TxtSpaRH
    QString Sens;                  // TxtSens
    int UnitsIndex = 0;            // CboUnits: 0..4 °C, 5 Btu/h with °F
    int KindIndex = 0;             // CboKind: 3 = "NA_DPF"
    int KindyIndex = 0;            // CboKindy: 0 another unit, 1 the same unit
    QString CoilTemp;              // the text of CboTo, or of TxtTempOut with kind 3
};

using ::LimitCheckResult;

// `CheckForLimits`: sets Study.ErrorCode to 0 and MetricUnits/EnglishUnits by
// the temperature scale of `UnitsIndex`, then tests the design ranges in order
// (bounds accepted); the first failure sets Study.ErrorCode, shows its message
// (MessagesPS) and is returned.
LimitCheckResult CheckForLimits(const WinterCheckInput& in);

// `CheckPSValues`: plausibility tests in order, °C or °F constants by the unit
// pair that CheckForLimits left; the first failure sets Study.ErrorCode (-1 to
// -7, kCoilTempRefused or kCoilTempTooHigh); shows nothing and otherwise leaves
// ErrorCode alone.
void CheckPSValues(const WinterCheckInput& in);

// `ZeroVariables`: marks the coil, supply, new supply and new coil points and
// most high-humidity values as not computed (-10000) and clears the coil
// relative humidity, capacities, reheats and new air flow.
void ZeroVariables(StudyState& state = Study);

// One message box: its title, text (character 13 between lines), buttons,
// icon and default button, and the control that gets the focus afterwards.
struct WinterMessage {
    QString title;
    QString text;
    bool question = false;   // Yes/No, No the default; else OK only
    QString focus;           // object name, or empty
};

// The message of a code for the unit pair and supply temperature (°F) given;
// an empty title for a code without a message.
WinterMessage WinterMessageFor(int16_t code, int16_t metricUnits, int16_t englishUnits,
                               float supplyDBF);

// `MessagesPS`: four beeps, then the box of state.ErrorCode (none for an
// unknown code), with the °C or °F texts of state.MetricUnits/EnglishUnits.
// For -102 state.Answer becomes "YES" or "NO". Returns the object name of the
// control to focus afterwards ("" for none). Does not change ErrorCode.
QString MessagesPS(StudyState& state = Study);

} // namespace winter
