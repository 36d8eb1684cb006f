// A winter study window on the offscreen platform, with a temporary program
// folder, English separators, scripted message boxes and a recorded results
// window.
#pragma once

#include "StudyWindowFixture.h"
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

// The study state the winter window opens on from the season choice.
inline void UseWinterWindowStudy(const QString& title) { UseStudyWindowStudy(title, &StudyState::IsWinter); }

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
    TypeIntoBox(w.TxtEnvDB, t.envDB, w.CboKind);
    w.CmdRHn->click();
    TypeIntoBox(w.TxtEnvRH, t.envRH, w.TxtSpaDB);
    TypeIntoBox(w.TxtSpaDB, t.spaDB, w.CboKind);
    w.CmdRHx->click();
    TypeIntoBox(w.TxtSpaRH, t.spaRH, w.CboKind);
    if (t.kind != 3) TypeIntoBox(w.TxtSens, t.sens, w.CboKind);
    if (t.kind != 1) TypeIntoBox(w.TxtAmount, t.amount, w.CboKind);
    w.CboKindy->setCurrentIndex(t.sameUnit ? 1 : 0);
    if (t.sameUnit) TypeIntoBox(w.TxtSF, t.summerFlow, w.CboKind);
    else if (!t.coil.isEmpty()) w.CboTo->setEditText(t.coil);
}

class WinterWindowTest : public StudyWindowTest<FrmPsyDaW> {
protected:
    void UseStudy() override { UseWinterWindowStudy(QStringLiteral("Μελέτη χειμώνα")); }
    // The results window reads the results work file; so does the fixture.
    void ResultsShown() override { results = ReadResultsFile(); }

    // The message boxes shown, answered from a list; a box not answered fails.
    QString Answer(std::initializer_list<MsgAnswer> answers)
    {
        messages.shown.clear();
        messages.answers = answers;
        return {};
    }

    ScriptedMessages messages;
    ResultsFileContents results;
};
