// One study, one set of numbers: a summer study saved in the other unit
// system opens in its own units; a new supply temperature gives one state of
// the unit that the window, the chart, the diagram and the printout all show;
// each value reads alike everywhere and a unit switch there and back shows the
// texts shown before.
#include "SeamsFixture.h"
#include "shell/StudyTitleFile.h"

#include <QFile>

TEST_F(SeamsTest, SummerStudySavedInTheOtherUnitSystemOpensInTheUnitsOfItsValues)
{
    const QString path = folder.file(QStringLiteral("Αγγλική.AIR"));
    Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
    Type({});   // metric, kcal/h
    ASSERT_TRUE(Calculate([](FrmPSRes& res) {
        res.CmdUnitsR->click();   // English
        res.CmdSaveR->click();
    }));
    ASSERT_TRUE(QFile::exists(path));

    // The title file may come from another save (one killed between the two
    // files): the study file's own unit code decides.
    for (const QString& titleWord : {QStringLiteral("KCAL"), QStringLiteral("WATT"), QStringLiteral("BTUh")}) {
        SCOPED_TRACE(titleWord.toStdString());
        ASSERT_TRUE(WriteStudyTitleFile(folder.file(QStringLiteral("Αγγλική.TAS")), QStringLiteral("Τίτλος"),
                                        titleWord));
        CloseWindow();
        ResetStudyState();
        UseSummerWindowStudy(QString());
        OpenWindow();
        Entries.ShowStudyFileDialog = [path] { Study.FileName = path; };
        w->CmdPSOpen->click();
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(w->CboUnits->currentIndex(), 5);   // Btu/h with °F
        EXPECT_EQ(w->TxtDBUnits->text(), QStringLiteral("[°F]"));
        EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("95.0"));
        EXPECT_NEAR(ParseNumber(w->TxtSens->text()), 8600 * 3.970923, 0.1);
        // And it calculates again, in °F, to the same results.
        std::map<QString, QString> again;
        ASSERT_TRUE(Calculate([&](FrmPSRes& res) { again = Texts(res); }));
        EXPECT_EQ(again[QStringLiteral("TxtEnvDB")], QStringLiteral("95.00"));
        EXPECT_EQ(again[QStringLiteral("TxtDBUnits")], QStringLiteral("[°F]"));
        messages.shown.clear();
    }
}

// After a new supply temperature the unit runs on the new air flow: the
// mixing point of that flow (a fresh-air amount is a smaller share of it), the
// coil leaving point, capacity and reheat of that flow; the chart, the diagram
// and the printout show that same state.
TEST_F(SeamsTest, NewSupplyTemperatureGivesOneStateOfTheUnitEverywhere)
{
    Type({});   // room 25 °C, 1,500 m³/h of fresh air
    std::map<QString, QString> window, diagram;
    ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
        NewSupplyTemperature(res, QStringLiteral("19"));
        ASSERT_FALSE(res.ShpVee->isHidden());
        window = Texts(res);
        res.CmdPSPlot->click();
        diagram = DiagramTexts(res);
        const StudyState& s = Study;
        // Mixing point of the new flow (°C and m³/h mix alike).
        const double share = s.FreshAirFlow / s.NewAirFlow;
        EXPECT_NEAR(s.MixDB, share * s.OutDB + (1 - share) * s.RoomDB, 0.06);
        // Reheat from the coil leaving point to the supply air, and the
        // capacity from the mixing point to it, both on the new flow.
        const double cfm = s.NewAirFlow / 1.7;
        const double reheatBtuh = 1.08 * cfm * (s.NewSupplyDB - s.NewCoilDB) * 9 / 5;
        EXPECT_NEAR(s.NewReheat * 3.970923, reheatBtuh, 0.01 * reheatBtuh + 30);
        const double capacityBtuh = 4.45 * cfm * (s.MixH - s.NewCoilH) / (0.2518301785 / 0.45359);
        EXPECT_NEAR(s.NewCoilLoad * 3.970923, capacityBtuh, 0.01 * capacityBtuh);
        // The supply air carries the room's sensible load.
        EXPECT_NEAR(1.08 * cfm * (s.RoomDB - s.NewSupplyDB) * 9 / 5, s.SensLoad * 3.970923, 0.01 * s.SensLoad * 3.97);
        EXPECT_LE(s.NewCoilDB, s.NewSupplyDB);
        EXPECT_LE(s.NewCoilWB, s.NewCoilDB + 0.2);

        // The printout: the same points.
        const QVector<SheetWrite> cells = ResultsCellMap(s);
        EXPECT_EQ(CellText(cells, "B29"), window[QStringLiteral("TxtDB_M")]);
        EXPECT_EQ(CellText(cells, "B31"), window[QStringLiteral("TxtH_M")]);
        EXPECT_EQ(CellText(cells, "B44"), window[QStringLiteral("TxtDB_T")]);
        EXPECT_EQ(CellText(cells, "B47"), window[QStringLiteral("TxtFlowRate")]);
        EXPECT_EQ(CellText(cells, "B49"), window[QStringLiteral("TxtPower")]);
        EXPECT_EQ(CellText(cells, "B42"), window[QStringLiteral("TxtReheat")]);
        EXPECT_EQ(CellText(cells, "B34"), ShownText(Shown::Temperature, s.NewCoilDB));
    }));
    ASSERT_EQ(charts.size(), 1u);
    const ChartProcessRecord& p = charts[0].Process;
    // The chart: the same mixing, coil leaving and supply points.
    EXPECT_EQ(ShownText(Shown::Temperature, p.M.DryBulb), window[QStringLiteral("TxtDB_M")]);
    EXPECT_EQ(ShownText(Shown::Temperature, p.S.DryBulb), window[QStringLiteral("TxtDB_T")]);
    EXPECT_EQ(ShownText(Shown::Temperature, p.T.DryBulb), diagram[QStringLiteral("TxtDB_T")].section(' ', 0, 0));
    // The diagram: the same points as the window, read alike.
    EXPECT_EQ(diagram[QStringLiteral("TxtDB_M")], window[QStringLiteral("TxtDB_M")] + QStringLiteral(" [°C]"));
    EXPECT_EQ(diagram[QStringLiteral("Txt_h_M")].section(' ', 0, 0), window[QStringLiteral("TxtH_M")]);
    EXPECT_EQ(diagram[QStringLiteral("TxtDB_S")], window[QStringLiteral("TxtDB_T")] + QStringLiteral(" [°C]"));
    EXPECT_EQ(diagram[QStringLiteral("Txt_h_S")].section(' ', 0, 0), window[QStringLiteral("TxtH_T")]);
    EXPECT_TRUE(messages.shown.empty() || messages.shown.size() == 1u);   // only the unsaved-study question
}

// Each value reads alike in the window, the diagram and the printout, and a
// switch of units there and back shows exactly the texts shown before, in
// every load unit (kW and tons with three decimals).
TEST_F(SeamsTest, EveryValueReadsAlikeAndASwitchThereAndBackShowsTheSameTexts)
{
    const struct {
        const char* name;
        TypedSummer typed;
    } cases[] = {
        {"kW, amount", {2, 0, "35", "40", "25", "18.5", "29.575", "5.25", "1500", {}, {}}},
        {"tons, percent", {3, 0, "33", "45", "24", "17.5", "8.4", "1.75", {}, "20", {}}},
        {"W, recirculation", {0, 1, "34", "40", "26", "19", "10000", "2000", {}, {}, {}}},
        {"English", {5, 0, {}, {}, {}, {}, {}, {}, "1000", {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CloseWindow();
        ResetStudyState();
        UseSummerWindowStudy(QStringLiteral("Μελέτη"));
        OpenWindow();
        Type(c.typed);
        ASSERT_TRUE(Calculate([&](FrmPSRes& res) {
            const std::map<QString, QString> before = Texts(res);
            const std::map<QString, QString> diagram = DiagramTexts(res);
            EXPECT_EQ(diagram.at(QStringLiteral("Txt_h_M")).section(' ', 0, 0), before.at(QStringLiteral("TxtH_M")));
            // The window's leaving air is the supply point where one was computed.
            const QString leaving = HasSupplyPoint(Study) ? QStringLiteral("TxtDB_S") : QStringLiteral("TxtDB_T");
            EXPECT_EQ(diagram.at(leaving).section(' ', 0, 0), before.at(QStringLiteral("TxtDB_T")));
            const QVector<SheetWrite> cells = ResultsCellMap(Study);
            for (const auto& [cell, box] : {std::pair{"B31", "TxtH_M"}, std::pair{"B29", "TxtDB_M"},
                                            std::pair{"B47", "TxtFlowRate"}, std::pair{"B49", "TxtPower"},
                                            std::pair{"B12", "TxtEnvDB"}, std::pair{"B14", "TxtEnvRH"}})
                EXPECT_EQ(CellText(cells, QString::fromLatin1(cell)), before.at(QString::fromLatin1(box))) << cell;

            res.CmdUnitsR->click();
            res.CmdUnitsR->click();
            EXPECT_EQ(Texts(res), before);
        }));
    }
}
