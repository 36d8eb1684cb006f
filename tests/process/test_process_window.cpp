// The process window for real: typing into its boxes, its humidity buttons,
// the calculation, the unit switches, the messages and the title.
#include "ProcessWindowFixture.h"

#include "platform/Beep.h"

namespace {

// Spelled out here instead of taken from the window, so a changed marker text makes the tests
// fail.
const QString kMarker = QStringLiteral("ΘΑ ΥΠΟΛΟΓΙΣΘΕΙ");

// Rounds to two decimals with halves going up, also below zero: 0.125 gives 0.13 and -0.125 gives
// -0.12.
double R2(double v) { return std::floor(v * 100.0 + 0.5) / 100.0; }

} // namespace

TEST_F(ProcessWindowTest, WorkedProcessInEnglishUnits)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("ΨΥΧΡΟΜΕΤΡΙΚΟΙ ΥΠΟΛΟΓΙΣΜΟΙ ΑΕΡΟΣ <==> ΚΟΥΟΝ - ΤΕΡΜΙΚΑ  Α.Ε."));
    TypeEnglishWorkedProcess();
    w->CmdCalc->click();
    // Leaving or calculating puts the typed 1000 into the pattern with a thousands separator and
    // two decimals.
    EXPECT_EQ(w->TxtFlowRate->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(w->TxtRHin->text(), QStringLiteral("51.01"));
    EXPECT_EQ(w->TxtWin->text(), QStringLiteral("78.05"));
    EXPECT_EQ(w->TxtHin->text(), QStringLiteral("31.43"));
    EXPECT_EQ(w->TxtRHout->text(), QStringLiteral("70.78"));
    EXPECT_EQ(w->TxtWout->text(), QStringLiteral("45.37"));
    EXPECT_EQ(w->TxtHout->text(), QStringLiteral("20.23"));
    // The air goes from 80 to 55 degrees at 1,000 CFM: 1.08 x 1,000 x 25 = 27,000.
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("27,000.00"));
    // About 0.68 x 1,000 x (78.05 - 45.37) = 22,222. The exact figure is a little higher because
    // the two humidities shown above are rounded.
    EXPECT_EQ(w->TxtLat->text(), QStringLiteral("22,227.04"));
    // Heat taken out of the air counts as positive. The box shows the size of the load and its
    // background the direction.
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtSens, FrmPS::kPositiveLoad));
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtLat, FrmPS::kPositiveLoad));
    EXPECT_EQ(w->LblUNsens->text(), QStringLiteral("Btu/h"));
    EXPECT_EQ(w->TxtThema->text(), QStringLiteral("ΘΕΜΑ ΤΗΣ ΜΕΛΕΤΗΣ"));
    const ProcessWindowState& s = ProcessState();
    // The state holds each load in several units at once, whichever one the boxes show. That is
    // why kcal/h can be checked while the window stands in Btu/h.
    EXPECT_DOUBLE_EQ(R2(s.SensKcal), 6799.42);
    EXPECT_DOUBLE_EQ(R2(s.LatKcal), 5597.44);
    EXPECT_FLOAT_EQ(s.SensBtu, 27000.0f);
    // Watts come from the stored kcal/h, divided in double and narrowed to float last: 6,799.42 /
    // 0.8598554966 is about 7,907.6.
    EXPECT_FLOAT_EQ(s.SensWatt, static_cast<float>(double(s.SensKcal) / 0.8598554966));
    // The study windows' values are left alone.
    EXPECT_EQ(Study.IsSummer, 0);
    EXPECT_EQ(Study.OutDB, 0.0f);

    // Calculated already: only the message, nothing changes.
    const QStringList shown = BoxTexts();
    Answer({MsgAnswer::OK});
    w->CmdCalc->click();
    // ASSERT and not EXPECT, because the next line indexes the list and must not run when it is
    // empty.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("... Έχουν, ήδη γίνει ΥΠΟΛΟΓΙΣΜΟΙ !..."));
    EXPECT_EQ(BoxTexts(), shown);
}

// The worked process turned round, so the sizes of both loads are the same and only the
// backgrounds change: 1.08 x 1,000 x (55 - 80) = -27,000 is shown without its minus.
TEST_F(ProcessWindowTest, HeatingAndHumidifyingShowsNegativeLoads)
{
    w->OptEnglish->click();
    Type(w->TxtFlowRate, QStringLiteral("1000"));
    Type(w->TxtTDBin, QStringLiteral("55"));
    Type(w->TxtTWBin, QStringLiteral("50"));
    Type(w->TxtTDBout, QStringLiteral("80"));
    Type(w->TxtTWBout, QStringLiteral("67"));
    w->CmdCalc->click();
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("27,000.00"));
    EXPECT_EQ(w->TxtLat->text(), QStringLiteral("22,227.04"));
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtSens, FrmPS::kNegativeLoad));
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtLat, FrmPS::kNegativeLoad));

    // A saturated state given by its wet bulb shows 100 %.
    Type(w->TxtTWBout, QStringLiteral("80"));
    // The changed wet bulb has cleared the earlier results, so this press calculates again instead
    // of answering that it is done already. Wet bulb and dry bulb are both 80 now.
    w->CmdCalc->click();
    EXPECT_EQ(w->TxtRHout->text(), QStringLiteral("100.00"));
}

TEST_F(ProcessWindowTest, HumidityButtonsMarkTheComputedBox)
{
    // Before a choice is made both humidity boxes of a state are yellow and open for typing.
    // Yellow alone therefore does not mean locked; only isReadOnly() tells that.
    for (QLineEdit* box : {w->TxtTWBin, w->TxtRHin, w->TxtTWBout, w->TxtRHout}) {
        EXPECT_TRUE(FrmPS::HasBackground(box, FrmPS::kYellow)) << box->objectName().toStdString();
        EXPECT_FALSE(box->isReadOnly());
    }
    // For each button, the box the user is to fill in and the box the calculation will fill.
    struct Case { QPushButton* button; QLineEdit* given; QLineEdit* marked; };
    // The order matters for the mode checks after the loop: for each state the wet bulb button
    // comes last, so its choice is the one left standing.
    const Case cases[] = {{w->CmdRHin, w->TxtRHin, w->TxtTWBin}, {w->CmdWBin, w->TxtTWBin, w->TxtRHin},
                          {w->CmdRHout, w->TxtRHout, w->TxtTWBout}, {w->CmdWBout, w->TxtTWBout, w->TxtRHout}};
    for (const Case& c : cases) {
        // Gives the button an old number to clear, and one that can be recognised in ValueAtFocus
        // below.
        c.given->setText(QStringLiteral("12.00"));
        c.button->click();
        const std::string name = c.button->objectName().toStdString();
        EXPECT_EQ(c.marked->text(), kMarker) << name;
        EXPECT_TRUE(c.marked->isReadOnly()) << name;
        EXPECT_TRUE(FrmPS::HasBackground(c.marked, FrmPS::kYellow)) << name;
        EXPECT_EQ(c.given->text(), QString()) << name;
        EXPECT_FALSE(c.given->isReadOnly()) << name;
        EXPECT_FALSE(FrmPS::HasBackground(c.given, FrmPS::kYellow)) << name;
        EXPECT_TRUE(c.given->hasFocus()) << name;
        // The old number is remembered although the text is gone, so the value at focus was taken
        // before the box was emptied.
        EXPECT_FLOAT_EQ(ProcessState().ValueAtFocus, 12.0f) << name;
    }
    const ProcessWindowState& s = ProcessState();
    // Flags here are -1 for set and 0 for not set. The two of one state are opposites once a
    // button has been pressed.
    EXPECT_EQ(s.InHumidityMode, 0);
    EXPECT_EQ(s.InWBEntered, -1);
    EXPECT_EQ(s.OutHumidityMode, 0);
    EXPECT_EQ(s.OutWBEntered, -1);
}

TEST_F(ProcessWindowTest, EnterLeadsThroughTheInputs)
{
    // Presses Enter in a box and returns where the focus went. It is read only after the events
    // have run, since the move may still be queued.
    auto enterIn = [&](QLineEdit* box) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
        return QApplication::focusWidget();
    };
    // No humidity chosen yet: on to the humidity button.
    EXPECT_EQ(enterIn(w->TxtTDBin), w->CmdRHin);
    EXPECT_EQ(enterIn(w->TxtTDBout), w->CmdRHout);
    EXPECT_EQ(enterIn(w->TxtFlowRate), w->TxtTDBin);
    // Once a humidity is chosen, Enter in the dry bulb goes straight to the given box and no
    // longer to the button.
    w->CmdWBin->click();
    EXPECT_EQ(enterIn(w->TxtTDBin), w->TxtTWBin);
    // The box needs a number before Enter, because a wet bulb that is the given humidity takes the
    // focus back when left empty.
    w->TxtTWBin->setText(QStringLiteral("60"));
    EXPECT_EQ(enterIn(w->TxtTWBin), w->TxtTDBout);
    w->CmdRHin->click();
    EXPECT_EQ(enterIn(w->TxtTDBin), w->TxtRHin);
    w->TxtRHin->setText(QStringLiteral("50"));
    EXPECT_EQ(enterIn(w->TxtRHin), w->TxtTDBout);
    w->CmdRHout->click();
    w->TxtRHout->setText(QStringLiteral("50"));
    // From the leaving state Enter returns to the entering dry bulb, so the inputs form a ring.
    EXPECT_EQ(enterIn(w->TxtRHout), w->TxtTDBin);
    w->CmdWBout->click();
    w->TxtTWBout->setText(QStringLiteral("50"));
    EXPECT_EQ(enterIn(w->TxtTWBout), w->TxtTDBin);

    // The key filter: digits, minus, the decimal separator and Backspace.
    w->TxtFlowRate->setFocus(Qt::TabFocusReason);
    w->TxtFlowRate->clear();
    // Each key is judged by itself and not the number as a whole: a, comma, plus and x fall out, 1
    // 2 3 . - 4 stay, and the minus is taken even in the middle.
    QTest::keyClicks(w->TxtFlowRate, QStringLiteral("1a2,+3.-x4"));
    EXPECT_EQ(w->TxtFlowRate->text(), QStringLiteral("123.-4"));
    // A relative humidity that is not the given one takes no key.
    w->CmdWBin->click();
    // Pressing the wet bulb button has locked this box with the marker, so the keys must leave the
    // marker as it is.
    QTest::keyClicks(w->TxtRHin, QStringLiteral("55"));
    EXPECT_EQ(w->TxtRHin->text(), kMarker);
}

// Tab leads through the inputs as they stand on the window, row by row and
// left to right, each humidity box followed by the arrow that chooses it;
// tabbing through them all leaves every empty box empty.
TEST_F(ProcessWindowTest, TabFollowsTheInputsAndTheirArrowsAsTheyStand)
{
    // The flow box is missing here because it is the starting point. One Tab is sent for each
    // entry, so the walk ends on CmdCalc.
    const std::vector<QWidget*> expected{w->TxtTDBin,  w->TxtTWBin, w->CmdWBin,   w->TxtRHin,
                                         w->CmdRHin,   w->TxtTDBout, w->TxtTWBout, w->CmdWBout,
                                         w->TxtRHout,  w->CmdRHout, w->CmdCalc};
    w->TxtFlowRate->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    std::vector<QWidget*> chain;
    for (size_t i = 0; i < expected.size(); ++i) {
        // The key goes to whichever widget has the focus now. Sent to a fixed box it would not
        // follow the chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        chain.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(chain, expected);
    // The visual order: each next one lower on the window, or on the same
    // row further right.
    QWidget* previous = w->TxtFlowRate;
    // The last entry, CmdCalc, is left out, so its place on the window is free.
    for (QWidget* next : std::vector<QWidget*>(expected.begin(), expected.end() - 1)) {
        // Positions are taken relative to the window, since pos() would count from each widget's
        // own parent and could not be compared.
        const QRect a(previous->mapTo(w.get(), QPoint()), previous->size());
        const QRect b(next->mapTo(w.get(), QPoint()), next->size());
        // Centres less than half a height apart count as one row: for a box 24 high, 11 pixels are
        // the same row and 12 the next.
        const bool sameRow = std::abs(a.center().y() - b.center().y()) < a.height() / 2;
        // QRect::right() is the last pixel inside the box, so two boxes that just touch still
        // count as following each other.
        EXPECT_TRUE(sameRow ? b.left() > a.right() : b.center().y() > a.center().y())
            << previous->objectName().toStdString() << " -> " << next->objectName().toStdString();
        previous = next;
    }
    for (const QString& text : BoxTexts())
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
}

// An empty box is a value not given: leaving it writes nothing into it, a
// box emptied after a calculation clears the results as a changed number
// would, and an empty dry bulb stops the calculation like any missing input
// (0 typed is 0 degrees).
TEST_F(ProcessWindowTest, AnEmptyBoxStaysEmptyAndIsMissing)
{
    for (QLineEdit* box : {w->TxtFlowRate, w->TxtTDBin, w->TxtTWBin, w->TxtTDBout, w->TxtTWBout}) {
        // Type goes through the whole visit to the box, leaving included, which is the moment a
        // number would be formatted into it.
        Type(box, QString());
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    }
    TypeEnglishWorkedProcess();
    w->CmdCalc->click();
    ASSERT_FALSE(w->TxtSens->text().isEmpty());

    struct Case { QLineEdit* box; QString typedBack; };
    // Each round empties one dry bulb and types its worked value back at the end, so the next
    // round again has a single missing input.
    for (const Case& c : {Case{w->TxtTDBout, QStringLiteral("55")}, Case{w->TxtTDBin, QStringLiteral("80")}}) {
        const std::string name = c.box->objectName().toStdString();
        Type(c.box, QString());
        EXPECT_TRUE(c.box->text().isEmpty()) << name;
        // The results go as soon as the emptied box is left, before CmdCalc is pressed.
        EXPECT_TRUE(w->TxtSens->text().isEmpty()) << name;
        EXPECT_TRUE(w->TxtWin->text().isEmpty()) << name;
        Answer({MsgAnswer::OK});
        w->CmdCalc->click();
        // One message and no second: the calculation stops at the missing input.
        ASSERT_EQ(boxes.shown.size(), 1u) << name;
        EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("Ελλιπή Στοιχεία"))) << name;
        // The message sends the user to the very box that is missing.
        EXPECT_TRUE(c.box->hasFocus()) << name;
        EXPECT_TRUE(w->TxtSens->text().isEmpty()) << name;
        Type(c.box, c.typedBack);
    }
    // A box holding 0 and then emptied is a change too: air leaving at 0 °C
    // with a wet bulb of -3 °C.
    w->OptMetric->click();
    // The wet bulb goes in with the dry bulb still to follow. Nothing is checked between the two
    // until CmdCalc is pressed.
    Type(w->TxtTWBout, QStringLiteral("-3"));
    Type(w->TxtTDBout, QStringLiteral("0"));
    EXPECT_EQ(w->TxtTDBout->text(), QStringLiteral("0.00"));
    w->CmdCalc->click();
    ASSERT_FALSE(w->TxtSens->text().isEmpty());
    // Compared as numbers, 0 and an empty box could look the same. The results must go
    // nevertheless, because the dry bulb is now missing.
    Type(w->TxtTDBout, QString());
    EXPECT_TRUE(w->TxtSens->text().isEmpty());
}

TEST_F(ProcessWindowTest, WetBulbGivenCannotBeLeftEmpty)
{
    // The button chooses the wet bulb, empties it and gives it the focus, which is all this test
    // needs as a start.
    w->CmdWBin->click();
    ASSERT_TRUE(w->TxtTWBin->hasFocus());
    w->TxtTDBout->setFocus(Qt::TabFocusReason);
    // The focus comes back through the event loop. The second round covers work that was queued
    // during the first.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(w->TxtTWBin->hasFocus());
}

TEST_F(ProcessWindowTest, MissingInputsStopTheCalculation)
{
    // Flow missing.
    {
        // The reply must be ready before the click, because the box is answered inside it. Answer
        // also starts the record of shown boxes afresh, which is why the size is 1 again in every
        // part.
        Answer({MsgAnswer::OK});
        // The count adds up over messages, so it is set back to see the two beeps of this one.
        platform::ResetBeepCount();
        w->CmdCalc->click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, QStringLiteral("!! Ελλιπή Στοιχεία ... ΔΕΝ θα γίνουν Υπολογισμοί ... !!\r"));
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! "));
        EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(platform::BeepCount(), 2);
        EXPECT_TRUE(w->TxtFlowRate->hasFocus());
    }
    Type(w->TxtFlowRate, QStringLiteral("1000"));
    Type(w->TxtTDBin, QStringLiteral("25"));
    Type(w->TxtTDBout, QStringLiteral("15"));
    // No humidity of the initial state; then the relative humidity chosen
    // but left empty: never calculated with 0 %.
    for (QPushButton* choose : {static_cast<QPushButton*>(nullptr), w->CmdRHin}) {
        // The first round has no button, so neither humidity is chosen. In the second the relative
        // humidity is chosen but empty. The cast in the list gives nullptr the pointer type the
        // loop needs.
        if (choose) choose->click();
        Answer({MsgAnswer::OK});
        w->CmdCalc->click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        // Both rounds end in the relative humidity, also when the user has not chosen between the
        // two yet.
        EXPECT_TRUE(w->TxtRHin->hasFocus());
        EXPECT_TRUE(w->TxtWin->text().isEmpty());
    }
    Type(w->TxtRHin, QStringLiteral("50"));
    {
        Answer({MsgAnswer::OK});
        w->CmdCalc->click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The entering state is complete by now, so the check has moved on to the leaving one.
        // Inputs are asked for one at a time.
        EXPECT_TRUE(w->TxtRHout->hasFocus());
    }
    // Typed without pressing CmdWBout: while both boxes are open either can be filled, and the one
    // with a number counts as given.
    Type(w->TxtTWBout, QStringLiteral("12"));
    w->CmdCalc->click();
    EXPECT_FALSE(w->TxtSens->text().isEmpty());
}

TEST_F(ProcessWindowTest, StatesNoAirCanHaveAreRefusedWithAMessage)
{
    struct Case { const char* what; QString dbIn, rhIn, dbOut, wbOut; const char* message; };
    // Each row spoils one value of the good set 25, 50, 15, 12, so the message can only come from
    // that value.
    const Case cases[] = {
        {"relative humidity above 100 %", "25", "120", "15", "12", "Αδύνατη Κατάσταση Αέρος"},
        {"wet bulb above its dry bulb", "25", "50", "15", "16", "Αδύνατη Κατάσταση Αέρος"},
        {"dry bulb above the table", "60", "50", "15", "12", "Θερμοκρασίες εκτός Ορίων"},
        {"dry bulb below the table", "-30", "50", "15", "12", "Θερμοκρασίες εκτός Ορίων"},
    };
    Type(w->TxtFlowRate, QStringLiteral("1000"));
    // Pressed once before the loop, since the choice holds over all rows: relative humidity for
    // the entering air, wet bulb for the leaving air.
    w->CmdRHin->click();
    w->CmdWBout->click();
    for (const Case& c : cases) {
        Type(w->TxtTDBin, c.dbIn);
        Type(w->TxtRHin, c.rhIn);
        Type(w->TxtTDBout, c.dbOut);
        Type(w->TxtTWBout, c.wbOut);
        Answer({MsgAnswer::OK});
        w->CmdCalc->click();
        ASSERT_EQ(boxes.shown.size(), 1u) << c.what;
        // Only part of the text is compared. The two messages tell an impossible state from a
        // temperature outside the limits.
        EXPECT_TRUE(boxes.shown[0].text.contains(QString::fromUtf8(c.message))) << c.what;
        // A refused state must leave no half-filled results, neither for the state that was in
        // order nor for the loads.
        for (QLineEdit* result : {w->TxtWin, w->TxtHin, w->TxtWout, w->TxtHout, w->TxtSens, w->TxtLat})
            EXPECT_TRUE(result->text().isEmpty()) << c.what;
        // The window must be usable again after the refusal, or the next row could not be typed.
        EXPECT_TRUE(w->TxtTDBin->isEnabled()) << c.what;
    }
}

TEST_F(ProcessWindowTest, AChangedInputClearsTheResults)
{
    // Set before the first number is typed, because the texts are read and written with these
    // separators: comma for decimals, point for thousands.
    UseGreekSeparators();
    TypeMetricProcess();
    Type(w->TxtFlowRate, QStringLiteral("1250,5"));
    // Leaving the box formats the number.
    EXPECT_EQ(w->TxtFlowRate->text(), QStringLiteral("1.250,50"));
    w->CmdCalc->click();
    ASSERT_FALSE(w->TxtSens->text().isEmpty());
    ASSERT_FALSE(w->TxtRHin->text().isEmpty());

    w->TxtFlowRate->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Entering it strips the pattern again, and the whole text is selected so that typing replaces
    // it.
    EXPECT_EQ(w->TxtFlowRate->text(), QStringLiteral("1250,5"));
    EXPECT_EQ(w->TxtFlowRate->selectedText(), QStringLiteral("1250,5"));
    w->CmdCalc->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // Visiting a box without changing its number keeps the results, although the text was
    // rewritten twice on the way.
    EXPECT_FALSE(w->TxtSens->text().isEmpty());

    // A change of 0.1 is enough to make the results stale.
    Type(w->TxtFlowRate, QStringLiteral("1250,6"));
    // Besides the results, the two humidities that were computed are cleared. The two typed ones
    // below stay, since they are inputs.
    for (QLineEdit* cleared : {w->TxtSens, w->TxtLat, w->TxtWin, w->TxtHin, w->TxtWout, w->TxtHout, w->TxtRHin,
                               w->TxtTWBout})
        EXPECT_TRUE(cleared->text().isEmpty()) << cleared->objectName().toStdString();
    EXPECT_EQ(w->TxtTWBin->text(), QStringLiteral("19,40"));
    EXPECT_EQ(w->TxtRHout->text(), QStringLiteral("90,00"));

    // Tabbing through the locked marker box changes nothing.
    w->CmdCalc->click();
    // Taken after the new calculation, so the comparison covers full boxes.
    const QStringList shown = BoxTexts();
    w->TxtTWBout->setFocus(Qt::TabFocusReason);
    w->CmdCalc->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(BoxTexts(), shown);
}

TEST_F(ProcessWindowTest, UnitSwitchesConvertTheShownBoxes)
{
    // An empty window: only the flow shows a number.
    w->OptEnglish->click();
    // The patterns differ with the units: the flow shows two decimals in English units and one in
    // metric.
    EXPECT_EQ(w->TxtFlowRate->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(w->TxtTDBin->text().isEmpty());
    w->OptMetric->click();
    EXPECT_EQ(w->TxtFlowRate->text(), QStringLiteral("0.0"));

    // English to metric box by box.
    w->OptEnglish->click();
    // setText goes past the keys and the leaving step, so the switch finds plain numbers and
    // converts each box by itself, without a calculation.
    w->TxtFlowRate->setText(QStringLiteral("100"));
    w->TxtTDBin->setText(QStringLiteral("95"));
    w->TxtTWBin->setText(QStringLiteral("70.2"));
    w->TxtWin->setText(QStringLiteral("70"));
    w->TxtHin->setText(QStringLiteral("30"));
    w->OptMetric->click();
    // 100 CFM x 1.7 = 170.
    EXPECT_EQ(w->TxtFlowRate->text(), QStringLiteral("170.0"));
    // (95 - 32) / 1.8 = 35.0, and for the wet bulb (70.2 - 32) / 1.8 = 21.22.
    EXPECT_EQ(w->TxtTDBin->text(), QStringLiteral("35.0"));
    EXPECT_EQ(w->TxtTWBin->text(), QStringLiteral("21.22"));
    // 70 / 7 = 10.00.
    EXPECT_EQ(w->TxtWin->text(), QStringLiteral("10.00"));
    // Not 30 / 1.8, which would show 16.67. The way back below, 16.66 to 30.008, points to a
    // factor of about 1.8012.
    EXPECT_EQ(w->TxtHin->text(), QStringLiteral("16.66"));
    EXPECT_EQ(w->LblUNHin->text(), QStringLiteral("Kcal/Kg"));
    EXPECT_EQ(w->LblUNWin->text(), QStringLiteral("gr/Kg"));

    // Metric to English, the enthalpy once from kcal/kg and once from kJ/kg.
    w->TxtFlowRate->setText(QStringLiteral("170"));
    w->TxtTDBin->setText(QStringLiteral("35"));
    w->TxtHout->setText(QStringLiteral("16.66"));
    w->CmdCH1->click();
    // One button converts both enthalpies, whichever state it stands beside: 16.66 x 4.1868 =
    // 69.75.
    EXPECT_EQ(w->TxtHin->text(), QStringLiteral("69.75"));
    EXPECT_EQ(w->TxtHout->text(), QStringLiteral("69.75"));
    EXPECT_EQ(w->LblUNHout->text(), QStringLiteral("KJ/Kg"));
    // The tip names the unit the next press leads to, not the one shown.
    EXPECT_EQ(w->CmdCH1->toolTip(), QStringLiteral(" Μετατροπή σε [Kcal/Kg] "));
    // The other button turns both back, so the two share one setting and cannot drift apart.
    w->CmdCH2->click();
    EXPECT_EQ(w->TxtHin->text(), QStringLiteral("16.66"));
    EXPECT_EQ(w->LblUNHin->text(), QStringLiteral("Kcal/Kg"));
    w->TxtHout->setText(QStringLiteral("69.75"));
    // Only the leaving state is put into kJ/kg, caption included. The switch must go by each box's
    // own caption, as the entering one still says kcal/kg.
    w->LblUNHout->setText(QStringLiteral("KJ/Kg"));
    w->OptEnglish->click();
    EXPECT_EQ(w->TxtFlowRate->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w->TxtTDBin->text(), QStringLiteral("95.00"));
    // The switch writes humidity and enthalpy with three decimals, while a calculation in English
    // units shows two.
    EXPECT_EQ(w->TxtWin->text(), QStringLiteral("70.000"));
    EXPECT_EQ(w->TxtHin->text(), QStringLiteral("30.008"));
    // 69.75 / 4.1868 = 16.6595, slightly under the 16.66 of the other box, hence 30.007 beside
    // 30.008.
    EXPECT_EQ(w->TxtHout->text(), QStringLiteral("30.007"));
    EXPECT_EQ(w->LblUNHin->text(), QStringLiteral("Btu/Lib"));
    // The choice between kcal and kJ and the load units belong to metric units only, so the one is
    // hidden and the others are disabled.
    EXPECT_FALSE(w->CmdCH1->isVisible());
    for (QPushButton* b : {w->CmdKcalH, w->CmdWatts, w->CmdKWatts})
        EXPECT_FALSE(b->isEnabled());
}

TEST_F(ProcessWindowTest, SwitchingUnitsAndBackRestoresTheTexts)
{
    TypeMetricProcess();
    w->CmdCalc->click();
    const QStringList metric = BoxTexts();
    w->OptEnglish->click();
    const QStringList english = BoxTexts();
    // Guards the rest of the test: if the switch did nothing, coming back would prove nothing.
    EXPECT_NE(english, metric);
    // The load is written from the stored Btu/h and not converted from the text, so no rounding is
    // carried along.
    EXPECT_EQ(w->TxtSens->text(), FormatNumber(ProcessState().SensBtu, QStringLiteral("#,##0.0")));
    w->OptMetric->click();
    QStringList back = BoxTexts();
    // The loads come back with one decimal, from the stored loads.
    QStringList expected = metric;
    // The indexes follow the order of BoxTexts(): 0 is the flow, 1 and 6 the dry bulbs, 11 and 12
    // the loads. A box added there shifts them.
    expected[11] = FormatNumber(ProcessState().SensKcal, QStringLiteral("#,##0.0"));
    expected[12] = FormatNumber(ProcessState().LatKcal, QStringLiteral("#,##0.0"));
    // The flow and the dry bulbs take the metric one-decimal patterns.
    expected[0] = QStringLiteral("3,400.0");
    expected[1] = QStringLiteral("26.7");
    expected[6] = QStringLiteral("12.8");
    // Every box not replaced above must return letter for letter.
    EXPECT_EQ(back, expected);
}

TEST_F(ProcessWindowTest, LoadUnitButtons)
{
    // Before a calculation kcal/h acts too, since its flag starts at 1.
    w->CmdKcalH->click();
    // With nothing calculated the stored load is 0, and it is written as a number instead of
    // leaving the box empty.
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("0.0"));
    EXPECT_EQ(ProcessState().LoadInKcal, -1);

    TypeMetricProcess();
    w->CmdCalc->click();
    const ProcessWindowState& s = ProcessState();
    w->CmdWatts->click();
    EXPECT_EQ(w->LblUNsens->text(), QStringLiteral("Watts"));
    // Compared with the stored value, so the button must pick the right one of the stored units
    // rather than convert the text.
    EXPECT_EQ(w->TxtSens->text(), FormatNumber(s.SensWatt, QStringLiteral("#,##0.0")));
    EXPECT_EQ(w->TxtLat->text(), FormatNumber(s.LatWatt, QStringLiteral("#,##0.0")));
    EXPECT_EQ(s.LoadInWatt, -1);
    w->CmdKWatts->click();
    EXPECT_EQ(w->LblUNlat->text(), QStringLiteral("Kw"));
    EXPECT_EQ(w->TxtSens->text(), FormatNumber(s.SensKW, QStringLiteral("#,##0.0")));
    // Pressing the button in force changes nothing; in English units none acts.
    w->TxtSens->setText(QStringLiteral("x"));
    w->CmdKWatts->click();
    // The "x" would be overwritten if the button acted a second time.
    EXPECT_EQ(w->TxtSens->text(), QStringLiteral("x"));
    w->OptEnglish->click();
    w->CmdKcalH->click();   // disabled
    ProcessState().MetricFlag = 0;
    // click() does not reach the handler of a disabled button, so it is called directly. It must
    // refuse by itself when MetricFlag is 0.
    w->CmdKcalH_Click();
    EXPECT_EQ(w->LblUNsens->text(), QStringLiteral("Btu/h"));
}

TEST_F(ProcessWindowTest, NewStudyAndTheTitle)
{
    TypeMetricProcess();
    QTest::mouseClick(w->LblThema, Qt::LeftButton);
    ASSERT_TRUE(w->TxtThema->isVisible());
    QTest::keyClicks(w->TxtThema, QString(80, QLatin1Char('x')));
    // The title takes 78 characters, so the last two of the 80 keys are dropped.
    EXPECT_EQ(w->TxtThema->text().size(), 78);
    w->TxtThema->clear();
    w->TxtThema->insert(QStringLiteral("  Αίθουσα Α  "));   // typed as one text: the keys are not Latin
    QTest::keyClick(w->TxtThema, Qt::Key_Return);
    EXPECT_FALSE(w->TxtThema->isVisible());
    // Blanks at both ends are cut off, and the label and the stored title get the same text.
    EXPECT_EQ(w->LblThema->text(), QStringLiteral("Αίθουσα Α"));
    EXPECT_EQ(ProcessState().ProcessTitle, QStringLiteral("Αίθουσα Α"));
    w->CmdCalc->click();

    {   // No: nothing changes.
        const QStringList shown = BoxTexts();
        Answer({MsgAnswer::No});
        w->CmdNew->click();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].buttons, MsgButtons::YesNo);
        // The second button is No, so a hasty Enter keeps the study.
        EXPECT_EQ(boxes.shown[0].defaultButton, 2);
        EXPECT_EQ(BoxTexts(), shown);
        // The message writes its answer into Study.Answer, which other windows share, so CmdNew
        // has to empty it after reading it.
        EXPECT_TRUE(Study.Answer.isEmpty());
    }
    Answer({MsgAnswer::Yes});
    // Watts are chosen first so that the return to Kcal/h below shows something. This press opens
    // no box, so the Yes is still waiting for CmdNew.
    w->CmdWatts->click();
    w->CmdNew->click();
    for (const QString& text : BoxTexts()) EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    for (QLineEdit* box : {w->TxtTWBin, w->TxtRHin, w->TxtTWBout, w->TxtRHout})
        EXPECT_TRUE(FrmPS::HasBackground(box, FrmPS::kYellow));
    EXPECT_EQ(w->LblUNsens->text(), QStringLiteral("Kcal/h"));
    EXPECT_TRUE(w->LblThema->text().isEmpty());
    EXPECT_TRUE(w->TxtFlowRate->hasFocus());
    // Only the label is emptied. The stored title outlives the new study.
    EXPECT_EQ(ProcessState().ProcessTitle, QStringLiteral("Αίθουσα Α"));
    EXPECT_EQ(ProcessState().InHumidityMode, 0);
}

TEST_F(ProcessWindowTest, TheStateOutlivesTheWindow)
{
    w->CmdRHin->click();
    // A new window over the same ProcessState(): the boxes and colours start afresh, the chosen
    // mode does not.
    Reopen();
    for (const QString& text : BoxTexts()) EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(FrmPS::HasBackground(w->TxtRHin, FrmPS::kYellow));
    EXPECT_EQ(ProcessState().InHumidityMode, -1);
    // The relative humidity still takes keys, and Enter in the dry bulb sends
    // the Tab since both boxes are yellow.
    w->TxtRHin->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(w->TxtRHin, QStringLiteral("45"));
    EXPECT_EQ(w->TxtRHin->text(), QStringLiteral("45"));
    w->TxtTDBin->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->TxtTDBin, Qt::Key_Return);
    // With the same mode and no yellow on the given box, Enter leads to TxtRHin. Here the fresh
    // colour counts for more than the kept mode.
    EXPECT_EQ(QApplication::focusWidget(), w->CmdRHin);
}

TEST_F(ProcessWindowTest, MessagesOfTheWindow)
{
    // The answerLeft field is what Study.Answer must hold afterwards, and box tells whether the
    // code has a message at all.
    struct Case { int16_t code; MsgAnswer answer; QString answerLeft; bool box; };
    const Case cases[] = {
        {4, MsgAnswer::Yes, QStringLiteral("YES"), true}, {4, MsgAnswer::No, QStringLiteral("NO"), true},
        {1, MsgAnswer::OK, QStringLiteral("kept"), true}, {0, MsgAnswer::OK, QStringLiteral("kept"), false},
        {10, MsgAnswer::OK, QStringLiteral("kept"), false}, {-1, MsgAnswer::OK, QStringLiteral("kept"), false},
    };
    for (const Case& c : cases) {
        // A text no message writes. If it is still there, the code left the shared answer alone;
        // only the question, code 4, replaces it.
        Study.Answer = QStringLiteral("kept");
        platform::ResetBeepCount();
        Answer({});
        // A reply is queued only where a box is expected.
        if (c.box) boxes.answers.push_back(c.answer);
        w->MessagesLC(c.code);
        // The beeps come for every code in the list, also for those without a box.
        EXPECT_EQ(platform::BeepCount(), 2) << c.code;
        EXPECT_EQ(boxes.shown.size(), c.box ? 1u : 0u) << c.code;
        EXPECT_EQ(Study.Answer, c.answerLeft) << c.code;
        if (c.box) {
            EXPECT_TRUE(boxes.shown[0].text.endsWith(QChar(13))) << c.code;
        }
    }
    Answer({MsgAnswer::OK});
    w->MessagesLC(6);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("... Το όνομα του Αρχείου, που εδώσατε ΔΕΝ είναι έγκυρο ...\r"
                                                  "... Το Αρχείο του < Microsoft Excel > ΔΕΝ δημιουργείται ...\r"));
    boxes.answers.push_back(MsgAnswer::OK);
    // After its message this code opens the title for typing, just as a click on the label does.
    w->MessagesLC(7);
    EXPECT_TRUE(w->TxtThema->isVisible());
    EXPECT_FALSE(w->LblThema->isVisible());
    EXPECT_TRUE(w->TxtThema->hasFocus());
}

TEST_F(ProcessWindowTest, CaptionsZerosAndTheLoadingFlag)
{
    // Every calculation in metric units shows the enthalpies in kcal/kg.
    TypeMetricProcess();
    w->CmdCalc->click();
    const QString hin = w->TxtHin->text();
    w->CmdCH2->click();
    ASSERT_EQ(w->LblUNHin->text(), QStringLiteral("KJ/Kg"));
    // 3401 instead of 3400 makes the old results stale, so CmdCalc works again. The enthalpies do
    // not depend on the flow, and their text must come out the same.
    Type(w->TxtFlowRate, QStringLiteral("3401"));
    w->CmdCalc->click();
    EXPECT_EQ(w->LblUNHin->text(), QStringLiteral("Kcal/Kg"));
    EXPECT_EQ(w->LblUNHout->text(), QStringLiteral("Kcal/Kg"));
    EXPECT_EQ(w->TxtHin->text(), hin);

    // From kJ/kg to English and back: kcal/kg again.
    w->CmdCH1->click();
    w->OptEnglish->click();
    w->OptMetric->click();
    EXPECT_EQ(w->LblUNHin->text(), QStringLiteral("Kcal/Kg"));
    // The trip through kJ/kg and English units must leave no trace of rounding in the text.
    EXPECT_EQ(w->TxtHin->text(), hin);

    // An absolute humidity or enthalpy of exactly 0 leaves its box empty.
    ProcessWindowState& s = ProcessState();
    // Planted straight into the stored set, since ordinary input hardly gives an exact 0.
    // PutValuesOnForm then writes the boxes from that set.
    s.MetricValues[process::kWin] = 0;
    s.MetricValues[process::kHout] = 0;
    w->PutValuesOnForm();
    EXPECT_TRUE(w->TxtWin->text().isEmpty());
    EXPECT_TRUE(w->TxtHout->text().isEmpty());
    // The counter-check: an enthalpy that is not 0 is still written.
    EXPECT_FALSE(w->TxtHin->text().isEmpty());

    // While the window itself selects an option, only captions change.
    const QStringList shown = BoxTexts();
    // Stands for the window selecting an option itself. It is set back right after the click, or
    // later clicks would be ignored in the same way.
    s.Loading = -1;
    w->OptEnglish->click();
    s.Loading = 0;
    EXPECT_EQ(BoxTexts(), shown);
    // The flag stays metric although the caption below already says CFM. The window is left in
    // this mixed state, so what follows must not depend on the units.
    EXPECT_EQ(s.MetricFlag, -1);
    EXPECT_EQ(w->LblUNFlow->text(), QStringLiteral("CFM"));

    // A title of blanks keeps the title there was.
    s.ProcessTitle = QStringLiteral("Αίθουσα");
    QTest::mouseClick(w->LblThema, Qt::LeftButton);
    w->TxtThema->setText(QStringLiteral("   "));
    QTest::keyClick(w->TxtThema, Qt::Key_Return);
    EXPECT_EQ(s.ProcessTitle, QStringLiteral("Αίθουσα"));
}

TEST_F(ProcessWindowTest, OpensWholeAndCentredOnA1366By768Screen)
{
    // Must exist before Reopen, because the fixture's first window was already placed on the
    // screen there was.
    SmallScreen screen;
    Reopen();
    ExpectWholeAndCentred(*w, "FrmPS");
}
