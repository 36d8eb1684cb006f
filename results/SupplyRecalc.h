// The change of the supply-air temperature of a summer study: the air leaves
// the coil with the moisture of the coil leaving point and is reheated to the
// new temperature. Computes, in English units, the new supply state, the
// reheat, the air flow the room sensible load then needs, the coil power for
// that flow and the new coil leaving point; and the work file PSY_VEE.TMP
// through which the requested temperature travels.
#pragma once

#include "results/ResultsState.h"
#include "shell/StudyState.h"

#include <QString>

// PSY_VEE.TMP in the program folder.
QString SupplyChangeFilePath();
// Writes the requested temperature (one record, one single); false on failure.
bool WriteSupplyChangeFile(float newSupplyDB, const QString& path = SupplyChangeFilePath());

// `FindPressure`: the saturation pressure (inHg) at a whole temperature T from
// -10 to 130 °F; for any other T, P is left unchanged.
void FindPressure(float T, float& P);

// `Convert_To_British` and `Convert_To_Metric`: the study values in place,
// metric to English and back. With `powers` false (a study with Btu/h loads
// and temperatures in degrees C) the loads and powers are left in Btu/h.
void Convert_To_British(StudyState& s, bool powers = true);
void Convert_To_Metric(StudyState& s, bool powers = true);

// `MakeNewCalc` from step 5 on: the state in English units and the requested
// temperature in s.NewSupplyDB (°F). Computes NewSupplyDB (rounded to 0.1),
// NewSupplyWgr, NewSupplyRH (a fraction), NewSupplyWB, NewSupplyH, NewReheat,
// NewAirFlow and NewCoilLoad.
void MakeNewCalc(StudyState& s);
// `CalcNewCoilOut`: the apparatus dew point for the new air flow (into ADP)
// and the new coil leaving point NewCoilDB, NewCoilWB, NewCoilWgr, NewCoilH.
void CalcNewCoilOut(StudyState& s);

// The unit at the new supply temperature, all on the new air flow (the state
// in English units, the requested temperature in s.NewSupplyDB, °F). On the
// air flow of MakeNewCalc: the mixing point for that flow (a fresh-air amount
// is a smaller share of a larger flow; a percentage keeps its share, so the
// fresh-air flow and its loads grow with the flow), the
// coil leaving point of CalcNewCoilOut for that mixing point, the supply air
// at the new temperature with the moisture of that coil leaving air, the
// reheat from the coil leaving point to the new temperature and the coil
// capacity from the mixing point to the coil leaving point. The mixing point
// replaces MixDB, MixWB, MixH, MixW and MixWgr; the apparatus dew point of the
// study is kept. False, with `s` unchanged, when the temperature gives no
// positive finite air flow.
bool RecalculateForNewSupply(StudyState& s);

// The state as the unit runs after the change (English units): the new
// mixing point, coil leaving point, supply point, flow, capacity and reheat in
// the places of the calculated ones, for the physical checks of a study.
StudyState StateAfterNewSupply(const StudyState& s);

enum class NewSupplyOutcome {
    Applied,      // the new values are held, shown units kept, PSY_RES.TMP rewritten
    NoRequest,    // no PSY_VEE.TMP: the dialog was cancelled
    Unreadable,   // PSY_RES.TMP or PSY_VEE.TMP could not be read whole
    ZeroFlow,     // the new temperature gives no positive air flow
    Unsound,      // the unit at the new temperature is one no unit can have
    WriteFailed   // PSY_RES.TMP could not be written
};

// The recalculation for the temperature waiting in PSY_VEE.TMP, which is
// deleted once read. The results file is read afresh; its values are in the
// units of its own record 1, the requested temperature in the units the
// window shows (w.ResultsUnitCode). The new values come back in the units the
// window shows, PSY_RES.TMP is rewritten with them and with that unit code,
// and MetricUnits agrees with it. On any outcome but Applied, `s` and `w` are
// left exactly as they were.
NewSupplyOutcome ApplyNewSupplyTemperature(ResultsWindowState& w, StudyState& s = Study);
