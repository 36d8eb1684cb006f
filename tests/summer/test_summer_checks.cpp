// The limits and presence checks of a summer study and their messages.
#include "StudyTestSupport.h"
#include "shell/StudyState.h"
#include "summer/SummerCalc.h"
#include "summer/SummerChecks.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test and runs SetUp before the body. The reset
// matters because Study is shared state that the checks read and write: an ErrorCode, unit flag or
// Answer left by one test would otherwise reach the next.
class SummerChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        // The inputs are typed text, so parsing depends on the separators: "2,500.00" needs the
        // comma for thousands and "54.1" the point for decimals.
        UseEnglishSeparators();
    }
    TestFolder folder;
};

// A study that passes every limit and check, in °C or °F.
SummerCheckInput Valid(bool fahrenheit)
{
    // Every value lies well inside its limits, so a case that replaces one field breaks only the
    // rule it aims at. The outdoor to room difference is 35 - 25 = 10 °C or 95 - 78 = 17 °F,
    // against required minimums of 5 and 9.
    SummerCheckInput in;
    in.EnvDB = fahrenheit ? "95" : "35";
    in.EnvWB = fahrenheit ? "75" : "24";
    in.EnvRH = "40";
    in.SpaDB = fahrenheit ? "78" : "25";
    in.SpaWB = fahrenheit ? "65" : "18";
    in.SpaRH = "50";
    in.Sens = "2,500.00";
    // Index 5 must lead CheckForLimits to the Fahrenheit flags and index 0 to the Celsius ones;
    // the limits test expects both outcomes.
    in.UnitsIndex = fahrenheit ? 5 : 0;
    return in;
}

struct LimitCase {
    const char* name;
    bool fahrenheit;
    // A pointer to member lets one loop overwrite whichever input the row names, leaving the rest
    // of the valid study alone.
    QString SummerCheckInput::*field;
    const char* value;
    // 0 stands for an accepted study; a negative code is the refusal expected both in the result
    // and in Study.ErrorCode.
    int16_t code;
    QStringList clear;
    const char* focus;
};

} // namespace

TEST_F(SummerChecksTest, LimitsAcceptBoundsAndRefuseBeyondThemWithTheirMessage)
{
    // A refused value takes the fields listed with it: a bad dry bulb also clears wet bulb and AH
    // but leaves RH, and a bad RH leaves the dry bulb.
    const QStringList outDB{"TxtEnvDB", "TxtEnvWB", "TxtEnvAH"};
    const QStringList outRH{"TxtEnvRH", "TxtEnvWB", "TxtEnvAH"};
    const QStringList roomDB{"TxtSpaDB", "TxtSpaWB", "TxtSpaAH"};
    const QStringList roomRH{"TxtSpaRH", "TxtSpaWB", "TxtSpaAH"};
    // Bounds are inclusive, and a field's own range is judged before the temperature difference.
    // Outdoor 20 °C passes its range and then fails as 20 - 25 = -5, giving -14, while 19.9 stops
    // at -10. Room 92.5 °F gives -12 although 95 - 92.5 = 2.5 is also under 9. A -14 clears
    // nothing and sets no focus, since it concerns two fields at once.
    const LimitCase cases[] = {
        {"outdoor 54 C", false, &SummerCheckInput::EnvDB, "54", 0, {}, ""},
        {"outdoor 54.1 C", false, &SummerCheckInput::EnvDB, "54.1", -10, outDB, "TxtEnvDB"},
        {"outdoor 20 C passes the limit", false, &SummerCheckInput::EnvDB, "20", -14, {}, ""},
        {"outdoor 19.9 C", false, &SummerCheckInput::EnvDB, "19.9", -10, outDB, "TxtEnvDB"},
        {"outdoor empty", false, &SummerCheckInput::EnvDB, "", -10, outDB, "TxtEnvDB"},
        {"outdoor dashes", false, &SummerCheckInput::EnvDB, "----", -10, outDB, "TxtEnvDB"},
        {"outdoor 130 F", true, &SummerCheckInput::EnvDB, "130", 0, {}, ""},
        {"outdoor 130.5 F", true, &SummerCheckInput::EnvDB, "130.5", -10, outDB, "TxtEnvDB"},
        {"outdoor RH 18", false, &SummerCheckInput::EnvRH, "18", 0, {}, ""},
        {"outdoor RH 17.9", false, &SummerCheckInput::EnvRH, "17.9", -11, outRH, "TxtEnvRH"},
        {"outdoor RH 100.1", true, &SummerCheckInput::EnvRH, "100.1", -11, outRH, "TxtEnvRH"},
        {"outdoor RH marker", false, &SummerCheckInput::EnvRH, "ΘΑ ΥΠΟΛΟΓ.", -11, outRH, "TxtEnvRH"},
        {"room 10 C", false, &SummerCheckInput::SpaDB, "10", 0, {}, ""},
        {"room 9.9 C", false, &SummerCheckInput::SpaDB, "9.9", -12, roomDB, "TxtSpaDB"},
        {"room 92.5 F", true, &SummerCheckInput::SpaDB, "92.5", -12, roomDB, "TxtSpaDB"},
        {"room RH 80", false, &SummerCheckInput::SpaRH, "80", 0, {}, ""},
        {"room RH 80.1", false, &SummerCheckInput::SpaRH, "80.1", -13, roomRH, "TxtSpaRH"},
        {"room RH 34.9", true, &SummerCheckInput::SpaRH, "34.9", -13, roomRH, "TxtSpaRH"},
        {"difference exactly 5 C", false, &SummerCheckInput::SpaDB, "30", 0, {}, ""},
        {"difference 4.9 C", false, &SummerCheckInput::SpaDB, "30.1", -14, {}, ""},
        {"difference exactly 9 F", true, &SummerCheckInput::SpaDB, "86", 0, {}, ""},
        {"difference 8.9 F", true, &SummerCheckInput::SpaDB, "86.1", -14, {}, ""},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        SummerCheckInput in = Valid(c.fahrenheit);
        // The Celsius difference rows count from outdoor 35: room 30 leaves exactly 5 and passes,
        // room 30.1 leaves 4.9 and is refused.
        if (c.field == &SummerCheckInput::SpaDB && QString(c.name).startsWith("difference") && !c.fahrenheit)
            in.EnvDB = "35";
        // Member access binds tighter than the pointer-to-member operator, so this reads as
        // in.*(c.field). The UTF-8 conversion is needed for the Greek marker text.
        in.*c.field = QString::fromUtf8(c.value);
        ScriptedMessages msgs;
        if (c.code != 0) msgs.answers = {MsgAnswer::OK};
        // The beep counter carries over between cases, so it is zeroed for the 4 expected below to
        // come from this call alone.
        platform::ResetBeepCount();
        const LimitCheckResult r = CheckForLimits(in);
        EXPECT_EQ(r.code, c.code);
        // Study is not reset between rows, so an accepted row after a refused one, such as 130 °F
        // after the dashes, also requires the old -10 to be gone.
        EXPECT_EQ(Study.ErrorCode, c.code);
        // QStringList equality includes order, so the names must come back in the sequence written
        // in the lists above.
        EXPECT_EQ(r.clear, c.clear);
        EXPECT_EQ(r.focus, QString::fromLatin1(c.focus));
        // The test never sets these flags itself; they have to follow from UnitsIndex, on refused
        // rows as well as accepted ones.
        EXPECT_EQ(Study.MetricUnits, c.fahrenheit ? 0 : 1);
        EXPECT_EQ(Study.EnglishUnits, c.fahrenheit ? 1 : 0);
        if (c.code != 0) {
            // ASSERT leaves the test at once on a mismatch, which keeps shown[0] from being read
            // on an empty list.
            ASSERT_EQ(msgs.shown.size(), 1u);
            EXPECT_EQ(msgs.shown[0].title, QStringLiteral("*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** "));
            EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Critical);
            EXPECT_EQ(msgs.shown[0].buttons, MsgButtons::OK);
            EXPECT_EQ(platform::BeepCount(), 4);
        }
    }
}

TEST_F(SummerChecksTest, LimitMessagesStateTheRangesTheChecksApply)
{
    struct Case {
        int16_t code;
        bool fahrenheit;
        const char* text;
    };
    // The Fahrenheit figures are not all exact conversions: 54 °C is 129.2 °F but the text says
    // 130, and 33 °C is 91.4 °F but it says 92. The minimum difference converts without the offset
    // of 32, so 5 °C becomes 9 °F. Change a limit and its text together, in both units.
    const Case cases[] = {
        {-10, false, "... Θερμοκρασία Περιβάλλοντος, μεταξύ 20 [°C] και 54 [°C] ..."},
        {-10, true, "... Θερμοκρασία Περιβάλλοντος, μεταξύ 68 [°F] και 130 [°F] ..."},
        {-11, false, "... Σχετική Υγρασία Περιβάλλοντος, μεταξύ 18 % και 100 % ..."},
        {-12, false, "... Θερμοκρασία Χώρων, μεταξύ 10 [°C] και 33 [°C] ..."},
        {-12, true, "... Θερμοκρασία Χώρων, μεταξύ 50 [°F] και 92 [°F] ..."},
        {-13, true, "... Σχετική Υγρασία Χώρων, μεταξύ 35 % και 80 % ..."},
        {-14, false, "... Η Θερμοκρασία Περιβάλλοντος, πρέπει να υπερβαίνει την Θερμοκρασία Χώρων, κατά 5 [°C] ΤΟΥΛΑΧΙΣΤΟΝ ..."},
        {-14, true, "... Η Θερμοκρασία Περιβάλλοντος, πρέπει να υπερβαίνει την Θερμοκρασία Χώρων, κατά 9 [°F] ΤΟΥΛΑΧΙΣΤΟΝ ..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // MessagesPS is called without CheckForLimits before it, so the unit flags that select the
        // wording are set by hand.
        Study.MetricUnits = c.fahrenheit ? 0 : 1;
        Study.EnglishUnits = c.fahrenheit ? 1 : 0;
        Study.ErrorCode = c.code;
        ScriptedMessages msgs{MsgAnswer::OK};
        MessagesPS();
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.shown[0].text, QString::fromUtf8(c.text));
    }
}

TEST_F(SummerChecksTest, PlausibilityChecksInOrder)
{
    struct Case {
        const char* name;
        bool fahrenheit;
        QString SummerCheckInput::*field;
        const char* value;
        int kind;
        int16_t code;
    };
    // Here the bound itself is refused: 25 °C, or 77 °F, gives -1 while 25.1 passes. The marker
    // text is accepted for a wet bulb, whereas the limit check refuses it for humidity. An empty
    // sensible load gives -7 with kind 0 but is allowed with kind 3.
    const Case cases[] = {
        {"valid", false, &SummerCheckInput::EnvDB, "35", 0, 0},
        {"outdoor 25 C", false, &SummerCheckInput::EnvDB, "25", 0, -1},
        {"outdoor 25.1 C", false, &SummerCheckInput::EnvDB, "25.1", 0, 0},
        {"outdoor 77 F", true, &SummerCheckInput::EnvDB, "77", 0, -1},
        {"outdoor wet bulb 10 C", false, &SummerCheckInput::EnvWB, "10", 0, -2},
        {"outdoor wet bulb marker", false, &SummerCheckInput::EnvWB, "ΘΑ ΥΠΟΛΟΓ.", 0, 0},
        {"room wet bulb 50 F", true, &SummerCheckInput::SpaWB, "50", 0, -5},
        {"room wet bulb marker", true, &SummerCheckInput::SpaWB, "ΘΑ ΥΠΟΛΟΓ.", 0, 0},
        {"no sensible load", false, &SummerCheckInput::Sens, "", 0, -7},
        {"no sensible load, fresh air without loads", false, &SummerCheckInput::Sens, "", 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SummerCheckInput in = Valid(c.fahrenheit);
        in.*c.field = QString::fromUtf8(c.value);
        in.KindIndex = c.kind;
        Study.MetricUnits = c.fahrenheit ? 0 : 1;
        Study.EnglishUnits = c.fahrenheit ? 1 : 0;
        // A passing row expects 0, so the code from the row before must not remain in Study.
        Study.ErrorCode = 0;
        CheckPSValues(in);
        EXPECT_EQ(Study.ErrorCode, c.code);
    }
    // A study in Btu/h with °C (unit code 32) is not tested.
    SummerCheckInput in = Valid(false);
    // With the metric flag at 1, 20 would be refused with -1 as it is below 25. The 0 expected at
    // the end therefore means the test was skipped, not passed.
    in.EnvDB = "20";
    Study.MetricUnits = Study.EnglishUnits = 32;
    Study.ErrorCode = 0;
    CheckPSValues(in);
    EXPECT_EQ(Study.ErrorCode, 0);
}

TEST_F(SummerChecksTest, NumberedMessagesShowTheirBoxAndFocus)
{
    struct Case {
        int16_t code;
        const char* title;
        const char* text;
        const char* focus;
    };
    // Codes tied to one input return that field's name for the focus; -15 shows its box but
    // returns no field.
    const Case cases[] = {
        {-15, "*** Π Ρ Ο Σ Ο Χ Η *** ", "... Η Ποσότητα του Νωπού Αέρα, είναι μάλλον υπερβολική : ΕΛΕΓΞΤΕ ΤΗΝ !...", ""},
        {-7, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Το Συνολικό Αισθητό Φορτίο των Χώρων, ΔΕΝ γίνεται Δεκτό ...", "TxtSens"},
        {-5, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Η Θερμοκρασία Υ.Θ. των Χώρων, ΔΕΝ γίνεται Δεκτή ...", "TxtSpaWB"},
        {-2, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Η Θερμοκρασία Υ.Θ. του Περιβάλλοντος, ΔΕΝ γίνεται Δεκτή ...", "TxtEnvWB"},
        {-1, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Η Θερμοκρασία Ξ.Θ. του Περιβάλλοντος, ΔΕΝ γίνεται Δεκτή ...", "TxtEnvDB"},
    };
    Study.MetricUnits = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Study.ErrorCode = c.code;
        ScriptedMessages msgs{MsgAnswer::OK};
        platform::ResetBeepCount();
        EXPECT_EQ(MessagesPS(), QString::fromLatin1(c.focus));
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.shown[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(msgs.shown[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(platform::BeepCount(), 4);
    }
    // A code outside the table only beeps.
    Study.ErrorCode = -3;
    ScriptedMessages none;
    platform::ResetBeepCount();
    // Qt treats a null and an empty QString as equal, so either one satisfies this comparison.
    EXPECT_EQ(MessagesPS(), QString());
    EXPECT_TRUE(none.shown.empty());
    EXPECT_EQ(platform::BeepCount(), 4);
}

TEST_F(SummerChecksTest, KeptSupplyQuestionCentresItsLineAndKeepsTheAnswer)
{
    struct Case {
        float supply;
        int16_t english;
        const char* value;
        int spaces;
    };
    // The Fahrenheit value is one character longer, "100.0" against "26.0", and the padding before
    // the question grows from 72 to 73 spaces.
    for (const Case& c : {Case{26, 0, "26.0 [°C] ...", 72}, Case{100, 1, "100.0 [°F] ...", 73}}) {
        const QString text = KeptSupplyQuestion(c.supply, c.english);
        // The two lines are joined by a lone carriage return. An added line feed would stay at the
        // start of lines[1] and break the exact comparison below.
        const QStringList lines = text.split(QChar(13));
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(lines[0].endsWith(QString::fromUtf8(c.value))) << lines[0].toStdString();
        const QString question = QStringLiteral("Θέλετε να ισχύσει και τώρα κάτι τέτοιο ?");
        EXPECT_EQ(lines[1], QString(c.spaces, ' ') + question);
    }

    // Code -100 selects the question. It is set once before the loop and must still select it on
    // all four rounds.
    Study.ErrorCode = -100;
    Study.NewSupplyDB = 26;
    // std::pair deduction turns the literals into const char*, giving all four pairs the same
    // type, as a braced list in a range-for requires. None is stored as CANCEL, so of these
    // answers only Yes and No count as a decision.
    for (auto [answer, word] : {std::pair{MsgAnswer::Yes, "YES"}, std::pair{MsgAnswer::No, "NO"},
                                std::pair{MsgAnswer::Cancel, "CANCEL"}, std::pair{MsgAnswer::None, "CANCEL"}}) {
        ScriptedMessages msgs{answer};
        MessagesPS();
        EXPECT_EQ(Study.Answer, QString::fromLatin1(word));
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.shown[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Question);
        // The third button is the default, so pressing Enter without reading does not accept the
        // old supply temperature.
        EXPECT_EQ(msgs.shown[0].defaultButton, 3);
        EXPECT_EQ(msgs.shown[0].title, QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! "));
    }
}

TEST_F(SummerChecksTest, MissingInputMessages)
{
    struct Case {
        int16_t code;
        const char* text;
    };
    // These positive codes go through PSMessage rather than MessagesPS, with an exclamation icon
    // instead of the critical one. Codes 2 and 3 share one text.
    for (const Case& c : {Case{1, "    ... Δεν έχετε επιλέξει Χώρους ...    "},
                          Case{2, "!! Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα !!"},
                          Case{3, "!! Δεν έχετε δώσει την ποσότητα του Νωπού Αέρα !!"}}) {
        Study.ErrorCode = c.code;
        ScriptedMessages msgs{MsgAnswer::OK};
        platform::ResetBeepCount();
        PSMessage();
        ASSERT_EQ(msgs.shown.size(), 1u);
        EXPECT_EQ(msgs.shown[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(msgs.shown[0].title, QStringLiteral(" < ΨΥΧΡΟΜΕΤΡΙΚΟΙ  ΥΠΟΛΟΓΙΣΜΟΙ  ΑΕΡΟΣ > "));
        EXPECT_EQ(msgs.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(platform::BeepCount(), 4);
    }
}
