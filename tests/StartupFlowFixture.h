// Shared set-up of the tests that run the program from its start: a clean
// study state in a temporary program folder, Greek separators, a study
// title, and the summer and results windows in the shell's entries. The study
// window is closed afterwards without ending the test program.
#pragma once

#include "StudyTestSupport.h"
#include "TestSupport.h"
#include "results/ResultsEntries.h"
#include "shell/Entries.h"
#include "shell/FrmPSSW.h"
#include "shell/StudyState.h"
#include "summer/FrmPsyDat.h"
#include "summer/SummerEntries.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

class StartupFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        UseGreekSeparators();
        Study.StudyTitle = QStringLiteral("Κτίριο γραφείων");
        FrmPsyDat::SetProgramEndHandler([] {});
        RegisterSummerEntries();
        RegisterResultsEntries();
    }
    void TearDown() override
    {
        if (FrmPsyDat* w = FrmPsyDat::Instance()) {
            Study.SeasonChanging = -1;
            w->close();
            QApplication::processEvents();
        }
        FrmPsyDat::SetProgramEndHandler({});
        Entries = WindowEntries{};
    }

    TestFolder folder;
    ScriptedMessages messages;
};

// The season choice answered with summer (a step of a ModalScript).
inline void ChooseSummerSeason(QDialog& d)
{
    auto& season = dynamic_cast<FrmPSSW&>(d);
    season.OptSummer->setChecked(true);
    season.SSCommand1->click();
}
