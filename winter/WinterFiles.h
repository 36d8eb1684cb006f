// The winter study's own files: the snapshot PSDATA.TMP of the title button.
#pragma once

#include <QString>

// PSDATA.TMP in the program folder: the outdoor and the room dry bulb, wet
// bulb and relative humidity from Study (OutDB, OutWB, OutRH, RoomDB, RoomWB,
// RoomRH) and the sensible load as typed. False when it cannot be written.
bool WriteWinterPSDataFile(float sensibleLoad);
