// Test helpers that set up the global study state.
#pragma once

#include "TestSupport.h"
#include "shell/StudyState.h"

#include <QString>

// The regional separators the number texts are read and written with.
inline void UseSeparators(const QString& thousands, const QString& decimal)
{
    Study.ThousandsSep = thousands;
    Study.DecimalSep = decimal;
    Study.ThousandsSepCode = int16_t(thousands.at(0).unicode());
    Study.DecimalSepCode = int16_t(decimal.at(0).unicode());
}

// 1.234,5 as on a Greek desktop.
inline void UseGreekSeparators() { UseSeparators(QStringLiteral("."), QStringLiteral(",")); }

// 1,234.5 as on an English desktop.
inline void UseEnglishSeparators() { UseSeparators(QStringLiteral(","), QStringLiteral(".")); }
