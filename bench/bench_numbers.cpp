// Reading one very long number text, as a damaged file or a pasted text gives
// it: a run of digits followed by a letter, read by the number boxes' reader,
// and a number item of a record file. The time grows with the text's length
// alone; the bar is one second for 16 M characters.
#include "shell/Numbers.h"
#include "shell/StudyState.h"
#include "shell/TextRecords.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ParseNumberDigitsThenALetter(benchmark::State& state)
{
    ResetStudyState();
    Study.ThousandsSep = QStringLiteral(".");
    Study.DecimalSep = QStringLiteral(",");
    const QString text = QString(state.range(0), u'9') + u'x';
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseNumber(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParseNumberDigitsThenALetter)->RangeMultiplier(4)->Range(16 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond)->Complexity();

void BM_RecordItemOfDigits(benchmark::State& state)
{
    const QByteArray bytes = QByteArray(state.range(0), '0') + "1.5\r\n";
    for (auto _ : state) {
        double value = 0;
        TextRecordReader reader(bytes);
        benchmark::DoNotOptimize(reader.dbl(value));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RecordItemOfDigits)->RangeMultiplier(4)->Range(16 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond)->Complexity();

} // namespace

BENCHMARK_MAIN();
