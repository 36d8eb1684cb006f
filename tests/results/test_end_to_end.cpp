// From the start of the program to the results: the season choice, the
// summer study window with the worked example typed in, the calculate button,
// and the results window showing the results of the calculation.
#include "StartupFlowFixture.h"
#include "SummerStudyFixture.h"
#include "results/FrmPSRes.h"
#include "results/ResultsEntries.h"
#include "shell/Entries.h"
#include "shell/FrmPSSW.h"
#include "shell/Startup.h"
#include "shell/StudyState.h"
#include "summer/FrmPsyDat.h"
#include "summer/SummerEntries.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using EndToEndTest = StartupFlowTest;

TEST_F(EndToEndTest, WorkedExampleFromTheStartToTheResultsWindow)
{
    QString shownTexts;
    QStringList results;
    ModalScript modal{
        ChooseSummerSeason,
        // The results window: read what it shows, then back to the data.
        [&](QDialog& d) {
            auto& res = dynamic_cast<FrmPSRes&>(d);
            for (const char* name : {"TxtDB_M", "TxtWB_M", "TxtH_M", "TxtDB_T", "TxtWB_T", "TxtH_T", "TxtDBTUn",
                                     "TxtHTUn", "TxtSens", "TxtOA", "TxtReheat"})
                results << res.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
            EXPECT_FALSE(FrmPsyDat::Instance()->isVisible());   // hidden while the results are shown
            res.CmdRData->click();
        },
    };
    ASSERT_EQ(RunStartupFlow(), StartupResult::StudyWindowOpened);
    FrmPsyDat* w = FrmPsyDat::Instance();
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    TypeWorkedEnglishStudy(*w);

    messages.answers = {MsgAnswer::No};   // unsaved study: go back without saving
    w->CmdVantora->click();

    ASSERT_TRUE(modal.steps.empty());
    const QStringList expected = {"81,60", "67,30", "31,65", "58,50", "57,00", "24,32", "[°F]",
                                  "[Btu/Lb]", "100.000,00", "1.000,0", "0,00"};
    EXPECT_EQ(results, expected);
    EXPECT_TRUE(w->isVisible());          // shown again by the back button
    EXPECT_FALSE(w->TxtWait->isVisible());
    EXPECT_EQ(Study.BackFromResults, -1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains("σωθεί"));
}
