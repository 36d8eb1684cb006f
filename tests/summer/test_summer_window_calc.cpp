// The summer window's calculate button, from the boxes to PSY_DAT.TMP,
// PSY_RES.TMP and the results window, with every stop on the way; and the
// window's other buttons.
#include "test_summer_window_fixture.h"
#include "platform/Documents.h"
#include "psychro/Psychro.h"
#include "shell/Numbers.h"
#include "shell/RecordFiles.h"
#include "summer/SummerChecks.h"

#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QRadioButton>

namespace {

// What comes back from the input work file: the read status, the word for the kind of air
// handling, and the study values. None of the three has a default written here; ReadInput fills
// them.
struct InputFile {
    RecordStatus status;
    QString kind;
    StudyState s;
};

// Reads into a fresh StudyState and leaves the global Study alone, so an expectation on the result
// speaks of what was written to the file, not of what the window still holds in memory. The status
// is passed on unchecked; a test that cares about it asserts it itself.
InputFile ReadInput()
{
    InputFile f;
    f.status = ReadStudyInputFile(f.kind, f.s);
    return f;
}

} // namespace

// Adds two things to the window fixture: a complete valid study typed box by box, which a test
// then spoils in one place, and a check for the input work file, which tells a stop before writing
// from a stop after it.
class SummerCalculationTest : public SummerWindowTest {
protected:
    // A metric study in watts: outdoor 35 °C / 40 %, room 25 °C / 50 %,
    // 10000 and 2000 W, 1500 m³/h of fresh air, unless told otherwise.
    void TypeMetricStudy(const QString& outdoorRH = QStringLiteral("40"), const QString& roomRH = QStringLiteral("50"),
                         const QString& amount = QStringLiteral("1500"))
    {
        // For each air the dry bulb goes in first, then the button that makes the relative
        // humidity the typed value, then the humidity itself. The wet bulb follows from those two,
        // for instance 23.9 °C from 35 °C and 40 %.
        Type(w->TxtEnvDB, "35");
        w->CmdRHn->click();
        Type(w->TxtEnvRH, outdoorRH);
        Type(w->TxtSpaDB, "25");
        w->CmdRHx->click();
        Type(w->TxtSpaRH, roomRH);
        Type(w->TxtSens, "10000");
        Type(w->TxtLat, "2000");
        Type(w->TxtAmount, amount);
    }
    // Looks at existence alone, not at content, so a file left by an earlier calculation also
    // counts as written.
    bool InputWritten() const { return QFile::exists(folder.file("PSY_DAT.TMP")); }
};

TEST_F(SummerCalculationTest, WorkedStudyRunsFromTheBoxesToTheResults)
{
    TypeWorkedEnglishStudy(*w);
    w->CmdVantora->click();
    EXPECT_EQ(resultsShown, 1);
    EXPECT_TRUE(w->TxtWait->isVisible());   // the results window hides it
    EXPECT_EQ(Study.ErrorCode, 0);
    // This flag is set as -1, like Busy, BackFromResults and SeasonChanging in the tests below,
    // while IsSummer and IsWinter use 1. A comparison with the wrong one of the two fails.
    EXPECT_EQ(Study.DataNotSaved, -1);
    EXPECT_EQ(Study.IsSummer, 1);
    EXPECT_EQ(Study.IsWinter, 0);
    EXPECT_EQ(Study.StudyTitle, QStringLiteral("Μελέτη δοκιμής"));

    const InputFile in = ReadInput();
    ASSERT_EQ(in.status, RecordStatus::Ok);
    EXPECT_EQ(in.kind, QStringLiteral("AAA_NA"));
    EXPECT_EQ(in.s.EnglishUnits, 1);
    EXPECT_EQ(in.s.MetricUnits, 0);
    EXPECT_FLOAT_EQ(in.s.OutDB, 95);
    EXPECT_FLOAT_EQ(in.s.OutWB, 75);
    EXPECT_FLOAT_EQ(in.s.RoomDB, 78);
    EXPECT_FLOAT_EQ(in.s.RoomWB, 65);
    EXPECT_NEAR(in.s.SensLoad, 100000, 0.01);
    EXPECT_NEAR(in.s.LatLoad, 20000, 0.01);
    EXPECT_FLOAT_EQ(in.s.FreshAirAmount, 1000);
    // For a study by amount, kind C, the flow repeats the amount. For a study by percentage the
    // amount is 0 and the flow holds the percentage, so the flow has a meaning only together with
    // FreshAirKind.
    EXPECT_FLOAT_EQ(in.s.FreshAirFlow, 1000);
    EXPECT_EQ(in.s.FreshAirKind, QStringLiteral("C"));
    EXPECT_EQ(in.s.KindMixing, 1);

    const ResultsFileContents r = ReadResultsFile();
    ASSERT_EQ(r.status, RecordStatus::Ok);
    // The results file marks English units with 1 and metric units with 0.
    EXPECT_EQ(r.unitCode, 1);
    // The mixing and coil points of the worked study.
    EXPECT_FLOAT_EQ(r.s.MixDB, 81.6f);
    // The mixture lies between the room and the outdoor air. The dry bulb of 81.6 is 3.6 of the 17
    // degrees from 78 to 95, so fresh air makes up about 21 % of the mixture.
    EXPECT_FLOAT_EQ(r.s.MixWB, 67.3f);
    EXPECT_NEAR(r.s.MixH, 31.65, 0.005);
    EXPECT_FLOAT_EQ(r.s.CoilDB, 58.5f);
    EXPECT_FLOAT_EQ(r.s.CoilWB, 57.0f);
    EXPECT_NEAR(r.s.CoilH, 24.32, 0.005);
    EXPECT_FLOAT_EQ(r.s.SupplyDB, kNotComputed);   // no reheat

    // The loads have a work file of their own, written by the same calculation, and come back here
    // in the Btu/h that were typed.
    double sens = 0, lat = 0;
    ASSERT_EQ(ReadLoadsFile(sens, lat), RecordStatus::Ok);
    EXPECT_EQ(sens, 100000);
    EXPECT_EQ(lat, 20000);
}

TEST_F(SummerCalculationTest, MetricStudyCarriesKcalhAndComesBackInCelsius)
{
    TypeMetricStudy();
    w->CmdVantora->click();
    ASSERT_EQ(resultsShown, 1);
    const InputFile in = ReadInput();
    EXPECT_EQ(in.s.MetricUnits, 1);
    EXPECT_EQ(in.s.EnglishUnits, 0);
    // The box holds watts but the file carries kcal/h: 10000 W times 0.85985547 gives 8598.55
    // kcal/h. The product is cast to float to be compared at the precision of the float
    // comparison.
    EXPECT_FLOAT_EQ(in.s.SensLoad, float(10000 * 0.8598554730415344));
    EXPECT_FLOAT_EQ(in.s.OutWB, 23.9f);
    EXPECT_FLOAT_EQ(in.s.FreshAirAmount, 1500);

    const ResultsFileContents r = ReadResultsFile();
    ASSERT_EQ(r.status, RecordStatus::Ok);
    EXPECT_EQ(r.unitCode, 0);
    // Bounds are enough to prove the unit: a mixture lies between the room at 25 and the outdoor
    // air at 35, and 25 °C would read 77 if the results had stayed in °F.
    EXPECT_GT(r.s.MixDB, 25);
    EXPECT_LT(r.s.MixDB, 35);
    EXPECT_LT(r.s.CoilDB, 25);
    EXPECT_NEAR(r.s.SensLoad, 8598.55, 1);
}

TEST_F(SummerCalculationTest, AWetBulbStillMarkedIsComputedBeforeTheChecks)
{
    TypeMetricStudy();
    // Puts the marker back by hand, so the wet bulb is pending although the dry bulb and the
    // relative humidity are both known.
    w->TxtEnvWB->setText(kComputeMarker);
    w->TxtEnvRH->setFocus();   // the relative humidity is still being typed
    // click() does not move the keyboard focus, so the humidity box never loses it. The
    // calculation therefore has to compute the pending wet bulb itself and cannot count on the box
    // being left.
    w->CmdVantora->click();
    EXPECT_EQ(w->TxtEnvWB->text(), QStringLiteral("23.9"));
    ASSERT_EQ(resultsShown, 1);
    EXPECT_FLOAT_EQ(ReadInput().s.OutWB, 23.9f);
}

// The wet bulb typed, then its button pressed again: the relative humidity
// waits under the marker once more, and the calculation computes it from the
// wet bulb typed before it reads the boxes, for either air state. A wet bulb
// above its dry bulb has none: the calculation refuses the relative humidity
// with its usual message and empties the humidities of that air, as any
// refused relative humidity does; the dry bulbs and the other air stay.
TEST_F(SummerCalculationTest, ARelativeHumidityStillMarkedIsComputedFromTheWetBulbTyped)
{
    using Box = QLineEdit* FrmPsyDat::*;
    // One row for each air state and outcome. A null refusal means that the calculation must
    // succeed; otherwise it holds the one message expected, and about is not used.
    struct Case {
        const char* name;
        bool outdoor;
        const char* dryBulb;
        const char* wetBulb;
        double about;         // the relative humidity, roughly (%)
        const char* refusal;  // the message, for a wet bulb above its dry bulb
    };
    const Case cases[] = {
        {"outdoor 35/24", true, "35", "24", 40, nullptr},
        {"room 25/18", false, "25", "18", 50, nullptr},
        {"outdoor wet bulb above its dry bulb", true, "35", "36", 0,
         "... Σχετική Υγρασία Περιβάλλοντος, μεταξύ 18 % και 100 % ..."},
        {"room wet bulb above its dry bulb", false, "25", "25.5", 0, "... Σχετική Υγρασία Χώρων, μεταξύ 35 % και 80 % ..."},
    };
    // The order matters: outdoor air takes places 0 to 3 and room air 4 to 7, each as dry bulb,
    // wet bulb, relative humidity, absolute humidity. The index sums below rely on it.
    const Box boxes[] = {&FrmPsyDat::TxtEnvDB, &FrmPsyDat::TxtEnvWB, &FrmPsyDat::TxtEnvRH, &FrmPsyDat::TxtEnvAH,
                         &FrmPsyDat::TxtSpaDB, &FrmPsyDat::TxtSpaWB, &FrmPsyDat::TxtSpaRH, &FrmPsyDat::TxtSpaAH};
    // Goes through w on each call, since Reopen puts a new window there for each case. The get()
    // is needed because a standard smart pointer has no ->* operator.
    const auto shown = [&] {
        QStringList texts;
        for (const Box box : boxes) texts << (w.get()->*box)->text();
        return texts;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        // Two of the cases reach the results window and each expects a count of exactly 1, so the
        // count starts again in each pass.
        resultsShown = 0;
        TypeMetricStudy();
        QLineEdit* db = c.outdoor ? w->TxtEnvDB : w->TxtSpaDB;
        QLineEdit* wb = c.outdoor ? w->TxtEnvWB : w->TxtSpaWB;
        QLineEdit* rh = c.outdoor ? w->TxtEnvRH : w->TxtSpaRH;
        QLineEdit* ah = c.outdoor ? w->TxtEnvAH : w->TxtSpaAH;
        QPushButton* wbButton = c.outdoor ? w->CmdWBn : w->CmdWBx;
        Type(db, c.dryBulb);
        // The first press makes the wet bulb the typed value. The second press, after typing, puts
        // the relative humidity back under the marker.
        wbButton->click();
        Type(wb, c.wetBulb);
        wbButton->click();
        // Both checks guard the starting point: without the marker, or with the focus elsewhere,
        // the case would pass or fail for another reason than the one tested.
        ASSERT_EQ(rh->text(), kComputeMarker);
        ASSERT_TRUE(wb->hasFocus());
        const QStringList before = shown();
        const QString typed = wb->text();

        ScriptedMessages msgs;
        if (c.refusal) msgs.answers = {MsgAnswer::OK};
        // Sends real press and release events instead of calling click(), so the focus can leave
        // the wet bulb box as it does for a user, with whatever the box does on being left.
        QTest::mouseClick(w->CmdVantora, Qt::LeftButton);
        EXPECT_EQ(db->text(), before[c.outdoor ? 0 : 4]);
        if (c.refusal) {
            ASSERT_EQ(msgs.shown.size(), 1u);
            EXPECT_EQ(msgs.shown[0].text, QString::fromUtf8(c.refusal));
            QStringList expected = before;
            // Offsets 1, 2 and 3 are the wet bulb, relative humidity and absolute humidity. For
            // the room they are added to 4, so places 5, 6 and 7 become empty while 4, its dry
            // bulb, and 0 to 3 stay.
            for (const int i : {1, 2, 3}) expected[(c.outdoor ? 0 : 4) + i] = QString();
            EXPECT_EQ(shown(), expected);
            EXPECT_TRUE(rh->hasFocus());
            EXPECT_FALSE(InputWritten());
            EXPECT_EQ(resultsShown, 0);
            continue;
        }
        EXPECT_TRUE(msgs.shown.empty()) << msgs.LastText().toStdString();
        EXPECT_EQ(wb->text(), typed);
        // The psychrometric function works in °F and gives a fraction, so the boxes are converted
        // first and the ratio is multiplied by 100. For the outdoor case 35 and 24 °C go in as
        // about 95 and 75.2 °F.
        const psychro::RatioAndGrains air = psychro::RelativeHumidityFromWetBulb(
            psychro::CelsiusToFahrenheit1(float(ParseNumber(db->text()))),
            psychro::CelsiusToFahrenheit1(float(ParseNumber(typed))));
        // Half a tenth of tolerance leaves room for a box rounded to one decimal.
        EXPECT_NEAR(ParseNumber(rh->text()), 100 * air.ratio, 0.05);
        // A second check against a figure written by hand, 40 or 50 give or take 2, because the
        // expectation above comes from the program's own function and would share its errors.
        EXPECT_NEAR(ParseNumber(rh->text()), c.about, 2);
        EXPECT_NE(ah->text(), QString());
        ASSERT_EQ(resultsShown, 1);
        const InputFile in = ReadInput();
        // The typed wet bulb must reach the file as it stands, not recomputed from the humidity
        // that was just derived from it.
        EXPECT_FLOAT_EQ(c.outdoor ? in.s.OutWB : in.s.RoomWB, float(ParseNumber(typed)));
        EXPECT_FLOAT_EQ(c.outdoor ? in.s.OutRH : in.s.RoomRH, float(ParseNumber(rh->text())));
        EXPECT_EQ(ReadResultsFile().status, RecordStatus::Ok);
    }
}

TEST_F(SummerCalculationTest, FreshAirComesOnlyFromWhatIsGiven)
{
    // An amount first, then a percentage: the amount is not carried on.
    TypeMetricStudy();
    w->CmdVantora->click();
    QTest::mouseClick(w->LblPerCent, Qt::LeftButton);
    w->CmdVantora->click();
    ASSERT_EQ(resultsShown, 2);
    InputFile in = ReadInput();
    EXPECT_EQ(in.s.FreshAirKind, QStringLiteral("P"));
    // No percentage is typed: 10 is what the list holds once percentage is chosen. The earlier
    // 1500 must be gone from the amount, and the flow now carries the 10.
    EXPECT_FLOAT_EQ(in.s.FreshAirPercent, 10);
    EXPECT_FLOAT_EQ(in.s.FreshAirAmount, 0);
    EXPECT_FLOAT_EQ(in.s.FreshAirFlow, 10);

    // 100 % recirculation shows and carries 0.1.
    w->CboKind->setCurrentIndex(1);
    w->CmdVantora->click();
    ASSERT_EQ(resultsShown, 3);
    EXPECT_EQ(w->TxtAmount->text(), QStringLiteral("0.1"));
    in = ReadInput();
    EXPECT_EQ(in.kind, QStringLiteral("AA_100"));
    EXPECT_FLOAT_EQ(in.s.FreshAirPercent, 0.1f);
    EXPECT_FLOAT_EQ(in.s.FreshAirAmount, 0);
    EXPECT_EQ(in.s.KindRecirc100, 1);
}

TEST_F(SummerCalculationTest, MissingInputsStopWithTheirMessages)
{
    // The change is applied to a study that is otherwise valid, so one fault alone decides the
    // message. The focus is an object name, looked up in the window afterwards.
    struct Case {
        const char* name;
        std::function<void(FrmPsyDat&)> change;
        const char* text;
        const char* focus;
    };
    const QString noFreshAir = QStringLiteral("!! Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα !!");
    // The changes set the text directly, without key presses, so values that a user could hardly
    // type also reach the checks. An amount of 0.4 counts as none given because it rounds to 0,
    // and 54.1 lies just above the limit of 54.
    const Case cases[] = {
        {"no sensible load", [](FrmPsyDat& f) { f.TxtSens->setText("0.00"); },
         "... Το Συνολικό Αισθητό Φορτίο των Χώρων, ΔΕΝ γίνεται Δεκτό ...", "TxtSens"},
        {"amount rounding to 0", [](FrmPsyDat& f) { f.TxtAmount->setText("0.4"); },
         "!! Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα !!", "TxtAmount"},
        {"no percentage", [](FrmPsyDat& f) { f.OptPerCent->click(); f.CboPerC->setEditText(""); },
         "!! Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα !!", "CboPerC"},
        {"negative amount pasted", [](FrmPsyDat& f) { f.TxtAmount->setText("-1,500.0"); },
         "!! Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα !!", "TxtAmount"},
        {"negative percentage", [](FrmPsyDat& f) { f.OptPerCent->click(); f.CboPerC->setEditText("-5"); },
         "!! Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα !!", "CboPerC"},
        {"fresh air without loads and no amount",
         [](FrmPsyDat& f) { f.CboKind->setCurrentIndex(3); f.TxtAmount->clear(); },
         "!! Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα !!", "TxtAmount"},
        {"no title", [](FrmPsyDat& f) { f.LblThema->setText("   "); },
         "... ΔΕΝ έχετε καταχωρήσει το ΘΕΜΑ-ΤΙΤΛΟ της Μελέτης ...", "CmdThema"},
        {"outdoor too hot", [](FrmPsyDat& f) { f.TxtEnvDB->setText("54.1"); },
         "... Θερμοκρασία Περιβάλλοντος, μεταξύ 20 [°C] και 54 [°C] ...", "TxtEnvDB"},
        {"outdoor wet bulb too low", [](FrmPsyDat& f) { f.TxtEnvWB->setText("9"); },
         "... Η Θερμοκρασία Υ.Θ. του Περιβάλλοντος, ΔΕΝ γίνεται Δεκτή ...", "TxtEnvWB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        TypeMetricStudy();
        c.change(*w);
        // Moves the focus to a box that no case expects, so finding it on the faulty box proves
        // that the calculation put it there.
        w->CboKind->setFocus();
        QFile::remove(folder.file("PSY_DAT.TMP"));
        ScriptedMessages msgs{MsgAnswer::OK};
        w->CmdVantora->click();
        // Has to stop the test here, since the next line reads the first message and there may be
        // none.
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.shown[0].text, QString::fromUtf8(c.text));
        if (*c.focus) {
            EXPECT_TRUE(w->findChild<QWidget*>(c.focus)->hasFocus());
        }
        EXPECT_EQ(Study.ErrorCode, 0);
        EXPECT_FALSE(InputWritten());
        EXPECT_FALSE(w->TxtWait->isVisible());
        EXPECT_EQ(resultsShown, 0);
    }
}

TEST_F(SummerCalculationTest, LimitFailureEmptiesTheRow)
{
    TypeMetricStudy();
    // A dry bulb of 60 °C is over the limit of 54. The refusal empties the dry bulb and the two
    // values derived with it, but keeps the typed humidity. A refused humidity does the reverse:
    // it keeps the dry bulb and empties the rest.
    const QString rh = w->TxtEnvRH->text();
    w->TxtEnvDB->setText("60");
    ScriptedMessages msgs{MsgAnswer::OK};
    w->CmdVantora->click();
    EXPECT_EQ(w->TxtEnvDB->text(), QString());
    EXPECT_EQ(w->TxtEnvWB->text(), QString());
    EXPECT_EQ(w->TxtEnvAH->text(), QString());
    EXPECT_EQ(w->TxtEnvRH->text(), rh);
    EXPECT_TRUE(w->TxtEnvDB->hasFocus());
    EXPECT_FALSE(InputWritten());
}

TEST_F(SummerCalculationTest, FreshAirWithoutLoadsAcceptsZeroLoads)
{
    TypeMetricStudy();
    w->CboKind->setCurrentIndex(3);
    // Typed again after the change of kind, so the test does not depend on what that change does
    // to the amount already there.
    Type(w->TxtAmount, "1500");
    w->CmdVantora->click();
    EXPECT_EQ(resultsShown, 1);
    const InputFile in = ReadInput();
    EXPECT_EQ(in.kind, QStringLiteral("NA_DPF"));
    EXPECT_EQ(in.s.FreshAirLoads, 1);
    // 10000 W were typed, yet the file carries 0: this kind of study takes no loads from the
    // boxes.
    EXPECT_FLOAT_EQ(in.s.SensLoad, 0);
}

TEST_F(SummerCalculationTest, KeptSupplyTemperatureQuestion)
{
    TypeMetricStudy();
    // A raised supply temperature waiting here makes the next calculation ask whether to keep it.
    // Cancel stops before the input file and leaves it waiting, so the question returns; Yes
    // copies the 26 to KeptSupplyDB and runs.
    Study.NewSupplyDB = 26;
    {
        ScriptedMessages msgs{MsgAnswer::Cancel};
        w->CmdVantora->click();
        EXPECT_EQ(msgs.shown.size(), 1u);
        EXPECT_FLOAT_EQ(Study.KeptSupplyDB, 0);
        EXPECT_FALSE(InputWritten());
        EXPECT_EQ(Study.Answer, QString());
    }
    {
        ScriptedMessages msgs{MsgAnswer::Yes};   // asked again, since nothing ran
        w->CmdVantora->click();
        EXPECT_EQ(msgs.shown.size(), 1u);
        EXPECT_FLOAT_EQ(Study.KeptSupplyDB, 26);
        EXPECT_EQ(resultsShown, 1);
    }
    // The calculation cleared the raised temperature: no question now.
    w->CmdVantora->click();
    EXPECT_EQ(resultsShown, 2);
}

TEST_F(SummerCalculationTest, UnwritableWorkFilesStopWithAMessage)
{
    TypeMetricStudy();
    // Points to a folder inside one that does not exist, so the work files cannot be created. It
    // is done after typing, to let the calculation alone meet the failure.
    platform::SetProgramFolder(folder.file("missing/folder"));
    ScriptedMessages msgs{MsgAnswer::OK};
    w->CmdVantora->click();
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Critical);
    EXPECT_EQ(resultsShown, 0);
    EXPECT_FALSE(w->TxtWait->isVisible());
    EXPECT_EQ(Study.ErrorCode, 0);
    // The program folder is set outside the window and would outlast this test's steps, so the
    // temporary one is put back.
    platform::SetProgramFolder(folder.path());
}

TEST_F(SummerCalculationTest, NothingRunsWhileBusy)
{
    TypeMetricStudy();
    Study.Busy = -1;
    w->CmdVantora->click();
    w->CmdRHn->click();
    EXPECT_FALSE(InputWritten());
    EXPECT_NE(w->TxtEnvRH->text(), kComputeMarker);
}

// --- Exit, change of season and unload

TEST_F(SummerCalculationTest, ExitYesEndsTheProgram)
{
    // An empty file is enough: it is there so that its removal on exit can be seen.
    WriteFileBytes(folder.file("PSY_DAT.TMP"), QByteArray());
    ScriptedMessages msgs{MsgAnswer::Yes};
    w->SSCommand3->click();
    EXPECT_EQ(programEnded, 1);
    EXPECT_FALSE(QFile::exists(folder.file("PSY_DAT.TMP")));
    EXPECT_EQ(FrmPsyDat::Instance(), nullptr);
    EXPECT_EQ(Study.LoadUnitWatt, 0);
    EXPECT_EQ(Study.DataFormActive, 0);
}

TEST_F(SummerCalculationTest, ClosingTheWindowEndsTheProgram)
{
    Study.BackFromResults = -1;
    w->close();
    EXPECT_EQ(programEnded, 1);
    EXPECT_EQ(Study.BackFromResults, 0);
    EXPECT_EQ(Study.ResultUnitWatt, 0);
    // Reads the window after close(), which works because closing does not delete the object; the
    // fixture still owns it.
    EXPECT_EQ(w->Activated, 0);
}

TEST_F(SummerCalculationTest, ChangeOfSeasonShowsTheWindowOfTheChosenSeason)
{
    // The first answer, No, leads from the exit question to the season choice. Cancelling the
    // choice asks the exit question again: No shows the choice once more, as in the third case,
    // and Yes ends the program, as in the fourth.
    struct Case {
        const char* name;
        std::vector<const char*> choices;   // season-choice button per showing
        std::vector<MsgAnswer> answers;      // exit question, then the exit questions
        int summer, winter, ended;
    };
    const Case cases[] = {
        {"summer", {"OptSummer"}, {MsgAnswer::No}, 1, 0, 0},
        {"winter", {"OptWinter"}, {MsgAnswer::No}, 0, 1, 0},
        {"cancel, no, summer", {"SSCommand2", "OptSummer"}, {MsgAnswer::No, MsgAnswer::No}, 1, 0, 0},
        {"cancel, yes", {"SSCommand2"}, {MsgAnswer::No, MsgAnswer::Yes}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass ends by dropping its window, so from the second pass on a new one is opened
        // here.
        if (!w) Open();
        int summer = 0, winter = 0;
        programEnded = 0;
        // The callbacks count into variables of this pass, so they have to be installed anew each
        // time round.
        Entries.StudyWindow(Season::Summer).Show = [&] { ++summer; };
        Entries.StudyWindow(Season::Winter).Show = [&] { ++winter; };
        ModalScript modal;
        for (const char* choice : c.choices) {
            // The name is captured by value because the step runs later, when the dialog opens,
            // and the loop variable is gone by then.
            modal.steps.push_back([choice](QDialog& d) {
                const QString name = QString::fromLatin1(choice);
                // A season is a radio button and takes effect on confirming with SSCommand1,
                // whereas the cancel button acts at once.
                if (name.startsWith("Opt")) {
                    d.findChild<QRadioButton*>(name)->setChecked(true);
                    d.findChild<QPushButton*>("SSCommand1")->click();
                } else {
                    d.findChild<QPushButton*>(name)->click();
                }
            });
        }
        ScriptedMessages msgs;
        msgs.answers.assign(c.answers.begin(), c.answers.end());
        w->SSCommand3->click();
        EXPECT_EQ(summer, c.summer);
        EXPECT_EQ(winter, c.winter);
        EXPECT_EQ(programEnded, c.ended);
        EXPECT_EQ(Study.SeasonChanging, 0);
        EXPECT_EQ(FrmPsyDat::Instance(), nullptr);
        EXPECT_TRUE(modal.steps.empty());
        if (c.answers.size() > 1) {
            EXPECT_EQ(msgs.shown[1].title, QStringLiteral("...!! ΠΡΟΣΟΧΗ !!..."));
            EXPECT_EQ(msgs.shown[1].buttons, MsgButtons::YesNo);
            // The second of Yes and No is the default, so pressing Enter without reading does not
            // end the program.
            EXPECT_EQ(msgs.shown[1].defaultButton, 2);
        }
        if (!c.ended) {
            EXPECT_EQ(Study.IndependentStudy, -1);
        }
        w.reset();
    }
}

TEST_F(SummerCalculationTest, ChangeToASeasonWithoutItsWindowEndsTheProgram)
{
    // With no way to show the chosen season's window, the program has to end, as it would
    // otherwise go on without a study window.
    Entries.StudyWindow(Season::Winter).Show = nullptr;
    ModalScript modal{[](QDialog& d) {
        d.findChild<QRadioButton*>("OptWinter")->setChecked(true);
        d.findChild<QPushButton*>("SSCommand1")->click();
    }};
    ScriptedMessages msgs{MsgAnswer::No};
    w->SSCommand3->click();
    EXPECT_EQ(programEnded, 1);
}

TEST_F(SummerCalculationTest, ReloadedWindowStartsAfresh)
{
    TypeMetricStudy();
    // Units and kind are moved off position 0, so that finding 0 after reopening shows a real
    // reset.
    w->CboUnits->setCurrentIndex(2);
    w->CboKind->setCurrentIndex(2);
    Study.SeasonChanging = -1;
    w->close();
    w.reset();
    Open();
    EXPECT_EQ(w->TxtEnvDB->text(), QString());
    EXPECT_EQ(w->TxtSens->text(), QString());
    EXPECT_EQ(w->CboUnits->currentIndex(), 0);
    EXPECT_EQ(w->CboKind->currentIndex(), 0);
    EXPECT_EQ(Study.LoadUnitName, QStringLiteral("WATT"));
}

// --- The other buttons

TEST_F(SummerCalculationTest, TitleButtonKeepsASnapshotAndOpensTheTitleDialog)
{
    int titles = 0;
    Entries.ShowTitleDialog = [&] { ++titles; };
    TypeMetricStudy();
    w->CmdThema->click();
    EXPECT_EQ(titles, 1);
    PSDataSnapshot v;
    ASSERT_EQ(ReadPSDataFile(v), RecordStatus::Ok);
    EXPECT_FLOAT_EQ(v.OutDB, 35);
    EXPECT_FLOAT_EQ(v.OutWB, 23.9f);
    EXPECT_FLOAT_EQ(v.RoomRH, 50);
    // The snapshot keeps the load as typed, in watts; the input work file would hold 8598.55
    // kcal/h for the same box.
    EXPECT_FLOAT_EQ(v.SensLoad, 10000);
    EXPECT_FLOAT_EQ(Study.OutW, 14.1f);
}

TEST_F(SummerCalculationTest, ManualOpensWithTheDesktopViewer)
{
    std::vector<QString> opened;
    bool viewerWorks = true;
    // The opener records the path and answers with viewerWorks, captured by reference, so the test
    // can turn success into failure below without installing another one.
    platform::SetDocumentOpener([&](const QString& path) {
        opened.push_back(path);
        return viewerWorks;
    });
    w->CmdManual->click();
    EXPECT_TRUE(opened.empty());   // no manual, nothing happens
    // An empty file will do, since the opener is replaced and nothing reads the manual.
    WriteFileBytes(folder.file("Vantora.pdf"), QByteArray());
    w->CmdManual->click();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], folder.file("Vantora.pdf"));
    viewerWorks = false;
    {
        ScriptedMessages msgs{MsgAnswer::OK};
        w->CmdManual->click();
        EXPECT_EQ(msgs.shown.size(), 1u);
    }
    // The desktop's own road on a desktop without a PDF viewer: the message,
    // not a silent start of the desktop's opener.
    platform::SetDocumentOpener({});
    // An empty opener brings back the built-in way of opening, and this probe then reports no
    // viewer for PDF alone. Both settings live outside the window, so the probe is cleared at the
    // end too.
    platform::SetViewerProbe([](const QString& mime) { return mime != QLatin1String("application/pdf"); });
    {
        ScriptedMessages msgs{MsgAnswer::OK};
        w->CmdManual->click();
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_TRUE(msgs.shown[0].text.contains(QStringLiteral("ΔΕΝ βρέθηκε πρόγραμμα προβολής")));
    }
    platform::SetViewerProbe({});
}

TEST_F(SummerCalculationTest, OtherButtonsHandOverToTheirWindows)
{
    int process = 0;
    Entries.ShowProcessWindow = [&] { ++process; };
    w->CmdPS->click();
    EXPECT_EQ(process, 1);

    QString pattern;
    int16_t request = 0;
    // The pattern and the request are copied while the dialog is open, because the request is back
    // to 0 once the button's work is over. The file name Escape stands for a dialog left without a
    // choice and must not remain as the study's name.
    Entries.ShowStudyFileDialog = [&] {
        pattern = Study.FilePattern;
        request = Study.OpenStudyRequest;
        Study.FileName = QStringLiteral("Escape");
    };
    w->CmdPSOpen->click();
    EXPECT_EQ(pattern, QStringLiteral("*.AIR"));
    EXPECT_EQ(request, -1);
    EXPECT_EQ(Study.OpenStudyRequest, 0);
    EXPECT_EQ(Study.FileDialogOpenMode, 0);
    EXPECT_EQ(Study.FileName, QString());
}

TEST_F(SummerCalculationTest, RefusedCalculationsStopAfterTheInputFile)
{
    struct Case {
        const char* name;
        const char* outdoorRH;
        const char* roomRH;
        const char* amount;
        const char* title;
        const char* firstLine;
    };
    const Case cases[] = {
        {"coil below zero", "90", "35", "100", "...!! ΠΡΟΣΟΧΗ !!...",
         "... ΔΕΝ είναι δυνατόν να γίνει επεξεργασία των Δεδομένων σας ..."},
        {"too much fresh air", "60", "80", "1000", "*** Π Ρ Ο Σ Ο Χ Η *** ",
         "... Η Ποσότητα του Νωπού Αέρα, είναι μάλλον υπερβολική : ΕΛΕΓΞΤΕ ΤΗΝ !..."},
        // Outdoor air so humid that the coil's air at 48 °F, with the reheat
        // the loads need, would be fog: refused with that cause.
        {"impossible data", "90", "50", "10000", "...!! ΠΡΟΣΟΧΗ !!...",
         "... ΔΕΝ είναι δυνατόν να γίνει επεξεργασία των Δεδομένων σας ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen();
        // Chosen before typing, so the loads and the amount are entered under the kind they are
        // meant for.
        w->CboKind->setCurrentIndex(2);   // 100 % fresh air that takes the loads
        TypeMetricStudy(c.outdoorRH, c.roomRH, c.amount);
        // Removes any earlier results, so that the file's absence at the end belongs to this
        // calculation. The input file, by contrast, must exist: these refusals come after it is
        // written.
        QFile::remove(folder.file("PSY_RES.TMP"));
        ScriptedMessages msgs{MsgAnswer::OK};
        w->CmdVantora->click();
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.shown[0].title, QString::fromUtf8(c.title));
        // Lines in the message are parted by a carriage return, character 13; the first line is
        // compared and the explanation after it is left open.
        EXPECT_EQ(msgs.shown[0].text.split(QChar(13)).first(), QString::fromUtf8(c.firstLine));
        EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(resultsShown, 0);
        EXPECT_FALSE(w->TxtWait->isVisible());
        EXPECT_EQ(Study.ErrorCode, 0);
        EXPECT_TRUE(InputWritten());
        EXPECT_FALSE(QFile::exists(folder.file("PSY_RES.TMP")));
        EXPECT_EQ(Study.DataNotSaved, -1);
    }
}
