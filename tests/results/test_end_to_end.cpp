// From the start of the program to the results: the season choice, the
// summer study window with the worked example typed in, the calculate button,
// and the results window showing the results of the calculation.
#include "StartupFlowFixture.h"
#include "SummerStudyFixture.h"
#include "results/FrmPSRes.h"
#include "results/ResultsEntries.h"
#include "shell/Entries.h"
#include "shell/FrmPSSW.h"
#include "shell/Numbers.h"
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

namespace {

// The start-up flow up to the summer study window, active; null when it does
// not get there.
FrmPsyDat* OpenSummerWindow()
{
    if (RunStartupFlow() != StartupResult::StudyWindowOpened)
        return nullptr;
    FrmPsyDat* w = FrmPsyDat::Instance();
    if (w == nullptr)
        return nullptr;
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w) ? w : nullptr;
}

} // namespace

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
    FrmPsyDat* w = OpenSummerWindow();
    ASSERT_NE(w, nullptr);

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

// A dry summer day typed in the study window and shown in the results window:
// a room of 24 °C and 60 % under Athens' 38 °C and 25 % is designed as typed
// (the coil condenses what the dry fresh air does not take up); and with all
// the air fresh, taking the loads, the results show as the unit's fresh air
// the air it takes in, all it supplies, not the 1.250 m³/h typed.
TEST_F(EndToEndTest, ADrySummerDayShowsTheRoomTypedAndTheAirTakenIn)
{
    struct Case {
        int kind;
        const char *roomDB, *roomRH, *sens, *lat;
    };
    const Case cases[] = {{0, "24", "60", "50000", "10000"}, {2, "26", "50", "20000", "4000"}};
    QList<QMap<QString, QString>> shown;
    ModalScript modal{ChooseSummerSeason};
    for (int n = 0; n < 2; ++n)
        modal.steps.push_back([&](QDialog& d) {
            auto& res = dynamic_cast<FrmPSRes&>(d);
            QMap<QString, QString> texts;
            for (const char* name : {"TxtSpaRH", "TxtOA", "TxtFA", "TxtFlowRate", "TxtReheat"})
                texts[QString::fromLatin1(name)] = res.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
            shown << texts;
            res.CmdRData->click();
        });
    FrmPsyDat* w = OpenSummerWindow();
    ASSERT_NE(w, nullptr);

    for (const Case& c : cases) {
        w->CboUnits->setCurrentIndex(0);   // watts
        w->CboKind->setCurrentIndex(c.kind);
        TypeIntoBox(w->TxtEnvDB, QStringLiteral("38"), w->CboKind);
        w->CmdRHn->click();
        TypeIntoBox(w->TxtEnvRH, QStringLiteral("25"), w->CboKind);
        TypeIntoBox(w->TxtSpaDB, QString::fromLatin1(c.roomDB), w->CboKind);
        w->CmdRHx->click();
        TypeIntoBox(w->TxtSpaRH, QString::fromLatin1(c.roomRH), w->CboKind);
        TypeIntoBox(w->TxtSens, QString::fromLatin1(c.sens), w->CboKind);
        TypeIntoBox(w->TxtLat, QString::fromLatin1(c.lat), w->CboKind);
        TypeIntoBox(w->TxtAmount, c.kind == 0 ? QStringLiteral("3000") : QStringLiteral("1250"), w->CboKind);
        messages.answers = {MsgAnswer::No};   // unsaved study: back without saving
        w->CmdVantora->click();
    }
    ASSERT_TRUE(modal.steps.empty());
    ASSERT_EQ(shown.size(), 2);
    // The room of the mixing study as typed.
    EXPECT_EQ(ParseNumber(shown[0]["TxtSpaRH"]), 60.0);
    EXPECT_EQ(ParseNumber(shown[0]["TxtFA"]), 3000.0);
    // All fresh air: the amount typed among the data, the air taken in among
    // the results, the flow the unit supplies.
    EXPECT_EQ(shown[1]["TxtOA"], QStringLiteral("1.250,0"));
    EXPECT_GT(ParseNumber(shown[1]["TxtFA"]), 5000.0);
    EXPECT_NEAR(ParseNumber(shown[1]["TxtFA"]), ParseNumber(shown[1]["TxtFlowRate"]), 0.5);
}
