// Named entries through which a window reaches a window of another subsystem.
// The shell and the subsystems call them; app/ fills them at start with the
// real windows. An entry that is not filled does nothing (or gives an empty
// value), so a subsystem that is not built yet never stops the program.
#pragma once

#include "shell/ChartProcess.h"

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

enum class Season { Summer = 0, Winter = 1 };

struct StudyState;

// What a study window's calculation of a study reopened in it gives back: the
// loads as its load boxes would show them (the results window shows those as
// typed), or nothing when the calculation refused the study (its message has
// been shown).
struct StudyRerun {
    bool ok = false;
    QString sens, lat;
};

// What a window reaches of the study window of one season.
struct StudyWindowEntries {
    std::function<void()> Show;                      // FrmPsyDat / FrmPsyDaW, modeless
    std::function<void()> Unload;
    std::function<bool()> Loaded;
    // Hides (false) or shows again (true) the window.
    std::function<void(bool)> SetVisible;
    // What the results window reads and does there.
    std::function<QString()> SensText;               // TxtSens as typed
    std::function<QString()> LatText;                // TxtLat as typed (summer)
    std::function<QString()> KindText;               // CboKind text
    std::function<int()> KindyIndex;                 // CboKindy.ListIndex (winter)
    std::function<void()> HideWait;                  // hides TxtWait
    // Shows a study title in LblThema.
    std::function<void(const QString&)> SetTitleLabel;
    // The season's physical checks of calculated results (English units, as
    // the calculation leaves them): true when no unit can have them.
    std::function<bool(const StudyState&)> ResultsUnsound;
    // Calculates the study `file` (the values of a study file of unit code
    // `unitCode`, its load-unit word in file.LoadUnitName) as the calculate
    // button does once the study has been opened into the window: from the
    // texts the window's boxes would then show, through the same checks and
    // calculation, into Study and the work files. The window itself is left
    // as it is, no question is asked and no results window is shown.
    std::function<StudyRerun(const StudyState& file, int16_t unitCode)> RecalculateAsOpened;
};

struct WindowEntries {
    // The study windows, one a season: StudyWindow(Season::Summer).Show, ...
    std::array<StudyWindowEntries, 2> StudyWindows;
    StudyWindowEntries& StudyWindow(Season season) { return StudyWindows[static_cast<std::size_t>(season)]; }
    // The study window of the season in force (summer while Study.IsSummer
    // is set, else winter).
    StudyWindowEntries& StudyWindowInForce();

    // Results window (modal).
    std::function<void()> ShowResultsWindow;        // FrmPSRes

    // Psychrometric chart (modal): loads the chart's table, hands over the
    // process and shows the chart; returns when the chart window closes.
    std::function<void(const ChartRequest&)> ShowChart;

    // Study files and dialogs.
    std::function<void()> ShowStudyFileDialog;      // leaves the path in Study.FileName
    std::function<void()> ShowTitleDialog;          // FrmThemaInd
    std::function<void()> ShowRecentStudies;        // FrmRecFiles

    // Elementary process (modal).
    std::function<void()> ShowProcessWindow;        // FrmPS
};

extern WindowEntries Entries;

// Calls an entry when it is filled.
template <typename F, typename... Args>
auto CallEntry(const F& entry, Args&&... args)
{
    using R = decltype(entry(std::forward<Args>(args)...));
    if (!entry) {
        if constexpr (std::is_void_v<R>)
            return;
        else
            return R{};
    }
    return entry(std::forward<Args>(args)...);
}
