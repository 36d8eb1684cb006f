// A saved study opens to the numbers it was saved with: every value of the
// study file is in the units its unit code says, the file keeps the inputs as
// typed, and opening and calculating it again shows the texts the results
// window showed when it was saved, after a switch of units in either
// direction and after a new supply temperature, in both seasons.
#include "SeamsFixture.h"
#include "shell/RecordFiles.h"
#include "shell/StudyTitleFile.h"

#include <QFile>

// Typed in Btu/h with °F, switched to metric and saved: the study opens in
// kcal/h with its loads in kcal/h, and calculates to what was shown.
TEST_F(SeamsTest, SummerSavedAfterASwitchToMetricOpensInKcalAndCalculatesAlike)
{
    const QString path = folder.file(QStringLiteral("Μετρική.AIR"));
    Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
    TypedSummer t;
    t.unit = 5;
    t.envDB = "90", t.envRH = "54", t.spaDB = "79", t.spaRH = "50";
    t.sens = "44040", t.lat = "8808", t.amount = "163";
    Type(t);
    std::map<QString, QString> shown;
    ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
        res.CmdUnitsR->click();   // metric
        EXPECT_TRUE(messages.shown.empty()) << messages.LastText().toStdString();
        shown = Texts(res);
        res.CmdSaveR->click();
        EXPECT_EQ(Study.DataNotSaved, 0);
    }));
    EXPECT_EQ(shown["TxtUnSens"], QStringLiteral("[Kcal/h]"));
    EXPECT_EQ(shown["TxtSens"], QStringLiteral("11,090.62"));
    EXPECT_EQ(shown["TxtFlowRate"], QStringLiteral("3,570.0"));
    EXPECT_EQ(ReadStudyTitleFile(folder.file(QStringLiteral("Μετρική.TAS"))).unitWord, QStringLiteral("KCAL"));

    const std::map<QString, QString> again = OpenAndCalculate(path);
    EXPECT_EQ(w->CboUnits->currentIndex(), 1);   // kcal/h
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("11,090.62"));
    EXPECT_EQ(w->TxtAmount->text(), QStringLiteral("277.1"));
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("32.2"));
    EXPECT_EQ(again, shown);
}

// The room that takes the outdoor air's humidity: the results show the
// humidity it takes, the file keeps the humidity typed, and the study opens
// and calculates along the same road.
TEST_F(SeamsTest, SummerRoomTakingTheOutdoorHumidityIsSavedAsTyped)
{
    const QString path = folder.file(QStringLiteral("Ξηρός.AIR"));
    Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
    TypedSummer t;
    t.unit = 3;   // refrigeration tons
    t.envDB = "32.8", t.envRH = "30", t.spaDB = "24.6", t.spaRH = "55";
    t.sens = "13", t.lat = "1", t.amount.clear(), t.percent = "40";
    Type(t);
    std::map<QString, QString> shown;
    ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
        shown = Texts(res);
        res.CmdSaveR->click();
    }));
    // Its fresh air takes up the latent load: a dry coil, the room shown at
    // the outdoor humidity.
    EXPECT_EQ(shown["TxtSpaRH"], QStringLiteral("48.4"));   // the humidity it takes
    EXPECT_EQ(shown["TxtDB_T"], QStringLiteral("13.70"));
    EXPECT_EQ(shown["TxtPower"], QStringLiteral("16.436"));
    StudyState file;
    QString kind;
    int16_t code = 0;
    ASSERT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code, file, path), RecordStatus::Ok);
    EXPECT_EQ(file.RoomRH, 55.0f);

    const std::map<QString, QString> again = OpenAndCalculate(path);
    EXPECT_EQ(w->TxtSpaRH->text(), QStringLiteral("55.0"));
    EXPECT_EQ(again, shown);
}

// Switched to English and saved: the summer flow and the coil leaving
// temperature are saved in °F and CFM with the rest, and the study opens and
// calculates to what was shown.
TEST_F(SeamsWinterTest, SavedAfterASwitchToEnglishKeepsTheSummerFlowAndCoilTemperatureInItsUnits)
{
    TypedWinterStudy t;
    t.units = 0;   // W
    t.envDB = "2.6", t.envRH = "75", t.spaDB = "21.1", t.spaRH = "40";
    t.sens = "28765", t.amount = "824", t.sameUnit = true, t.summerFlow = "15459";
    TypeWinterStudy(*w, t);
    const QString same = folder.file(QStringLiteral("Ίδια.WIR"));
    const std::map<QString, QString> shown = CalculateSwitchSave(same, 1);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.at("TxtSpecial"), QStringLiteral("9,093.5"));   // CFM
    const std::map<QString, QString> again = OpenAndCalculate(same);
    EXPECT_EQ(w->CboUnits->currentIndex(), 5);
    EXPECT_EQ(w->TxtSF->text(), QStringLiteral("9,093.5"));
    EXPECT_EQ(again, shown);

    // Another unit whose coil leaves the air at 40 °C: 104 °F.
    CloseWindow();
    ResetStudyState();
    OpenWindow(QStringLiteral("Μελέτη χειμώνα"));
    t.sameUnit = false;
    t.coil = "40";
    TypeWinterStudy(*w, t);
    const QString other = folder.file(QStringLiteral("Άλλη.WIR"));
    const std::map<QString, QString> shownOther = CalculateSwitchSave(other, 1);
    ASSERT_FALSE(shownOther.empty());
    const std::map<QString, QString> againOther = OpenAndCalculate(other);
    EXPECT_EQ(w->CboTo->currentText(), QStringLiteral("104"));
    EXPECT_EQ(againOther, shownOther);
}

// Winter fresh air wetter than the room: the room takes its humidity in the
// results, and the file keeps the humidity typed, in either unit system.
TEST_F(SeamsWinterTest, RoomTakingTheOutdoorHumidityIsSavedAsTyped)
{
    for (const int switches : {0, 1}) {
        SCOPED_TRACE(switches);
        CloseWindow();
        ResetStudyState();
        OpenWindow(QStringLiteral("Μελέτη χειμώνα"));
        TypedWinterStudy t;
        t.units = 1;   // kcal/h
        t.envDB = "14", t.envRH = "95", t.spaDB = "20", t.spaRH = "35";
        t.sens = "12000", t.amount = "900", t.sameUnit = true, t.summerFlow = "4000";
        TypeWinterStudy(*w, t);
        const QString path = folder.file(QStringLiteral("Υγρός%1.WIR").arg(switches));
        const std::map<QString, QString> shown = CalculateSwitchSave(path, switches);
        ASSERT_FALSE(shown.empty());
        EXPECT_NE(shown.at("TxtSpaRH"), QStringLiteral("35.0"));   // the humidity it takes
        const std::map<QString, QString> again = OpenAndCalculate(path);
        EXPECT_EQ(w->TxtSpaRH->text(), QStringLiteral("35.0"));
        EXPECT_EQ(again, shown);
    }
}
