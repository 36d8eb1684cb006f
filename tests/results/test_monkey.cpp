// A randomized user on the summer study window and the results window: focus
// moves, keys typed and text pasted into every number box, the humidity
// buttons and keys, the kind, fresh-air and load-unit lists, and the calculate
// button, with the results window opened for real and its unit switch, new
// supply temperature and back buttons pressed. After every step no box that
// the focus has left shows "nan", "inf" or an exponent, the study state holds
// no NaN or infinity, the work files present read back whole, the study
// window is on the screen again, and switching units there and back keeps the
// loads and the calculated study. The seeds are fixed, so a failure repeats
// exactly.
#include "MonkeySupport.h"
#include "SummerStudyFixture.h"
#include "results/FrmPSRes.h"
#include "results/FrmPSVee.h"
#include "results/ResultsEntries.h"
#include "results/ResultsUnits.h"
#include "shell/Entries.h"
#include "shell/Numbers.h"
#include "shell/StudyState.h"
#include "summer/FrmPsyDat.h"
#include "shell/RecordFiles.h"
#include "summer/SummerEntries.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <deque>
#include <iterator>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

class MonkeyTest : public StudyWindowRunTest {
protected:
    void SetUp() override
    {
        BeginStudyWindowRun([] { UseSummerWindowStudy(QStringLiteral("Μελέτη δοκιμής")); },
                            [] {
                                RegisterSummerEntries();
                                RegisterResultsEntries();
                            });
        // Every box is answered with its first button; the boxes are part of
        // the run, not faults, so they are only logged.
        platform::SetMessageResponder([this](const platform::MessageRequest& request) {
            Log(QStringLiteral("box: ") + request.text.left(60));
            switch (request.buttons) {
            case MsgButtons::OK:
            case MsgButtons::OKCancel: return MsgAnswer::OK;
            case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
            case MsgButtons::YesNoCancel:
            case MsgButtons::YesNo: return MsgAnswer::Yes;
            case MsgButtons::RetryCancel: return MsgAnswer::Retry;
            }
            return MsgAnswer::OK;
        });
        platform::SetModalHandler([this](QDialog& dialog) {
            if (auto* results = qobject_cast<FrmPSRes*>(&dialog)) OperateResults(*results);
            else if (auto* vee = qobject_cast<FrmPSVee*>(&dialog)) OperateSupplyDialog(*vee);
            else {
                Log(QStringLiteral("modal rejected: ") + dialog.objectName());
                dialog.reject();
            }
        });
        w = new FrmPsyDat;
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        Activate(w);
    }

    void TearDown() override { EndStudyWindowRun(FrmPsyDat::Instance()); }

    QList<RandomKey> RandomKeys() { return RandomNumberBoxKeys([this](unsigned n) { return Pick(n); }); }

    static void Press(QWidget* target, const RandomKey& key)
    {
        QTest::sendKeyEvent(QTest::Click, target, key.key, key.text, Qt::NoModifier);
    }

    QList<QLineEdit*> NumberBoxes() const
    {
        return {w->TxtEnvDB, w->TxtEnvWB, w->TxtEnvRH, w->TxtSpaDB, w->TxtSpaWB,
                w->TxtSpaRH, w->TxtSens,  w->TxtLat,   w->TxtAmount};
    }

    // A text for the new supply temperature: near the room temperature, or junk.
    QString RandomSupplyText(const FrmPSVee& d)
    {
        const QString sep = Study.DecimalSep.isEmpty() ? QStringLiteral(".") : Study.DecimalSep;
        switch (Pick(6)) {
        case 0: return QString::number(10 + Pick(20));
        case 5: {
            // Between the present supply temperature and the room temperature.
            const double low = ParseNumber(d.TxtTee->text()), high = ParseNumber(d.TxtXee->text());
            const double t = low + (high - low) * Pick(101) / 100.0;
            return QString::number(t, 'f', 1).replace(QChar('.'), sep);
        }
        case 1: return QString::number(Pick(80)) + sep + QString::number(Pick(10));
        case 2: return QStringLiteral("99999999999999999999");
        case 3: return QStringLiteral("-5");
        default: return sep + sep + QStringLiteral("1a") + sep;
        }
    }

    void OperateSupplyDialog(FrmPSVee& d)
    {
        for (int attempt = 0; attempt < 3 && d.isVisible(); ++attempt) {
            const QString typed = RandomSupplyText(d);
            Log(QStringLiteral("  supply temperature typed: ") + typed);
            d.TxtVee->setFocus();
            d.TxtVee->selectAll();
            if (Pick(4) == 0) {
                // Pasted junk, by the keys or the box's menu.
                QApplication::clipboard()->setText(QStringLiteral("1E5x"));
                if (Pick(2)) {
                    Log(QStringLiteral("  Ctrl+V"));
                    QTest::keyClick(d.TxtVee, Qt::Key_V, Qt::ControlModifier);
                } else {
                    ContextMenuCommand(d.TxtVee);
                }
            }
            for (QChar c : typed) {
                const Qt::Key key = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue())
                                    : c == '.'  ? Qt::Key_Period
                                    : c == ','  ? Qt::Key_Comma
                                    : c == '-'  ? Qt::Key_Minus
                                                : Qt::Key_A;
                Press(d.TxtVee, {key, QString(c)});
            }
            if (Pick(6) == 0) {
                d.CmdCancel->click();
                Log(QStringLiteral("  supply dialog cancelled"));
            } else {
                d.CmdOK->click();
                // An accepted temperature is a plain number as typed.
                static const QRegularExpression plain(QStringLiteral("^[0-9]*[.,]?[0-9]*$"));
                if (!d.isVisible() && d.result() == QDialog::Accepted && !plain.match(d.TxtVee->text()).hasMatch())
                    ADD_FAILURE() << "supply temperature accepted from \"" << d.TxtVee->text().toStdString()
                                  << "\"\n" << Trace();
            }
            CheckBoxes(d, "supply dialog");
        }
    }

    // The texts of every box of a window, by box name.
    static std::map<QString, QString> BoxTexts(const QWidget& window)
    {
        std::map<QString, QString> texts;
        for (const QLineEdit* box : window.findChildren<QLineEdit*>())
            if (!box->objectName().isEmpty()) texts[box->objectName()] = box->text();
        return texts;
    }

    void ExpectSameTexts(const std::map<QString, QString>& before, const std::map<QString, QString>& after,
                         const char* where)
    {
        std::string changed;
        for (const auto& [name, text] : before) {
            const auto it = after.find(name);
            const QString now = it == after.end() ? QStringLiteral("(gone)") : it->second;
            if (now != text)
                changed += name.toStdString() + " \"" + text.toStdString() + "\" -> \"" + now.toStdString() + "\"; ";
        }
        if (!changed.empty()) ADD_FAILURE() << where << ": " << changed << "\n" << Trace();
    }

    // Names and values of the floats that differ between two states.
    static std::string ChangedFloats(const StudyState& before, const StudyState& after)
    {
        const auto a = StateFloats(before), b = StateFloats(after);
        std::string changed;
        for (size_t i = 0; i < a.size(); ++i)
            if (*a[i].second != *b[i].second)
                changed += std::string(a[i].first) + " " + std::to_string(*a[i].second) + " -> " +
                           std::to_string(*b[i].second) + "; ";
        return changed;
    }

    void OperateResults(FrmPSRes& r)
    {
        ++resultsOpened;
        CheckBoxes(r, "results window opened");
        const std::map<QString, QString> studyWindowTexts = BoxTexts(*w);
        const StudyState atLoad = Study;
        std::map<QString, QString> afterRoundTrip;
        int switches = 0;
        const unsigned steps = 1 + Pick(6);
        for (unsigned i = 0; i < steps && r.isVisible(); ++i) {
            const int switchesBefore = switches;
            const int16_t codeBefore = r.State().ResultsUnitCode;
            const bool switchable = codeBefore == kResultsMetric || codeBefore == kResultsEnglish;
            switch (Pick(4)) {
            case 0:
                Log(QStringLiteral("  results: unit switch"));
                (Pick(2) ? r.CmdUnitsD : r.CmdUnitsR)->click();
                if (switchable) ++switches;
                break;
            case 1:
                Log(QStringLiteral("  results: new supply temperature"));
                r.CmdChangeT->click();
                break;
            case 2:
                Log(QStringLiteral("  results: tab"));
                r.SSTab1->setCurrentIndex(int(Pick(2)));
                break;
            default:
                Log(QStringLiteral("  results: unit switch twice"));
                r.CmdUnitsD->click();
                r.CmdUnitsR->click();
                EXPECT_EQ(r.State().ResultsUnitCode, codeBefore) << Trace();
                if (switchable) switches += 2;
                break;
            }
            CheckBoxes(r, "results window");
            CheckStudyState();
            // Switched back to the units it came in, with no new supply
            // temperature, the window holds the study it came with and shows
            // what it showed after the first switch there and back.
            if (switches != switchesBefore && switches % 2 == 0 && !r.State().NewSupplyShown &&
                !HasNewSupply(atLoad)) {
                const std::string changed = ChangedFloats(atLoad, Study);
                if (!changed.empty()) ADD_FAILURE() << "units switched back: " << changed << "\n" << Trace();
                if (afterRoundTrip.empty()) afterRoundTrip = BoxTexts(r);
                else
                    ExpectSameTexts(afterRoundTrip, BoxTexts(r), "units switched back");
            }
        }
        switch (Pick(4)) {
        case 0: r.CmdDData->click(); break;
        case 1: r.CmdRData->click(); break;
        case 2: r.CmdTELOS->click(); break;
        default: break;   // left open: closed like Esc
        }
        Log(QStringLiteral("  results: back"));
        ExpectSameTexts(studyWindowTexts, BoxTexts(*w), "the study window after the results window");
    }


    // The work files present read back whole, with finite numbers.
    void CheckWorkFiles()
    {
        CheckStudyWorkFiles();
        if (QFile::exists(LoadsFilePath())) {
            double sens = 0, lat = 0;
            EXPECT_EQ(ReadLoadsFile(sens, lat), RecordStatus::Ok) << "SUM_KCALH.tmp\n" << Trace();
            EXPECT_TRUE(std::isfinite(sens) && std::isfinite(lat)) << Trace();
        }
        if (QFile::exists(PSDataFilePath())) {
            PSDataSnapshot v;
            EXPECT_EQ(ReadPSDataFile(v), RecordStatus::Ok) << "PSDATA.TMP\n" << Trace();
        }
    }

    void Step()
    {
        const unsigned r = Pick(100);
        if (r < 62) {
            BoxStep(NumberBoxes(), r);
        } else if (r < 68) {
            QPushButton* buttons[] = {w->CmdWBn, w->CmdRHn, w->CmdWBx, w->CmdRHx};
            QPushButton* button = buttons[Pick(4)];
            Log(QStringLiteral("button ") + button->objectName());
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (r < 72) {
            const int l = int(Pick(4));
            const bool greek = Pick(2);
            const RandomKey key = greek ? RandomKey{Qt::Key(QList<int>{0x391, 0x392, 0x3A8, 0x394}[l]),
                                                    QString(QChar(QList<int>{0x3B1, 0x3B2, 0x3C8, 0x3B4}[l]))}
                                        : RandomKey{Qt::Key(Qt::Key_A + l), QString(QChar('a' + l))};
            Log(QStringLiteral("window key ") + key.text);
            Press(QApplication::focusWidget() ? QApplication::focusWidget() : w, key);
        } else if (r < 77) {
            const int kind = int(Pick(4));
            Log(QStringLiteral("kind %1").arg(kind));
            w->CboKind->setFocus();
            w->CboKind->setCurrentIndex(kind);
        } else if (r < 82) {
            switch (Pick(5)) {
            case 0: Log(QStringLiteral("OptAmount")); QTest::mouseClick(w->OptAmount, Qt::LeftButton); break;
            case 1: Log(QStringLiteral("OptPerCent")); QTest::mouseClick(w->OptPerCent, Qt::LeftButton); break;
            case 2: Log(QStringLiteral("LblAmount")); QTest::mouseClick(w->LblAmount, Qt::LeftButton); break;
            case 3: Log(QStringLiteral("LblPerCent")); QTest::mouseClick(w->LblPerCent, Qt::LeftButton); break;
            default: {
                const int index = int(Pick(86)) - 1;
                Log(QStringLiteral("percentage %1").arg(index));
                if (w->CboPerC->isEnabled()) {
                    w->CboPerC->setFocus();
                    w->CboPerC->setCurrentIndex(index);
                    if (Pick(3) == 0)
                        for (int i = 0; i < 3; ++i) {
                            const RandomKey key = RandomKeys().front();
                            Press(w->CboPerC->lineEdit(), key);
                        }
                }
                break;
            }
            }
        } else if (r < 90) {
            const int unit = int(Pick(6));
            w->CboUnits->setFocus();
            if (Pick(3) == 0) {
                // There and back: the loads as before (the temperatures are
                // rounded on the way through degrees F).
                const int back = w->CboUnits->currentIndex();
                Log(QStringLiteral("units %1 and back to %2").arg(unit).arg(back));
                QApplication::processEvents();
                const QString sens = w->TxtSens->text(), lat = w->TxtLat->text();
                w->CboUnits->setCurrentIndex(unit);
                w->CboUnits->setCurrentIndex(back);
                // The loads are kept as single-precision numbers.
                for (const auto& [was, box] : {std::pair{sens, w->TxtSens}, std::pair{lat, w->TxtLat}})
                    if (was.isEmpty() != box->text().isEmpty() ||
                        std::fabs(ParseNumber(was) - ParseNumber(box->text())) > 1e-6 * std::fabs(ParseNumber(was)) + 0.011)
                        ADD_FAILURE() << "load unit there and back: " << box->objectName().toStdString() << " \""
                                      << was.toStdString() << "\" -> \"" << box->text().toStdString() << "\"\n"
                                      << Trace();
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
            // Now and then a whole valid study, so that the calculations
            // that follow reach the results window.
            if (action % 60 == 0) {
                Log(QStringLiteral("worked study typed"));
                w->CboUnits->setFocus();   // the unit list is reached by moving the focus
                TypeWorkedEnglishStudy(*w);
                if (action == 0) QTest::mouseClick(w->CmdVantora, Qt::LeftButton);
            } else {
                Step();
            }
            if (!StudyWindowStillShown(w, FrmPsyDat::Instance())) return;
            CheckStudyState();
            CheckWorkFiles();
            if (HasFailure()) return;
        }
    }

    FrmPsyDat* w = nullptr;
    int resultsOpened = 0;
};

TEST_P(MonkeyTest, RandomUserLeavesEveryBoxAndTheStudyWhole)
{
    Run(600);
    // A run that never reached the results window has not tested it.
    EXPECT_GT(resultsOpened, 0) << Trace();
}

// Seeds 1 and 3 found text pasted through a number box's menu left in the
// box past its key filter (and read as another number by the calculation);
// seed 144 a new supply temperature without a digit taken as 0 degrees.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, ::testing::Values(1u, 2u, 3u, 144u));

} // namespace
