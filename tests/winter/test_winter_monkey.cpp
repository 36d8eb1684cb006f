// A randomized user on the winter study window: keys typed and text pasted
// into every number box and the coil list, the humidity buttons and keys, the
// kind, unit-in-summer, fresh-air and load-unit lists, and the calculate
// button, with the results window opened for real and its units switched.
// After every step no box that the focus has left shows "nan", "inf" or an
// exponent, the study state holds no NaN or infinity, the work files present
// read back whole, and a change of load unit there and back shows the same
// texts. The seeds are fixed, so a failure repeats exactly.
#include "MonkeySupport.h"
#include "WinterWindowFixture.h"
#include "results/FrmPSRes.h"
#include "results/ResultsEntries.h"
#include "shell/Numbers.h"
#include "winter/WinterEntries.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <deque>
#include <random>

namespace {

class WinterMonkeyTest : public StudyWindowRunTest {
protected:
    void SetUp() override
    {
        BeginStudyWindowRun([] { UseWinterWindowStudy(QStringLiteral("Μελέτη δοκιμής")); },
                            [] {
                                RegisterWinterEntries();
                                RegisterResultsEntries();
                            });
        // Questions get their first button but for leaving the results
        // unsaved; the boxes are part of the run, so they are only logged.
        platform::SetMessageResponder([this](const platform::MessageRequest& request) {
            Log(QStringLiteral("box: ") + request.text.left(60));
            if (request.buttons == MsgButtons::YesNoCancel) return MsgAnswer::No;
            if (request.buttons == MsgButtons::YesNo) return Pick(2) ? MsgAnswer::Yes : MsgAnswer::No;
            return MsgAnswer::OK;
        });
        platform::SetModalHandler([this](QDialog& dialog) {
            if (auto* results = qobject_cast<FrmPSRes*>(&dialog)) {
                ++resultsOpened;
                CheckBoxes(*results, "results window");
                for (unsigned i = Pick(4); i > 0; --i) results->CmdUnitsR->click();
                CheckBoxes(*results, "results window switched");
                results->CmdRData->click();
            } else {
                Log(QStringLiteral("modal rejected: ") + dialog.objectName());
                dialog.reject();
            }
        });
        w = new FrmPsyDaW;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        Activate(w);
    }

    void TearDown() override { EndStudyWindowRun(FrmPsyDaW::Instance()); }

    QList<QLineEdit*> NumberBoxes() const
    {
        return {w->TxtEnvDB, w->TxtEnvWB, w->TxtEnvRH, w->TxtSpaDB, w->TxtSpaWB,
                w->TxtSpaRH, w->TxtSens,  w->TxtAmount, w->TxtSF, w->CboTo->lineEdit()};
    }

    QStringList Shown() const
    {
        QStringList t;
        for (QLineEdit* box : NumberBoxes()) t << box->text();
        t << w->LblTherm->text() << w->LblSFR->text();
        return t;
    }

    void Step()
    {
        const unsigned r = Pick(100);
        if (r < 62) {
            BoxStep(NumberBoxes(), r);
        } else if (r < 67) {
            QPushButton* buttons[] = {w->CmdWBn, w->CmdRHn, w->CmdWBx, w->CmdRHx};
            QPushButton* button = buttons[Pick(4)];
            Log(QStringLiteral("button ") + button->objectName());
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (r < 72) {
            const int kind = int(Pick(4));
            Log(QStringLiteral("kind %1").arg(kind));
            w->CboKind->setFocus();
            w->CboKind->setCurrentIndex(kind);
        } else if (r < 76) {
            const int kindy = int(Pick(2));
            Log(QStringLiteral("unit in summer %1").arg(kindy));
            w->CboKindy->setFocus();
            w->CboKindy->setCurrentIndex(kindy);
        } else if (r < 80) {
            switch (Pick(3)) {
            case 0: Log(QStringLiteral("OptAmount")); QTest::mouseClick(w->OptAmount, Qt::LeftButton); break;
            case 1: Log(QStringLiteral("LblPerCent")); QTest::mouseClick(w->LblPerCent, Qt::LeftButton); break;
            default:
                Log(QStringLiteral("coil list item"));
                if (w->CboTo->isEnabled()) w->CboTo->setCurrentIndex(int(Pick(w->CboTo->count())));
                break;
            }
        } else if (r < 90) {
            const int unit = int(Pick(6));
            w->CboUnits->setFocus();
            if (Pick(2) == 0) {
                // There and back twice: from the second time on the texts stay
                // exactly (temperatures only among the °C units).
                const int back = w->CboUnits->currentIndex();
                const int other = back == 5 ? 5 : int(Pick(5));
                Log(QStringLiteral("units %1 and back to %2, twice").arg(other).arg(back));
                QApplication::processEvents();
                w->CboUnits->setCurrentIndex(other);
                w->CboUnits->setCurrentIndex(back);
                const QStringList first = Shown();
                w->CboUnits->setCurrentIndex(other);
                w->CboUnits->setCurrentIndex(back);
                if (Shown() != first)
                    ADD_FAILURE() << "units there and back: " << first.join('|').toStdString() << " -> "
                                  << Shown().join('|').toStdString() << "\n" << Trace();
            } else {
                Log(QStringLiteral("units %1").arg(unit));
                w->CboUnits->setCurrentIndex(unit);
            }
        } else {
            Log(QStringLiteral("calculate"));
            QTest::mouseClick(w->CmdVantora, Qt::LeftButton);
        }
        QApplication::processEvents();
    }

    void Run(int actions)
    {
        for (action = 0; action < actions; ++action) {
            if (action % 50 == 0) {
                Log(QStringLiteral("study typed"));
                TypedWinterStudy t;
                t.units = int(Pick(6));
                if (t.units != 5) {
                    t.envDB = "-2";
                    t.spaDB = "21";
                    t.summerFlow = "3400";
                    t.amount = "300";
                }
                t.sameUnit = Pick(2);
                t.kind = int(Pick(4));
                TypeWinterStudy(*w, t);
                QTest::mouseClick(w->CmdVantora, Qt::LeftButton);
            } else {
                Step();
            }
            if (!StudyWindowStillShown(w, FrmPsyDaW::Instance())) return;
            CheckStudyState();
            CheckStudyWorkFiles();
            if (HasFailure()) return;
        }
    }

    FrmPsyDaW* w = nullptr;
    int resultsOpened = 0;
};

TEST_P(WinterMonkeyTest, RandomUserLeavesEveryBoxAndTheStudyWhole)
{
    Run(500);
    EXPECT_GT(resultsOpened, 0) << Trace();
}

INSTANTIATE_TEST_SUITE_P(Seeds, WinterMonkeyTest, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
