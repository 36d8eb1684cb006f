/*
 * Writes three records, outdoor air, room air and load; the load is the caller's argument, not
 * Study.SensLoad, and the save result is returned.
 */
#include "WinterFiles.h"

#include "shell/Files.h"
#include "shell/StudyState.h"
#include "shell/TextRecords.h"

bool WriteWinterPSDataFile(float sensibleLoad)
{
    const StudyState& s = Study;
    TextRecordWriter out;
    out.single(s.OutDB).single(s.OutWB).single(s.OutRH).endRecord();
    out.single(s.RoomDB).single(s.RoomWB).single(s.RoomRH).endRecord();
    out.single(sensibleLoad).endRecord();
    return out.save(ProgramFolderPath() + QStringLiteral("PSDATA.TMP"));
}
