// Listing a folder of 2,000 studies in the study-title list: the folder read,
// the study index rebuilt from the title files and the list filled, as each
// showing of the list does. The bar is one second.
#include "files/FrmOpenSave.h"
#include "platform/CodePage1253.h"
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "shell/StudyState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void BM_ListTwoThousandStudies(benchmark::State& state)
{
    QTemporaryDir folder;
    platform::SetProgramFolder(folder.path());
    platform::SetSettingsFile(folder.path() + QStringLiteral("/settings.ini"));
    const QString studies = folder.path() + QStringLiteral("/AIRFiles/");
    QDir().mkpath(studies);
    {
        // The inner block closes the file, which writes out its buffered text, before the list is
        // constructed.
        QFile quon(folder.path() + QStringLiteral("/~quon.psy"));
        quon.open(QIODevice::WriteOnly);
        quon.write("\"" + platform::ToCp1253(studies) + "\"\r\n");
    }
    for (int i = 0; i < 2000; ++i) {
        // The number is padded to four digits, so i = 7 gives "Μελέτη 0007". The study and its
        // title file share this base name and differ only in their extension.
        const QString base = studies + QStringLiteral("Μελέτη %1").arg(i, 4, 10, QLatin1Char('0'));
        QFile study(base + QStringLiteral(".AIR"));
        study.open(QIODevice::WriteOnly);
        study.write(QByteArray(600, '0'));
        QFile title(base + QStringLiteral(".TAS"));
        title.open(QIODevice::WriteOnly);
        // Two quoted lines in code page 1253, each ended by CR LF: the title, then the unit name.
        title.write("\"" + platform::ToCp1253(QStringLiteral("Κτίριο γραφείων αρ. %1").arg(i)) + "\"\r\n\"WATT\"\r\n");
    }
    ResetStudyState();
    Study.IsSummer = 1;
    // The pattern matches the .AIR files and not their .TAS companions, so the 4,000 files written
    // above must give 2,000 entries.
    Study.FilePattern = QStringLiteral("*.AIR");
    for (auto _ : state) {
        // The list is counted straight after construction, without being shown, so the constructor
        // has to do the whole listing.
        FrmOpenSave list;
        if (list.LstStudies->count() != 2000)
            state.SkipWithError("not every study was listed");
        benchmark::DoNotOptimize(list.LstStudies->count());
    }
}
BENCHMARK(BM_ListTwoThousandStudies)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication, which chooses its platform on construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
