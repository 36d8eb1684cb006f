// The calculate button of the winter study window: its checks and messages in
// their order, what it hands to the calculation, and the worked studies
// calculated through it.
#include "WinterWindowFixture.h"
#include "results/FrmPsFa.h"
#include "results/ResultsActions.h"
#include "results/ResultsPrintout.h"
#include "shell/Numbers.h"
#include "winter/WinterChecks.h"

namespace {

// PSY_DAT.TMP as the calculation reads it.
struct InputFile {
    RecordStatus status = RecordStatus::CannotOpen;
    QString kind;
    StudyState s;
};

InputFile ReadInputFile()
{
    InputFile f;
    f.status = ReadStudyInputFile(f.kind, f.s);
    return f;
}

} // namespace

TEST_F(WinterWindowTest, WorkedStudiesOfTheSameAndOfAnotherUnit)
{
    // The same unit in °F: room 68 °F, 30000 Btu/h, 500 CFM in summer supply
    // at 68 + 30000 / (1.08 × 500) = 123.56 °F.
    TypeWinterStudy(*w, {});
    w->CmdVantora->click();
    ASSERT_EQ(resultsShown, 1);
    const InputFile in = ReadInputFile();
    ASSERT_EQ(in.status, RecordStatus::Ok);
    EXPECT_EQ(in.kind, QStringLiteral("AAA_NA"));
    EXPECT_EQ(in.s.SupplyDB, -10000.0f);
    EXPECT_EQ(in.s.SummerAirFlow, 500.0f);
    EXPECT_EQ(in.s.SensLoad, 30000.0f);
    EXPECT_EQ(in.s.MetricUnits, 0);
    EXPECT_EQ(in.s.EnglishUnits, 1);
    EXPECT_EQ(in.s.IsWinter, 1);
    EXPECT_EQ(in.s.IsSummer, 0);
    EXPECT_EQ(in.s.FreshAirKind, QStringLiteral("C"));
    EXPECT_EQ(in.s.FreshAirAmount, 200.0f);
    ASSERT_EQ(results.status, RecordStatus::Ok);
    EXPECT_EQ(results.unitCode, 1);
    EXPECT_NEAR(results.s.GivenCoilOutDB, 123.56, 0.06);
    EXPECT_EQ(results.s.SummerAirFlow, 500.0f);
    EXPECT_EQ(Study.DataNotSaved, -1);
    EXPECT_TRUE(w->TxtWait->isVisible());   // the results window hides it
    // A heating unit: warm supply, a coil that heats, positive flows.
    EXPECT_GT(results.s.SupplyDB, results.s.RoomDB);
    EXPECT_GE(results.s.CoilDB, results.s.MixDB);
    EXPECT_LE(results.s.SupplyWB, results.s.SupplyDB);
    EXPECT_GT(results.s.SupplyFlow, 0.0f);
    EXPECT_GT(results.s.CoilLoad, 0.0f);

    // Another unit leaving the coil at 113 °F: 30000 / (1.08 × 45) = 617 CFM.
    TypedWinterStudy other;
    other.sameUnit = false;
    w->TxtWait->hide();
    TypeWinterStudy(*w, other);
    EXPECT_EQ(w->CboTo->currentText(), QStringLiteral("95"));   // position 20 of the °F list
    w->CboTo->setEditText(QStringLiteral("113"));
    w->CmdVantora->click();
    ASSERT_EQ(resultsShown, 2);
    EXPECT_EQ(ReadInputFile().s.SupplyDB, 113.0f);
    EXPECT_NEAR(results.s.SupplyFlow, 617.0, 0.5);
    EXPECT_EQ(results.s.GivenCoilOutDB, 113.0f);
    EXPECT_EQ(results.s.SummerAirFlow, 0.0f);
}

TEST_F(WinterWindowTest, MetricStudyHandsItsLoadOverInKcalPerHour)
{
    // 10000 W and 45 °C from another unit, 20 °C room at 40 %.
    TypedWinterStudy t;
    t.units = 0;
    t.envDB = "0";
    t.spaDB = "20";
    t.sens = "10000";
    t.amount = "300";
    t.sameUnit = false;
    TypeWinterStudy(*w, t);
    w->CmdVantora->click();
    ASSERT_EQ(resultsShown, 1);
    const InputFile in = ReadInputFile();
    EXPECT_FLOAT_EQ(in.s.SensLoad, 8598.5547f);
    EXPECT_EQ(in.s.SupplyDB, 45.0f);
    EXPECT_EQ(in.s.MetricUnits, 1);
    EXPECT_EQ(results.unitCode, 0);
    EXPECT_FLOAT_EQ(results.s.SensLoad, 8598.5547f);
    EXPECT_EQ(results.s.GivenCoilOutDB, 45.0f);
    EXPECT_EQ(results.s.OutDB, 0.0f);
    EXPECT_EQ(results.s.RoomDB, 20.0f);
    EXPECT_GT(results.s.SupplyFlow, 0.0f);

    // Btu/h with °C temperatures keeps the load in Btu/h both ways.
    w->TxtWait->hide();
    t.units = 4;
    t.sens = "34144";
    TypeWinterStudy(*w, t);
    w->CmdVantora->click();
    ASSERT_EQ(resultsShown, 2);
    EXPECT_EQ(ReadInputFile().s.SensLoad, 34144.0f);
    EXPECT_EQ(ReadInputFile().s.MetricUnits, 32);
    EXPECT_EQ(results.unitCode, 32);
    EXPECT_EQ(results.s.SensLoad, 34144.0f);
}

// A temperature of exactly 0 °C is a value like any other: a wet bulb of 0
// typed however (also as -0 or 0.0, before or after the wet-bulb button that
// leaves the relative humidity to be computed), or a dry bulb of 0 typed after
// the humidity, gives the outdoor air its other humidity, and the study of
// 2 °C / 0 °C outdoor air (some 68 %) is calculated and written.
TEST_F(WinterWindowTest, AZeroTemperatureGivesItsAirItsHumidity)
{
    struct Case {
        const char* what;
        std::function<void(FrmPsyDaW&)> outdoor;
        float wetBulb, rh;
    };
    const auto typeWetBulb = [](const char* typed) {
        return [typed](FrmPsyDaW& w) {
            TypeIntoBox(w.TxtEnvDB, "2", w.TxtEnvWB);
            TypeIntoBox(w.TxtEnvWB, typed, w.TxtEnvRH);
        };
    };
    const auto afterButton = [](const char* typed) {
        return [typed](FrmPsyDaW& w) {
            TypeIntoBox(w.TxtEnvDB, "2", w.TxtEnvWB);
            w.CmdWBn->click();
            EXPECT_EQ(w.TxtEnvRH->text(), kComputeMarker);
            TypeIntoBox(w.TxtEnvWB, typed, w.TxtSpaDB);
        };
    };
    const Case cases[] = {
        {"wet bulb 0", typeWetBulb("0"), 0, 68},
        {"wet bulb -0", typeWetBulb("-0"), 0, 68},
        {"wet bulb 0.0", typeWetBulb("0.0"), 0, 68},
        {"wet bulb 0 after the button", afterButton("0"), 0, 68},
        {"wet bulb -0 after the button", afterButton("-0"), 0, 68},
        {"wet bulb 0.0 after the button", afterButton("0.0"), 0, 68},
        {"wet bulb 0, then the button",
         [](FrmPsyDaW& w) {
             TypeIntoBox(w.TxtEnvDB, "2", w.TxtEnvWB);
             TypeIntoBox(w.TxtEnvWB, "0", w.TxtEnvRH);
             w.CmdWBn->click();   // keeps the 0 typed; the humidity waits again
             EXPECT_EQ(w.TxtEnvWB->text(), QStringLiteral("0.0"));
             w.TxtSpaDB->setFocus();
         },
         0, 68},
        {"dry bulb 0 after the humidity",
         [](FrmPsyDaW& w) {
             TypeIntoBox(w.TxtEnvRH, "80", w.TxtEnvDB);
             TypeIntoBox(w.TxtEnvDB, "0", w.TxtSpaDB);
         },
         -1.2f, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetStudyState();
        UseStudy();
        resultsShown = 0;
        Reopen();
        c.outdoor(*w);
        Type(w->TxtSpaDB, "21", w->TxtSpaWB);
        Type(w->TxtSpaWB, "14", w->TxtSpaRH);
        Type(w->TxtSens, "15000");
        Type(w->TxtAmount, "1500");
        w->CmdVantora->click();
        ASSERT_EQ(resultsShown, 1);
        ASSERT_EQ(results.status, RecordStatus::Ok);
        EXPECT_EQ(results.s.OutDB, c.rh == 80 ? 0.0f : 2.0f);
        EXPECT_NEAR(results.s.OutWB, c.wetBulb, 0.25);
        EXPECT_NEAR(results.s.OutRH, c.rh, 1.0);
        EXPECT_NEAR(ParseNumber(w->TxtEnvRH->text()), c.rh, 1.0);
        EXPECT_NEAR(ParseNumber(w->TxtEnvWB->text()), c.wetBulb, 0.25);
        EXPECT_GT(results.s.SupplyFlow, 0.0f);
    }
}

TEST_F(WinterWindowTest, AllAirRecirculatedAndAllAirFreshWithoutLoads)
{
    // All the air recirculated: no fresh air asked for; the amount becomes 0.1.
    TypedWinterStudy t;
    t.kind = 1;
    TypeWinterStudy(*w, t);
    w->CmdVantora->click();
    ASSERT_EQ(resultsShown, 1);
    EXPECT_EQ(w->TxtAmount->text(), QStringLiteral("0.1"));
    InputFile in = ReadInputFile();
    EXPECT_EQ(in.kind, QStringLiteral("AA_100"));
    EXPECT_EQ(in.s.FreshAirAmount, 0.0f);
    EXPECT_FLOAT_EQ(in.s.FreshAirPercent, 0.1f);
    EXPECT_EQ(in.s.FreshAirKind, QStringLiteral("C"));

    // All the air fresh, no loads, another unit: no load asked for, and the
    // coil leaves the air at the room temperature.
    w->TxtWait->hide();
    t.kind = 3;
    t.sameUnit = false;
    TypeWinterStudy(*w, t);
    EXPECT_TRUE(w->TxtSens->text().isEmpty());
    w->CmdVantora->click();
    ASSERT_EQ(resultsShown, 2);
    in = ReadInputFile();
    EXPECT_EQ(in.kind, QStringLiteral("NA_DPF"));
    EXPECT_EQ(in.s.SupplyDB, 68.0f);
    EXPECT_EQ(in.s.SensLoad, 0.0f);
    EXPECT_EQ(in.s.FreshAirLoads, 1);
}

TEST_F(WinterWindowTest, ChecksStopTheRunInTheirOrderWithTheirMessages)
{
    struct Case {
        const char* what;
        std::function<void(TypedWinterStudy&)> change;
        std::function<void(FrmPsyDaW&)> after;   // changes on the window once typed
        const char* text;                        // part of the first message
        const char* focus;
        QStringList emptied;
    };
    const Case cases[] = {
        {"outdoor too warm", [](TypedWinterStudy& t) { t.envDB = "59.1"; }, {},
         "μεταξύ -4 [°F] και 59 [°F]", "TxtEnvDB", {"TxtEnvDB", "TxtEnvWB"}},
        {"outdoor too dry", [](TypedWinterStudy& t) { t.envRH = "29"; }, {},
         "Σχετική Υγρασία Περιβάλλοντος, μεταξύ 30 % και 100 %", "TxtEnvRH", {"TxtEnvRH", "TxtEnvWB"}},
        {"room too cold", [](TypedWinterStudy& t) { t.spaDB = "58"; }, {},
         "Θερμοκρασία Χώρων, μεταξύ 59 [°F] και 92 [°F]", "TxtSpaDB", {"TxtSpaDB", "TxtSpaWB"}},
        {"room too dry", [](TypedWinterStudy& t) { t.spaRH = "34"; }, {},
         "Σχετική Υγρασία Χώρων, μεταξύ 35 % και 100 %", "TxtSpaRH", {"TxtSpaRH", "TxtSpaWB"}},
        {"room not warm enough", [](TypedWinterStudy& t) { t.envDB = "59"; t.spaDB = "67"; }, {},
         "κατά 9 [°F] ΤΟΥΛΑΧΙΣΤΟΝ", "", {}},
        {"no load", [](TypedWinterStudy& t) { t.sens = "0"; }, {},
         "Το Συνολικό Αισθητό Φορτίο των Χώρων, ΔΕΝ γίνεται Δεκτό", "TxtSens", {}},
        {"no summer flow", [](TypedWinterStudy& t) { t.summerFlow = ""; t.amount = ""; }, {},
         "Δεν έχετε δώσει την Παροχή της Μονάδας για το Καλοκαίρι", "TxtSF", {}},
        {"no fresh air", [](TypedWinterStudy& t) { t.amount = ""; }, {},
         "Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα", "CboKind", {}},   // the focus stays
        {"no percentage", {}, [](FrmPsyDaW& w) { w.OptPerCent->click(); w.CboPerC->setEditText({}); w.CboKind->setFocus(); },
         "Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα", "CboKind", {}},
        {"no coil temperature", [](TypedWinterStudy& t) { t.sameUnit = false; },
         [](FrmPsyDaW& w) { w.CboTo->setEditText({}); },
         "Δεν έχετε δώσει την Θερμοκρασία Εξόδου του Αέρα από το Στοιχείο", "", {}},
        {"coil colder than the room", [](TypedWinterStudy& t) { t.sameUnit = false; t.coil = "60"; }, {},
         "Η Θερμοκρασία Εξόδου του Αέρα από το Στοιχείο, ΔΕΝ γίνεται Δεκτή", "CboTo", {}},
        {"no title", {}, [](FrmPsyDaW& w) { w.LblThema->setText(QStringLiteral("  ")); },
         "ΔΕΝ έχετε καταχωρήσει το ΘΕΜΑ-ΤΙΤΛΟ της Μελέτης", "CmdThema", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(StudyInputFilePath());
        TypedWinterStudy t;
        if (c.change) c.change(t);
        TypeWinterStudy(*w, t);
        if (c.after) c.after(*w);
        // Only the question of a hot supply leaves an answer behind.
        Study.Answer = QStringLiteral("kept");
        {
            Answer({MsgAnswer::OK});
            w->CmdVantora->click();
            ASSERT_EQ(messages.shown.size(), 1u);
            EXPECT_TRUE(messages.shown[0].text.contains(QString::fromUtf8(c.text))) << messages.shown[0].text.toStdString();
        }
        EXPECT_EQ(Study.Answer, QStringLiteral("kept"));
        EXPECT_EQ(resultsShown, 0);
        EXPECT_EQ(Study.ErrorCode, 0);
        EXPECT_FALSE(QFile::exists(StudyInputFilePath()));
        EXPECT_FALSE(w->TxtWait->isVisible());
        if (c.focus[0]) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            const QString name = focus->objectName().isEmpty() && focus->parentWidget()
                                     ? focus->parentWidget()->objectName()
                                     : focus->objectName();
            EXPECT_EQ(name, QString::fromLatin1(c.focus));
        }
        for (const QString& name : c.emptied) EXPECT_EQ(w->findChild<QLineEdit*>(name)->text(), QString()) << name.toStdString();
        w->LblThema->setText(QStringLiteral("Μελέτη χειμώνα"));
    }
}

TEST_F(WinterWindowTest, HotSupplyAsksOrStopsAndMixingColderThanOutdoorIsRefused)
{
    // 60000 Btu/h through 500 CFM: 68 + 111.1 °F, above 150 °F, stops.
    TypedWinterStudy t;
    t.sens = "60000";
    TypeWinterStudy(*w, t);
    {
        Answer({MsgAnswer::OK});
        w->CmdVantora->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("μεγαλύτερη των 65 [°C]")));
    }
    EXPECT_EQ(resultsShown, 0);
    EXPECT_FALSE(w->TxtWait->isVisible());
    EXPECT_EQ(Study.DataNotSaved, -1);

    // 35000 Btu/h: 132.8 °F asks whether to go on.
    t.sens = "35000";
    TypeWinterStudy(*w, t);
    {
        Answer({MsgAnswer::No});
        w->CmdVantora->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNo);
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("μεγαλύτερη των 54 [°C] (-> 56 [°C])")));
    }
    EXPECT_EQ(resultsShown, 0);
    {
        Answer({MsgAnswer::Yes});
        w->CmdVantora->click();
    }
    EXPECT_EQ(resultsShown, 1);

    // More fresh air than the unit supplies.
    w->TxtWait->hide();
    t.sens = "30000";
    t.amount = "900";
    TypeWinterStudy(*w, t);
    {
        Answer({MsgAnswer::OK});
        w->CmdVantora->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Μάλλον πρέπει να γίνεται με την ίδια Μονάδα")));
    }
    EXPECT_EQ(resultsShown, 1);
    EXPECT_FALSE(w->TxtWait->isVisible());
    EXPECT_EQ(Study.ErrorCode, 0);
}

TEST_F(WinterWindowTest, FogIsRefusedWithItsReasonAndWritesNoResults)
{
    // Outdoor 29.5 °F at 42.4 % into a room of 72.4 °F at 98.4 %: the mixing
    // point holds 7 % more water than saturated air at its dry bulb.
    TypedWinterStudy t;
    t.envDB = "29.5";
    t.envRH = "42.4";
    t.spaDB = "72.4";
    t.spaRH = "98.4";
    t.sens = "3548";
    t.amount = "691";
    t.summerFlow = "1025";
    TypeWinterStudy(*w, t);
    QFile::remove(StudyResultsFilePath());
    {
        Answer({MsgAnswer::OK});
        w->CmdVantora->click();
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("*** ΑΠΑΡΑΔΕΚΤΑ ΔΕΔΟΜΕΝΑ *** "))
            << messages.shown[0].text.toStdString();
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("πέρα από τον Κορεσμό (Ομίχλη)")));
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Οι Υπολογισμοί ΔΕΝ θα γίνουν")));
    }
    EXPECT_EQ(resultsShown, 0);
    EXPECT_FALSE(QFile::exists(StudyResultsFilePath()));
    EXPECT_FALSE(w->TxtWait->isVisible());
    EXPECT_EQ(Study.ErrorCode, 0);
}

TEST_F(WinterWindowTest, AllFreshAirOfAnotherUnitIsSuppliedForItsFlow)
{
    // 2000 CFM of fresh air taking a 30000 Btu/h load, another unit leaving at
    // 113 °F (which would need 617 CFM): supplied at 68 + 30000 / 2160 = 81.9 °F.
    // The fresh-air loads are those of the 2000 CFM from 32 °F.
    TypedWinterStudy t;
    t.kind = 2;
    t.amount = "2000";
    t.sameUnit = false;
    t.coil = "113";
    TypeWinterStudy(*w, t);
    w->CmdVantora->click();
    ASSERT_EQ(resultsShown, 1);
    EXPECT_EQ(results.s.SupplyFlow, 2000.0f);
    EXPECT_EQ(results.s.SupplyDB, 81.9f);
    EXPECT_EQ(results.s.FreshAirSensLoad, 77760.0f);  // 1.08 x 2000 x 36
    // The study opens again with the coil leaving temperature typed.
    EXPECT_EQ(results.s.GivenCoilOutDB, 113.0f);
}

TEST_F(WinterWindowTest, FreshAirLoadsAreTheFreshAirsInTheBoxAndThePrintout)
{
    // 200 CFM of fresh air from 32 to 68 °F through a 500 CFM unit: 1.08 x 200
    // x 36 = 7,776 Btu/h, the figure stored, shown in the fresh-air loads box
    // and printed.
    TypeWinterStudy(*w, {});
    w->CmdVantora->click();
    ASSERT_EQ(resultsShown, 1);
    EXPECT_EQ(results.s.FreshAirSensLoad, 7776.0f);
    EXPECT_EQ(Study.FreshAirSensLoad, 7776.0f);
    QString boxText;
    {
        ModalScript modal{[&](QDialog& d) {
            boxText = dynamic_cast<FrmPsFa&>(d).Text2->text();
            d.reject();
        }};
        ShowFreshAirLoads(nullptr, QStringLiteral("[Btu/h]"), QStringLiteral("[Btu/h]"));
    }
    EXPECT_EQ(boxText, QStringLiteral("7,776.00"));
    bool printed = false;
    for (const SheetWrite& cell : ResultsCellMap(Study)) {
        if (cell.cell == QLatin1String("B39")) {
            EXPECT_DOUBLE_EQ(cell.value.toDouble(), 7776.0);
            printed = true;
        }
    }
    EXPECT_TRUE(printed);
}
