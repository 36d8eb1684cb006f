// Named entries through which a window reaches a window of another subsystem.
// The shell and the subsystems call them; app/ fills them at start with the
// real windows. An entry that is not filled does nothing (or gives an empty
// value), so a subsystem that is not built yet never stops the program.
#pragma once

#include "shell/ChartProcess.h"

#include <QString>
#include <functional>

struct WindowEntries {
    // Study windows (the main window of the run).
    std::function<void()> ShowSummerStudyWindow;    // FrmPsyDat, modeless
    std::function<void()> ShowWinterStudyWindow;    // FrmPsyDaW, modeless
    std::function<void()> UnloadSummerStudyWindow;
    std::function<void()> UnloadWinterStudyWindow;
    std::function<bool()> SummerStudyWindowLoaded;
    std::function<bool()> WinterStudyWindowLoaded;
    // Hides (false) or shows again (true) the study window of the season.
    std::function<void(bool)> SetStudyWindowVisible;

    // What the results window reads from the summer study window.
    std::function<QString()> SummerSensText;        // TxtSens as typed
    std::function<QString()> SummerLatText;         // TxtLat as typed
    std::function<QString()> SummerKindText;        // CboKind text
    std::function<void()> HideStudyWindowWait;     // hides TxtWait
    // What the results window reads from the winter study window.
    std::function<QString()> WinterSensText;        // TxtSens as typed
    std::function<QString()> WinterKindText;        // CboKind text
    std::function<int()> WinterKindyIndex;          // CboKindy.ListIndex

    // Results window (modal).
    std::function<void()> ShowResultsWindow;        // FrmPSRes

    // Psychrometric chart (modal): loads the chart's table, hands over the
    // process and shows the chart; returns when the chart window closes.
    std::function<void(const ChartRequest&)> ShowChart;

    // Study files and dialogs.
    std::function<void()> ShowStudyFileDialog;      // leaves the path in Study.FileName
    std::function<void()> ShowTitleDialog;          // FrmThemaInd
    // Shows a study title in LblThema of the study window of the season.
    std::function<void(const QString&)> SetStudyTitleLabel;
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
