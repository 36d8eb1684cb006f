// Shared set-up of the results tests: a clean study state in a temporary
// program folder, Greek regional separators, and summer studies calculated by
// the summer calculation driver exactly as the calculate button runs them.
#pragma once

#include "StudyTestSupport.h"
#include "shell/Entries.h"
#include "shell/LoadUnits.h"
#include "shell/StudyState.h"
#include "summer/SummerDriver.h"
#include "winter/WinterDriver.h"

#include <QString>
#include <gtest/gtest.h>

// Load-unit list positions plus one.
enum LoadUnit : int16_t { kWatt = 1, kKcal = 2, kKW = 3, kRT = 4, kBtuhC = 5, kBtuF = 6 };

// One summer study as typed in the summer window.
struct SummerStudy {
    const char* name;
    int16_t unit;
    QString envDB, envWB, envRH, spaDB, spaWB, spaRH;
    QString sens, lat;
    int kind;                 // 0 mixing, 1 100 % recirculation, 2/3 100 % fresh air
    QString amount;           // fresh air as an amount ("" when given as a percentage)
    QString percent;
    QString kindText = QStringLiteral("Ανάμιξη Αέρα Ανακυκλοφορίας, με Νωπό Αέρα");
};

// The worked example of the summer calculation in English units, and the same
// study typed in metric units in several load units.
inline SummerStudy EnglishWorkedExample()
{
    return {"English", kBtuF, "95", "75", "39,75", "78", "65", "49,84", "100000", "20000", 0, "1000", ""};
}

inline SummerStudy MetricStudy(int16_t unit, const QString& sens, const QString& lat)
{
    return {"Metric", unit, "35", "24", "43,4", "25", "18,5", "52,6", sens, lat, 0, "1700", ""};
}

using NullDriverView = NoStudyWindowView;

class ResultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        UseGreekSeparators();
        Study.IndependentStudy = -1;
        for (StudyWindowEntries& window : Entries.StudyWindows) {
            window.SetVisible = [this](bool visible) { studyWindowVisible.push_back(visible); };
            window.HideWait = [this] { ++waitHidden; };
        }
        // A switch of units calculates the study in the other units.
        Entries.StudyWindow(Season::Summer).RecalculateAsOpened = RecalculateOpenedSummerStudy;
        Entries.StudyWindow(Season::Winter).RecalculateAsOpened = RecalculateOpenedWinterStudy;
    }
    void TearDown() override { Entries = WindowEntries{}; }

    // Calculates the study through the summer calculation driver, which
    // writes PSY_DAT.TMP and PSY_RES.TMP, and installs the summer window's
    // load and kind texts for the results window.
    void Calculate(const SummerStudy& study)
    {
        ASSERT_TRUE(TryCalculate(study)) << study.name;
    }

    // As Calculate; false when the calculation refused the study.
    bool TryCalculate(const SummerStudy& study)
    {
        Study.NewSupplyDB = 0;   // no kept-temperature question from an earlier change
        Study.KeptSupplyDB = 0;
        SetLoadUnits(study.unit, nullptr);
        SummerDriverInput in;
        in.EnvDB = study.envDB;
        in.EnvWB = study.envWB;
        in.EnvRH = study.envRH;
        in.SpaDB = study.spaDB;
        in.SpaWB = study.spaWB;
        in.SpaRH = study.spaRH;
        in.Sens = study.sens;
        in.Lat = study.lat;
        in.Amount = study.amount;
        in.PerCent = study.percent;
        in.Thema = QStringLiteral("Μελέτη δοκιμής");
        in.KindIndex = study.kind;
        in.UnitsIndex = study.unit - 1;
        in.OptAmount = !study.amount.isEmpty();
        in.OptPerCent = study.amount.isEmpty();
        NullDriverView view;
        bool shown = false;
        Entries.ShowResultsWindow = [&shown] { shown = true; };
        const bool reached = RunSummerCalculation(in, view) == SummerRunResult::ResultsShown && shown;
        Entries.ShowResultsWindow = {};
        const SummerStudy copy = study;
        Entries.StudyWindow(Season::Summer).SensText = [copy] { return copy.sens; };
        Entries.StudyWindow(Season::Summer).LatText = [copy] { return copy.lat; };
        Entries.StudyWindow(Season::Summer).KindText = [copy] { return copy.kindText; };
        return reached;
    }

    TestFolder folder;
    ScriptedMessages messages;   // any box not scripted by a test fails it
    std::vector<bool> studyWindowVisible;
    int waitHidden = 0;
};
