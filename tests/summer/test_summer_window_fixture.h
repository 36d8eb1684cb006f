// A summer study window on the offscreen platform, with a temporary program
// folder, English separators, scripted message boxes and a recorded results
// window.
#pragma once

#include "SummerStudyFixture.h"
#include "shell/Entries.h"
#include "shell/StudyState.h"
#include "summer/FrmPsyDat.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

class SummerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        UseSummerWindowStudy(QStringLiteral("Μελέτη δοκιμής"));
        Entries.ShowResultsWindow = [this] { ++resultsShown; };
        FrmPsyDat::SetProgramEndHandler([this] { ++programEnded; });
        Open();
    }

    void TearDown() override
    {
        if (w) {
            Study.SeasonChanging = -1;   // closing the test window ends nothing
            w->close();
        }
        w.reset();
        FrmPsyDat::SetProgramEndHandler({});
        Entries = WindowEntries{};
    }

    // Closes the window (without ending the program) and loads a new one.
    void Reopen()
    {
        Study.SeasonChanging = -1;
        w->close();
        w.reset();
        Open();
    }

    void Open()
    {
        w = std::make_unique<FrmPsyDat>();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // Types into a box, then moves the focus to `next`, or to the kind list
    // when none is given.
    void Type(QLineEdit* box, const QString& keys, QWidget* next = nullptr)
    {
        TypeIntoBox(box, keys, next ? next : static_cast<QWidget*>(w->CboKind));
    }

    void Enter(QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }

    TestFolder folder;
    std::unique_ptr<FrmPsyDat> w;
    int resultsShown = 0;
    int programEnded = 0;
};
