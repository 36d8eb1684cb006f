// The summer study window driven as a user drives it: loading, keys, the
// air-state rows, loads, fresh air, kinds of air handling and load units.
#include "test_summer_window_fixture.h"
#include "summer/SummerChecks.h"
#include "summer/SummerEntries.h"
#include "summer/SummerInputs.h"
#include "shell/Numbers.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <cmath>
#include <random>

TEST_F(SummerWindowTest, LoadsWithItsCaptionsListsAndDefaults)
{
    w->grab().save(QStringLiteral("/tmp/summer_window.png"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ΨΥΧΡΟΜΕΤΡΙΚΟΙ ΥΠΟΛΟΓΙΣΜΟΙ ΑΕΡΟΣ - ΠΕΡΙΟΔΟΣ ΚΑΛΟΚΑΙΡΙΟΥ"));
    EXPECT_TRUE(w->Text1->text().startsWith(QStringLiteral("ΘΕΡΜΟΚΡΑΣΙΑ ΞΗΡΟΥ ΘΕΡΜΟΜΕΤΡΟΥ ΠΕΡΙΒΑΛΛΟΝΤΟΣ ..")));
    EXPECT_EQ(w->CmdVantora->text(), QStringLiteral("ΨΥΧΡΟΜΕΤΡΙΚΟΙ ΥΠΟΛΟΓΙΣΜΟΙ"));
    EXPECT_EQ(w->SSCommand3->text(), QStringLiteral("ΕΞΟΔΟΣ ΑΠΟ ΤΑ ΔΕΔΟΜΕΝΑ"));
    EXPECT_EQ(w->CmdWBn->text(), QStringLiteral(" Καθορισμός της Θερμοκρασίας Υγρού Θερμομέτρου "));

    ASSERT_EQ(w->CboUnits->count(), 6);
    EXPECT_EQ(w->CboUnits->itemText(5), QStringLiteral("[Btu/h], [°F], Ενθαλπία -> [Btu/Lb]"));
    EXPECT_EQ(w->CboUnits->currentIndex(), 0);
    ASSERT_EQ(w->CboKind->count(), 4);
    EXPECT_EQ(w->CboKind->itemText(3), QStringLiteral("100% Νωπός Αέρας, που ΔΕΝ παραλαμβάνει Φορτία"));
    EXPECT_EQ(w->CboKind->currentIndex(), 0);
    ASSERT_EQ(w->CboPerC->count(), 85);
    EXPECT_EQ(w->CboPerC->itemText(84), QStringLiteral("85"));
    EXPECT_EQ(w->CboPerC->currentText(), QString());
    EXPECT_TRUE(w->OptAmount->isChecked());

    // The watt unit is in force with its captions.
    EXPECT_EQ(Study.LoadUnitName, QStringLiteral("WATT"));
    EXPECT_EQ(Study.LoadUnitWatt, -1);
    EXPECT_EQ(w->TxtUnSens->text(), QStringLiteral("[Watts]"));
    EXPECT_EQ(w->TxtAHUnits->text(), QStringLiteral("[gr/Kg]"));
    EXPECT_EQ(w->TxtRHUn->text(), QStringLiteral("%"));
    EXPECT_EQ(w->LblAmount->text(), QStringLiteral("Νωπός Αέρας, σε [ m³/h ]"));

    // An own study shows its title; the first activation leaves the focus on
    // the outdoor dry bulb with the absolute humidities locked.
    EXPECT_TRUE(w->LblThema->isVisible());
    EXPECT_EQ(w->LblThema->text(), QStringLiteral("Μελέτη δοκιμής"));
    EXPECT_TRUE(w->TxtEnvDB->hasFocus());
    EXPECT_TRUE(w->TxtEnvAH->isReadOnly());
    EXPECT_FALSE(w->TxtWait->isVisible());
    EXPECT_EQ(w->Activated, -1);
}

TEST_F(SummerWindowTest, ShowingAgainFromTheResultsKeepsTheInputs)
{
    Type(w->TxtEnvDB, "35");
    Type(w->TxtSens, "2500");
    Study.BackFromResults = -1;
    w->hide();
    w->show();
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("35"));
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("2,500.00"));
    EXPECT_FALSE(w->TxtEnvDB->hasFocus());
}

TEST_F(SummerWindowTest, KeyFiltersKeepRefusedKeysOutOfTheBoxes)
{
    struct Case {
        QLineEdit* FrmPsyDat::*box;
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {&FrmPsyDat::TxtAmount, "1x2-3.4 5,6", "123.456"},
        {&FrmPsyDat::TxtSens, "2.5e0-0", "2.500"},   // a load in RT or kW needs its decimals
        {&FrmPsyDat::TxtLat, "7,0 0", "700"},
        {&FrmPsyDat::TxtEnvDB, "3x5-.5e", "35.5"},
        {&FrmPsyDat::TxtSpaRH, "4,5.5 ", "45.5"},
        {&FrmPsyDat::TxtSpaDB, "2..5", "2..5"},   // separators are not counted
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        QLineEdit* box = w.get()->*c.box;
        box->setFocus();
        box->clear();
        QTest::keyClicks(box, QString::fromLatin1(c.keys));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    }
    // The percentage field takes whole numbers of up to two digits.
    w->OptPerCent->click();
    w->CboPerC->lineEdit()->clear();
    QTest::keyClicks(w->CboPerC->lineEdit(), QStringLiteral("-1e5x0"));
    EXPECT_EQ(w->CboPerC->currentText(), QStringLiteral("15"));

    // A paste enters whole when it could have been typed, else not at all.
    QGuiApplication::clipboard()->setText(QStringLiteral("1,999"));
    w->TxtSens->setFocus();
    w->TxtSens->clear();
    QTest::keyClick(w->TxtSens, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->TxtSens->text(), QString());
    QGuiApplication::clipboard()->setText(QStringLiteral(" 5.45 "));
    QTest::keyClick(w->TxtSens, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("5.45"));
}

TEST_F(SummerWindowTest, LetterKeysPressTheHumidityButtonsFromAnyControl)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        QLineEdit* FrmPsyDat::*marked;
        QLineEdit* FrmPsyDat::*focused;
    };
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, &FrmPsyDat::TxtEnvRH, &FrmPsyDat::TxtEnvWB},
        {Qt::Key_B, Qt::ShiftModifier, &FrmPsyDat::TxtEnvWB, &FrmPsyDat::TxtEnvRH},
        {Qt::Key_C, Qt::ControlModifier, &FrmPsyDat::TxtSpaRH, &FrmPsyDat::TxtSpaWB},
        {Qt::Key_D, Qt::NoModifier, &FrmPsyDat::TxtSpaWB, &FrmPsyDat::TxtSpaRH},
        {Qt::Key(0x391), Qt::NoModifier, &FrmPsyDat::TxtEnvRH, &FrmPsyDat::TxtEnvWB},   // Greek layout
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        w->TxtEnvDB->setText("35");
        w->TxtSpaDB->setText("25");
        w->TxtSens->setText("2,500.00");
        for (QLineEdit* box : {w->TxtEnvWB, w->TxtEnvRH, w->TxtSpaWB, w->TxtSpaRH}) box->clear();
        w->TxtSens->setFocus();
        // The keyboard sends the key code with the letter of its layout.
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods,
                        c.key == Qt::Key(0x391) ? QStringLiteral("α") : QString(QChar(c.key).toLower()));
        QApplication::sendEvent(w->TxtSens, &press);
        EXPECT_EQ((w.get()->*c.marked)->text(), kComputeMarker);
        EXPECT_TRUE((w.get()->*c.marked)->isReadOnly());
        EXPECT_TRUE((w.get()->*c.focused)->hasFocus());
        EXPECT_EQ(w->TxtSens->text(), QStringLiteral("2,500.00"));
    }
}

TEST_F(SummerWindowTest, CtrlF2ShowsTheRecentStudiesOrSaysThereAreNone)
{
    int recent = 0;
    Entries.ShowRecentStudies = [&] { ++recent; };
    {
        ScriptedMessages none;
        QTest::keyClick(w->TxtEnvDB, Qt::Key_F2);
        EXPECT_TRUE(none.shown.empty());
    }
    {
        ScriptedMessages msgs{MsgAnswer::OK};
        QTest::keyClick(w->TxtEnvDB, Qt::Key_F2, Qt::ControlModifier);
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.shown[0].text, QStringLiteral("...! ΔΕΝ ΥΠΑΡΧΟΥΝ ΠΡΟΣΦΑΤΑ ΑΡΧΕΙΑ !..."));
        EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Information);
        EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Vantora"));
    }
    WriteFileBytes(folder.file("RecentFiles.txt"), QByteArray());
    QTest::keyClick(w->TxtEnvDB, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(recent, 1);
}

TEST_F(SummerWindowTest, OutdoorRowComputesTheOtherHumidities)
{
    // Enter in an empty dry bulb changes nothing.
    Enter(w->TxtEnvDB);
    EXPECT_TRUE(w->TxtEnvDB->hasFocus());
    EXPECT_EQ(w->TxtEnvWB->text(), QString());

    // 35 °C, Enter, 40 %, Enter: 95 °F and 40 % have the wet bulb 75 °F
    // (23.9 °C) and 98.92 grains per pound (14.13 g/kg).
    QTest::keyClicks(w->TxtEnvDB, "35");
    Enter(w->TxtEnvDB);
    EXPECT_EQ(w->TxtEnvWB->text(), kComputeMarker);
    EXPECT_TRUE(w->TxtEnvWB->isReadOnly());
    EXPECT_FALSE(w->TxtEnvRH->isReadOnly());
    ASSERT_TRUE(w->TxtEnvRH->hasFocus());
    QTest::keyClicks(w->TxtEnvRH, "40");
    Enter(w->TxtEnvRH);
    EXPECT_TRUE(w->TxtSpaDB->hasFocus());
    EXPECT_EQ(w->TxtEnvWB->text(), QStringLiteral("23.9"));
    EXPECT_EQ(w->TxtEnvAH->text(), QStringLiteral("14.1"));
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("35"));   // not reformatted
    EXPECT_TRUE(w->TxtEnvWB->isReadOnly());               // a number over the marker stays locked

    // Leaving the dry bulb unchanged recomputes nothing; a new dry bulb
    // recomputes the wet bulb from the relative humidity and formats the box.
    w->TxtEnvWB->setText("x");
    Type(w->TxtEnvDB, "35");
    EXPECT_EQ(w->TxtEnvWB->text(), QStringLiteral("x"));
    Type(w->TxtEnvDB, "35.0");
    EXPECT_EQ(w->TxtEnvWB->text(), QStringLiteral("x"));
    Type(w->TxtEnvDB, "25");
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("25.0"));
    EXPECT_NE(w->TxtEnvWB->text(), QStringLiteral("x"));

    // Erasing the relative humidity computes the wet bulb of dry air.
    Type(w->TxtEnvRH, "");
    const QString dry = w->TxtEnvWB->text();
    EXPECT_EQ(w->TxtEnvAH->text(), QStringLiteral("0.0"));
    EXPECT_LT(ParseNumber(dry), 25);
}

TEST_F(SummerWindowTest, TypedWetBulbGivesTheRelativeHumidity)
{
    w->CboUnits->setCurrentIndex(5);
    // 77 °F with a wet bulb of 64.22 °F is 50 % (69.17 gr/lb).
    Type(w->TxtEnvDB, "77");
    w->CmdWBn->click();
    EXPECT_EQ(w->TxtEnvRH->text(), kComputeMarker);
    Type(w->TxtEnvWB, "64.22");
    EXPECT_EQ(w->TxtEnvWB->text(), QStringLiteral("64.2"));
    EXPECT_EQ(w->TxtEnvRH->text(), QStringLiteral("50.0"));
    EXPECT_EQ(w->TxtEnvAH->text(), QStringLiteral("69.2"));

    // Saturated air shows 100 %.
    Type(w->TxtEnvWB, "77");
    EXPECT_EQ(w->TxtEnvRH->text(), QStringLiteral("100.0"));

    // The room row: percent, rounded to one decimal.
    Type(w->TxtSpaDB, "77");
    w->CmdWBx->click();
    Type(w->TxtSpaWB, "64.22");
    EXPECT_EQ(w->TxtSpaRH->text(), QStringLiteral("50.0"));

    // A metric wet bulb of 20.37 °C is kept as 20.4.
    w->CboUnits->setCurrentIndex(0);
    Type(w->TxtEnvDB, "30");
    w->CmdWBn->click();
    Type(w->TxtEnvWB, "20.37");
    EXPECT_EQ(w->TxtEnvWB->text(), QStringLiteral("20.4"));

    // A wet bulb above its dry bulb is no air: no humidity is shown for it,
    // in either row and either unit system.
    Type(w->TxtEnvWB, "31");
    EXPECT_EQ(w->TxtEnvWB->text(), QStringLiteral("31.0"));
    EXPECT_EQ(w->TxtEnvRH->text(), QString());
    EXPECT_EQ(w->TxtEnvAH->text(), QString());
    w->CboUnits->setCurrentIndex(5);
    Type(w->TxtSpaWB, "80");
    EXPECT_EQ(w->TxtSpaRH->text(), QString());
    EXPECT_EQ(w->TxtSpaAH->text(), QString());
}

// Air the property table does not describe (a dry bulb beyond it, a relative
// humidity above 100 %) shows no computed humidity on any road that fills the
// boxes, and no message: what was typed stays, and comes back computed once
// the air is air again. The calculation then refuses the dry bulb.
TEST_F(SummerWindowTest, AirBeyondThePropertyTableShowsNoComputedHumidity)
{
    ScriptedMessages none;
    const auto row = [](QLineEdit* db, QLineEdit* wb, QLineEdit* rh, QLineEdit* ah) {
        return QStringList{db->text(), wb->text(), rh->text(), ah->text()};
    };
    const auto outdoor = [&] { return row(w->TxtEnvDB, w->TxtEnvWB, w->TxtEnvRH, w->TxtEnvAH); };
    const auto room = [&] { return row(w->TxtSpaDB, w->TxtSpaWB, w->TxtSpaRH, w->TxtSpaAH); };

    // The wet bulb typed: 35/24 is 40.2 % and 14.2 g/kg; at 70 °C the wet
    // bulb typed stays and nothing is computed for it.
    Type(w->TxtEnvDB, "35");
    w->CmdWBn->click();
    Type(w->TxtEnvWB, "24");
    EXPECT_EQ(outdoor(), (QStringList{"35", "24.0", "40.2", "14.2"}));
    Type(w->TxtEnvDB, "70");
    EXPECT_EQ(outdoor(), (QStringList{"70.0", "24.0", "", ""}));
    Type(w->TxtEnvDB, "35");
    EXPECT_EQ(outdoor(), (QStringList{"35.0", "24.0", "40.2", "14.2"}));
    // Just past the table's last degree (130 °F), and just within it.
    Type(w->TxtEnvDB, "54.5");
    EXPECT_EQ(outdoor(), (QStringList{"54.5", "24.0", "", ""}));
    Type(w->TxtEnvDB, "54.4");
    EXPECT_NE(w->TxtEnvAH->text(), QString());

    // The relative humidity typed: it stays, the wet bulb is not computed,
    // in either unit system and back.
    Type(w->TxtSpaDB, "26");
    w->CmdRHx->click();
    Type(w->TxtSpaRH, "50");
    const QStringList room26 = room();
    ASSERT_NE(room26[1], kComputeMarker);
    Type(w->TxtSpaDB, "60");
    EXPECT_EQ(room(), (QStringList{"60.0", "", "50", ""}));
    w->CboUnits->setCurrentIndex(5);
    EXPECT_EQ(room(), (QStringList{"140.0", "", "50", ""}));
    w->CboUnits->setCurrentIndex(0);
    EXPECT_EQ(room(), (QStringList{"60.0", "", "50", ""}));
    Type(w->TxtSpaDB, "26");
    EXPECT_EQ(room(), (QStringList{"26.0", room26[1], "50", room26[3]}));

    // A relative humidity above 100 % is no air either.
    Type(w->TxtSpaRH, "120");
    EXPECT_EQ(room(), (QStringList{"26.0", "", "120", ""}));
    Type(w->TxtSpaRH, "50");
    EXPECT_EQ(room(), (QStringList{"26.0", room26[1], "50", room26[3]}));
    EXPECT_TRUE(none.shown.empty());

    // Nor does a wet bulb still to be computed get a value before the
    // calculation, which refuses the dry bulb.
    Type(w->TxtEnvDB, "35");
    w->CmdRHn->click();
    Type(w->TxtEnvRH, "40");
    w->TxtEnvDB->setText("70");
    w->TxtEnvWB->setText(kComputeMarker);
    Type(w->TxtSens, "10000");
    ScriptedMessages refused{MsgAnswer::OK};
    w->CmdVantora->click();
    ASSERT_EQ(refused.shown.size(), 1u);
    EXPECT_TRUE(refused.shown[0].text.contains(QStringLiteral("Θερμοκρασία Περιβάλλοντος"))) << refused.LastText().toStdString();
    EXPECT_EQ(w->TxtEnvWB->text(), QString());
    EXPECT_EQ(w->TxtEnvAH->text(), QString());
    EXPECT_EQ(resultsShown, 0);
}

// A study opened whose outdoor air lies beyond the property table shows no
// absolute humidity for it; the room air's is computed as ever.
TEST_F(SummerWindowTest, AnOpenedStudyBeyondThePropertyTableShowsNoHumidityForIt)
{
    StudyState s = Study;
    s.MetricUnits = 1;
    s.OutDB = 70;
    s.OutWB = 24;
    s.OutRH = 40.2f;
    s.RoomDB = 26;
    s.RoomWB = 18.8f;
    s.RoomRH = 50;
    s.SensLoad = 10000;
    s.LoadUnitName = QStringLiteral("KCAL");
    ASSERT_TRUE(WriteStudyResultsFile(QStringLiteral("AAA_NA"), 1, s));
    Study.LoadUnitName = s.LoadUnitName;
    w->PutValuesOnSummerForm();
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("70.0"));
    EXPECT_EQ(w->TxtEnvAH->text(), QString());
    EXPECT_EQ(w->TxtSpaAH->text(), QStringLiteral("10.5"));
}

TEST_F(SummerWindowTest, EmptyRelativeHumidityUnderAMarkerEmptiesTheWetBulb)
{
    Type(w->TxtEnvDB, "35");
    w->CmdRHn->click();
    ASSERT_EQ(w->TxtEnvWB->text(), kComputeMarker);
    w->TxtSpaDB->setFocus();   // tab through the empty relative humidity
    EXPECT_EQ(w->TxtEnvWB->text(), QString());
    EXPECT_TRUE(w->TxtEnvWB->isReadOnly());
}

TEST_F(SummerWindowTest, EnterRoutesOfTheRoomRow)
{
    Type(w->TxtSpaDB, "25");
    Enter(w->TxtSpaDB);
    ASSERT_TRUE(w->TxtSpaRH->hasFocus());
    EXPECT_EQ(w->TxtSpaWB->text(), kComputeMarker);
    QTest::keyClicks(w->TxtSpaRH, "50");
    Enter(w->TxtSpaRH);
    EXPECT_TRUE(w->TxtSens->hasFocus());
    Enter(w->TxtSens);
    EXPECT_TRUE(w->TxtLat->hasFocus());
    Enter(w->TxtLat);
    EXPECT_TRUE(w->CmdVantora->hasFocus());
    EXPECT_EQ(resultsShown, 0);
    w->TxtAmount->setFocus();
    Enter(w->TxtAmount);
    EXPECT_TRUE(w->TxtEnvDB->hasFocus());
}

TEST_F(SummerWindowTest, EnterInTheWetBulbBoxes)
{
    Type(w->TxtEnvDB, "35");
    w->TxtEnvWB->setFocus();
    Enter(w->TxtEnvWB);   // both humidities empty: the wet bulb is the typed one
    EXPECT_EQ(w->TxtEnvRH->text(), kComputeMarker);
    EXPECT_TRUE(w->TxtEnvWB->hasFocus());
    Enter(w->TxtEnvWB);   // the marker is not empty: on to the room row
    EXPECT_TRUE(w->TxtSpaDB->hasFocus());

    Type(w->TxtSpaDB, "25");
    w->TxtSpaRH->setText("50");
    w->TxtSpaWB->setFocus();
    Enter(w->TxtSpaWB);
    EXPECT_TRUE(w->TxtSens->hasFocus());
    w->TxtSpaRH->clear();
    w->TxtSpaWB->setText("18");
    w->TxtSpaWB->setFocus();
    Enter(w->TxtSpaWB);   // no route: nothing changes
    EXPECT_TRUE(w->TxtSpaWB->hasFocus());
    EXPECT_EQ(w->TxtSpaWB->text(), QStringLiteral("18"));
}

TEST_F(SummerWindowTest, EntriesReachTheWindow)
{
    RegisterSummerEntries();
    ASSERT_TRUE(CallEntry(Entries.StudyWindow(Season::Summer).Loaded));
    Type(w->TxtSens, "2500");
    Type(w->TxtLat, "300");
    w->CboKind->setCurrentIndex(2);
    EXPECT_EQ(CallEntry(Entries.StudyWindow(Season::Summer).SensText), QStringLiteral("2,500.00"));
    EXPECT_EQ(CallEntry(Entries.StudyWindow(Season::Summer).LatText), QStringLiteral("300.00"));
    EXPECT_EQ(CallEntry(Entries.StudyWindow(Season::Summer).KindText), QStringLiteral("100% Νωπός Αέρας, που παραλαμβάνει Φορτία"));
    w->TxtWait->show();
    CallEntry(Entries.StudyWindow(Season::Summer).HideWait);
    EXPECT_FALSE(w->TxtWait->isVisible());
    CallEntry(Entries.StudyWindow(Season::Summer).SetVisible, false);
    EXPECT_FALSE(w->isVisible());
    CallEntry(Entries.StudyWindow(Season::Summer).Show);
    EXPECT_TRUE(w->isVisible());
    CallEntry(Entries.StudyWindow(Season::Summer).Unload);
    EXPECT_FALSE(CallEntry(Entries.StudyWindow(Season::Summer).Loaded));
    EXPECT_EQ(programEnded, 1);
}

TEST_F(SummerWindowTest, ExitQuestionCancelledLetsTheBoxesComputeAgain)
{
    Type(w->TxtEnvDB, "35");
    w->CmdRHn->click();
    QTest::keyClicks(w->TxtEnvRH, "40");
    {
        ScriptedMessages msgs{MsgAnswer::Cancel};
        QTest::mouseClick(w->SSCommand3, Qt::LeftButton);
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.shown[0].title, QStringLiteral("... ΕΠΙΛΕΞΤΕ ..."));
        EXPECT_EQ(msgs.shown[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(msgs.shown[0].defaultButton, 3);
    }
    EXPECT_EQ(w->ExitPressed, 0);
    EXPECT_TRUE(w->TxtEnvRH->hasFocus());   // the click left the focus in the box
    EXPECT_EQ(w->TxtEnvWB->text(), kComputeMarker);
    w->TxtSpaDB->setFocus();
    EXPECT_EQ(w->TxtEnvWB->text(), QStringLiteral("23.9"));
    EXPECT_EQ(programEnded, 0);

    // A press on the exit button that ends in no click gives the boxes back
    // their computations.
    struct Press {
        const char* name;
        Qt::MouseButton button;
        QPoint release;   // null: the middle of the button
        const char* rh;   // typed before the press
    };
    const Press presses[] = {{"left, released outside", Qt::LeftButton, QPoint(-5, -5), "45"},
                             {"right button", Qt::RightButton, QPoint(), "50"},
                             {"middle button", Qt::MiddleButton, QPoint(), "55"}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.name);
        const QString wetBulb = w->TxtEnvWB->text();
        w->TxtEnvRH->setFocus();
        w->TxtEnvRH->setText(QString::fromLatin1(p.rh));
        QTest::mousePress(w->SSCommand3, p.button);
        EXPECT_EQ(w->ExitPressed, -1);
        QTest::mouseRelease(w->SSCommand3, p.button, {}, p.release);
        EXPECT_EQ(w->ExitPressed, 0);
        w->TxtSpaDB->setFocus();
        EXPECT_NE(w->TxtEnvWB->text(), wetBulb);   // computed for the new humidity
    }
}

TEST_F(SummerWindowTest, AClickIntoABoxLetsTypingReplaceItsText)
{
    struct Case {
        QLineEdit* FrmPsyDat::*box;
        const char* before;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {&FrmPsyDat::TxtAmount, "", "1700", "1,700.0"},      // the empty box shows 0 first
        {&FrmPsyDat::TxtSens, "2,500.00", "300", "300.00"},
        {&FrmPsyDat::TxtLat, "", "450", "450.00"},
        {&FrmPsyDat::TxtSpaDB, "24.4", "26", "26"},
    };
    for (const Case& c : cases) {
        QLineEdit* box = w.get()->*c.box;
        SCOPED_TRACE(box->objectName().toStdString());
        box->setText(QString::fromUtf8(c.before));
        w->CboKind->setFocus();
        // Clicked near its left edge, where the cursor would go before the text.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClicks(box, QString::fromUtf8(c.typed));
        w->CboKind->setFocus();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.after));
    }

    // The percentage field likewise.
    w->OptPerCent->click();
    QLineEdit* percent = w->CboPerC->lineEdit();
    QTest::mouseClick(percent, Qt::LeftButton, {}, QPoint(4, percent->height() / 2));
    QTest::keyClicks(percent, QStringLiteral("25"));
    EXPECT_EQ(w->CboPerC->currentText(), QStringLiteral("25"));
}

TEST_F(SummerWindowTest, LoadAndFreshAirBoxesFormatAndKeepEveryUnit)
{
    Type(w->TxtSens, "2500");
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("2,500.00"));
    const auto& c = Study.LoadCache;
    EXPECT_FLOAT_EQ(c[2], 2500.0f);
    EXPECT_FLOAT_EQ(c[4], 2.5f);
    EXPECT_FLOAT_EQ(c[0], float(2500 * 0.8598554730415344));
    EXPECT_FLOAT_EQ(c[8], float(2500 * 0.8598554730415344 * 3.9709229469299316));
    EXPECT_FLOAT_EQ(c[6], float(2500 * 0.8598554730415344 * 3.9709229469299316 / 12000));

    // Focus in shows the bare number; leaving again gives the same text.
    w->TxtSens->setFocus();
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("2500"));
    w->TxtLat->setFocus();
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("2,500.00"));
    EXPECT_EQ(w->TxtLat->text(), QStringLiteral("0"));
    w->TxtAmount->setFocus();
    EXPECT_EQ(w->TxtLat->text(), QStringLiteral("0.00"));

    Type(w->TxtAmount, "1500");
    EXPECT_EQ(w->TxtAmount->text(), QStringLiteral("1,500.0"));
    EXPECT_FLOAT_EQ(Study.FreshAirCacheM3h, 1500.0f);
    EXPECT_FLOAT_EQ(Study.FreshAirCacheCFM, 882.4f);

    // Loads in refrigeration tons and Btu/h.
    w->CboUnits->setCurrentIndex(3);
    Type(w->TxtSens, "10");
    EXPECT_FLOAT_EQ(c[8], 120000.0f);
    EXPECT_FLOAT_EQ(c[0], float(120000 / 3.9709229469299316));
    w->CboUnits->setCurrentIndex(5);
    Type(w->TxtSens, "12000");
    EXPECT_FLOAT_EQ(c[6], 1.0f);
    Type(w->TxtAmount, "1000");
    EXPECT_FLOAT_EQ(Study.FreshAirCacheCFM, 1000.0f);
    EXPECT_FLOAT_EQ(Study.FreshAirCacheM3h, 1700.0f);
}

TEST_F(SummerWindowTest, NumbersTooLargeToKeepAreRefused)
{
    Type(w->TxtSens, "2500");
    Type(w->TxtSens, "99999999999");
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("2,500.00"));
    EXPECT_FLOAT_EQ(Study.LoadCache[2], 2500.0f);

    Type(w->TxtEnvDB, "35");
    w->CmdRHn->click();
    Type(w->TxtEnvRH, "40");
    const QString wb = w->TxtEnvWB->text();
    Type(w->TxtEnvDB, "1234567890123");
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("35"));
    EXPECT_EQ(w->TxtEnvWB->text(), wb);

    // The boxes hold the largest value they keep, shown with its separators,
    // and no digit more than that.
    for (QLineEdit* box : {w->TxtEnvDB, w->TxtEnvRH, w->TxtSpaWB, w->TxtSens, w->TxtLat, w->TxtAmount}) {
        const QString largest = FormatNumber(kMaxBoxValue - 0.01, QStringLiteral("#,##0.00"));
        box->setText(largest);
        EXPECT_EQ(box->text(), largest) << box->objectName().toStdString();
        box->setText(QStringLiteral("-") + largest + QStringLiteral("9"));
        EXPECT_LT(box->text().size(), largest.size() + 2) << box->objectName().toStdString();
    }

    // Unusual but keepable values compute without trouble; what is no air
    // (a dry bulb of a billion degrees, a relative humidity above 100 %)
    // shows no wet bulb.
    const struct {
        const char *db, *rh;
        bool air;
    } cases[] = {{nullptr, "999", false}, {nullptr, "0.000001", false}, {nullptr, "100", false},
                 {"35", "999", false},    {"35", "0.000001", true},     {"35", "100", true}};
    for (const auto& c : cases) {
        if (c.db) Type(w->TxtEnvDB, c.db);
        Type(w->TxtEnvRH, c.rh);
        EXPECT_EQ(w->TxtEnvWB->text().isEmpty(), !c.air) << c.rh;
    }
}

// The largest numbers the boxes keep are shown whole: no leading digit hides
// behind the edge of its box.
TEST_F(SummerWindowTest, TheLargestKeptNumbersShowWhole)
{
    Type(w->TxtSens, "999999999");
    Type(w->TxtLat, "999999999");
    Type(w->TxtAmount, "999999999");
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("999,999,999.00"));
    for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
        if (box->isReadOnly() || box->alignment() != Qt::AlignRight) continue;
        const QString widest = box->text().size() > 9 ? box->text() : QStringLiteral("999,999,999.00");
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(widest) + 8)
            << box->objectName().toStdString();
    }
}

TEST_F(SummerWindowTest, KindsOfAirHandlingSetTheControls)
{
    Type(w->TxtAmount, "1500");
    w->TxtSens->setText("2,500.00");

    w->CboKind->setCurrentIndex(1);   // 100 % recirculation
    for (QWidget* c : {static_cast<QWidget*>(w->OptAmount), static_cast<QWidget*>(w->TxtAmount),
                       static_cast<QWidget*>(w->OptPerCent), static_cast<QWidget*>(w->CboPerC)})
        EXPECT_FALSE(c->isEnabled());
    EXPECT_EQ(w->TxtAmount->text(), QStringLiteral("1,500.0"));
    QTest::mouseClick(w->LblAmount, Qt::LeftButton);
    EXPECT_FALSE(w->OptAmount->isEnabled());

    w->CboKind->setCurrentIndex(3);   // 100 % fresh air without the loads
    EXPECT_TRUE(w->TxtAmount->isEnabled());
    EXPECT_FALSE(w->CboPerC->isEnabled());
    EXPECT_EQ(w->TxtSens->text(), QString());
    EXPECT_TRUE(w->TxtSens->isReadOnly());
    EXPECT_EQ(w->TxtSens->palette().color(QPalette::Text), QColor(0, 0, 128));
    QTest::mouseClick(w->LblPerCent, Qt::LeftButton);
    EXPECT_TRUE(w->OptAmount->isChecked());

    w->CboKind->setCurrentIndex(0);   // mixing again
    EXPECT_FALSE(w->TxtSens->isReadOnly());
    EXPECT_EQ(w->TxtSens->text(), QString());
    EXPECT_EQ(w->TxtSens->palette().color(QPalette::Text), QColor(255, 255, 0));
    EXPECT_TRUE(w->CboPerC->isEnabled());
    w->CboUnits->setCurrentIndex(1);
    EXPECT_EQ(w->TxtSens->text(), QString());

    // Percentage: the amount is emptied and 10 % proposed; back to the amount
    // empties the percentage.
    QTest::mouseClick(w->LblPerCent, Qt::LeftButton);
    EXPECT_TRUE(w->OptPerCent->isChecked());
    EXPECT_EQ(w->TxtAmount->text(), QString());
    EXPECT_FALSE(w->TxtAmount->isEnabled());
    EXPECT_EQ(w->CboPerC->currentText(), QStringLiteral("10"));
    w->OptAmount->click();
    EXPECT_EQ(ParseNumber(w->TxtAmount->text()), 0);
    EXPECT_EQ(w->CboPerC->currentText(), QString());
    EXPECT_TRUE(w->TxtAmount->hasFocus());
}

TEST_F(SummerWindowTest, ChangingTheLoadUnitReExpressesTheShownValues)
{
    Type(w->TxtSens, "2500");
    Type(w->TxtAmount, "1500");
    Type(w->TxtEnvDB, "25");
    Type(w->TxtSpaDB, "24.4");
    w->CmdRHx->click();   // room wet bulb marked, relative humidity typed
    Type(w->TxtSpaRH, "50");
    const QString roomRH = w->TxtSpaRH->text();

    w->CboUnits->setCurrentIndex(1);   // kcal/h: loads only
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("2,149.64"));
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("25"));
    EXPECT_TRUE(w->TxtEnvDB->hasFocus());

    w->CboUnits->setCurrentIndex(5);   // Btu/h with °F
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("77.0"));
    EXPECT_EQ(w->TxtSpaDB->text(), QStringLiteral("75.9"));
    EXPECT_EQ(w->TxtAmount->text(), QStringLiteral("882.4"));
    EXPECT_EQ(w->TxtSpaRH->text(), roomRH);
    EXPECT_EQ(w->TxtEnvWB->text(), QString());   // empty stays empty
    EXPECT_EQ(w->TxtUnSens->text(), QStringLiteral("[Btu/h]"));
    EXPECT_EQ(w->TxtDBUn->text(), QStringLiteral("[°F]"));

    w->CboUnits->setCurrentIndex(4);   // Btu/h with °C: same loads, °C again
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("25.0"));
    EXPECT_EQ(w->TxtAmount->text(), QStringLiteral("1,500.0"));

    w->CboUnits->setCurrentIndex(0);
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("2,500.00"));
    EXPECT_EQ(Study.PrevLoadUnitName, QStringLiteral("WATT"));
}

TEST_F(SummerWindowTest, AReExpressedValueIsNoChangeOfTheBoxThatHasTheFocus)
{
    // Outdoor 35 °C with a typed wet bulb of 23.9 °C.
    Type(w->TxtEnvDB, "35");
    w->CmdWBn->click();
    Type(w->TxtEnvWB, "23.9", w->TxtSpaDB);
    ASSERT_EQ(w->TxtEnvAH->text(), QStringLiteral("14.0"));

    w->CboUnits->setCurrentIndex(5);   // the focus goes to the outdoor dry bulb
    ASSERT_TRUE(w->TxtEnvDB->hasFocus());
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("95.0"));
    w->TxtSpaDB->setFocus();
    // The converted values stay; nothing is computed again from the
    // rounded relative humidity.
    EXPECT_EQ(w->TxtEnvWB->text(), QStringLiteral("75.0"));
    EXPECT_EQ(w->TxtEnvAH->text(), QStringLiteral("98.0"));
    EXPECT_EQ(w->TxtEnvDB->text(), QStringLiteral("95.0"));
}

TEST(SummerUnitChange, TemperaturesHumiditiesAndLoadsAcrossUnits)
{
    ResetStudyState();
    UseEnglishSeparators();
    struct Case {
        const char* from;
        const char* to;
        const char* value;
        const char* shown;
    };
    const Case temperatures[] = {
        {"BTU", "WATT", "77.0", "25.0"},  {"KCAL", "BTU", "25.0", "77.0"},
        {"KW", "BTU", "24.4", "75.9"},    {"BTU", "RT", "100.0", "37.8"},
        {"BTU", "BTUh", "0.0", "-17.8"},  {"BTUh", "BTU", "-17.8", "0.0"},
        {"WATT", "KCAL", "24.4", "24.4"},
    };
    for (const Case& c : temperatures) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to + " " + c.value);
        UnitChangeTexts t;
        t.SpaWB = QString::fromLatin1(c.value);
        Change_Summer_Data(t, QString::fromLatin1(c.from), QString::fromLatin1(c.to));
        EXPECT_EQ(t.SpaWB, QString::fromLatin1(c.shown));
        EXPECT_EQ(t.EnvDB, QString());
    }
    // A wet bulb still to be computed keeps its marker.
    UnitChangeTexts m;
    m.EnvWB = kComputeMarker;
    m.EnvDB = "35";
    Change_Summer_Data(m, "WATT", "BTU");
    EXPECT_EQ(m.EnvWB, kComputeMarker);
    EXPECT_EQ(m.EnvDB, QStringLiteral("95.0"));

    UnitChangeTexts h;
    h.EnvAH = "70.0";
    h.SpaAH = "10.0";
    Change_Summer_Data(h, "BTU", "KCAL");
    EXPECT_EQ(h.EnvAH, QStringLiteral("10.0"));
    Change_Summer_Data(h, "KCAL", "BTU");
    EXPECT_EQ(h.EnvAH, QStringLiteral("70.0"));

    // 30,240 kcal/h is 10.01 RT.
    Study.LoadUnitKcal = -1;
    StoreLoadCache(false, 30240);
    UnitChangeTexts l;
    l.Sens = "30,240.00";
    Change_Summer_Data(l, "KCAL", "RT");
    EXPECT_EQ(l.Sens, QStringLiteral("10.01"));
}

// Whatever the user types, every box keeps a number, the marker or nothing,
// and a calculation either shows its results or stops with a message.
TEST_F(SummerWindowTest, AnyTypingLeavesTheWindowConsistent)
{
    std::mt19937 random(20261217);
    const std::vector<QString> pieces{"0", "5", "35", "100", "..", ".", "999999999999", "12.75",
                                      "1000000", "", "07", "3.3.3"};
    QLineEdit* const boxes[] = {w->TxtEnvDB, w->TxtEnvWB, w->TxtEnvRH, w->TxtSpaDB, w->TxtSpaWB,
                                w->TxtSpaRH, w->TxtSens,  w->TxtLat,   w->TxtAmount};
    QPushButton* const buttons[] = {w->CmdWBn, w->CmdRHn, w->CmdWBx, w->CmdRHx};
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    ScriptedMessages msgs;
    for (int step = 0; step < 300; ++step) {
        switch (pick(6)) {
        case 0: w->CboUnits->setCurrentIndex(pick(6)); break;
        case 1: w->CboKind->setCurrentIndex(pick(4)); break;
        case 2: buttons[pick(4)]->click(); break;
        case 3: Enter(boxes[pick(9)]); break;
        case 4:
            msgs.answers.assign(3, MsgAnswer::OK);
            w->CmdVantora->click();
            msgs.answers.clear();
            break;
        default: Type(boxes[pick(9)], pieces[pick(int(pieces.size()))], boxes[pick(9)]); break;
        }
        for (QLineEdit* box : boxes) {
            const QString t = box->text();
            ASSERT_FALSE(t.contains("nan", Qt::CaseInsensitive) || t.contains("inf", Qt::CaseInsensitive))
                << box->objectName().toStdString() << " " << t.toStdString();
        }
        for (QLineEdit* box : {w->TxtEnvAH, w->TxtSpaAH})
            ASSERT_TRUE(std::isfinite(ParseNumber(box->text())));
        for (float v : Study.LoadCache) ASSERT_TRUE(std::isfinite(v));
        ASSERT_TRUE(std::isfinite(Study.FreshAirCacheM3h) && std::isfinite(Study.FreshAirCacheCFM));
    }
}

TEST_F(SummerWindowTest, TheFirstClickAfterAKeyEntrySelectsTheWholeText)
{
    // Enter in the room humidity moves the focus into the load box; a click
    // there, before any key, still selects all that the box shows.
    Type(w->TxtSens, "2500");
    w->TxtSens->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(w->TxtSens->selectedText(), w->TxtSens->text());
    QTest::mouseClick(w->TxtSens, Qt::LeftButton, {}, QPoint(4, w->TxtSens->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->TxtSens->selectedText(), w->TxtSens->text());
    QTest::keyClicks(w->TxtSens, QStringLiteral("300"));
    w->CboKind->setFocus();
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("300.00"));
}

TEST_F(SummerWindowTest, TheLoadUnitCaptionsStandBesideTheLoadUnitList)
{
    w->adjustSize();
    const auto rowOf = [this](const QWidget* c) { return c->mapTo(w.get(), QPoint(0, c->height() / 2)).y(); };
    const auto left = [this](const QWidget* c) { return c->mapTo(w.get(), QPoint(0, 0)).x(); };
    const auto right = [this](const QWidget* c) { return c->mapTo(w.get(), QPoint(c->width(), 0)).x(); };
    // "ΕΠΙΙΛΕΓΟΥΜΕ ΤΟ : [unit] ΤΟΥ ΑΙΣΘΗΤΟΥ ΦΟΡΤΙΟΥ" on the row of the unit list.
    EXPECT_NEAR(rowOf(w->Label2), rowOf(w->CboUnits), 3);
    EXPECT_NEAR(rowOf(w->Label3), rowOf(w->CboUnits), 3);
    EXPECT_LE(right(w->Label2), left(w->CboUnits));
    EXPECT_GE(left(w->Label3), right(w->CboUnits));
    // Not on the row of the fresh-air percentage.
    EXPECT_GT(std::abs(rowOf(w->Label2) - rowOf(w->CboPerC)), 5);
    w->grab().save(ScreenshotFolder() + QStringLiteral("/FrmPsyDat.png"));
}

TEST_F(SummerWindowTest, OpensWholeAndCentredOnA1366By768Screen)
{
    SmallScreen screen;
    Reopen();
    ExpectWholeAndCentred(*w, "FrmPsyDat");
}
