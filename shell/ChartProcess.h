// The process of a study as the psychrometric chart draws it: the kind of the
// process and its six air states, in the chart's units (°C and g/kg, or °F and
// grains per pound). The results window fills the kind, dry and wet bulbs, the
// humidity ratios its calculation found and the enthalpies it shows; the
// chart fills the absolute humidities.
#pragma once

#include <cstdint>
#include <optional>

struct ChartPoint {
    double DryBulb = 0;
    double WetBulb = 0;
    double AbsHum = 0;
    // The enthalpy the results window shows for the state (the number its
    // text reads), in the chart's unit (kJ/kg or Btu/lb), when it has one:
    // the read-out over the state shows it.
    std::optional<double> Enthalpy;
    // The humidity ratio the calculation found for the state, in grains per
    // pound, when it holds one: the chart places the state at it (air
    // reheated keeps the humidity of the air leaving the coil, to the digit).
    // Without one the chart finds the humidity from the dry and wet bulb.
    std::optional<double> Grains;
    // The relative humidity the results window shows for the state (the
    // number its text reads, percent), when it shows one: the read-out over
    // the state shows it.
    std::optional<double> RelHum;
};

struct ChartProcessRecord {
    // 1: outdoor dry bulb above the room's, no reheat; 2: the same with reheat;
    // 3: outdoor dry bulb below the room's; 0: both equal.
    int32_t Kind = 0;
    ChartPoint N;     // outdoor
    ChartPoint M;     // mixing
    ChartPoint T;     // coil leaving
    ChartPoint S;     // supply
    ChartPoint X;     // room
    ChartPoint ADP;   // apparatus dew point (dry and wet bulb both the dew point)
};

// What the chart needs to show a process: the record, the unit set (0 metric,
// 1 inch-pound) and the range (lowest and highest dry bulb, highest humidity).
struct ChartRequest {
    ChartProcessRecord Process;
    int32_t Units = 0;
    int32_t Tmin = 0;
    int32_t Tmax = 0;
    int32_t Xmax = 0;
    // A winter study: the chart reads the air as the winter calculation does.
    bool Winter = false;
};
