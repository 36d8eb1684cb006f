// Time from the start of the program (title window created) to the season
// choice on the screen, on the offscreen platform. The title picture stays up
// for its 0.2 seconds; the whole must stay under 300 ms.
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/Settings.h"
#include "platform/Wait.h"
#include "shell/FrmTitle.h"
#include "shell/StudyState.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_StartupToSeasonChoice(benchmark::State& state)
{
    QTemporaryDir folder;
    platform::SetProgramFolder(folder.path());
    platform::SetUserDataFolder(folder.path());
    platform::SetSettingsFile(folder.path() + QStringLiteral("/settings.ini"));
    // The choice is cancelled and the exit question answered Yes, so that each
    // run ends where the program would end.
    platform::SetMessageResponder([](const platform::MessageRequest&) { return platform::MsgAnswer::Yes; });

    for (auto _ : state) {
        ResetStudyState();
        QElapsedTimer timer;
        double seconds = 0;
        platform::SetModalHandler([&](QDialog& dialog) {
            seconds = timer.nsecsElapsed() / 1e9;
            dialog.reject();
        });
        timer.start();
        FrmTitle title;
        title.show();
        platform::WaitSeconds(5.0, [&] { return !title.isVisible(); });
        state.SetIterationTime(seconds);
    }
    platform::SetModalHandler({});
    platform::SetMessageResponder({});
    platform::SetProgramFolder({});
    platform::SetUserDataFolder({});
}
BENCHMARK(BM_StartupToSeasonChoice)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
