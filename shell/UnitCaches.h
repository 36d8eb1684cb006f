// The caches through which the study windows show loads and air flows in any
// unit without drift: a value typed in the unit in force is kept in every unit
// when its box is left, and a change of unit shows the kept value.
#pragma once

#include <QString>
#include <array>
#include <optional>

// A load given in the load unit `unitWord` ("KCAL", "WATT", "KW", "RT", "BTUh"
// or "BTU") in kcal/h, W, kW, refrigeration tons and Btu/h; nothing for any
// other word.
std::optional<std::array<double, 5>> LoadInEveryUnit(double load, const QString& unitWord);

// A load given in the load unit `fromWord` in the load unit `toWord` (the
// words of LoadInEveryUnit); nothing when either word is another.
std::optional<double> LoadInUnit(double load, const QString& fromWord, const QString& toWord);

// Stores a load typed in the load unit in force in Study.LoadCache, in all
// five units (kcal/h, W, kW, refrigeration tons, Btu/h at positions 0, 2, 4, 6,
// 8; the latent load one position further). Nothing changes when no load unit
// is in force.
void StoreLoadCache(bool latent, double typed);

// Stores an air flow shown in the flow unit in force (m³/h for the °C units,
// CFM for the °F unit) in its m³/h and CFM caches, the other unit rounded to
// one decimal. Nothing changes when no load unit is in force.
void StoreFlowCache(double shown, float& cacheM3h, float& cacheCfm);


// --- Texts of the load and flow boxes

// The text without the regional thousands separators.
QString No_Comma(const QString& text);

// The text a load or flow box shows while it has the focus: trimmed, without
// thousands separators, read as a number and written back with the regional
// decimal separator and no grouping (an empty box shows 0).
QString RemoveCommasText(const QString& text);

// A flow box's text after it loses the focus: a number in the regional format
// becomes that number with "#,##0.0"; an empty text stays empty; any other
// text stays as it is.
QString FormatFlowText(const QString& text);
