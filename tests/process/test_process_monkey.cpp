// The process window reached from the summer study window through its entry,
// a picture of a calculated process, and a randomized user: keys, clicks on
// every button and option, the title, files saved and opened, with every box
// free of "nan", "inf" and exponents after each step and no hang. The seeds
// are fixed, so a failure repeats exactly.
#include "ProcessWindowFixture.h"
#include "SummerStudyFixture.h"

#include "process/ProcessEntries.h"
#include "shell/Entries.h"

#include <QRegularExpression>
#include <random>
#include <string>

namespace {

// Lowercasing first makes "NaN" and "INF" match too. The exponent needs a digit on both sides, so
// "1e+05" is caught while a stray "e" in a word is not.
bool IsBrokenNumberText(const QString& text)
{
    static const QRegularExpression exponent(QStringLiteral("\\d[eE][-+]?\\d"));
    const QString lower = text.toLower();
    return lower.contains(QLatin1String("nan")) || lower.contains(QLatin1String("inf")) ||
           exponent.match(text).hasMatch();
}

} // namespace

TEST(ProcessEntry, TheSummerWindowOpensTheProcessWindow)
{
    TestFolder folder;
    ResetStudyState();
    ResetProcessState();
    // The table is emptied first, so the process window can only be reached through what
    // RegisterProcessEntries puts in.
    Entries = WindowEntries{};
    UseSummerWindowStudy(QStringLiteral("Μελέτη"));
    FrmPsyDat::SetProgramEndHandler([] {});
    RegisterProcessEntries();
    auto* summer = new FrmPsyDat;
    summer->show();
    QApplication::setActiveWindow(summer);
    ModalScript modal{[](QDialog& d) {
                          auto* w = qobject_cast<FrmPS*>(&d);
                          // An ASSERT in a lambda leaves only the lambda. The test itself runs on
                          // after the dialog closes.
                          ASSERT_NE(w, nullptr);
                          EXPECT_TRUE(w->isVisible());
                          // The button leaves a mode that must survive the closing, and the text
                          // one that must not. The second step and the -1 below check the two.
                          w->CmdRHin->click();
                          w->TxtRHin->setText(QStringLiteral("50"));
                      },
                      [](QDialog& d) {
                          // Opened again: empty boxes, the humidity mode kept.
                          auto* w = qobject_cast<FrmPS*>(&d);
                          ASSERT_NE(w, nullptr);
                          EXPECT_TRUE(w->TxtRHin->text().isEmpty());
                      }};
    summer->CmdPS->click();
    EXPECT_EQ(ProcessState().InHumidityMode, -1);
    summer->CmdPS->click();
    // Without this check a click that opened nothing would pass unnoticed, since the expectations
    // inside the steps would not run.
    EXPECT_TRUE(modal.steps.empty());
    EXPECT_TRUE(summer->isVisible());
    Study.SeasonChanging = -1;
    summer->close();
    delete summer;
    FrmPsyDat::SetProgramEndHandler({});
    Entries = WindowEntries{};
}

TEST_F(ProcessWindowTest, PictureOfACalculatedProcess)
{
    TypeMetricProcess();
    QTest::mouseClick(w->LblThema, Qt::LeftButton);
    w->TxtThema->insert(QStringLiteral("Κλιματισμός αίθουσας συνεδριάσεων"));
    QTest::keyClick(w->TxtThema, Qt::Key_Return);
    w->CmdCalc->click();
    EXPECT_TRUE(w->grab().save(PicturesFolder(QStringLiteral("pictures")) + QStringLiteral("/FrmPS.png")));
}

class ProcessMonkeyTest : public ProcessWindowTest, public ::testing::WithParamInterface<unsigned> {
protected:
    // Gives 0 to n - 1, and n must not be 0. The output of mt19937 is fixed by the standard, so
    // the plain remainder yields the same run with every library.
    unsigned Pick(unsigned n) { return rng() % n; }
    std::mt19937 rng;
};

TEST_P(ProcessMonkeyTest, RandomUserLeavesEveryBoxSound)
{
    // Seeding comes before the first Pick. Odd seeds, here 1 and 3, run with Greek separators, 2
    // and 4 without.
    rng.seed(GetParam());
    if (GetParam() % 2) {
        UseGreekSeparators();
    }
    // Every box is answered with its first button; files go to the PSFiles
    // folder under a few names, now and then a cancel.
    platform::SetMessageResponder([](const MessageRequest& r) {
        return r.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::OK;
    });
    // The dialog draws from the same generator as the user, so each opening shifts all later
    // actions. 0 cancels, 1 to 3 give m1.psy to m3.psy, few enough that a saved file is often met
    // again.
    FrmPS::SetFileDialog([this](QWidget*, bool, const QString&, const QString&, const QString&) {
        const unsigned n = Pick(4);
        return n == 0 ? QString() : folder.file(QStringLiteral("PSFiles/m%1.psy").arg(n));
    });
    // Any other dialog is closed at once. Left open, it would wait for a user and stop the run.
    platform::SetModalHandler([](QDialog& d) { d.reject(); });

    // Seven boxes, matching the Pick(7) below. A box added here needs that number raised, or the
    // last one is not reached.
    QLineEdit* inputs[] = {w->TxtFlowRate, w->TxtTDBin, w->TxtTWBin, w->TxtRHin,
                           w->TxtTDBout, w->TxtTWBout, w->TxtRHout};
    // CmdCalc stands three times among 17 entries, so calculations come up often enough between
    // the keys.
    QPushButton* buttons[] = {w->CmdRHin, w->CmdWBin, w->CmdRHout, w->CmdWBout, w->CmdCalc, w->CmdCalc,
                              w->CmdCalc, w->CmdNew, w->CmdSave, w->CmdOpen, w->CmdCH1, w->CmdCH2,
                              w->CmdKcalH, w->CmdWatts, w->CmdKWatts, w->CmdPrint, w->CmdXL};
    // Exactly 50 characters, 40 of them digits, because the loop indexes it with any k below 50.
    const char* keys = "0123456789012345678901234567890123456789..,,--ab+ ";
    for (int action = 0; action < 600; ++action) {
        // Of 100 actions about 55 type, 35 press a button, 5 switch units and 5 edit the title.
        const unsigned r = Pick(100);
        if (r < 55) {
            QLineEdit* box = inputs[Pick(7)];
            box->setFocus(Qt::TabFocusReason);
            const unsigned n = 1 + Pick(8);
            for (unsigned i = 0; i < n; ++i) {
                const unsigned k = Pick(60);
                if (k < 50) {
                    const char c = keys[k];
                    QTest::keyClick(box, c);
                } else if (k < 55) {
                    QTest::keyClick(box, Qt::Key_Backspace);
                } else {
                    // Return may move the focus on, yet the remaining keys still go to this same
                    // box.
                    QTest::keyClick(box, Qt::Key_Return);
                }
            }
        } else if (r < 90) {
            // click() on a disabled button does nothing, so the load units are simply skipped in
            // English units.
            buttons[Pick(std::size(buttons))]->click();
        } else if (r < 95) {
            (Pick(2) ? w->OptMetric : w->OptEnglish)->click();
        } else {
            QTest::mouseClick(w->LblThema, Qt::LeftButton);
            if (w->TxtThema->isVisible()) {
                QTest::keyClicks(w->TxtThema, QStringLiteral("Room"));
                QTest::keyClick(w->TxtThema, Qt::Key_Return);
            }
        }
        // Focus changes still queued must run before the boxes are read.
        QApplication::processEvents();
        for (const QString& text : BoxTexts())
            ASSERT_FALSE(IsBrokenNumberText(text)) << "seed " << GetParam() << " action " << action << ": "
                                                   << text.toStdString();
        const ProcessWindowState& s = ProcessState();
        // The stored values are checked as well, since a box may be empty while the number behind
        // it is already broken. The loop relies on kFlow to kLat being consecutive.
        for (int i = process::kFlow; i <= process::kLat; ++i)
            ASSERT_TRUE(std::isfinite(s.MetricValues[i]) && std::isfinite(s.EnglishValues[i]))
                << "seed " << GetParam() << " action " << action << " element " << i;
        // A shown result belongs to a state some air can have.
        if (!w->TxtWin->text().isEmpty() && s.HaveValueSets) {
            // The 0.05 degrees leave room for rounding: with a dry bulb of 60, a wet bulb of 60.04
            // passes and 60.06 fails.
            ASSERT_LE(s.EnglishValues[process::kWBin], s.EnglishValues[process::kDBin] + 0.05f)
                << "seed " << GetParam() << " action " << action;
        }
    }
    platform::SetModalHandler({});
    platform::SetMessageResponder({});
}

// The test names end in the index and not the seed: /0 is seed 1 and /3 is seed 4.
INSTANTIATE_TEST_SUITE_P(Seeds, ProcessMonkeyTest, ::testing::Values(1u, 2u, 3u, 4u));
