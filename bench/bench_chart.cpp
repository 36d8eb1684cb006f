// One drawing of the psychrometric chart with a study's process into a
// 1200 x 800 image (bar: 10 ms), the same on a screen of device pixel ratio 2
// (an image of 2400 x 1600 device pixels), and one read-out of the air under
// the mouse (bar: 5 µs), on the offscreen platform.
#include "chart/ChartReadout.h"
#include "chart/ChartTarget.h"
#include "chart/PsyDraw.h"
#include "shell/StudyState.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

PsyDrawModule LoadedModule()
{
    PsyDrawModule m;
    QFile file(QStringLiteral(VANTORA_CHART_TABLE));
    if (!file.open(QIODevice::ReadOnly) || !LoadDiagramDataFrom(file.readAll(), m).isEmpty())
        std::abort();
    ChartProcessRecord r;
    r.Kind = 2;
    r.N = {35, 24, 0, {}, {}};
    r.M = {28, 20.1, 0, {}, {}};
    r.T = {13, 12.2, 0, {}, {}};
    r.S = {17, 13.9, 0, {}, {}};
    r.X = {25, 18.5, 0, {}, {}};
    r.ADP = {11.5, 11.5, 0, {}, {}};
    SetDiagramProcess(r, m);
    return m;
}

void DrawRepeatedly(benchmark::State& state, double ratio)
{
    PsyDrawModule m = LoadedModule();
    QImage image(qRound(1200 * ratio), qRound(800 * ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        image.fill(Qt::white);
        ChartTarget target(image);
        target.Tag = QStringLiteral("11");
        if (!DrawDiagram(target, 0, 0, -13, 54, 60, m))
            std::abort();
        target.Flush();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_DrawDiagram(benchmark::State& state) { DrawRepeatedly(state, 1.0); }
BENCHMARK(BM_DrawDiagram)->Unit(benchmark::kMillisecond);

void BM_DrawDiagramAtRatio2(benchmark::State& state) { DrawRepeatedly(state, 2.0); }
BENCHMARK(BM_DrawDiagramAtRatio2)->Unit(benchmark::kMillisecond);

void BM_ReadOut(benchmark::State& state)
{
    PsyDrawModule m = LoadedModule();
    QImage image(1200, 800, QImage::Format_RGB32);
    ChartTarget target(image);
    DrawDiagram(target, 0, 0, -13, 54, 60, m);
    target.Flush();
    float x = 20.0f;
    for (auto _ : state) {
        // The mouse moving across the chart.
        x = x < 50.0f ? x + 0.37f : -10.0f;
        const ChartReadoutTexts t = ReadOutTexts(ReadOutValues(m, x, 9.5f));
        benchmark::DoNotOptimize(t.Enth.constData());
    }
}
BENCHMARK(BM_ReadOut)->Unit(benchmark::kMicrosecond);

// The read-out's numbers alone, without their texts.
void BM_ReadOutValuesOnly(benchmark::State& state)
{
    PsyDrawModule m = LoadedModule();
    QImage image(1200, 800, QImage::Format_RGB32);
    ChartTarget target(image);
    DrawDiagram(target, 0, 0, -13, 54, 60, m);
    target.Flush();
    float x = 20.0f;
    for (auto _ : state) {
        x = x < 50.0f ? x + 0.37f : -10.0f;
        benchmark::DoNotOptimize(ReadOutValues(m, x, 9.5f));
    }
}
BENCHMARK(BM_ReadOutValuesOnly)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ResetStudyState();
    Study.DecimalSep = QStringLiteral(",");
    Study.ThousandsSep = QStringLiteral(".");
    Study.DecimalSepCode = u',';
    Study.ThousandsSepCode = u'.';
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
