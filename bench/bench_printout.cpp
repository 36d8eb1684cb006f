// The printouts: filling the results template and saving it as a workbook
// (bar: 50 ms), and rendering one filled page to a PDF file (bar: 100 ms).
#include "platform/Folders.h"
#include "platform/Settings.h"
#include "platform/Sheet.h"
#include "results/ResultsPrintout.h"
#include "shell/LoadUnits.h"
#include "shell/SheetPrinting.h"
#include "shell/StudyState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A program folder with the templates, and a calculated summer study in W.
struct PrintoutSetUp {
    // The folder is deleted when this object is destroyed, so the object has to outlive the timed
    // loop that writes into it.
    QTemporaryDir folder;
    PrintoutSetUp()
    {
        platform::SetProgramFolder(folder.path());
        platform::SetSettingsFile(folder.path() + QStringLiteral("/settings.ini"));
        const QDir source(QStringLiteral(VANTORA_SOURCE_DIR "/data/templates"));
        for (const QString& name : source.entryList({QStringLiteral("*.json")}, QDir::Files))
            QFile::copy(source.filePath(name), folder.filePath(name));
        // The study state is global, so it is cleared before the fields are set; both benchmarks
        // then start from the same values whichever runs first.
        ResetStudyState();
        Study.ThousandsSep = QStringLiteral(".");
        Study.DecimalSep = QStringLiteral(",");
        Study.IsSummer = 1;
        SetLoadUnits(1, nullptr);
        Study.StudyTitle = QStringLiteral("Κτίριο Γραφείων");
        Study.KindMixing = 1;
        Study.FreshAirKind = QStringLiteral("C");
        Study.OutDB = 35, Study.OutWB = 24, Study.OutRH = 40.5f;
        Study.RoomDB = 25, Study.RoomWB = 18.5f, Study.RoomRH = 52.6f;
        Study.SensLoad = 10000, Study.LatLoad = 2000, Study.FreshAirGiven = 1700, Study.FreshAirFlow = 1700;
        // Results are assigned here directly and no calculation runs, so the timings concern the
        // printout alone.
        Study.MixDB = 27.1f, Study.MixWB = 20.2f, Study.MixH = 13.7f;
        Study.CoilDB = 13.2f, Study.CoilWB = 12.6f, Study.CoilH = 8.5f;
        Study.SupplyFlow = 3500, Study.CoilLoad = 20000;
    }
};

void BM_FillAndSaveResultsWorkbook(benchmark::State& state)
{
    // Built before the loop, so copying the templates and filling the study are not timed.
    PrintoutSetUp setUp;
    const QString path = setUp.folder.filePath(QStringLiteral("study_PSS.xlsx"));
    for (auto _ : state) {
        // A new sheet in each pass makes the template's filling part of the measured time,
        // together with the protection and the save.
        platform::Sheet sheet;
        if (!FillResultsSheet(sheet)) {
            // SkipWithError only marks the run as failed and does not leave the loop, hence the
            // break after it.
            state.SkipWithError("the template cannot be filled");
            break;
        }
        sheet.Protect();
        QString error;
        if (!sheet.SaveXlsx(path, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_FillAndSaveResultsWorkbook)->Unit(benchmark::kMillisecond);

void BM_RenderPageToPdf(benchmark::State& state)
{
    PrintoutSetUp setUp;
    platform::Sheet sheet;
    // The sheet is filled once, ahead of the loop, so that only the rendering is timed. A failure
    // here returns before the loop starts.
    if (!FillResultsSheet(sheet)) {
        state.SkipWithError("the template cannot be filled");
        return;
    }
    const QString path = setUp.folder.filePath(QStringLiteral("page.pdf"));
    for (auto _ : state) {
        QString error;
        if (!sheet.RenderPdf(path, &error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
    }
}
BENCHMARK(BM_RenderPageToPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform while the application object is constructed, so the variable must be
    // set first; the benchmark then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
