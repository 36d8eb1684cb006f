// Studies within the input limits for which the coil method gives a unit that
// cannot exist are recognised; sound studies pass.
#include "summer/Psychro.h"
#include "summer/SummerCalc.h"
#include "summer/SummerSoundness.h"

#include "shell/StudyState.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

struct EnglishStudy {
    const char* kind;
    float outDB, outWB, outRH, roomDB, roomWB, roomRH;  // a wet bulb of 0: from the RH
    float sens, lat;
    bool percent;
    float freshAir;
};

// Runs one study in English units as the driver does and returns the verdict.
SummerSoundness RunEnglishStudy(const EnglishStudy& st, int16_t* code = nullptr)
{
    ResetStudyState();
    Study.IsSummer = 1;
    Study.EnglishUnits = 1;
    const QString kind = QString::fromLatin1(st.kind);
    Study.KindMixing = kind == "AAA_NA";
    Study.KindRecirc100 = kind == "AA_100";
    Study.KindFresh100 = kind.startsWith("NA_");
    Study.FreshAirLoads = kind == "NA_PAF" ? 2 : kind == "NA_DPF" ? 1 : 0;
    float outDB = st.outDB, outWB = st.outWB, outRH = st.outRH, outAH = 0;
    float roomDB = st.roomDB, roomWB = st.roomWB, roomRH = st.roomRH, roomAH = 0;
    if (outWB == 0) FindWB_AH("n", outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, false);
    if (roomWB == 0) FindWB_AH("x", outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, false);
    ZeroVariables();
    Study.OutDB = st.outDB;
    Study.OutWB = outWB;
    Study.RoomDB = st.roomDB;
    Study.RoomWB = roomWB;
    Study.SensLoad = st.sens;
    Study.LatLoad = st.lat;
    Study.FreshAirKind = st.percent ? "P" : "C";
    Study.FreshAirFlow = Study.FreshAirGiven = st.freshAir;
    CalculateStudy(kind);
    if (code) *code = Study.ErrorCode;
    return CheckSummerResults(Study);
}

} // namespace

TEST(SummerSoundness, ImpossibleUnitsOfTheMethodAreRecognised)
{
    struct Case {
        EnglishStudy study;
        SummerSoundness expected;
    };
    const Case cases[] = {
        {{"AAA_NA", 79, 61.1f, 0, 63, 52.9f, 0, 18465, 0, false, 403}, SummerSoundness::NegativeReheat},
        {{"AAA_NA", 83, 0, 18, 74, 0, 49, 349736, 16295, true, 21}, SummerSoundness::NegativeReheat},
        {{"NA_DPF", 78.9f, 0, 30, 69.9f, 0, 72, 670234, 257604, false, 29845}, SummerSoundness::NegativeCoilLoad},
        {{"AAA_NA", 103, 0, 74, 84, 0, 75.5f, 69402, 14809, false, 90772}, SummerSoundness::SensibleBalance},
        // The worked study and its recirculation twin are sound.
        {{"AAA_NA", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 1000}, SummerSoundness::Sound},
        {{"AA_100", 95, 75, 0, 78, 65, 0, 100000, 20000, false, 0.1f}, SummerSoundness::Sound},
        {{"AAA_NA", 95, 75, 0, 78, 65, 0, 30000, 30000, false, 1000}, SummerSoundness::Sound},
    };
    for (const Case& c : cases) {
        int16_t code = 0;
        const SummerSoundness verdict = RunEnglishStudy(c.study, &code);
        EXPECT_EQ(code, 0) << c.study.kind << " " << c.study.sens;
        EXPECT_EQ(verdict, c.expected) << c.study.kind << " " << c.study.sens << " reheat " << Study.Reheat
                                       << " coil " << Study.CoilDB << "/" << Study.CoilWB << " load " << Study.CoilLoad
                                       << " flow " << Study.SupplyFlow;
    }
}
