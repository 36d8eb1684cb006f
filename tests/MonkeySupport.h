// Helpers of the randomized tests of the study windows: the floats of the
// study state, the texts no number box may show, and the keys a random user
// presses.
#pragma once

#include "StudyTestSupport.h"
#include "TestSupport.h"
#include "shell/Entries.h"
#include "shell/RecordFiles.h"
#include "shell/StudyState.h"
#include "shell/StudyWindow.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QClipboard>
#include <QTest>
#include <QWidget>
#include <deque>
#include <gtest/gtest.h>
#include <random>

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Every float of the study state.
inline std::vector<std::pair<const char*, const float*>> StateFloats(const StudyState& s)
{
    std::vector<std::pair<const char*, const float*>> all = {
#define F(name) {#name, &s.name}
        F(OutDB), F(OutWB), F(OutRH), F(RoomDB), F(RoomWB), F(RoomRH), F(SensLoad), F(LatLoad),
        F(FreshAirAmount), F(FreshAirPercent), F(FreshAirGiven), F(SummerAirFlow), F(GivenCoilOutDB),
        F(FreshAirCacheM3h), F(FreshAirCacheCFM), F(SummerFlowCacheM3h), F(SummerFlowCacheCFM),
        F(OutW), F(OutWgr), F(OutH), F(RoomW), F(RoomWgr), F(RoomH),
        F(MixDB), F(MixWB), F(MixRH), F(MixW), F(MixWgr), F(MixH),
        F(CoilDB), F(CoilWB), F(CoilRH), F(CoilW), F(CoilWgr), F(CoilH),
        F(SupplyDB), F(SupplyWB), F(SupplyRH), F(SupplyW), F(SupplyWgr), F(SupplyH),
        F(ADP), F(AdpW), F(AdpWgr), F(AdpH), F(ESHF), F(EshfLine), F(BF), F(EshfReached), F(FinalBF),
        F(SupplyFlow), F(FreshAirFlow), F(CoilLoad), F(Reheat), F(FreshAirSensLoad), F(FreshAirLatLoad),
        F(HumidifierWater), F(HumidifierWaterKg), F(KeptSupplyDB),
        F(NewSupplyDB), F(NewSupplyWB), F(NewSupplyRH), F(NewSupplyH), F(NewSupplyWgr),
        F(NewCoilDB), F(NewCoilWB), F(NewCoilRH), F(NewCoilH), F(NewCoilWgr),
        F(NewReheat), F(NewAirFlow), F(NewCoilLoad),
#undef F
    };
    for (const float& v : s.LoadCache) all.emplace_back("LoadCache", &v);
    for (const float& v : s.HighRHResults) all.emplace_back("HighRHResults", &v);
    return all;
}

// The first float of the state that is not finite, or an empty text.
inline std::string NonFiniteMember(const StudyState& s)
{
    for (const auto& [name, value] : StateFloats(s))
        if (!std::isfinite(*value)) return std::string(name) + " = " + std::to_string(*value);
    return {};
}

// A box text that no number box may show.
inline bool IsBrokenNumberText(const QString& text)
{
    static const QRegularExpression exponent(QStringLiteral("\\d[eE][-+]?\\d"));
    const QString lower = text.toLower();
    return lower.contains(QLatin1String("nan")) || lower.contains(QLatin1String("inf")) ||
           exponent.match(text).hasMatch();
}

// One key of the random user: its code and the text it types.
struct RandomKey {
    Qt::Key key;
    QString text;
};

// A key a user may press in a number box; a long run of digits now and then.
// `pick(n)` gives a random number below n.
inline QList<RandomKey> RandomNumberBoxKeys(const std::function<unsigned(unsigned)>& pick)
{
    const unsigned r = pick(100);
    if (r < 45) {
        const int d = int(pick(10));
        return {{Qt::Key(Qt::Key_0 + d), QString(QChar('0' + d))}};
    }
    if (r < 52) return {{Qt::Key_Period, QStringLiteral(".")}};
    if (r < 59) return {{Qt::Key_Comma, QStringLiteral(",")}};
    if (r < 63) return {{Qt::Key_Minus, QStringLiteral("-")}};
    if (r < 69) {
        const int l = int(pick(26));
        return {{Qt::Key(Qt::Key_A + l), QString(QChar('a' + l))}};
    }
    if (r < 74) {
        const int l = int(pick(24));
        return {{Qt::Key(0x391 + l), QString(QChar(0x3B1 + l))}};
    }
    if (r < 82) return {{Qt::Key_Backspace, QStringLiteral("\b")}};
    if (r < 87) return {{Qt::Key_Delete, QString()}};
    if (r < 92) return {{Qt::Key_Return, QStringLiteral("\r")}};
    if (r < 93) return {{Qt::Key_Space, QStringLiteral(" ")}};
    if (r < 95) {
        const Qt::Key moves[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End};
        return {{moves[pick(4)], QString()}};
    }
    QList<RandomKey> run;
    const unsigned length = 3 + pick(38);
    for (unsigned i = 0; i < length; ++i) {
        const int d = int(pick(10));
        run.push_back({Qt::Key(Qt::Key_0 + d), QString(QChar('0' + d))});
    }
    return run;
}


// A randomized run over a window, seeded by the test's parameter: random
// picks, a log of the last steps for the failure messages, and the checks and
// commands every run uses.
class RandomUserTest : public ::testing::TestWithParam<unsigned> {
protected:
    unsigned Pick(unsigned n) { return rng() % n; }

    void Log(const QString& step)
    {
        recent.push_back(step);
        if (recent.size() > 25) recent.pop_front();
    }

    std::string Trace() const
    {
        std::string text = "seed " + std::to_string(GetParam()) + ", action " + std::to_string(action) +
                           "; last steps:";
        for (const QString& step : recent) text += "\n  " + step.toStdString();
        return text;
    }

    // A number box showing what no number may show fails the run. The box
    // being typed in shows what the user typed; what counts is what it shows
    // once the focus has left it.
    void CheckBoxes(const QWidget& window, const char* where)
    {
        for (const QLineEdit* box : window.findChildren<QLineEdit*>())
            if (box != QApplication::focusWidget() && IsBrokenNumberText(box->text()))
                ADD_FAILURE() << where << ": " << box->objectName().toStdString() << " shows \""
                              << box->text().toStdString() << "\"\n" << Trace();
    }

    // A right click on the box and a command of the menu that opens (when
    // one does): Paste, or now and then another enabled one.
    void ContextMenuCommand(QWidget* box)
    {
        const QPoint at = box->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
        QApplication::sendEvent(box, &event);
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QList<QAction*> enabled;
        QAction* paste = nullptr;
        const QString pasteKeys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || !action->isEnabled()) continue;
            enabled.push_back(action);
            if (action->text().section(QChar('\t'), 1) == pasteKeys) paste = action;
        }
        QAction* chosen = paste && Pick(4) ? paste : enabled.isEmpty() ? nullptr : enabled[Pick(enabled.size())];
        if (chosen) {
            Log(QStringLiteral("  menu: ") + chosen->text().section(QChar('\t'), 0, 0));
            chosen->trigger();
        }
        menu->close();
        QApplication::processEvents();
    }


    // The steps of a random user among number boxes, for r below 62: Tab, a
    // click into a box, text pasted through a box's menu, keys typed.
    void BoxStep(const QList<QLineEdit*>& boxes, unsigned r)
    {
        if (r < 8) {
            Log(QStringLiteral("Tab"));
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClick(focus, Pick(4) ? Qt::Key_Tab : Qt::Key_Backtab);
        } else if (r < 20) {
            QLineEdit* box = boxes[Pick(boxes.size())];
            Log(QStringLiteral("click ") + box->objectName());
            QTest::mouseClick(box, Qt::LeftButton);
        } else if (r < 24) {
            // Text pasted through the box's menu, when it offers one: the
            // box must not take it past its key filter.
            static const char* const pasted[] = {"nan", "inf", "-inf", "1e30", "-1e30", "1E5", "  12  ",
                                                 "12abc", "99999999999999999999999", "-", "-35", "3,5",
                                                 "3.5", "1.234.567,8", "Ω", ""};
            QLineEdit* box = boxes[Pick(boxes.size())];
            const QString text = QString::fromUtf8(pasted[Pick(std::size(pasted))]);
            Log(QStringLiteral("paste into ") + box->objectName() + QStringLiteral(": ") + text);
            QTest::mouseClick(box, Qt::LeftButton);
            QApplication::clipboard()->setText(text);
            ContextMenuCommand(box);
        } else {
            auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!box || !boxes.contains(box)) {
                box = boxes[Pick(boxes.size())];
                QTest::mouseClick(box, Qt::LeftButton);
            }
            const QList<RandomKey> keys = RandomNumberBoxKeys([this](unsigned n) { return Pick(n); });
            Log(QStringLiteral("keys into ") + box->objectName() + QStringLiteral(": ") +
                (keys.size() > 1 ? QStringLiteral("%1 digits").arg(keys.size()) : keys.front().text));
            for (const RandomKey& key : keys) {
                QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : box;
                QTest::sendKeyEvent(QTest::Click, target, key.key, key.text, Qt::NoModifier);
            }
        }
    }

    static void Activate(QWidget* w)
    {
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }

    // After a step: the study window is still the one loaded, on the screen
    // and active, and its boxes show numbers. False when it went away.
    bool StudyWindowStillShown(QWidget* w, const QWidget* loaded)
    {
        if (loaded != w) {
            ADD_FAILURE() << "the study window went away\n" << Trace();
            return false;
        }
        if (!w->isVisible()) {
            ADD_FAILURE() << "the study window is left hidden\n" << Trace();
            w->show();
        }
        if (!w->isActiveWindow()) Activate(w);
        CheckBoxes(*w, "study window");
        return true;
    }

    std::mt19937 rng;
    std::deque<QString> recent;
    int action = 0;
};

// A randomized run over a study window of either season, in a temporary
// program folder where a save names its study.
class StudyWindowRunTest : public RandomUserTest {
protected:
    // The start of a run: a fresh study state and fresh entries, the season's
    // opening state (`useStudy`), Greek separators on odd seeds, the seed, a
    // program end that does nothing, the windows' entries (`registerEntries`)
    // and the save's file name in the test folder.
    void BeginStudyWindowRun(const std::function<void()>& useStudy, const std::function<void()>& registerEntries)
    {
        ResetStudyState();
        Entries = WindowEntries{};
        useStudy();
        if (GetParam() % 2) UseGreekSeparators();
        rng.seed(GetParam());
        StudyWindow::SetProgramEndHandler([] {});
        registerEntries();
        // A save names a study in the test folder, as the file dialog would.
        Entries.ShowStudyFileDialog = [this] { Study.FileName = folder.file(QStringLiteral("monkey")); };
    }

    // The end of a run: the study window still loaded is closed without
    // ending the program; the handlers and entries are cleared.
    void EndStudyWindowRun(QWidget* loaded)
    {
        if (loaded) {
            Study.SeasonChanging = -1;
            loaded->close();
            QApplication::processEvents();
        }
        platform::SetModalHandler({});
        platform::SetMessageResponder({});
        StudyWindow::SetProgramEndHandler({});
        Entries = WindowEntries{};
    }

    // The study state holds no NaN or infinity.
    void CheckStudyState()
    {
        const std::string bad = NonFiniteMember(Study);
        if (!bad.empty()) ADD_FAILURE() << "study state holds " << bad << "\n" << Trace();
    }

    // The study's input and results work files, where present, read back
    // whole, with finite numbers.
    void CheckStudyWorkFiles()
    {
        if (QFile::exists(StudyInputFilePath())) {
            QString kind;
            StudyState copy;
            EXPECT_EQ(ReadStudyInputFile(kind, copy), RecordStatus::Ok) << "PSY_DAT.TMP\n" << Trace();
            EXPECT_EQ(NonFiniteMember(copy), "") << "PSY_DAT.TMP\n" << Trace();
        }
        if (QFile::exists(StudyResultsFilePath())) {
            QString kind;
            int16_t code = 0;
            StudyState copy;
            EXPECT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code, copy), RecordStatus::Ok)
                << "PSY_RES.TMP\n" << Trace();
            EXPECT_EQ(NonFiniteMember(copy), "") << "PSY_RES.TMP\n" << Trace();
        }
    }

    TestFolder folder;
};
