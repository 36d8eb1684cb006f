// A results test with the chart beside it: the chart's entries registered, a
// module of the test's own, and the generated table in the program folder.
#pragma once

#include "ChartFixture.h"
#include "chart/ChartEntries.h"
#include "results/ResultsFixture.h"

class ChartOverResultsFixture : public ResultsTest {
protected:
    void SetUp() override
    {
        ResultsTest::SetUp();
        PsyDraw = PsyDrawModule{};
        RegisterChartEntries();
        WriteFileBytes(folder.file(kChartTableFile), GeneratedTable());
    }
    void TearDown() override
    {
        PsyDraw = PsyDrawModule{};
        ResultsTest::TearDown();
    }
};
