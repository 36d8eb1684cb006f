// The process window on the offscreen platform with a temporary program
// folder, English separators, a fresh state of the process and scripted file
// dialogs.
#pragma once

#include "StudyTestSupport.h"
#include "process/FrmPS.h"
#include "shell/Numbers.h"
#include "shell/StudyState.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

class ProcessWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        ResetProcessState();
        UseEnglishSeparators();
        QDir(folder.path()).mkpath(QStringLiteral("PSFiles/XLFiles"));
        FrmPS::SetFileDialog([this](QWidget*, bool save, const QString& dir, const QString& filter,
                                    const QString& preset) {
            dialogs.push_back({save, dir, filter, preset});
            if (fileAnswers.empty()) {
                ADD_FAILURE() << "Unexpected file dialog";
                return QString();
            }
            const QString answer = fileAnswers.front();
            fileAnswers.pop_front();
            return answer;
        });
        Open();
    }

    void TearDown() override
    {
        w.reset();
        FrmPS::SetFileDialog({});
    }

    void Open()
    {
        w = std::make_unique<FrmPS>();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    void Reopen()
    {
        w.reset();
        Open();
    }

    // Gives the box the focus, types into it and leaves it for `next` (the
    // calculate button when none is given).
    void Type(QLineEdit* box, const QString& keys, QWidget* next = nullptr)
    {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, keys);
        (next ? next : static_cast<QWidget*>(w->CmdCalc))->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // The worked process in English units, both wet bulbs given by typing
    // them without choosing: 1000 CFM from 80/67 °F to 55/50 °F.
    void TypeEnglishWorkedProcess()
    {
        w->OptEnglish->click();
        Type(w->TxtFlowRate, QStringLiteral("1000"));
        Type(w->TxtTDBin, QStringLiteral("80"));
        Type(w->TxtTWBin, QStringLiteral("67"));
        Type(w->TxtTDBout, QStringLiteral("55"));
        Type(w->TxtTWBout, QStringLiteral("50"));
    }

    // A metric process with the wet bulb of the initial state and the relative
    // humidity of the final state chosen and given: 3400 m³/h from 26.7 °C /
    // 19.4 °C to 12.8 °C at 90 %.
    void TypeMetricProcess()
    {
        const QString point = Study.DecimalSep;
        Type(w->TxtFlowRate, QStringLiteral("3400"));
        Type(w->TxtTDBin, QStringLiteral("26") + point + QStringLiteral("7"));
        w->CmdWBin->click();
        Type(w->TxtTWBin, QStringLiteral("19") + point + QStringLiteral("4"));
        Type(w->TxtTDBout, QStringLiteral("12") + point + QStringLiteral("8"));
        w->CmdRHout->click();
        Type(w->TxtRHout, QStringLiteral("90"));
    }

    // The answers for the next message boxes; the boxes shown so far are
    // forgotten.
    void Answer(std::initializer_list<MsgAnswer> answers)
    {
        boxes.shown.clear();
        boxes.answers.assign(answers);
    }

    // Every text shown by the 13 value boxes.
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const QLineEdit* box : {w->TxtFlowRate, w->TxtTDBin, w->TxtTWBin, w->TxtRHin, w->TxtWin, w->TxtHin,
                                     w->TxtTDBout, w->TxtTWBout, w->TxtRHout, w->TxtWout, w->TxtHout, w->TxtSens,
                                     w->TxtLat})
            texts << box->text();
        return texts;
    }

    struct DialogCall {
        bool save;
        QString folder, filter, preset;
    };

    TestFolder folder;
    // Every message box of a test is answered from here; one that is not
    // expected fails the test.
    ScriptedMessages boxes;
    std::unique_ptr<FrmPS> w;
    std::deque<QString> fileAnswers;
    std::vector<DialogCall> dialogs;
};
