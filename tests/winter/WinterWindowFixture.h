// A winter study window on the offscreen platform, with a temporary program
// folder, English separators, scripted message boxes and a recorded results
// window.
#pragma once

#include "StudyTestSupport.h"
#include "shell/Entries.h"
#include "shell/RecordFiles.h"
#include "shell/StudyState.h"
#include "winter/FrmPsyDaW.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// What the results work file holds, read in the current layout.
struct WinterResultsFile {
    RecordStatus status = RecordStatus::CannotOpen;
    QString kind;
    int16_t unitCode = -1;
    StudyState s;
};

inline WinterResultsFile ReadWinterResultsFile(const QString& path = StudyResultsFilePath())
{
    WinterResultsFile f;
    f.status = ReadStudyResultsFile(ResultsLayout::Current, f.kind, f.unitCode, f.s, path);
    return f;
}

// The study state the winter window opens on from the season choice.
inline void UseWinterWindowStudy(const QString& title)
{
    UseEnglishSeparators();
    Study.IndependentStudy = -1;
    Study.DataFormActive = -1;
    Study.IsWinter = -1;
    Study.StudyTitle = title;
}

// Types into a box as a user does: focus in, the old text deleted, the keys,
// then the focus moved on to `next`.
inline void TypeInto(QLineEdit* box, const QString& keys, QWidget* next)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, keys);
    next->setFocus();
}

// A winter study as a user types it: the outdoor and room relative
// humidities, the load, the fresh-air amount, and either the summer air flow
// of the same unit or the coil leaving temperature of another one.
struct TypedWinterStudy {
    int units = 5;             // position in the units list
    QString envDB = "32", envRH = "80";
    QString spaDB = "68", spaRH = "40";
    QString sens = "30000";
    int kind = 0;
    QString amount = "200";
    bool sameUnit = true;
    QString summerFlow = "500";
    QString coil;              // typed into the coil list; empty keeps its item
};

inline void TypeWinterStudy(FrmPsyDaW& w, const TypedWinterStudy& t)
{
    w.CboUnits->setCurrentIndex(t.units);
    w.CboKind->setCurrentIndex(t.kind);
    if (w.OptAmount->isEnabled()) w.OptAmount->click();
    TypeInto(w.TxtEnvDB, t.envDB, w.CboKind);
    w.CmdRHn->click();
    TypeInto(w.TxtEnvRH, t.envRH, w.TxtSpaDB);
    TypeInto(w.TxtSpaDB, t.spaDB, w.CboKind);
    w.CmdRHx->click();
    TypeInto(w.TxtSpaRH, t.spaRH, w.CboKind);
    if (t.kind != 3) TypeInto(w.TxtSens, t.sens, w.CboKind);
    if (t.kind != 1) TypeInto(w.TxtAmount, t.amount, w.CboKind);
    w.CboKindy->setCurrentIndex(t.sameUnit ? 1 : 0);
    if (t.sameUnit) TypeInto(w.TxtSF, t.summerFlow, w.CboKind);
    else if (!t.coil.isEmpty()) w.CboTo->setEditText(t.coil);
}

class WinterWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        UseWinterWindowStudy(QStringLiteral("Μελέτη χειμώνα"));
        Entries.ShowResultsWindow = [this] {
            ++resultsShown;
            results = ReadWinterResultsFile();
        };
        FrmPsyDaW::SetProgramEndHandler([this] { ++programEnded; });
        Open();
    }

    void TearDown() override
    {
        if (w) {
            Study.SeasonChanging = -1;   // closing the test window ends nothing
            w->close();
        }
        w.reset();
        FrmPsyDaW::SetProgramEndHandler({});
        Entries = WindowEntries{};
    }

    void Open()
    {
        w = std::make_unique<FrmPsyDaW>();
        w->show();
        QApplication::setActiveWindow(w.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }

    // Types into a box, then moves the focus to `next`, or to the kind list.
    void Type(QLineEdit* box, const QString& keys, QWidget* next = nullptr)
    {
        TypeInto(box, keys, next ? next : static_cast<QWidget*>(w->CboKind));
    }

    void Enter(QWidget* box) { QTest::keyClick(box, Qt::Key_Return); }

    // The message boxes shown, answered from a list; a box not answered fails.
    QString Answer(std::initializer_list<MsgAnswer> answers)
    {
        messages.shown.clear();
        messages.answers = answers;
        return {};
    }

    TestFolder folder;
    ScriptedMessages messages;
    std::unique_ptr<FrmPsyDaW> w;
    int resultsShown = 0;
    int programEnded = 0;
    WinterResultsFile results;
};
