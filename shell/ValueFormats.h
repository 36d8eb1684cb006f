// How each quantity of a study reads, wherever it stands: the results window
// and its fresh-air loads box, the temperature diagrams, the printouts and the
// number formats of the workbook cells. One pattern a quantity, so that one
// value shows the same digits in every place.
//
//   quantity                                         pattern
//   dry and wet bulb (°C, °F)                        "0.00"
//   relative humidity (%)                            "0.0"
//   enthalpy (kJ/kg, kcal/kg, Btu/lb)                "#,##0.00"
//   air flow, fresh air (m³/h, CFM, % of the flow)   "#,##0.0"
//   load, capacity, reheat (W, kcal/h, Btu/h)        "#,##0.00"
//   load, capacity, reheat (kW, refrigeration tons)  "#,##0.000"
//   humidifier water (kg/h, lb/h)                    "#,##0.0"
#pragma once

#include <QString>

enum class Shown { Temperature, RelativeHumidity, Enthalpy, AirFlow, Power, PowerKwOrTons, Water };

// The display pattern of a quantity (spreadsheet style: '0', '#', ',', '.').
QString ShownPattern(Shown quantity);

// The value as that quantity reads, with the regional separators.
QString ShownText(Shown quantity, double value);

// The number that text reads: the value rounded as that quantity is shown.
double ShownNumber(Shown quantity, double value);
