/*
 * Gates and settings that a calculate button passes through before the calculation, working on the
 * shared Study state. The two refusals return true to stop the caller and reach the window only
 * through the view. SetFreshAirKind reads KindRecirc100, so the kind flags must be set before it
 * runs.
 */
#include "StudyDriverSteps.h"

#include "platform/MessageBox.h"
#include "shell/StudyDriverView.h"

bool RefuseOutOfLimits(const LimitCheckResult& limits, StudyDriverView& view)
{
    StudyState& s = Study;
    if (s.ErrorCode >= 0) return false;
    s.ErrorCode = 0;
    view.ClearBoxes(limits.clear);
    if (!limits.focus.isEmpty()) view.FocusControl(limits.focus);
    return true;
}

bool RefuseMissingTitle(const QString& thema, StudyDriverView& view)
{
    if (!thema.trimmed().isEmpty()) return false;
    platform::ShowMessageBox(QStringLiteral("... ΔΕΝ έχετε καταχωρήσει το ΘΕΜΑ-ΤΙΤΛΟ της Μελέτης ..."),
                             platform::MsgButtons::OK, platform::MsgIcon::Critical,
                             QStringLiteral("...! ΠΡΟΣΟΧΗ !..."));
    view.FocusControl(QStringLiteral("CmdThema"));
    return true;
}

void SetFreshAirKind(bool optAmount, bool optPerCent)
{
    StudyState& s = Study;
    // Full recirculation gives "C" whichever option is on; without it and with neither option, the
    // earlier kind stays.
    if (optAmount && s.KindRecirc100 == 0) s.FreshAirKind = QStringLiteral("C");
    else if (optPerCent && s.KindRecirc100 == 0) s.FreshAirKind = QStringLiteral("P");
    else if (s.KindRecirc100) s.FreshAirKind = QStringLiteral("C");
}

void SetSeasonFromTemperatures()
{
    StudyState& s = Study;
    // A NaN temperature fails both comparisons and so also leaves the marks alone.
    if (s.OutDB > s.RoomDB) {
        s.IsSummer = 1;
        s.IsWinter = 0;
    } else if (s.OutDB < s.RoomDB) {
        s.IsSummer = 0;
        s.IsWinter = 1;
    }
}
