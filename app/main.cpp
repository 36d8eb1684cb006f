// The program's entry: the application object, the windows of the subsystems
// put into the shell's entries, then the title window and the start-up flow.
#include "chart/ChartEntries.h"
#include "files/FilesEntries.h"
#include "platform/Translation.h"
#include "process/ProcessEntries.h"
#include "results/ResultsEntries.h"
#include "shell/Startup.h"
#include "summer/SummerEntries.h"
#include "winter/WinterEntries.h"

#include <QApplication>
#include <csignal>

int main(int argc, char** argv)
{
    // A write past a file-size limit fails, and the save says so with its
    // reason, instead of the signal ending the program with the study unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantora"));
    QApplication::setOrganizationName(QStringLiteral("Vantora"));
    // Qt's own dialogs speak Greek like the rest of the program.
    platform::InstallQtTranslation();

    RegisterSummerEntries();
    RegisterWinterEntries();
    RegisterResultsEntries();
    RegisterFilesEntries();
    RegisterChartEntries();
    RegisterProcessEntries();

    if (!Main())
        return 0;   // another instance runs
    return app.exec();
}
