// Timing of one whole summer calculation on each road, and of one wet bulb.
// Bars: a whole study under 1 µs, one wet bulb under 0.3 µs.
#include "shell/StudyState.h"
#include "summer/SummerPsychro.h"
#include "summer/SummerCalc.h"

#include <benchmark/benchmark.h>

namespace {

struct Road {
    const char* kind;
    int16_t mixing, recirc, fresh100, freshLoads;
    const char* freshKind;
    float fresh;
    float roomWB, roomRH;
    float outDB = 95.0f, outWB = 0.0f;  // a wet bulb of 0: 75 °F, or 80 °F for the humid room
    float sens = 100000.0f, lat = 20000.0f;
};

constexpr Road kRoads[] = {
    {"AAA_NA", 1, 0, 0, 0, "C", 1000.0f, 65.0f, 49.84f},  // mixing, fresh air as an amount
    {"AAA_NA", 1, 0, 0, 0, "P", 20.0f, 65.0f, 49.84f},    // fresh air as a percentage
    {"AA_100", 0, 1, 0, 0, "C", 0.1f, 65.0f, 49.84f},     // full recirculation
    {"NA_PAF", 0, 0, 1, 2, "C", 7000.0f, 65.0f, 49.84f},  // 100 % fresh air taking the loads
    {"NA_DPF", 0, 0, 1, 1, "C", 2000.0f, 65.0f, 49.84f},  // 100 % fresh air, dried only
    {"AAA_NA", 1, 0, 0, 0, "C", 1000.0f, 72.0f, 75.0f},   // humid room: the variant too
    {"NA_PAF", 0, 0, 1, 2, "C", 4000.0f, 65.0f, 49.84f},  // 100 % fresh air, the loads need more air
    // Outdoor air drier than the room: enough of it for the latent load (a
    // dry coil), and too little (the room as typed, the coil condensing the
    // rest); the same as a percentage of the supply air.
    {"AAA_NA", 1, 0, 0, 0, "C", 5000.0f, 65.0f, 49.84f, 104.0f, 70.0f},
    {"AAA_NA", 1, 0, 0, 0, "C", 1000.0f, 65.0f, 49.84f, 104.0f, 70.0f},
    {"AAA_NA", 1, 0, 0, 0, "P", 10.0f, 65.0f, 49.84f, 104.0f, 70.0f},
    // 100 % fresh air whose loads no coil line carries: the coil at 48 °F
    // with a reheat (a small sensible load, a large latent one).
    {"NA_PAF", 0, 0, 1, 2, "C", 735.0f, 65.0f, 49.84f, 104.0f, 70.0f, 17000.0f, 27300.0f},
};

void BM_SummerStudy(benchmark::State& state)
{
    const Road& road = kRoads[state.range(0)];
    const QString kind = QString::fromLatin1(road.kind);
    ResetStudyState();
    for (auto _ : state) {
        ZeroVariables();
        Study.IsSummer = 1;
        Study.OutDB = road.outDB;
        Study.OutWB = road.outWB != 0.0f ? road.outWB : road.roomRH > 70.0f ? 80.0f : 75.0f;
        Study.OutRH = 39.75f;
        Study.RoomDB = 78.0f;
        Study.RoomWB = road.roomWB;
        Study.RoomRH = road.roomRH;
        Study.SensLoad = road.sens;
        Study.LatLoad = road.lat;
        Study.KindMixing = road.mixing;
        Study.KindRecirc100 = road.recirc;
        Study.KindFresh100 = road.fresh100;
        Study.FreshAirLoads = road.freshLoads;
        Study.FreshAirKind = QLatin1String(road.freshKind);
        Study.FreshAirFlow = Study.FreshAirGiven = road.fresh;
        CalculateStudy(kind);
        benchmark::DoNotOptimize(Study.CoilLoad);
    }
    if (Study.ErrorCode != 0)
        state.SkipWithError("the study stopped");
}
BENCHMARK(BM_SummerStudy)->DenseRange(0, 10)->Unit(benchmark::kMicrosecond);

void BM_FindWB_AH(benchmark::State& state)
{
    ResetStudyState();
    Study.IsSummer = 1;
    const QString outdoor = QStringLiteral("n");
    for (auto _ : state) {
        float outDB = 95.0f, outWB = 0, outRH = 40.0f, outAH = 0;
        float roomDB = 78.0f, roomWB = 0, roomRH = 50.0f, roomAH = 0;
        FindWB_AH(outdoor, outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, false);
        benchmark::DoNotOptimize(outWB);
        benchmark::DoNotOptimize(outAH);
    }
}
BENCHMARK(BM_FindWB_AH)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
