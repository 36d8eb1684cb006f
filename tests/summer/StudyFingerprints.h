// Random summer studies over the inputs the checks admit, on every road, and a
// fingerprint of the bits of everything a calculation leaves in the study
// state. The fingerprints of the file beside this header were taken from the
// calculation as it stood before its searches were made faster, those of 100 %
// fresh air taking the loads again once that road carried the room's load;
// the test holds the calculation to them, bit for bit. The studies of dry
// outdoor air and of 100 % fresh air whose loads need a reheat have their own
// fingerprints in study_fingerprints_dry_outdoor.txt.
#pragma once

#include "shell/StudyState.h"

#include <QString>
#include <cstdint>
#include <cstring>

namespace fingerprints {

inline constexpr int kStudies = 3000;

// A small generator of its own, the same on every platform.
struct Random {
    uint64_t state;
    uint32_t next()
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<uint32_t>(state >> 33);
    }
    // lo + k step, k uniform in 0..steps.
    float pick(float lo, float step, uint32_t steps) { return lo + step * static_cast<float>(next() % (steps + 1)); }
};

// Fills the inputs of study n (English units) and gives its kind word.
inline QString MakeStudy(int n, StudyState& s)
{
    Random r{static_cast<uint64_t>(n) * 2654435761ULL + 17};
    static const char* const kKinds[] = {"AAA_NA", "AAA_NA", "AA_100", "NA_PAF", "NA_DPF"};
    const int kind = static_cast<int>(r.next() % 5);
    s.IsSummer = 1;
    s.EnglishUnits = 1;
    s.MetricUnits = 0;
    s.OutDB = r.pick(80.0f, 0.1f, 400);
    s.OutWB = s.OutDB - r.pick(2.0f, 0.1f, 250);
    s.OutRH = r.pick(20.0f, 0.01f, 6000);
    s.RoomDB = r.pick(68.0f, 0.1f, 140);
    s.RoomWB = s.RoomDB - r.pick(3.0f, 0.1f, 150);
    s.RoomRH = r.pick(30.0f, 0.01f, 5000);
    s.SensLoad = r.pick(5000.0f, 100.0f, 5000);
    s.LatLoad = r.pick(0.0f, 50.0f, 4000);
    s.KindMixing = kind <= 1;
    s.KindRecirc100 = kind == 2;
    s.KindFresh100 = kind >= 3;
    s.FreshAirLoads = kind == 3 ? 2 : kind == 4 ? 1 : 0;
    const bool percent = kind == 1;
    s.FreshAirKind = QString::fromLatin1(percent ? "P" : "C");
    s.FreshAirFlow = s.FreshAirGiven = kind == 2 ? 0.1f : percent ? r.pick(5.0f, 1.0f, 60) : r.pick(100.0f, 10.0f, 900);
    return QString::fromLatin1(kKinds[kind]);
}

// FNV-1a over the bits of the results.
inline uint64_t Fingerprint(const StudyState& s)
{
    uint64_t h = 1469598103934665603ULL;
    auto add = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ULL;
    };
    const float values[] = {
        s.OutDB, s.OutWB, s.OutRH, s.RoomDB, s.RoomWB, s.RoomRH, s.SensLoad, s.LatLoad,
        s.OutW, s.OutWgr, s.OutH, s.RoomW, s.RoomWgr, s.RoomH,
        s.MixDB, s.MixWB, s.MixRH, s.MixW, s.MixWgr, s.MixH,
        s.CoilDB, s.CoilWB, s.CoilRH, s.CoilW, s.CoilWgr, s.CoilH,
        s.SupplyDB, s.SupplyWB, s.SupplyRH, s.SupplyW, s.SupplyWgr, s.SupplyH,
        s.ADP, s.AdpW, s.AdpWgr, s.AdpH, s.ESHF, s.EshfLine, s.BF, s.EshfReached, s.FinalBF,
        s.SupplyFlow, s.FreshAirFlow, s.CoilLoad, s.Reheat, s.FreshAirSensLoad, s.FreshAirLatLoad};
    add(values, sizeof values);
    add(s.HighRHResults.data(), sizeof(float) * s.HighRHResults.size());
    add(&s.HighRHCase, sizeof s.HighRHCase);
    add(&s.ErrorCode, sizeof s.ErrorCode);
    return h;
}

} // namespace fingerprints
