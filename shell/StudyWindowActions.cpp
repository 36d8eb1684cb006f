/*
 * Carries out the study windows' exit, season change, manual and recent-studies actions, with
 * message boxes deciding the way on. A season change runs through the shared Study state and the
 * Entries table: the old window is unloaded under a raised SeasonChanging, then the season choice
 * loops until a season flag is set or leaving is confirmed. Both outcomes meet in
 * ChooseSeasonAgain, which either shows the window in force or calls EndProgram.
 */
#include "StudyWindowActions.h"

#include "Entries.h"
#include "Files.h"
#include "Startup.h"
#include "StudyState.h"
#include "platform/Documents.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

namespace {

// While this holds a function, EndProgram calls it instead of quitting the event loop.
std::function<void()> g_endProgram;

// Rounds of the season choice; it is asked again each time the user declines
// to end the program.
constexpr int kMaxSeasonRounds = 10000;

// The exit question of a cancelled season choice; true when confirmed.
bool ConfirmProgramExit()
{
    const platform::MsgAnswer a = platform::ShowMessageBox(
        QStringLiteral("... Έχετε επιλέξει την έξοδο από το Πρόγραμμα ...") + QChar(13) +
            QStringLiteral("       ... Είστε Σίγουρος για αυτό ?? ...        ") + QChar(13),
        platform::MsgButtons::YesNo, platform::MsgIcon::Critical,
        QStringLiteral("...!! ΠΡΟΣΟΧΗ !!..."), 2);
    return a != platform::MsgAnswer::No;
}

} // namespace

void SetProgramEndHandler(std::function<void()> handler) { g_endProgram = std::move(handler); }

void EndProgram()
{
    if (g_endProgram) g_endProgram();
    else if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::quit();
}

ExitChoice AskExitOrChangeSeason()
{
    const platform::MsgAnswer answer = platform::ShowMessageBox(
        QStringLiteral("... ΕΞΟΔΟΣ και από το Πρόγραμμα, ή ΑΛΛΑΓΗ Εποχής Ψυχρομετρικών Υπολογισμών ;;;...") +
            QChar(13) + QStringLiteral("  ") + QChar(13) +
            QStringLiteral("... Επιλέξτε : < YES > για ΕΞΟΔΟ, < ΝO > για Αλλαγή Εποχής Υπολογισμών, "
                           "< CANCEL >, για παραμονή ως έχετε ..."),
        platform::MsgButtons::YesNoCancel, platform::MsgIcon::Question,
        QStringLiteral("... ΕΠΙΛΕΞΤΕ ..."), 3);
    if (answer == platform::MsgAnswer::Yes) return ExitChoice::EndProgram;
    if (answer == platform::MsgAnswer::No) return ExitChoice::ChangeSeason;
    // Cancel and any other answer land here, so only an explicit Yes or No leaves the current
    // study.
    return ExitChoice::Stay;
}

void UnloadStudyWindowOf(Season season)
{
    StudyWindowEntries& window = Entries.StudyWindow(season);
    if (!CallEntry(window.Loaded)) return;
    // The flag is saved and put back around the unload: the window's unload code must see -1 (a
    // change under way), yet a caller already in a change must find its own value again
    // afterwards.
    const int16_t changing = Study.SeasonChanging;
    Study.SeasonChanging = -1;
    CallEntry(window.Unload);
    Study.SeasonChanging = changing;
}

void ChooseSeasonAgain()
{
    StudyState& s = Study;
    const bool quitOnClose = QGuiApplication::quitOnLastWindowClosed();
    // No study window need be open during the choice, so closing the choice could count as closing
    // the last window and quit the application before the loop has decided.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Stays true unless a season is chosen, so running out of rounds ends the program just as a
    // confirmed exit does.
    bool endProgram = true;
    for (int round = 0; round < kMaxSeasonRounds; ++round) {
        ShowSeasonChoice();
        // Flags hold -1 for true; they are read right after the choice returns, so
        // ShowSeasonChoice has to finish before the answer counts.
        if (s.IsSummer == -1 || s.IsWinter == -1) {
            endProgram = false;
            break;
        }
        if (ConfirmProgramExit()) {
            s.Answer = QStringLiteral("YES");
            s.Answer.clear();
            DeleteTempFiles();
            break;
        }
        s.Answer = QStringLiteral("NO");
        s.Answer.clear();
    }
    // Restored before either way out, so that the next study window closes under the setting found
    // on entry.
    QGuiApplication::setQuitOnLastWindowClosed(quitOnClose);
    if (endProgram) {
        EndProgram();
        return;
    }
    s.IndependentStudy = -1;
    s.DataFormActive = -1;
    // Looked up only now, because the window in force depends on the season just chosen.
    const auto& show = Entries.StudyWindowInForce().Show;
    if (show) show();
    else EndProgram();   // no window of that season: nothing would be left on the screen
}

void ShowUserManual()
{
    const QString manual = ProgramFolderPath() + QStringLiteral("Vantora.pdf");
    int16_t exists = 0;
    FileExists(manual, exists);
    if (!exists) return;
    if (!platform::OpenDocument(manual)) {
        platform::ShowMessageBox(
            QStringLiteral("... ΔΕΝ βρέθηκε πρόγραμμα προβολής για το Εγχειρίδιο του Προγράμματος ..."),
            platform::MsgButtons::OK, platform::MsgIcon::Information, kProgramName);
    }
}

void ShowRecentStudiesOrMessage()
{
    ProgramFolderPath();
    int16_t exists = 0;
    FileExists(Study.AppPath + QStringLiteral("RecentFiles.txt"), exists);
    if (exists) {
        CallEntry(Entries.ShowRecentStudies);
    } else {
        platform::ShowMessageBox(QStringLiteral("...! ΔΕΝ ΥΠΑΡΧΟΥΝ ΠΡΟΣΦΑΤΑ ΑΡΧΕΙΑ !..."),
                                 platform::MsgButtons::OK, platform::MsgIcon::Information,
                                 kProgramName);
    }
}
