// Timing of one whole winter study on each road, and of one winter wet bulb.
// Bars: a whole study under 1 µs, one wet bulb under 0.3 µs.
#include "shell/StudyState.h"
#include "winter/WinterCalc.h"
#include "winter/WinterChecks.h"
#include "winter/WinterPsychro.h"

#include <benchmark/benchmark.h>

namespace {

struct Road {
    int16_t mixing, recirc, fresh100, freshLoads;
    const char* freshKind;
    float fresh;
    float supplyDB, summerFlow;  // -10000 and a flow: the same unit
};

constexpr Road kRoads[] = {
    {1, 0, 0, 0, "C", 200.0f, -10000.0f, 1000.0f},  // mixing, the same unit
    {1, 0, 0, 0, "P", 20.0f, -10000.0f, 1000.0f},   // fresh air as a percentage
    {1, 0, 0, 0, "C", 200.0f, 113.0f, 0.0f},        // another unit
    {0, 1, 0, 0, "C", 0.1f, -10000.0f, 1000.0f},    // full recirculation
    {0, 0, 1, 2, "C", 1000.0f, -10000.0f, 1000.0f}, // 100 % fresh air taking the loads
    {0, 0, 1, 1, "C", 1000.0f, 68.0f, 0.0f},        // 100 % fresh air without the loads
};

void BM_WinterStudy(benchmark::State& state)
{
    const Road& road = kRoads[state.range(0)];
    StudyState s;
    const QString freshKind = QLatin1String(road.freshKind);
    for (auto _ : state) {
        s.ErrorCode = 0;
        s.IsWinter = 1;
        s.OutDB = 14.0f;
        s.OutWB = 11.6f;
        s.OutRH = 70.0f;
        s.RoomDB = 68.0f;
        s.RoomWB = 53.1f;
        s.RoomRH = 40.0f;
        s.SensLoad = road.freshLoads == 1 ? 0.0f : 30000.0f;
        s.KindMixing = road.mixing;
        s.KindRecirc100 = road.recirc;
        s.KindFresh100 = road.fresh100;
        s.FreshAirLoads = road.freshLoads;
        s.FreshAirKind = freshKind;
        s.FreshAirFlow = s.FreshAirGiven = road.fresh;
        s.SupplyDB = road.supplyDB;
        s.SummerAirFlow = road.summerFlow;
        s.SupplyFlow = 0.0f;
        winter::CalculateWinterStudy(s);
        benchmark::DoNotOptimize(s.CoilLoad);
    }
    if (s.ErrorCode != 0)
        state.SkipWithError("the study stopped");
}
BENCHMARK(BM_WinterStudy)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

void BM_WinterFindWB_AH(benchmark::State& state)
{
    StudyState s;
    s.IsWinter = 1;
    const QString outdoor = QStringLiteral("n");
    for (auto _ : state) {
        float outDB = 14.0f, outWB = 0, outRH = 70.0f, outAH = 0;
        float roomDB = 68.0f, roomWB = 0, roomRH = 40.0f, roomAH = 0;
        winter::FindWB_AH(outdoor, outDB, outWB, outRH, outAH, roomDB, roomWB, roomRH, roomAH, 5, s);
        benchmark::DoNotOptimize(outWB);
        benchmark::DoNotOptimize(outAH);
    }
}
BENCHMARK(BM_WinterFindWB_AH)->Unit(benchmark::kNanosecond);

void BM_WinterWetBulbOfSupply(benchmark::State& state)
{
    for (auto _ : state) {
        float t = 123.6f, pw = 0.1863f;
        benchmark::DoNotOptimize(t);
        benchmark::DoNotOptimize(pw);
        benchmark::DoNotOptimize(winter::WetBulbFromVapourPressure(t, pw));
    }
}
BENCHMARK(BM_WinterWetBulbOfSupply)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
