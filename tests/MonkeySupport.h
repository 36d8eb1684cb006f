// Helpers of the randomized tests of the study windows: the floats of the
// study state, the texts no number box may show, and the keys a random user
// presses.
#pragma once

#include "shell/StudyState.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Every float of the study state.
inline std::vector<std::pair<const char*, const float*>> StateFloats(const StudyState& s)
{
    std::vector<std::pair<const char*, const float*>> all = {
#define F(name) {#name, &s.name}
        F(OutDB), F(OutWB), F(OutRH), F(RoomDB), F(RoomWB), F(RoomRH), F(SensLoad), F(LatLoad),
        F(FreshAirAmount), F(FreshAirPercent), F(FreshAirGiven), F(SummerAirFlow), F(GivenCoilOutDB),
        F(FreshAirCacheM3h), F(FreshAirCacheCFM), F(SummerFlowCacheM3h), F(SummerFlowCacheCFM),
        F(OutW), F(OutWgr), F(OutH), F(RoomW), F(RoomWgr), F(RoomH),
        F(MixDB), F(MixWB), F(MixRH), F(MixW), F(MixWgr), F(MixH),
        F(CoilDB), F(CoilWB), F(CoilRH), F(CoilW), F(CoilWgr), F(CoilH),
        F(SupplyDB), F(SupplyWB), F(SupplyRH), F(SupplyW), F(SupplyWgr), F(SupplyH),
        F(ADP), F(AdpW), F(AdpWgr), F(AdpH), F(ESHF), F(EshfLine), F(BF), F(EshfReached), F(FinalBF),
        F(SupplyFlow), F(FreshAirFlow), F(CoilLoad), F(Reheat), F(FreshAirSensLoad), F(FreshAirLatLoad),
        F(HumidifierWater), F(HumidifierWaterKg), F(KeptSupplyDB),
        F(NewSupplyDB), F(NewSupplyWB), F(NewSupplyRH), F(NewSupplyH), F(NewSupplyWgr),
        F(NewCoilDB), F(NewCoilWB), F(NewCoilRH), F(NewCoilH), F(NewCoilWgr),
        F(NewReheat), F(NewAirFlow), F(NewCoilLoad),
#undef F
    };
    for (const float& v : s.LoadCache) all.emplace_back("LoadCache", &v);
    for (const float& v : s.HighRHResults) all.emplace_back("HighRHResults", &v);
    return all;
}

// The first float of the state that is not finite, or an empty text.
inline std::string NonFiniteMember(const StudyState& s)
{
    for (const auto& [name, value] : StateFloats(s))
        if (!std::isfinite(*value)) return std::string(name) + " = " + std::to_string(*value);
    return {};
}

// A box text that no number box may show.
inline bool IsBrokenNumberText(const QString& text)
{
    static const QRegularExpression exponent(QStringLiteral("\\d[eE][-+]?\\d"));
    const QString lower = text.toLower();
    return lower.contains(QLatin1String("nan")) || lower.contains(QLatin1String("inf")) ||
           exponent.match(text).hasMatch();
}

// One key of the random user: its code and the text it types.
struct RandomKey {
    Qt::Key key;
    QString text;
};

// A key a user may press in a number box; a long run of digits now and then.
// `pick(n)` gives a random number below n.
inline QList<RandomKey> RandomNumberBoxKeys(const std::function<unsigned(unsigned)>& pick)
{
    const unsigned r = pick(100);
    if (r < 45) {
        const int d = int(pick(10));
        return {{Qt::Key(Qt::Key_0 + d), QString(QChar('0' + d))}};
    }
    if (r < 52) return {{Qt::Key_Period, QStringLiteral(".")}};
    if (r < 59) return {{Qt::Key_Comma, QStringLiteral(",")}};
    if (r < 63) return {{Qt::Key_Minus, QStringLiteral("-")}};
    if (r < 69) {
        const int l = int(pick(26));
        return {{Qt::Key(Qt::Key_A + l), QString(QChar('a' + l))}};
    }
    if (r < 74) {
        const int l = int(pick(24));
        return {{Qt::Key(0x391 + l), QString(QChar(0x3B1 + l))}};
    }
    if (r < 82) return {{Qt::Key_Backspace, QStringLiteral("\b")}};
    if (r < 87) return {{Qt::Key_Delete, QString()}};
    if (r < 92) return {{Qt::Key_Return, QStringLiteral("\r")}};
    if (r < 93) return {{Qt::Key_Space, QStringLiteral(" ")}};
    if (r < 95) {
        const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
        return {{moves[pick(4)], QString()}};
    }
    QList<RandomKey> run;
    const unsigned length = 3 + pick(38);
    for (unsigned i = 0; i < length; ++i) {
        const int d = int(pick(10));
        run.push_back({Qt::Key(Qt::Key_0 + d), QString(QChar('0' + d))});
    }
    return run;
}

