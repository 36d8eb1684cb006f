// A summer study window on the offscreen platform, with a temporary program
// folder, English separators, scripted message boxes and a recorded results
// window.
#pragma once

#include "TestSupport.h"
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

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class SummerWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        Study.ThousandsSep = QStringLiteral(",");
        Study.DecimalSep = QStringLiteral(".");
        Study.ThousandsSepCode = ',';
        Study.DecimalSepCode = '.';
        Study.IndependentStudy = -1;
        Study.DataFormActive = -1;
        Study.IsSummer = -1;
        Study.StudyTitle = QStringLiteral("Μελέτη δοκιμής");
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

    // Types into a box as a user does: focus in, keys, focus out (to `next`,
    // or the kind list when none is given).
    void Type(QLineEdit* box, const QString& keys, QWidget* next = nullptr)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, keys);
        (next ? next : static_cast<QWidget*>(w->CboKind))->setFocus();
    }

    void Enter(QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }

    // The worked study in °F: outdoor 95/75 °F, room 78/65 °F, 100000 and
    // 20000 Btu/h, 1000 CFM of fresh air, mixing.
    void TypeWorkedEnglishStudy()
    {
        w->CboUnits->setCurrentIndex(5);
        Type(w->TxtEnvDB, QStringLiteral("95"));
        w->CmdWBn->click();
        Type(w->TxtEnvWB, QStringLiteral("75"), w->TxtSpaDB);
        Type(w->TxtSpaDB, QStringLiteral("78"));
        w->CmdWBx->click();
        Type(w->TxtSpaWB, QStringLiteral("65"), w->TxtSens);
        Type(w->TxtSens, QStringLiteral("100000"), w->TxtLat);
        Type(w->TxtLat, QStringLiteral("20000"), w->TxtAmount);
        Type(w->TxtAmount, QStringLiteral("1000"));
    }

    TestFolder folder;
    std::unique_ptr<FrmPsyDat> w;
    int resultsShown = 0;
    int programEnded = 0;
};
