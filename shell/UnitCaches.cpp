/*
 * Converts loads between five units and fills the Study caches from the value in the unit in
 * force, and turns box texts into plain or grouped numbers. LoadInEveryUnit is the base of the
 * load side: LoadInUnit picks one of its results and StoreLoadCache writes all five, so its result
 * order must match both the word list and the cache layout. The text functions read the regional
 * separators from Study on each call.
 */
#include "UnitCaches.h"

#include "LoadUnits.h"
#include "Numbers.h"
#include "StudyState.h"

#include <QString>
#include <QStringList>


// The given unit's own value is passed through unconverted, so it comes back exactly as typed. RT
// and BTU inputs go to kcal first and from there to W and kW: 1 RT becomes kBtuhPerTon Btu/h, is
// divided by kBtuhPerKcalhExact, then by kKcalhPerWatt.
std::optional<std::array<double, 5>> LoadInEveryUnit(double x, const QString& unitWord)
{
    double kcal, watt, kw, rt, btu;
    if (unitWord == QLatin1String("KCAL")) {
        kcal = x;
        watt = x / kKcalhPerWatt;
        kw = x / kKcalhPerKW;
        rt = x * kBtuhPerKcalhExact / kBtuhPerTon;
        btu = x * kBtuhPerKcalhExact;
    } else if (unitWord == QLatin1String("WATT")) {
        kcal = x * kKcalhPerWatt;
        watt = x;
        kw = x / kWattPerKW;
        rt = x * kKcalhPerWatt * kBtuhPerKcalhExact / kBtuhPerTon;
        btu = x * kKcalhPerWatt * kBtuhPerKcalhExact;
    } else if (unitWord == QLatin1String("KW")) {
        kcal = x * kKcalhPerKW;
        watt = x * kWattPerKW;
        kw = x;
        rt = x * kKcalhPerKW * kBtuhPerKcalhExact / kBtuhPerTon;
        btu = x * kKcalhPerKW * kBtuhPerKcalhExact;
    } else if (unitWord == QLatin1String("RT")) {
        kcal = x * kBtuhPerTon / kBtuhPerKcalhExact;
        watt = x * kBtuhPerTon / kBtuhPerKcalhExact / kKcalhPerWatt;
        kw = x * kBtuhPerTon / kBtuhPerKcalhExact / kKcalhPerKW;
        rt = x;
        btu = x * kBtuhPerTon;
    } else if (unitWord == QLatin1String("BTUh") || unitWord == QLatin1String("BTU")) {
        kcal = x / kBtuhPerKcalhExact;
        watt = x / kBtuhPerKcalhExact / kKcalhPerWatt;
        kw = x / kBtuhPerKcalhExact / kKcalhPerKW;
        rt = x / kBtuhPerTon;
        btu = x;
    } else {
        return std::nullopt;
    }
    return std::array<double, 5>{kcal, watt, kw, rt, btu};
}

std::optional<double> LoadInUnit(double load, const QString& fromWord, const QString& toWord)
{
    // Same order as the array LoadInEveryUnit returns; the position of a word here is used
    // directly as the index there.
    static const QStringList order = {QStringLiteral("KCAL"), QStringLiteral("WATT"), QStringLiteral("KW"),
                                      QStringLiteral("RT"), QStringLiteral("BTUh")};
    // The list holds one spelling of the Btu unit, so the other is mapped to it; the source word
    // needs no mapping, as LoadInEveryUnit takes both.
    const QString to = toWord == QLatin1String("BTU") ? QStringLiteral("BTUh") : toWord;
    const auto all = LoadInEveryUnit(load, fromWord);
    const qsizetype position = order.indexOf(to);
    if (!all || position < 0) return std::nullopt;
    return (*all)[static_cast<size_t>(position)];
}

void StoreLoadCache(bool latent, double x)
{
    const StudyState& s = Study;
    QString word;
    if (s.LoadUnitKcal) word = QStringLiteral("KCAL");
    else if (s.LoadUnitWatt) word = QStringLiteral("WATT");
    else if (s.LoadUnitKW) word = QStringLiteral("KW");
    else if (s.LoadUnitRT) word = QStringLiteral("RT");
    else if (s.LoadUnitBtuh || s.LoadUnitBtu) word = QStringLiteral("BTUh");
    const auto all = LoadInEveryUnit(x, word);
    if (!all) return;
    const size_t i = latent ? 1 : 0;
    // Sensible and latent values alternate: a latent load in kW has u = 2 and i = 1 and goes to
    // position 5, its sensible partner to position 4.
    for (size_t u = 0; u < all->size(); ++u) Study.LoadCache[2 * u + i] = static_cast<float>((*all)[u]);
}

void StoreFlowCache(double shown, float& cacheM3h, float& cacheCfm)
{
    const StudyState& s = Study;
    if (s.LoadUnitBtuh || s.LoadUnitKcal || s.LoadUnitWatt || s.LoadUnitKW || s.LoadUnitRT) {
        cacheM3h = static_cast<float>(shown);
        // Derived from the value as stored in single precision, and only this side is rounded; the
        // typed side keeps its digits.
        cacheCfm = RoundTo(static_cast<float>(cacheM3h / psychro::kM3hPerCfm), 1);
    } else if (s.LoadUnitBtu) {
        cacheCfm = static_cast<float>(shown);
        cacheM3h = RoundTo(static_cast<float>(cacheCfm * psychro::kM3hPerCfm), 1);
    }
}

namespace {
QChar SepChar(int16_t code) { return QChar(static_cast<char16_t>(code)); }
} // namespace

QString No_Comma(const QString& text)
{
    QString out = text;
    // A code of 0 means that no grouping character is set, so there is nothing to remove.
    if (Study.ThousandsSepCode != 0) out.remove(SepChar(Study.ThousandsSepCode));
    return out;
}

QString RemoveCommasText(const QString& text)
{
    return ToLocalDecimal(ParseNumber(No_Comma(text.trimmed())));
}

QString FormatFlowText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return t;
    // A number in the regional format: digits with grouping and at most one
    // decimal separator.
    const QChar dec = SepChar(Study.DecimalSepCode);
    // With ',' as decimal and '.' as thousands separator, "1.234,5" counts five digits and one
    // decimal and is reformatted, while "1,2,3" has two decimals and is returned untouched. A sign
    // is neither digit nor separator, so "-5" also stays as it is.
    const QChar thou = SepChar(Study.ThousandsSepCode);
    int digits = 0, decimals = 0;
    for (QChar c : t) {
        if (c.isDigit()) ++digits;
        else if (c == dec) ++decimals;
        else if (c != thou) return text;
    }
    if (digits == 0 || decimals > 1) return text;
    return FormatNumber(ParseNumber(t), QStringLiteral("#,##0.0"));
}
