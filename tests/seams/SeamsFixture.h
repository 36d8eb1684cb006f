// A summer study typed into the summer window as a user types it, calculated,
// and operated in the results window; what every place then shows of it.
#pragma once

#include "SummerStudyFixture.h"
#include "TestSupport.h"
#include "results/DiagramPrintout.h"
#include "results/FrmPSDiagram.h"
#include "results/FrmPSRes.h"
#include "results/FrmPSVee.h"
#include "results/ResultsEntries.h"
#include "results/ResultsPrintout.h"
#include "results/ResultsUnits.h"
#include "shell/Entries.h"
#include "shell/Numbers.h"
#include "shell/StudyState.h"
#include "shell/ValueFormats.h"
#include "summer/FrmPsyDat.h"
#include "summer/SummerEntries.h"
#include "winter/FrmPsyDaW.h"
#include "winter/WinterEntries.h"
#include "winter/WinterWindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

// One summer study as it is typed.
struct TypedSummer {
    int unit = 1;                 // position in the load-unit list (5: Btu/h with °F)
    int kind = 0;                 // 0 mixing, 1 100 % recirculation, 2 100 % fresh air with the loads
    QString envDB = "35", envRH = "40", spaDB = "25", spaWB = "18.5";
    QString sens = "8600", lat = "1720";
    QString amount = "1500";      // fresh air as an amount, or
    QString percent;              // as a percentage
    QString spaRH;                // typed in place of the room wet bulb when given
};

// The texts of every box of a window.
inline std::map<QString, QString> BoxTexts(QWidget& d)
{
    std::map<QString, QString> texts;
    for (QLineEdit* box : d.findChildren<QLineEdit*>()) texts[box->objectName()] = box->text();
    return texts;
}

// A study window shown and active; closed again without ending the program.
template <class StudyWindow>
void OpenStudyWindow(std::unique_ptr<StudyWindow>& w)
{
    w = std::make_unique<StudyWindow>();
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
}
template <class StudyWindow>
void CloseStudyWindow(std::unique_ptr<StudyWindow>& w)
{
    if (!w) return;
    Study.SeasonChanging = -1;
    w->close();
    w.reset();
}

// Calculates in the study window `w`; `inResults` runs in the results
// window, then its back button (an unsaved study is left unsaved). False when
// no results window was shown.
template <class StudyWindow>
bool CalculateThroughResults(StudyWindow& w, ModalScript& modal, ScriptedMessages& messages,
                             const std::function<void(FrmPSRes&)>& inResults)
{
    bool shown = false;
    modal.steps.push_back([&](QDialog& d) {
        auto& res = dynamic_cast<FrmPSRes&>(d);
        shown = true;
        inResults(res);
        if (res.isVisible()) {
            if (Study.DataNotSaved) messages.answers.push_back(platform::MsgAnswer::No);
            res.CmdRData->click();
        }
    });
    w.CmdVantora->click();
    if (!shown) modal.steps.clear();
    return shown;
}

class SeamsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        UseSummerWindowStudy(QStringLiteral("Μελέτη"));
        FrmPsyDat::SetProgramEndHandler([] {});
        RegisterSummerEntries();
        RegisterResultsEntries();
        Entries.ShowChart = [this](const ChartRequest& r) { charts.push_back(r); };
        OpenWindow();
    }
    void TearDown() override
    {
        CloseWindow();
        FrmPsyDat::SetProgramEndHandler({});
        Entries = WindowEntries{};
    }

    void OpenWindow() { OpenStudyWindow(w); }
    void CloseWindow() { CloseStudyWindow(w); }

    void Type(const TypedSummer& t)
    {
        if (t.unit == 5 && t.envDB.isEmpty()) {
            TypeWorkedEnglishStudy(*w);
        } else if (!t.spaRH.isEmpty()) {
            w->CboUnits->setCurrentIndex(t.unit);
            TypeIntoBox(w->TxtEnvDB, t.envDB, w->CboKind);
            w->CmdRHn->click();
            TypeIntoBox(w->TxtEnvRH, t.envRH, w->TxtSpaDB);
            TypeIntoBox(w->TxtSpaDB, t.spaDB, w->CboKind);
            w->CmdRHx->click();
            TypeIntoBox(w->TxtSpaRH, t.spaRH, w->TxtSens);
            TypeIntoBox(w->TxtSens, t.sens, w->TxtLat);
            TypeIntoBox(w->TxtLat, t.lat, w->TxtAmount);
        } else {
            w->CboUnits->setCurrentIndex(t.unit);
            TypeIntoBox(w->TxtEnvDB, t.envDB, w->CboKind);
            w->CmdRHn->click();
            TypeIntoBox(w->TxtEnvRH, t.envRH, w->TxtSpaDB);
            TypeIntoBox(w->TxtSpaDB, t.spaDB, w->CboKind);
            w->CmdWBx->click();
            TypeIntoBox(w->TxtSpaWB, t.spaWB, w->TxtSens);
            TypeIntoBox(w->TxtSens, t.sens, w->TxtLat);
            TypeIntoBox(w->TxtLat, t.lat, w->TxtAmount);
        }
        w->CboKind->setCurrentIndex(t.kind);
        if (t.kind == 1 || t.kind == 3) return;   // no fresh air to give
        if (t.percent.isEmpty() || t.kind != 0) {
            TypeIntoBox(w->TxtAmount, t.amount, w->CboKind);
        } else {
            w->OptPerCent->click();
            w->CboPerC->lineEdit()->clear();
            QTest::keyClicks(w->CboPerC->lineEdit(), t.percent);
            w->CboKind->setFocus();
        }
    }

    // Calculates; `inResults` runs in the results window, then its back
    // button (an unsaved study is left unsaved). False when no results window
    // was shown.
    bool Calculate(const std::function<void(FrmPSRes&)>& inResults)
    {
        return CalculateThroughResults(*w, modal, messages, inResults);
    }

    // A new supply temperature typed into the supply-temperature dialog.
    void NewSupplyTemperature(FrmPSRes& res, const QString& typed)
    {
        modal.steps.push_front([typed](QDialog& d) {
            auto& vee = dynamic_cast<FrmPSVee&>(d);
            vee.TxtVee->setText(typed);
            vee.CmdOK->click();
        });
        res.CmdChangeT->click();
    }

    static std::map<QString, QString> Texts(QWidget& d) { return BoxTexts(d); }

    // Opens the study saved at `path` in a summer window of its own and
    // calculates it, a raised supply temperature applied again: the texts of
    // the results window (none when it was not shown).
    std::map<QString, QString> OpenAndCalculate(const QString& path)
    {
        CloseWindow();
        ResetStudyState();
        UseSummerWindowStudy(QString());
        OpenWindow();
        Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
        messages.shown.clear();
        w->CmdPSOpen->click();
        EXPECT_TRUE(messages.shown.empty()) << messages.LastText().toStdString();
        if (Study.NewSupplyDB > 0) messages.answers = {platform::MsgAnswer::Yes};   // apply it again
        std::map<QString, QString> texts;
        Calculate([&](FrmPSRes& res) { texts = Texts(res); });
        messages.answers.clear();
        messages.shown.clear();   // the question whether to save it
        return texts;
    }

    // The diagram window the diagram button shows, read and closed.
    std::map<QString, QString> DiagramTexts(FrmPSRes& res)
    {
        std::map<QString, QString> texts;
        modal.steps.push_front([&](QDialog& d) {
            texts = Texts(d);
            dynamic_cast<FrmPSDiagram&>(d).SSCommand1->click();
        });
        res.Cmd_Dgrm->click();
        return texts;
    }

    TestFolder folder;
    ScriptedMessages messages;
    ModalScript modal{};
    std::unique_ptr<FrmPsyDat> w;
    std::vector<ChartRequest> charts;
};

// A winter window of its own, the studies typed into it, saved from the
// results window and opened again.
class SeamsWinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        FrmPsyDaW::SetProgramEndHandler([] {});
        RegisterWinterEntries();
        RegisterResultsEntries();
        Entries.ShowChart = [](const ChartRequest&) {};
        OpenWindow(QStringLiteral("Μελέτη χειμώνα"));
    }
    void TearDown() override
    {
        CloseWindow();
        FrmPsyDaW::SetProgramEndHandler({});
        Entries = WindowEntries{};
    }
    void OpenWindow(const QString& title)
    {
        UseWinterWindowStudy(title);
        OpenStudyWindow(w);
    }
    void CloseWindow() { CloseStudyWindow(w); }
    // Calculates; `inResults` runs in the results window, then its back
    // button. False when no results window was shown.
    bool Calculate(const std::function<void(FrmPSRes&)>& inResults)
    {
        return CalculateThroughResults(*w, modal, messages, inResults);
    }
    // Calculates, switches units `switches` times, saves to `path`: the texts
    // shown when saved (none when the study was refused).
    std::map<QString, QString> CalculateSwitchSave(const QString& path, int switches)
    {
        Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
        std::map<QString, QString> shown;
        Calculate([&](FrmPSRes& res) {
            for (int i = 0; i < switches; ++i) res.CmdUnitsR->click();
            shown = BoxTexts(res);
            res.CmdSaveR->click();
            EXPECT_EQ(Study.DataNotSaved, 0);
        });
        return shown;
    }
    // The study at `path` opened in a fresh window and calculated.
    std::map<QString, QString> OpenAndCalculate(const QString& path)
    {
        CloseWindow();
        ResetStudyState();
        OpenWindow(QString());
        Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
        messages.shown.clear();
        w->CmdPSOpen->click();
        EXPECT_TRUE(messages.shown.empty()) << messages.LastText().toStdString();
        std::map<QString, QString> texts;
        Calculate([&](FrmPSRes& res) { texts = BoxTexts(res); });
        messages.shown.clear();   // the question whether to save it
        return texts;
    }

    TestFolder folder;
    ScriptedMessages messages;
    ModalScript modal{};
    std::unique_ptr<FrmPsyDaW> w;
};


// The number a box or diagram text shows, without its unit.
inline double ShownNumber(const QString& text) { return ParseNumber(text.section(QLatin1Char(' '), 0, 0)); }

// A printout cell as it reads with its number format.
inline QString CellText(const QVector<SheetWrite>& cells, const QString& name)
{
    for (const SheetWrite& c : cells)
        if (c.cell == name) return FormatNumber(c.value.toDouble(), c.format);
    return QStringLiteral("(no cell)");
}
