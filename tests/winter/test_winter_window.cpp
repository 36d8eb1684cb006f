// The winter study window driven as a user drives it: loading, lists and
// options with what they open and close, keys, the air-state rows, the load
// and flow caches, the change of load unit, the title button and the exit.
#include "WinterWindowFixture.h"
#include "files/FrmThemaInd.h"
#include "shell/FrmPSSW.h"
#include "shell/StudyTitleFile.h"
#include "shell/Numbers.h"
#include "winter/WinterChecks.h"
#include "winter/WinterInputs.h"

#include <QClipboard>
#include <QFile>
#include <QKeyEvent>


TEST_F(WinterWindowTest, LoadsWithItsCaptionsListsAndDefaults)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ΨΥΧΡΟΜΕΤΡΙΚΟΙ ΥΠΟΛΟΓΙΣΜΟΙ ΑΕΡΟΣ - ΠΕΡΙΟΔΟΣ ΧΕΙΜΩΝΑ"));
    EXPECT_EQ(w->CmdPSOpen->text(), QStringLiteral(" Παλαιό Αρχείο Δεδομένων Χειμώνα "));
    EXPECT_EQ(w->Text3->text(),
              QStringLiteral("ΣΧΕΤΙΚΗ ΥΓΡΑΣΙΑ ΠΕΡΙΒΑΛΛΟΝΤΟΣ..........................................."));
    EXPECT_EQ(w->LblSF->text(), QStringLiteral("Παροχή Αέρα από το Καλοκαίρι"));
    EXPECT_EQ(w->LblTo->text(), QStringLiteral("Θερμοκρασία Εξόδου από το Στοιχείο"));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("ΕΠΙΙΛΕΓΟΥΜΕ ΤΟ :"));

    ASSERT_EQ(w->CboUnits->count(), 6);
    EXPECT_EQ(w->CboUnits->itemText(4), QStringLiteral("[Btu/h], [°C], Ενθαλπία -> [Kcal/Kg]"));
    EXPECT_EQ(w->CboUnits->currentIndex(), 0);
    ASSERT_EQ(w->CboKind->count(), 4);
    EXPECT_EQ(w->CboKind->itemText(2), QStringLiteral("100% Νωπός Αέρας που παραλαμβάνει Φορτία"));
    EXPECT_EQ(w->CboKind->currentIndex(), 0);
    ASSERT_EQ(w->CboKindy->count(), 2);
    EXPECT_EQ(w->CboKindy->itemText(1),
              QStringLiteral("Το Καλοκαίρι, θα γίνεται Ψύξη με την ΙΔΙΑ Κεντρική Κλιματιστική Μονάδα"));
    EXPECT_EQ(w->CboKindy->currentIndex(), 0);
    ASSERT_EQ(w->CboPerC->count(), 85);
    EXPECT_EQ(w->CboPerC->currentText(), QString());
    ASSERT_EQ(w->CboTo->count(), 30);
    EXPECT_EQ(w->CboTo->itemText(0), QStringLiteral("25"));
    EXPECT_EQ(w->CboTo->currentText(), QStringLiteral("45"));
    ASSERT_EQ(w->CboPerCent->count(), 20);
    EXPECT_EQ(w->CboPerCent->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(w->CboPerCent->itemText(19), QStringLiteral("5%"));
    EXPECT_TRUE(w->OptAmount->isChecked());

    EXPECT_EQ(Study.LoadUnitName, QStringLiteral("WATT"));
    EXPECT_EQ(Study.PrevLoadUnitName, QStringLiteral("WATT"));
    EXPECT_EQ(w->TxtUnSens->text(), QStringLiteral("[Watts]"));
    EXPECT_EQ(w->TxtDBUnits->text(), QStringLiteral("[°C]"));
    EXPECT_EQ(w->LblAmount->text(), QStringLiteral("Νωπός Αέρας, σε [ m³/h ]"));
    EXPECT_EQ(w->LblTherm->text(), QStringLiteral("σε [ °C ]"));
    EXPECT_EQ(w->LblSFR->text(), QStringLiteral("σε [ m³/h ]"));

    // Another unit in summer: the coil temperature is open, the summer flow not.
    EXPECT_TRUE(w->CboTo->isEnabled());
    EXPECT_FALSE(w->TxtSF->isEnabled());
    EXPECT_TRUE(w->LblThema->isVisible());
    EXPECT_EQ(w->LblThema->text(), QStringLiteral("Μελέτη χειμώνα"));
    EXPECT_TRUE(w->TxtEnvDB->hasFocus());
    EXPECT_FALSE(w->TxtWait->isVisible());
    EXPECT_EQ(w->Activated, -1);
}

TEST_F(WinterWindowTest, KindOfAirHandlingOpensAndClosesItsControls)
{
    struct Case {
        int kind;
        bool amount, perCent, loadLocked, coilList;
        int perCentIndex;
    };
    const Case cases[] = {
        {1, false, false, false, true, 0},
        {2, true, false, false, true, 0},   // the percentage list keeps its position
        {3, true, false, true, false, -1},
        {0, true, true, false, true, 0},
    };
    Type(w->TxtSpaDB, "20");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Type(w->TxtSens, "1500");
        w->CboKind->setCurrentIndex(c.kind);
        EXPECT_EQ(w->OptAmount->isEnabled(), c.amount);
        EXPECT_EQ(w->TxtAmount->isEnabled(), c.amount);
        EXPECT_EQ(w->OptPerCent->isEnabled(), c.perCent);
        EXPECT_FALSE(w->CboPerC->isEnabled());   // the amount is chosen again
        EXPECT_EQ(w->TxtSens->isReadOnly(), c.loadLocked);
        EXPECT_EQ(w->TxtSens->text().isEmpty(), c.loadLocked);
        EXPECT_EQ(w->CboPerCent->currentIndex(), c.perCentIndex);
        EXPECT_EQ(!w->CboTo->isHidden(), c.coilList);
        EXPECT_EQ(!w->TxtTempOut->isHidden(), !c.coilList);
        EXPECT_TRUE(w->LblTo->isVisible());
        if (c.kind == 3) {
            EXPECT_EQ(w->TxtTempOut->text(), QStringLiteral("20"));
        }
        if (c.kind != 1) {
            EXPECT_TRUE(w->OptAmount->isChecked());
        }
    }
}

TEST_F(WinterWindowTest, SameUnitAsksForTheSummerFlowAndAnotherForTheCoilTemperature)
{
    Study.SupplyDB = 99;
    w->CboKindy->setCurrentIndex(1);
    EXPECT_EQ(w->CboTo->currentIndex(), -1);
    EXPECT_EQ(w->CboTo->currentText(), QString());
    EXPECT_FALSE(w->CboTo->isEnabled());
    EXPECT_FALSE(w->LblTherm->isEnabled());
    EXPECT_TRUE(w->TxtSF->isEnabled());
    EXPECT_TRUE(w->TxtSF->hasFocus());
    EXPECT_EQ(Study.SupplyDB, 0.0f);

    Type(w->TxtSF, "2500");
    EXPECT_EQ(w->TxtSF->text(), QStringLiteral("2,500.0"));
    Study.SummerAirFlow = 7;
    w->CboKindy->setCurrentIndex(0);
    EXPECT_EQ(w->TxtSF->text(), QString());
    EXPECT_FALSE(w->TxtSF->isEnabled());
    EXPECT_TRUE(w->CboTo->isEnabled());
    EXPECT_EQ(w->CboTo->currentText(), QStringLiteral("45"));
    EXPECT_EQ(Study.SummerAirFlow, 0.0f);

    // With all the air fresh and no loads, another unit supplies at the room
    // temperature, shown in place of the list.
    Type(w->TxtSpaDB, "21.5");
    w->CboKind->setCurrentIndex(3);
    w->CboKindy->setCurrentIndex(1);
    w->CboKindy->setCurrentIndex(0);
    EXPECT_TRUE(w->CboTo->isHidden());
    EXPECT_FALSE(w->TxtTempOut->isHidden());
    EXPECT_EQ(w->TxtTempOut->text(), QStringLiteral("21.5"));
    Type(w->TxtSpaDB, "22");
    EXPECT_EQ(w->TxtTempOut->text(), QStringLiteral("22"));
}

TEST_F(WinterWindowTest, FreshAirOptionsSwitchBetweenAmountAndPercentage)
{
    Type(w->TxtAmount, "800");
    w->OptPerCent->click();
    EXPECT_EQ(w->TxtAmount->text(), QString());
    EXPECT_FALSE(w->TxtAmount->isEnabled());
    EXPECT_TRUE(w->CboPerC->isEnabled());
    EXPECT_EQ(w->CboPerC->currentText(), QStringLiteral("10"));

    QTest::mouseClick(w->LblAmount, Qt::LeftButton);
    EXPECT_TRUE(w->OptAmount->isChecked());
    EXPECT_TRUE(w->TxtAmount->hasFocus());
    EXPECT_EQ(w->CboPerC->currentText(), QString());
    EXPECT_FALSE(w->CboPerC->isEnabled());

    // The amount caption chooses the amount whatever the kind: with all the
    // air recirculated it opens the amount box again.
    w->CboKind->setCurrentIndex(1);
    ASSERT_FALSE(w->OptAmount->isEnabled());
    QTest::mouseClick(w->LblAmount, Qt::LeftButton);
    EXPECT_TRUE(w->OptAmount->isChecked());
    EXPECT_TRUE(w->TxtAmount->isEnabled());
    EXPECT_TRUE(w->TxtAmount->hasFocus());

    // The percentage is not offered where all the air is recirculated or fresh.
    w->CboKind->setCurrentIndex(2);
    QTest::mouseClick(w->LblPerCent, Qt::LeftButton);
    EXPECT_TRUE(w->OptAmount->isChecked());
    w->CboKind->setCurrentIndex(0);
    QTest::mouseClick(w->LblPerCent, Qt::LeftButton);
    EXPECT_TRUE(w->OptPerCent->isChecked());
    EXPECT_TRUE(w->CboPerC->lineEdit()->hasFocus());
}

TEST_F(WinterWindowTest, KeyFiltersKeepRefusedKeysOutOfTheBoxes)
{
    w->CboKindy->setCurrentIndex(1);   // opens the summer flow
    struct Case {
        QLineEdit* FrmPsyDaW::*box;
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {&FrmPsyDaW::TxtEnvDB, "-1x2.5e", "-12.5"},
        {&FrmPsyDaW::TxtEnvWB, "-3.5,", "-3.5"},
        {&FrmPsyDaW::TxtEnvRH, "-4x5.5", "45.5"},
        {&FrmPsyDaW::TxtSpaDB, "-2x0.5", "20.5"},
        {&FrmPsyDaW::TxtSpaWB, "-1 2.5", "12.5"},
        {&FrmPsyDaW::TxtSpaRH, "+40", "40"},
        {&FrmPsyDaW::TxtSens, "1.5-00e", "1.500"},   // a load in RT or kW needs its decimals
        {&FrmPsyDaW::TxtAmount, "8,0.0-", "80.0"},
        {&FrmPsyDaW::TxtSF, "2.5-00", "2.500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        QLineEdit* box = w.get()->*c.box;
        box->setReadOnly(false);
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.keys));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    }
    // A paste that could not have been typed is refused, by key; the menu
    // offers none.
    QGuiApplication::clipboard()->setText(QStringLiteral("1e30"));
    w->TxtSens->setFocus();
    w->TxtSens->clear();
    QTest::keyClick(w->TxtSens, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w->TxtSens, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w->TxtSens->text(), QString());
    EXPECT_EQ(w->TxtSens->contextMenuPolicy(), Qt::NoContextMenu);
    // Enter does nothing in the summer flow, and the coil list takes digits only.
    w->TxtSF->setText("2500");
    w->TxtSF->setFocus();
    Enter(w->TxtSF);
    EXPECT_TRUE(w->TxtSF->hasFocus());
    w->CboKindy->setCurrentIndex(0);
    w->CboTo->lineEdit()->clear();
    QTest::keyClicks(w->CboTo->lineEdit(), "5e2x0");
    EXPECT_EQ(w->CboTo->currentText(), QStringLiteral("520"));
}

// Under a decimal comma the coil list shows what it reads: the point, a
// thousands separator there, is refused aloud as in the number boxes (45.5
// would read 455), and the keypad's decimal key types the comma, whether the
// keys reach the list, which holds the focus, or its field.
TEST_F(WinterWindowTest, TheCoilListTakesOnlyTheRegionalDecimalSeparator)
{
    w.reset();
    UseGreekSeparators();
    Open();
    w->CboKindy->setCurrentIndex(0);
    QLineEdit* coil = w->CboTo->lineEdit();
    for (QWidget* target : {static_cast<QWidget*>(w->CboTo), static_cast<QWidget*>(coil)}) {
        SCOPED_TRACE(target->metaObject()->className());
        w->CboTo->setFocus();
        coil->clear();
        platform::ResetBeepCount();
        QTest::keyClicks(target, "45.");
        EXPECT_EQ(w->CboTo->currentText(), QStringLiteral("45"));
        EXPECT_EQ(platform::BeepCount(), 1);
        coil->clear();
        QTest::keyClick(target, Qt::Key_4, Qt::KeypadModifier);
        QTest::keyClick(target, Qt::Key_5, Qt::KeypadModifier);
        QTest::keyClick(target, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClick(target, Qt::Key_5, Qt::KeypadModifier);
        EXPECT_EQ(w->CboTo->currentText(), QStringLiteral("45,5"));
        EXPECT_EQ(ParseNumber(w->CboTo->currentText()), 45.5);
        EXPECT_EQ(platform::BeepCount(), 1);
    }
}

TEST_F(WinterWindowTest, LetterKeysAndEnterChooseTheHumidityToType)
{
    // A-D press the humidity buttons from any control and type nothing.
    struct Case {
        Qt::Key key;
        QLineEdit* FrmPsyDaW::*marked;
        QLineEdit* FrmPsyDaW::*focused;
    };
    const Case cases[] = {
        {Qt::Key_A, &FrmPsyDaW::TxtEnvRH, &FrmPsyDaW::TxtEnvWB},
        {Qt::Key_B, &FrmPsyDaW::TxtEnvWB, &FrmPsyDaW::TxtEnvRH},
        {Qt::Key_C, &FrmPsyDaW::TxtSpaRH, &FrmPsyDaW::TxtSpaWB},
        {Qt::Key_D, &FrmPsyDaW::TxtSpaWB, &FrmPsyDaW::TxtSpaRH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        w->TxtEnvDB->setText("-5");
        w->TxtSpaDB->setText("20");
        for (QLineEdit* box : {w->TxtEnvWB, w->TxtEnvRH, w->TxtSpaWB, w->TxtSpaRH}) box->clear();
        w->TxtSens->setFocus();
        w->TxtSens->setText("1500");
        QTest::keyClick(w->TxtSens, c.key);
        EXPECT_EQ((w.get()->*c.marked)->text(), kComputeMarker);
        EXPECT_TRUE((w.get()->*c.marked)->isReadOnly());
        EXPECT_TRUE((w.get()->*c.focused)->hasFocus());
        EXPECT_EQ(w->TxtSens->text(), QStringLiteral("1,500.00"));
    }

    // With no dry bulb the button only asks for it.
    w->TxtEnvDB->clear();
    w->TxtEnvWB->clear();
    w->CmdRHn->click();
    EXPECT_TRUE(w->TxtEnvDB->hasFocus());
    EXPECT_EQ(w->TxtEnvWB->text(), QString());

    // Enter routes: dry bulb to the relative humidity, on to the room, the
    // load to the calculate button (which it does not press).
    QTest::keyClicks(w->TxtEnvDB, "-5");
    Enter(w->TxtEnvDB);
    EXPECT_EQ(w->TxtEnvWB->text(), kComputeMarker);
    ASSERT_TRUE(w->TxtEnvRH->hasFocus());
    QTest::keyClicks(w->TxtEnvRH, "80");
    Enter(w->TxtEnvRH);
    EXPECT_TRUE(w->TxtSpaDB->hasFocus());
    Enter(w->TxtSpaDB);
    EXPECT_TRUE(w->TxtSpaRH->hasFocus());
    QTest::keyClicks(w->TxtSpaRH, "40");
    Enter(w->TxtSpaRH);
    EXPECT_TRUE(w->TxtSens->hasFocus());
    Enter(w->TxtSens);
    EXPECT_TRUE(w->CmdVantora->hasFocus());
    EXPECT_EQ(resultsShown, 0);
    w->TxtAmount->setFocus();
    Enter(w->TxtAmount);
    EXPECT_TRUE(w->TxtEnvDB->hasFocus());
}

TEST_F(WinterWindowTest, CtrlF2ShowsTheRecentStudiesOrSaysThereAreNone)
{
    int recent = 0;
    Entries.ShowRecentStudies = [&] { ++recent; };
    Answer({MsgAnswer::OK});
    QTest::keyClick(w->TxtEnvDB, Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("...! ΔΕΝ ΥΠΑΡΧΟΥΝ ΠΡΟΣΦΑΤΑ ΑΡΧΕΙΑ !..."));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);
    WriteFileBytes(folder.file("RecentFiles.txt"), QByteArray());
    QTest::keyClick(w->TxtEnvDB, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(recent, 1);
}

TEST_F(WinterWindowTest, AirStateRowsComputeTheOtherHumidity)
{
    // Values of the study that no box shows stay as they are while boxes are
    // left; only what a box computes changes.
    Study.MixDB = 50;
    Study.SupplyFlow = 1234;

    // 0 °C at 80 %: a wet bulb a little below freezing, 3.0 g/kg of water.
    Type(w->TxtEnvDB, "0", w->TxtEnvWB);
    w->CmdRHn->click();
    Type(w->TxtEnvRH, "80");
    const double wb = ParseNumber(w->TxtEnvWB->text());
    EXPECT_LT(wb, 0.0);
    EXPECT_GT(wb, -2.0);
    EXPECT_EQ(w->TxtEnvRH->text(), QStringLiteral("80"));   // kept as typed
    EXPECT_FLOAT_EQ(Study.OutWB, static_cast<float>(wb));
    EXPECT_NEAR(Study.OutWgr, 3.0, 0.1);
    EXPECT_FLOAT_EQ(Study.OutWgr * 100, std::round(Study.OutWgr * 100));   // g/kg to 0.01
    EXPECT_EQ(Study.MixDB, 50.0f);
    EXPECT_EQ(Study.SupplyFlow, 1234.0f);

    // The room: the wet bulb typed gives back the relative humidity.
    Type(w->TxtSpaDB, "20", w->TxtSpaWB);
    w->CmdWBx->click();
    EXPECT_EQ(w->TxtSpaRH->text(), kComputeMarker);
    Type(w->TxtSpaWB, "12.3");
    const double rh = ParseNumber(w->TxtSpaRH->text());
    EXPECT_GT(rh, 35.0);
    EXPECT_LT(rh, 45.0);
    EXPECT_EQ(w->TxtSpaDB->text(), QStringLiteral("20.0"));
    EXPECT_EQ(Study.OutWB, static_cast<float>(wb));   // the other air state is left alone

    // A new dry bulb keeps the relative humidity and moves the wet bulb.
    Type(w->TxtSpaDB, "22");
    EXPECT_EQ(ParseNumber(w->TxtSpaRH->text()), rh);
    EXPECT_GT(ParseNumber(w->TxtSpaWB->text()), 12.3);

    // Saturated air shows 100 %; a wet bulb above its dry bulb shows none.
    w->CmdWBn->click();
    EXPECT_EQ(w->TxtEnvRH->text(), kComputeMarker);
    Type(w->TxtEnvWB, "0");
    EXPECT_EQ(w->TxtEnvRH->text(), QStringLiteral("100.0"));
    w->TxtEnvRH->setText("x");
    Type(w->TxtEnvWB, "-0.0");   // the same number: nothing computed
    EXPECT_EQ(w->TxtEnvRH->text(), QStringLiteral("x"));
    Type(w->TxtEnvWB, "3");
    EXPECT_EQ(w->TxtEnvRH->text(), QString());

    // Leaving the relative humidity unchanged undoes the choice of its button.
    w->TxtEnvWB->clear();
    w->CmdRHn->click();
    w->TxtEnvRH->clear();
    Type(w->TxtEnvRH, "");
    EXPECT_EQ(w->TxtEnvWB->text(), QString());
    EXPECT_FALSE(w->TxtEnvRH->isReadOnly());
}

// Air the tables of the boxes do not describe (a dry bulb beyond them, below
// -10 °F too, a relative humidity above 100 %) shows no computed humidity,
// and no message: what was typed stays, and comes back computed once the air
// is air again.
TEST_F(WinterWindowTest, AirBeyondThePropertyTableShowsNoComputedHumidity)
{
    ScriptedMessages none;
    w->CboUnits->setCurrentIndex(0);
    const auto outdoor = [&] { return QStringList{w->TxtEnvDB->text(), w->TxtEnvWB->text(), w->TxtEnvRH->text()}; };
    const auto room = [&] { return QStringList{w->TxtSpaDB->text(), w->TxtSpaWB->text(), w->TxtSpaRH->text()}; };

    // The wet bulb typed.
    Type(w->TxtEnvDB, "35", w->TxtEnvWB);
    w->CmdWBn->click();
    Type(w->TxtEnvWB, "24");
    EXPECT_EQ(outdoor(), (QStringList{"35", "24.0", "40.2"}));
    for (const auto& [typed, shown] : {std::pair{"70", "70.0"}, std::pair{"-30", "-30.0"}}) {
        Type(w->TxtEnvDB, typed);
        EXPECT_EQ(outdoor(), (QStringList{shown, "24.0", ""})) << typed;
    }
    Type(w->TxtEnvDB, "35");
    EXPECT_EQ(outdoor(), (QStringList{"35.0", "24.0", "40.2"}));

    // The relative humidity typed.
    Type(w->TxtSpaDB, "20", w->TxtSpaWB);
    w->CmdRHx->click();
    Type(w->TxtSpaRH, "50");
    const QStringList room20 = room();
    ASSERT_NE(room20[1], kComputeMarker);
    Type(w->TxtSpaDB, "70");
    EXPECT_EQ(room(), (QStringList{"70.0", "", "50"}));
    Type(w->TxtSpaDB, "20");
    EXPECT_EQ(room(), (QStringList{"20.0", room20[1], "50"}));
    Type(w->TxtSpaRH, "150");
    EXPECT_EQ(room(), (QStringList{"20.0", "", "150"}));
    EXPECT_TRUE(none.shown.empty());
}

TEST_F(WinterWindowTest, FahrenheitStudyKeepsGrainsAndRoundTripsTheHumidity)
{
    w->CboUnits->setCurrentIndex(5);
    Type(w->TxtEnvDB, "32", w->TxtEnvWB);
    w->CmdRHn->click();
    Type(w->TxtEnvRH, "80");
    const QString wb = w->TxtEnvWB->text();
    EXPECT_NEAR(Study.OutWgr, 21.0, 0.7);   // gr/lb, 3.0 g/kg

    // The wet bulb found gives back the relative humidity typed.
    w->CmdWBn->click();
    Type(w->TxtEnvWB, "");
    Type(w->TxtEnvWB, wb);
    EXPECT_NEAR(ParseNumber(w->TxtEnvRH->text()), 80.0, 1.0);
    EXPECT_EQ(Study.MetricUnits, 0);
}

TEST_F(WinterWindowTest, LoadAndFlowBoxesKeepTheirValuesInEveryUnit)
{
    // Two refrigeration tons in every unit.
    w->CboUnits->setCurrentIndex(3);
    Type(w->TxtSens, "2");
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("2.00"));
    const auto& cache = Study.LoadCache;
    EXPECT_FLOAT_EQ(cache[6], 2.0f);
    EXPECT_FLOAT_EQ(cache[8], 24000.0f);
    EXPECT_NEAR(cache[0], 6043.9, 0.05);
    EXPECT_NEAR(cache[2], 7029.0, 0.05);
    EXPECT_NEAR(cache[4], 7.029, 0.0005);

    // 100000 kcal/h; a fraction is shown and kept with two decimals.
    w->CboUnits->setCurrentIndex(1);
    Type(w->TxtSens, "100000");
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("100,000.00"));
    EXPECT_NEAR(cache[6], 33.09, 0.005);
    Type(w->TxtSens, "1234.567");
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("1,234.57"));
    EXPECT_FLOAT_EQ(cache[0], 1234.57f);
    // Entering the box shows its number without thousands separators.
    w->TxtSens->setFocus();
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("1234.57"));

    // Fresh air and summer flow: m³/h and CFM.
    Type(w->TxtAmount, "1000");
    EXPECT_EQ(w->TxtAmount->text(), QStringLiteral("1,000.0"));
    EXPECT_FLOAT_EQ(Study.FreshAirCacheM3h, 1000.0f);
    EXPECT_FLOAT_EQ(Study.FreshAirCacheCFM, 588.2f);
    w->CboUnits->setCurrentIndex(5);
    w->CboKindy->setCurrentIndex(1);
    Type(w->TxtSF, "1000");
    EXPECT_FLOAT_EQ(Study.SummerFlowCacheCFM, 1000.0f);
    EXPECT_FLOAT_EQ(Study.SummerFlowCacheM3h, 1700.0f);
}

namespace {

struct ShownTexts {
    QStringList boxes;
    QString coil, therm, flow;
};

ShownTexts Shown(const FrmPsyDaW& w)
{
    ShownTexts t;
    for (QLineEdit* box : {w.TxtEnvDB, w.TxtEnvWB, w.TxtEnvRH, w.TxtSpaDB, w.TxtSpaWB, w.TxtSpaRH, w.TxtSens,
                           w.TxtAmount, w.TxtSF})
        t.boxes << box->text();
    t.coil = w.CboTo->currentText();
    t.therm = w.LblTherm->text();
    t.flow = w.LblSFR->text();
    return t;
}

} // namespace

TEST_F(WinterWindowTest, UnitChangesShowTheSameStudyAndRestoreItsTextsExactly)
{
    // A study in watts with °C temperatures, the summer unit's flow given.
    Type(w->TxtEnvDB, "-5", w->TxtEnvWB);
    w->CmdRHn->click();
    Type(w->TxtEnvRH, "80");
    Type(w->TxtEnvDB, "-5.0");
    Type(w->TxtSpaDB, "20", w->TxtSpaWB);
    w->CmdRHx->click();
    Type(w->TxtSpaRH, "40");
    Type(w->TxtSpaDB, "20.0");
    Type(w->TxtSens, "10000");
    Type(w->TxtAmount, "1000");
    w->CboKindy->setCurrentIndex(1);
    Type(w->TxtSF, "3000");
    ASSERT_EQ(w->TxtSens->text(), QStringLiteral("10,000.00"));
    // A change shows the load with two decimals; from then on the texts stay.
    w->CboUnits->setCurrentIndex(1);
    w->CboUnits->setCurrentIndex(0);
    const ShownTexts watts = Shown(*w);
    ASSERT_EQ(watts.boxes[6], QStringLiteral("10,000.00"));

    // Each unit and back to watts: the loads and flows come from their
    // caches, the temperatures convert only across the °C/°F boundary.
    struct Step {
        int units;
        const char* sens;
    };
    const Step steps[] = {{1, "8,598.55"}, {2, "10.00"}, {3, "2.85"}, {4, "34,144.20"}, {5, "34,144.20"},
                          {4, "34,144.20"}, {0, "10,000.00"}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.units);
        w->CboUnits->setCurrentIndex(step.units);
        const ShownTexts now = Shown(*w);
        EXPECT_EQ(now.boxes[6], QString::fromLatin1(step.sens));
        EXPECT_EQ(now.boxes[2], watts.boxes[2]);   // relative humidities never change
        EXPECT_EQ(now.boxes[5], watts.boxes[5]);
        if (step.units == 5) {
            EXPECT_EQ(now.boxes[0], QStringLiteral("23.0"));
            EXPECT_EQ(now.boxes[1], FormatNumber(RoundTo(float(ParseNumber(watts.boxes[1]) * 9 / 5 + 32), 1),
                                                 QStringLiteral("#,##0.0")));
            EXPECT_EQ(now.boxes[3], QStringLiteral("68.0"));
            EXPECT_FLOAT_EQ(Study.OutDB, 23.0f);
            EXPECT_FLOAT_EQ(Study.RoomDB, 68.0f);
            EXPECT_EQ(now.boxes[7], QStringLiteral("588.2"));
            EXPECT_EQ(now.boxes[8], QStringLiteral("1,764.7"));
            EXPECT_EQ(now.therm, QStringLiteral("σε [ °F ]"));
            EXPECT_EQ(now.flow, QStringLiteral("σε [ CFM ]"));
            EXPECT_EQ(w->CboTo->count(), 56);
            EXPECT_EQ(w->TxtDBUnits->text(), QStringLiteral("[°F]"));
        } else {
            for (int i : {0, 1, 3, 4, 7, 8}) EXPECT_EQ(now.boxes[i], watts.boxes[i]) << i;
            EXPECT_EQ(now.therm, QStringLiteral("σε [ °C ]"));
            EXPECT_EQ(w->CboTo->count(), 30);
        }
    }
    const ShownTexts back = Shown(*w);
    EXPECT_EQ(back.boxes, watts.boxes);
    EXPECT_EQ(back.flow, watts.flow);
    EXPECT_EQ(Study.LoadUnitName, QStringLiteral("WATT"));
    EXPECT_EQ(Study.PrevLoadUnitName, QStringLiteral("WATT"));
}

TEST_F(WinterWindowTest, UnitChangeRebuildsTheCoilListAndKeepsComputeMarkers)
{
    // 45 °C is 113 °F and back; the wet bulb still to be computed keeps its
    // marker across the change.
    Type(w->TxtEnvDB, "-5");
    w->TxtEnvWB->setText(kComputeMarker);
    Study.OutWB = 7;
    w->CboUnits->setCurrentIndex(5);
    EXPECT_EQ(w->CboTo->currentText(), QStringLiteral("113"));
    EXPECT_EQ(w->TxtEnvWB->text(), kComputeMarker);
    EXPECT_EQ(Study.OutWB, 7.0f);
    w->CboUnits->setCurrentIndex(1);
    EXPECT_EQ(w->CboTo->currentText(), QStringLiteral("45"));
    EXPECT_EQ(w->TxtEnvWB->text(), kComputeMarker);

    // Typed coil temperatures: one outside the rebuilt list, or no number,
    // leaves the list without a selection; an empty text stands for 45 °C.
    struct Case {
        int from, to;
        const char* typed;
        const char* shown;
        int count;
    };
    const Case cases[] = {
        {5, 0, "75", "", 30},     // 24 °C lies below the list
        {0, 5, "", "113", 56},
        {5, 0, "", "45", 30},
        {0, 5, "22", "", 56},     // 71.6 °F lies below the list
        {5, 1, "130", "54", 30},
        {1, 5, "999", "", 56},
        {5, 0, "0", "", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        w->CboUnits->setCurrentIndex(c.from);
        w->CboTo->setEditText(QString::fromLatin1(c.typed));
        w->CboUnits->setCurrentIndex(c.to);
        EXPECT_EQ(w->CboTo->currentText(), QString::fromLatin1(c.shown));
        EXPECT_EQ(w->CboTo->count(), c.count);
        EXPECT_EQ(w->CboTo->currentIndex(), c.shown[0] ? w->CboTo->findText(c.shown) : -1);
    }
}

TEST(WinterUnitChange, TemperaturesRoundToOneDecimalEachWay)
{
    ResetStudyState();
    UseEnglishSeparators();
    struct Case {
        const char* from;
        const char* to;
        bool toCelsius;
    };
    const Case cases[] = {
        {"92.0", "33.3", true}, {"33.3", "91.9", false}, {"70.1", "21.2", true}, {"21.2", "70.2", false},
        {"-10.0", "-23.3", true}, {"0.0", "-17.8", true}, {"-17.75", "0.1", false}, {"-5", "23.0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        WinterUnitTexts t;
        t.EnvDB = QString::fromLatin1(c.from);
        t.SpaWB = QStringLiteral("  ");   // blank: never converted
        Study.RoomWB = 3;
        const auto coil = Change_Winter_Data(t, c.toCelsius ? QStringLiteral("BTU") : QStringLiteral("KCAL"),
                                             c.toCelsius ? QStringLiteral("WATT") : QStringLiteral("BTU"));
        ASSERT_TRUE(coil.has_value());
        EXPECT_EQ(t.EnvDB, QString::fromLatin1(c.to));
        EXPECT_EQ(Study.OutDB, static_cast<float>(ParseNumber(t.EnvDB)));
        EXPECT_EQ(t.SpaWB, QStringLiteral("  "));
        EXPECT_EQ(Study.RoomWB, 3.0f);
    }
    // Between two °C units only the load changes.
    WinterUnitTexts t;
    t.EnvDB = QStringLiteral("12.34");
    EXPECT_FALSE(Change_Winter_Data(t, QStringLiteral("WATT"), QStringLiteral("BTUh")).has_value());
    EXPECT_EQ(t.EnvDB, QStringLiteral("12.34"));
}

TEST_F(WinterWindowTest, TitleButtonKeepsASnapshotOfTheDesignConditions)
{
    int titles = 0;
    Entries.ShowTitleDialog = [&] { ++titles; };
    Type(w->TxtEnvDB, "-5.5");
    Type(w->TxtSpaDB, "21");
    Type(w->TxtSpaRH, "45");
    Type(w->TxtSens, "12000");
    w->CmdThema->click();
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(ReadFileBytes(folder.file("PSDATA.TMP")), QByteArray("-5.5,0,0\r\n21,13.9,45\r\n12000\r\n"));
    EXPECT_EQ(Study.OutDB, -5.5f);
    EXPECT_EQ(Study.RoomRH, 45.0f);
}

TEST_F(WinterWindowTest, ExitButtonEndsTheProgramChangesTheSeasonOrStays)
{
    WriteFileBytes(folder.file("PSY_DAT.TMP"), "x");
    // Cancel: nothing happens.
    Answer({MsgAnswer::Cancel});
    w->SSCommand3->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("... ΕΠΙΛΕΞΤΕ ..."));
    EXPECT_EQ(messages.shown[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(messages.shown[0].defaultButton, 3);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(QFile::exists(folder.file("PSY_DAT.TMP")));
    EXPECT_EQ(programEnded, 0);

    // No: the season choice again; summer chosen opens the summer window.
    int summerShown = 0;
    Entries.StudyWindow(Season::Summer).Show = [&] { ++summerShown; };
    ModalScript season{[](QDialog& d) {
        auto* summer = d.findChild<QRadioButton*>(QStringLiteral("OptSummer"));
        ASSERT_NE(summer, nullptr);
        summer->setChecked(true);
        d.findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
    }};
    Answer({MsgAnswer::No});
    w->SSCommand3->click();
    EXPECT_EQ(summerShown, 1);
    EXPECT_EQ(programEnded, 0);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(FrmPsyDaW::Instance(), nullptr);
    EXPECT_FALSE(QFile::exists(folder.file("PSY_DAT.TMP")));
    EXPECT_EQ(Study.SeasonChanging, 0);
    w.reset();

    // Yes: the program ends.
    Open();
    Answer({MsgAnswer::Yes});
    w->SSCommand3->click();
    EXPECT_EQ(programEnded, 1);
    EXPECT_EQ(FrmPsyDaW::Instance(), nullptr);
    w.reset();
}

// A change of season leaves the opened study behind: its path names no study
// of the next season's window, so the title typed there writes no title file
// beside it (a summer study of the same name keeps its own title) and no
// printout or workbook is proposed under its name.
TEST_F(WinterWindowTest, AChangeOfSeasonLeavesTheOpenedStudysPathBehind)
{
    const QString summerTitleFile = folder.file(QStringLiteral("Κτίριο.TAS"));
    ASSERT_TRUE(WriteStudyTitleFile(summerTitleFile, QStringLiteral("Κτίριο, καλοκαίρι"), QStringLiteral("WATT")));
    const QByteArray summerTitleBytes = ReadFileBytes(summerTitleFile);
    Study.FileName = folder.file(QStringLiteral("Κτίριο.WIR"));
    Study.StudyName = QStringLiteral("Κτίριο");

    Entries.StudyWindow(Season::Summer).Show = [] {};
    ModalScript season{[](QDialog& d) {
        d.findChild<QRadioButton*>(QStringLiteral("OptSummer"))->setChecked(true);
        d.findChild<QPushButton*>(QStringLiteral("SSCommand1"))->click();
    }};
    Answer({MsgAnswer::No});
    w->SSCommand3->click();
    w.reset();
    EXPECT_EQ(Study.FileName, QString());
    EXPECT_EQ(Study.StudyName, QString());

    // The new summer study's title.
    ASSERT_NE(Study.IsSummer, 0);
    FrmThemaInd title;
    title.Text1->setText(QStringLiteral("Νέα μελέτη"));
    title.CmdOK->click();
    EXPECT_EQ(Study.StudyTitle, QStringLiteral("Νέα μελέτη"));
    EXPECT_EQ(ReadFileBytes(summerTitleFile), summerTitleBytes);
}

TEST_F(WinterWindowTest, UnloadingUnloadsTheSummerWindowWithoutEndingTheSeasonChange)
{
    // A summer window that unloads as the study windows do: it ends the
    // program unless a change of season is under way, which it clears.
    bool summerLoaded = true;
    int summerEnded = 0;
    StudyWindowEntries& summer = Entries.StudyWindow(Season::Summer);
    summer.Loaded = [&] { return summerLoaded; };
    summer.Unload = [&] {
        summerLoaded = false;
        if (Study.SeasonChanging == 0) ++summerEnded;
        else Study.SeasonChanging = 0;
    };
    Study.SeasonChanging = -1;
    w->close();
    EXPECT_FALSE(summerLoaded);
    EXPECT_EQ(summerEnded, 0);
    EXPECT_EQ(programEnded, 0);
    EXPECT_EQ(Study.SeasonChanging, 0);
    w.reset();

    summerLoaded = true;
    Open();
    w->close();
    EXPECT_EQ(summerEnded, 0);
    EXPECT_EQ(programEnded, 1);   // once, by this window
    w.reset();
}

TEST_F(WinterWindowTest, AClickIntoTheSummerFlowBoxLetsTypingReplaceItsText)
{
    // Choosing the same unit hands the focus to the summer-flow box; the
    // user's click that follows must not leave the cursor before the "0".
    w->CboKindy->setCurrentIndex(1);
    ASSERT_TRUE(w->TxtSF->hasFocus());
    w->TxtSF->setText(QStringLiteral("0"));
    w->TxtSF->selectAll();
    QTest::mouseClick(w->TxtSF, Qt::LeftButton, {}, QPoint(4, w->TxtSF->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->TxtSF->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(w->TxtSF, QStringLiteral("1000"));
    w->CboKind->setFocus();
    EXPECT_EQ(w->TxtSF->text(), QStringLiteral("1,000.0"));

    // A second click, once the user has typed, places the cursor as usual.
    Type(w->TxtAmount, "250");
    w->TxtAmount->setFocus();
    QTest::keyClick(w->TxtAmount, Qt::Key_End);
    QTest::mouseClick(w->TxtAmount, Qt::LeftButton, {}, QPoint(4, w->TxtAmount->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->TxtAmount->hasSelectedText());
}

TEST_F(WinterWindowTest, OpensWholeAndCentredOnA1366By768Screen)
{
    SmallScreen screen;
    Reopen();
    ExpectWholeAndCentred(*w, "FrmPsyDaW");
    w->grab().save(ScreenshotFolder() + QStringLiteral("/FrmPsyDaW.png"));
}

TEST_F(WinterWindowTest, AClickIntoThePercentageLetsTypingReplaceIt)
{
    // The percentage caption hands the focus to the list's field, which shows
    // "10"; the user's click that follows must not put the cursor inside it.
    QTest::mouseClick(w->LblPerCent, Qt::LeftButton);
    QLineEdit* percent = w->CboPerC->lineEdit();
    ASSERT_TRUE(percent->hasFocus());
    ASSERT_EQ(percent->text(), QStringLiteral("10"));
    QTest::mouseClick(percent, Qt::LeftButton, {}, QPoint(4, percent->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(percent->selectedText(), QStringLiteral("10"));
    QTest::keyClicks(percent, QStringLiteral("25"));
    EXPECT_EQ(w->CboPerC->currentText(), QStringLiteral("25"));
}
