// The checks, the reset and the messages of the winter study.
#include "winter/WinterChecks.h"
#include "winter/WinterDriver.h"

#include "StudyTestSupport.h"
#include "TestSupport.h"
#include "shell/StudyState.h"

#include <gtest/gtest.h>

using namespace winter;

namespace {

// These tests drive the winter study's input checks, reset and message boxes through the global
// Study. CheckForLimits tests the typed ranges, shows its own box and reports boxes to clear and
// focus; CheckPSValues then judges plausibility silently, leaving only a code in Study.ErrorCode.
// MessagesPS and PSMessage read that code back and turn it into a box. ScriptedMessages answers
// the boxes from a queue and records what was shown. Because Study outlives each call, a test must
// set the code, unit flags and beep count itself before every case.
class WinterChecksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Study is global, so codes and answers left by one test would otherwise reach the next.
        ResetStudyState();
        // The typed texts depend on this: with a decimal comma and a point for thousands, "15,1"
        // reads as 15.1 and "30.000" as thirty thousand.
        UseGreekSeparators();
    }
    // GoogleTest builds a new fixture object for each test, so this folder is constructed before
    // SetUp runs and destroyed after the test body ends.
    TestFolder folder;

    // A study that passes every check: °C, outdoor 0 °C at 80 %, room 20 °C at
    // 50 %, mixing, another unit leaving at 45 °C.
    static WinterCheckInput Valid()
    {
        // Returned by value, so a case can spoil one field without touching the next case's input.
        // The values sit well inside the limits: 20 °C is 20 degrees above outdoors, and the
        // coil's 45 °C lies between the room's 20 and the 65 °C ceiling.
        WinterCheckInput in;
        in.EnvDB = QStringLiteral("0");
        // With the marker the wet bulb is not judged as a number; dry bulb and relative humidity
        // describe the air. A typed -12 here would be refused by CheckPSValues.
        in.EnvWB = kComputeMarker;
        in.EnvRH = QStringLiteral("80");
        in.SpaDB = QStringLiteral("20");
        in.SpaWB = kComputeMarker;
        in.SpaRH = QStringLiteral("50");
        in.Sens = QStringLiteral("30.000");
        // Index 1 reads temperatures in °C, as does index 4, which takes the load in Btu/h; index
        // 5 reads °F.
        in.UnitsIndex = 1;
        in.KindIndex = 0;
        // With another unit (0) the coil temperature is checked; index 1, the same unit, lets that
        // box stay empty.
        in.KindyIndex = 0;
        in.CoilTemp = QStringLiteral("45");
        return in;
    }
};

} // namespace

TEST_F(WinterChecksTest, RangesAcceptTheirBoundsAndRefuseBeyond)
{
    // Each row replaces a single text of Valid() through a pointer to member, so a refusal can
    // come only from that box. Rows come in pairs around a bound, such as 15 accepted and 15,1
    // refused. A refused dry bulb or humidity also clears the wet bulb beside it, which no longer
    // belongs to the entry.
    struct Case {
        const char* name;
        int units;
        QString WinterCheckInput::*box;
        const char* text;
        int16_t code;
        QStringList clear;
        QString focus;
    } cases[] = {
        {"outdoor -20 °C", 1, &WinterCheckInput::EnvDB, "-20", 0, {}, {}},
        {"outdoor 15 °C", 1, &WinterCheckInput::EnvDB, "15", 0, {}, {}},
        {"outdoor 15,1 °C", 1, &WinterCheckInput::EnvDB, "15,1", kOutdoorDBRange,
         {"TxtEnvDB", "TxtEnvWB"}, "TxtEnvDB"},
        {"outdoor -20,1 °C", 1, &WinterCheckInput::EnvDB, "-20,1", kOutdoorDBRange,
         {"TxtEnvDB", "TxtEnvWB"}, "TxtEnvDB"},
        {"empty outdoor box reads 0", 1, &WinterCheckInput::EnvDB, "", 0, {}, {}},
        {"outdoor RH 30", 1, &WinterCheckInput::EnvRH, "30", 0, {}, {}},
        {"outdoor RH 29,9", 1, &WinterCheckInput::EnvRH, "29,9", kOutdoorRHRange,
         {"TxtEnvRH", "TxtEnvWB"}, "TxtEnvRH"},
        {"room 33 °C", 1, &WinterCheckInput::SpaDB, "33", 0, {}, {}},
        {"room 14,9 °C", 1, &WinterCheckInput::SpaDB, "14,9", kRoomDBRange,
         {"TxtSpaDB", "TxtSpaWB"}, "TxtSpaDB"},
        {"room RH 100", 1, &WinterCheckInput::SpaRH, "100", 0, {}, {}},
        {"room RH 100,5", 1, &WinterCheckInput::SpaRH, "100,5", kRoomRHRange,
         {"TxtSpaRH", "TxtSpaWB"}, "TxtSpaRH"},
        {"room RH 34", 1, &WinterCheckInput::SpaRH, "34", kRoomRHRange,
         {"TxtSpaRH", "TxtSpaWB"}, "TxtSpaRH"},
        {"room 18 °C over outdoor 13 °C", 1, &WinterCheckInput::EnvDB, "13", 0, {}, {}},
        {"Btu/h with °C has the °C limits", 4, &WinterCheckInput::EnvDB, "15,1", kOutdoorDBRange,
         {"TxtEnvDB", "TxtEnvWB"}, "TxtEnvDB"},
    };
    for (const Case& c : cases) {
        WinterCheckInput in = Valid();
        in.UnitsIndex = c.units;
        // The row is picked by its name, so renaming it changes its data. Room 18 over outdoor 13
        // is exactly the 5 °C required; with the default room of 20 the gap would be 7 and the
        // bound would go untested.
        if (QString(c.name).contains("18 °C"))
            in.SpaDB = QStringLiteral("18");
        in.*c.box = QString::fromUtf8(c.text);
        ScriptedMessages messages{MsgAnswer::OK};
        // A stale code, so that an accepted input must actively write 0 instead of leaving the
        // field alone.
        Study.ErrorCode = 5;
        const LimitCheckResult r = CheckForLimits(in);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(Study.ErrorCode, c.code) << c.name;
        // List comparison is ordered: the offending box comes first, its wet bulb second.
        EXPECT_EQ(r.clear, c.clear) << c.name;
        EXPECT_EQ(r.focus, c.focus) << c.name;
        EXPECT_EQ(messages.shown.size(), c.code == 0 ? 0u : 1u) << c.name;
        // Btu/h with °C (index 4) must end with the same flags as index 1, since the flags here
        // follow the temperature unit.
        EXPECT_EQ(Study.MetricUnits, 1);
        EXPECT_EQ(Study.EnglishUnits, 0);
        // Either branch leaves the answer queue empty. An accepted input shows no box, so its
        // scripted OK is still waiting and is taken out by hand.
        if (c.code != 0)
            messages.answers.clear();
        else
            messages.answers.pop_front();
    }
}

TEST_F(WinterChecksTest, RangeMessagesInCelsiusAndFahrenheit)
{
    // The gap between room and outdoors is 5 °C, or 5 x 9 / 5 = 9 °F: 67,9 over 59 leaves 8.9 and
    // is refused, while 68 leaves 9 and passes. Index 4 must give the °C wording although its load
    // is in Btu/h.
    struct Case {
        int units;
        const char* envDB;
        const char* spaDB;
        int16_t code;
        const char* text;
    } cases[] = {
        {1, "15,1", "20", kOutdoorDBRange,
         "... Θερμοκρασία Περιβάλλοντος, μεταξύ -20 [°C] και 15 [°C] ..."},
        {4, "15,1", "20", kOutdoorDBRange,
         "... Θερμοκρασία Περιβάλλοντος, μεταξύ -20 [°C] και 15 [°C] ..."},
        {5, "59,1", "68", kOutdoorDBRange,
         "... Θερμοκρασία Περιβάλλοντος, μεταξύ -4 [°F] και 59 [°F] ..."},
        {5, "-4", "68", 0, ""},
        {1, "0", "33,5", kRoomDBRange, "... Θερμοκρασία Χώρων, μεταξύ 15 [°C] και 33 [°C] ..."},
        {5, "32", "58", kRoomDBRange, "... Θερμοκρασία Χώρων, μεταξύ 59 [°F] και 92 [°F] ..."},
        {1, "13,5", "18", kRoomNotWarmer,
         "... Η Θερμοκρασία Χώρων, πρέπει να υπερβαίνει την Θερμοκρασία Περιβάλλοντος, κατά 5 [°C] ΤΟΥΛΑΧΙΣΤΟΝ ..."},
        {5, "59", "67,9", kRoomNotWarmer,
         "... Η Θερμοκρασία Χώρων, πρέπει να υπερβαίνει την Θερμοκρασία Περιβάλλοντος, κατά 9 [°F] ΤΟΥΛΑΧΙΣΤΟΝ ..."},
        {5, "59", "68", 0, ""},
    };
    for (const Case& c : cases) {
        WinterCheckInput in = Valid();
        in.UnitsIndex = c.units;
        in.EnvDB = QString::fromUtf8(c.envDB);
        in.SpaDB = QString::fromUtf8(c.spaDB);
        ScriptedMessages messages{MsgAnswer::OK};
        // The beep counter runs on across calls, so it is zeroed before each check to make the 4
        // below belong to this box alone.
        platform::ResetBeepCount();
        const LimitCheckResult r = CheckForLimits(in);
        EXPECT_EQ(r.code, c.code) << c.envDB << " " << c.spaDB;
        if (c.code == 0) {
            EXPECT_TRUE(messages.shown.empty());
            messages.answers.clear();
            continue;
        }
        // ASSERT leaves the test here if no box appeared; the lines below index shown[0], which
        // would then not exist.
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(messages.shown[0].title, QStringLiteral("*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** "));
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OK);
        EXPECT_EQ(platform::BeepCount(), 4);
        // This refusal concerns two temperatures at once, so neither box is cleared or given the
        // focus.
        if (c.code == kRoomNotWarmer) {
            EXPECT_TRUE(r.clear.isEmpty());
            EXPECT_TRUE(r.focus.isEmpty());
        }
    }
}

TEST_F(WinterChecksTest, PlausibilityInOrder)
{
    // CheckPSValues stops at its first failure: outdoor 25 °C with an empty load reports the
    // outdoor temperature. Its limits are wider than those of CheckForLimits: outdoor 19 °C passes
    // its own test here and falls only on the room not being warmer.
    struct Case {
        const char* name;
        int units;
        // A plain function pointer is enough because the lambdas capture nothing; unlike a pointer
        // to member, it can change several boxes, as the rows for kind 3 need.
        void (*change)(WinterCheckInput&);
        // The coil limits are separate in each unit, not conversions: 65,1 °C is 149.18 °F and is
        // refused, though 150 °F typed as such passes. Kind 3 may supply at exactly room
        // temperature; the others must be above it.
        int16_t code;
    } cases[] = {
        {"valid", 1, [](WinterCheckInput&) {}, 0},
        {"outdoor 20 °C", 1, [](WinterCheckInput& in) { in.EnvDB = "20"; }, kOutdoorDBRefused},
        {"outdoor 68 °F", 5, [](WinterCheckInput& in) { in.EnvDB = "68"; in.SpaDB = "80"; }, kOutdoorDBRefused},
        {"outdoor WB -12 °C", 1, [](WinterCheckInput& in) { in.EnvWB = "-12"; }, kOutdoorWBRefused},
        {"outdoor WB -11,9 °C", 1, [](WinterCheckInput& in) { in.EnvWB = "-11,9"; }, 0},
        {"outdoor WB 10,4 °F", 5, [](WinterCheckInput& in) { in.EnvWB = "10,4"; }, kOutdoorWBRefused},
        {"outdoor WB marker", 1, [](WinterCheckInput& in) { in.EnvWB = kComputeMarker; }, 0},
        {"outdoor RH 0", 1, [](WinterCheckInput& in) { in.EnvRH = "0"; }, kOutdoorRHRefused},
        {"outdoor RH 100,1", 1, [](WinterCheckInput& in) { in.EnvRH = "100,1"; }, kOutdoorRHRefused},
        {"outdoor RH marker", 1, [](WinterCheckInput& in) { in.EnvRH = kComputeMarker; in.EnvWB = "-2"; }, 0},
        {"outdoor at room", 1, [](WinterCheckInput& in) { in.EnvDB = "19"; in.SpaDB = "19"; }, kRoomDBRefused},
        {"room 12 °C", 1, [](WinterCheckInput& in) { in.SpaDB = "12"; }, kRoomDBRefused},
        {"room 53,6 °F", 5, [](WinterCheckInput& in) { in.EnvDB = "32"; in.SpaDB = "53,6"; }, kRoomDBRefused},
        {"room WB 10 °C", 1, [](WinterCheckInput& in) { in.SpaWB = "10"; }, kRoomWBRefused},
        {"room WB 50 °F", 5, [](WinterCheckInput& in) { in.EnvDB = "32"; in.SpaDB = "68"; in.SpaWB = "50"; }, kRoomWBRefused},
        {"room RH 0", 1, [](WinterCheckInput& in) { in.SpaRH = ""; }, kRoomRHRefused},
        {"room RH 101", 1, [](WinterCheckInput& in) { in.SpaRH = "101"; }, kRoomRHRefused},
        {"load 0, mixing", 1, [](WinterCheckInput& in) { in.Sens = ""; }, kSensLoadRefused},
        {"load 0, recirculation", 1, [](WinterCheckInput& in) { in.Sens = "0"; in.KindIndex = 1; }, kSensLoadRefused},
        {"load 0, fresh air with loads", 1, [](WinterCheckInput& in) { in.Sens = "0"; in.KindIndex = 2; }, kSensLoadRefused},
        {"load 0, fresh air without loads", 1,
         [](WinterCheckInput& in) { in.Sens = "0"; in.KindIndex = 3; in.CoilTemp = "20"; }, 0},
        {"first failure wins", 1, [](WinterCheckInput& in) { in.EnvDB = "25"; in.Sens = ""; }, kOutdoorDBRefused},
        {"coil at room", 1, [](WinterCheckInput& in) { in.CoilTemp = "20"; }, kCoilTempRefused},
        {"coil below room", 1, [](WinterCheckInput& in) { in.CoilTemp = "18"; }, kCoilTempRefused},
        {"coil just above room", 1, [](WinterCheckInput& in) { in.CoilTemp = "20,1"; }, 0},
        {"coil typed 65 °C", 1, [](WinterCheckInput& in) { in.CoilTemp = "65"; }, 0},
        {"coil typed 65.1 °C", 1, [](WinterCheckInput& in) { in.CoilTemp = "65,1"; }, kCoilTempTooHigh},
        {"coil typed 150 °F", 5, [](WinterCheckInput& in) { in.CoilTemp = "150"; }, 0},
        {"coil typed 151 °F", 5, [](WinterCheckInput& in) { in.CoilTemp = "151"; }, kCoilTempTooHigh},
        {"coil 0 (empty)", 1, [](WinterCheckInput& in) { in.CoilTemp = ""; }, kCoilTempRefused},
        {"kind 3 supplies at room", 1, [](WinterCheckInput& in) { in.KindIndex = 3; in.CoilTemp = "20"; }, 0},
        {"kind 3 below room", 1, [](WinterCheckInput& in) { in.KindIndex = 3; in.CoilTemp = "0"; }, kCoilTempRefused},
        {"same unit: no coil temperature", 1, [](WinterCheckInput& in) { in.KindyIndex = 1; in.CoilTemp = ""; }, 0},
    };
    for (const Case& c : cases) {
        WinterCheckInput in = Valid();
        in.UnitsIndex = c.units;
        // The °C defaults would be read as °F, making the room 20 °F and refused. These are the
        // same temperatures converted, for instance 45 x 9 / 5 + 32 = 113, and they must be set
        // before the row's change, which may override them.
        if (c.units == 5) {
            in.EnvDB = "32";
            in.SpaDB = "68";
            in.CoilTemp = "113";
        }
        c.change(in);
        // CheckForLimits does not run in this test, so the flags are set by hand to agree with the
        // units index.
        Study.MetricUnits = c.units == 5 ? 0 : 1;
        Study.EnglishUnits = c.units == 5 ? 1 : 0;
        // Cleared so that a refusal from the previous row cannot pass for this row's result.
        Study.ErrorCode = 0;
        ScriptedMessages none;  // shows nothing
        CheckPSValues(in);
        EXPECT_EQ(Study.ErrorCode, c.code) << c.name;
    }
}

TEST_F(WinterChecksTest, EveryCodeHasItsMessage)
{
    // Only the start of each text is compared, so a row may stop before the message ends. An empty
    // focus means that no single box is to blame.
    struct Case {
        int16_t code;
        const char* title;
        const char* textStart;
        const char* focus;
    } cases[] = {
        {-1, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Η Θερμοκρασία Ξ.Θ. του Περιβάλλοντος, ΔΕΝ γίνεται Δεκτή ...", "TxtEnvDB"},
        {-2, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Η Θερμοκρασία Υ.Θ. του Περιβάλλοντος, ΔΕΝ γίνεται Δεκτή ...", "TxtEnvWB"},
        {-3, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Η Σχετική Υγρασία του Περιβάλλοντος, ΔΕΝ γίνεται Δεκτή ...", "TxtEnvRH"},
        {-4, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Η Θερμοκρασία Ξ.Θ. των Χώρων, ΔΕΝ γίνεται Δεκτή ...", "TxtSpaDB"},
        {-5, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Η Θερμοκρασία Υ.Θ. των Χώρων, ΔΕΝ γίνεται Δεκτή ...", "TxtSpaWB"},
        {-6, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Η Σχετική Υγρασία των Χώρων, ΔΕΝ γίνεται Δεκτή ...", "TxtSpaRH"},
        {-7, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Το Συνολικό Αισθητό Φορτίο των Χώρων, ΔΕΝ γίνεται Δεκτό ...", "TxtSens"},
        {-8, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Η Θερμοκρασία Εξόδου του Αέρα από το Στοιχείο, ΔΕΝ γίνεται Δεκτή ...\r... Πρέπει να μην υπερβαίνει τους 150 [°F] ...", "CboTo"},
        {-9, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Η Θερμοκρασία Εξόδου του Αέρα από το Στοιχείο", "CboTo"},
        {-11, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Σχετική Υγρασία Περιβάλλοντος, μεταξύ 30 % και 100 % ...", "TxtEnvRH"},
        {-13, "*** ΑΠΑΡΑΔΕΚΤΗ ΚΑΤΑΧΩΡΗΣΗ *** ", "... Σχετική Υγρασία Χώρων, μεταξύ 35 % και 100 % ...", "TxtSpaRH"},
        {-100, "*** ΑΠΑΡΑΔΕΚΤΗ ΘΕΡΜΟΚΡΑΣΙΑ *** ",
         "... Η Θερμοκρασία εξόδου του Αέρα στους Χώρους, είναι μεγαλύτερη των 65 [°C] ...\r"
         "... Πρέπει να αυξήσετε την παροχή Αέρα από το Καλοκαίρι ...\r         \r"
         "... Οι Υπολογισμοί ΔΕΝ θα γίνουν ...\r", ""},
        {-2003, "*** ΑΠΑΡΑΔΕΚΤΑ ΔΕΔΟΜΕΝΑ *** ",
         "... Μάλλον πρέπει να γίνεται με την ίδια Μονάδα Ψύξη και το Καλοκαίρι ...", "CboKindy"},
        {-2004, "*** ΑΠΑΡΑΔΕΚΤΑ ΔΕΔΟΜΕΝΑ *** ", "... Ο Αέρας της Μονάδας", ""},
        {-2005, "*** ΑΠΑΡΑΔΕΚΤΑ ΔΕΔΟΜΕΝΑ *** ", "... Ο Αέρας βγαίνει από το Στοιχείο Θέρμανσης", ""},
        {-2006, "*** ΑΠΑΡΑΔΕΚΤΑ ΔΕΔΟΜΕΝΑ *** ", "... Η Παροχή Αέρα της Μονάδας", ""},
        {-2007, "*** ΑΠΑΡΑΔΕΚΤΑ ΔΕΔΟΜΕΝΑ *** ", "... Ο Αέρας Προσαγωγής ΔΕΝ καλύπτει", ""},
        {-2008, "*** ΑΠΑΡΑΔΕΚΤΑ ΔΕΔΟΜΕΝΑ *** ", "... ΔΕΝ είναι δυνατόν να γίνει επεξεργασία", ""},
        {-2009, "*** Π Ρ Ο Σ Ο Χ Η *** ", "... ΔΕΝ είναι δυνατόν να διαβαστεί το Αρχείο Εργασίας PSY_DAT.TMP", ""},
        {-2010, "*** Π Ρ Ο Σ Ο Χ Η *** ", "... ΔΕΝ είναι δυνατόν να γραφτούν τα Αρχεία Εργασίας", ""},
    };
    for (const Case& c : cases) {
        Study.ErrorCode = c.code;
        // The °F flags matter to code -8, whose limit then reads 150 [°F]. Code -100 still speaks
        // of 65 [°C], so its text does not follow the flags.
        Study.MetricUnits = 0;
        Study.EnglishUnits = 1;
        // An OK box must leave Answer alone; only the Yes/No question writes to it.
        Study.Answer = QStringLiteral("kept");
        ScriptedMessages messages{MsgAnswer::OK};
        platform::ResetBeepCount();
        // This call shows the box as well as returning the focus name, so the checks on
        // messages.shown must follow it. QString compares null and empty as equal, so either
        // serves for "no focus".
        EXPECT_EQ(MessagesPS(), QString::fromUtf8(c.focus)) << c.code;
        ASSERT_EQ(messages.shown.size(), 1u) << c.code;
        EXPECT_EQ(messages.shown[0].title, QString::fromUtf8(c.title)) << c.code;
        EXPECT_TRUE(messages.shown[0].text.startsWith(QString::fromUtf8(c.textStart))) << c.code;
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(messages.shown[0].buttons, MsgButtons::OK);
        EXPECT_EQ(platform::BeepCount(), 4);
        EXPECT_EQ(Study.ErrorCode, c.code);
        EXPECT_EQ(Study.Answer, QStringLiteral("kept"));
    }
    // A code without a message only beeps.
    Study.ErrorCode = -15;
    ScriptedMessages none;
    platform::ResetBeepCount();
    EXPECT_EQ(MessagesPS(), QString());
    EXPECT_TRUE(none.shown.empty());
    EXPECT_EQ(platform::BeepCount(), 4);
}

TEST_F(WinterChecksTest, HotSupplyQuestionGivesTheTemperatureInCelsius)
{
    // The part of the text after the temperature line, identical for every row.
    const QString lines =
        QStringLiteral("... Μια τέτοια Θερμοκρασία απαιτεί την τοποθέτηση των Στομίων σε ικανό ύψος, ...\r"
                       "... ώστε να μη βρίσκονται κοντά σε αυτά Άνθρωποι ...\r"
                       "... Ίσως να πρέπει να αυξήσετε την παροχή Αέρα από το Καλοκαίρι ...\r      \r"
                       "... ΝΑ ΣΥΝΕΧΙΣΘΕΙ Η ΔΙΑΔΙΚΑΣΙΑ ΤΩΝ ΨΥΧΡΟΜΕΤΡΙΚΩΝ ΥΠΟΛΟΓΙΣΜΩΝ ?? ...\r");
    // SupplyDB is held in °F and shown in °C to one decimal: (150 - 32) x 5 / 9 = 65.56 appears as
    // "65,6", and 140 gives a plain "60" without a decimal.
    struct Case {
        float supplyF;
        MsgAnswer answer;
        const char* shown;
        const char* stored;
    } cases[] = {
        {140.0f, MsgAnswer::Yes, "60", "YES"},
        {140.0f, MsgAnswer::No, "60", "NO"},
        {132.35f, MsgAnswer::Yes, "55,8", "YES"},  // 55.75 rounds up
        {150.0f, MsgAnswer::No, "65,6", "NO"},
    };
    for (const Case& c : cases) {
        Study.ErrorCode = kSupplyHotQuestion;
        Study.SupplyDB = c.supplyF;
        ScriptedMessages messages{c.answer};
        MessagesPS();
        ASSERT_EQ(messages.shown.size(), 1u);
        const MessageRequest& box = messages.shown[0];
        EXPECT_EQ(box.title, QStringLiteral("!!  ΠΡΟΣΟΧΗ   !!"));
        EXPECT_EQ(box.text, QStringLiteral("... Η Θερμοκρασία εξόδου του Αέρα στους Χώρους, είναι "
                                           "μεγαλύτερη των 54 [°C] (-> ") +
                                QString::fromUtf8(c.shown) + QStringLiteral(" [°C]) ...\r") + lines);
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        // The second button of a Yes/No box is No, so accepting the default does not continue the
        // calculation.
        EXPECT_EQ(box.defaultButton, 2);
        EXPECT_EQ(Study.Answer, QString::fromUtf8(c.stored));
        // MessagesPS stores the answer but does not act on it. Turning Yes into 0 and No into
        // kSupplyTooHot is left to the calculation.
        EXPECT_EQ(Study.ErrorCode, kSupplyHotQuestion);
    }
}

TEST_F(WinterChecksTest, ZeroVariablesMarksTheResultsNotComputed)
{
    // 7 is neither of the two reset values, so a field that was skipped can be told from one that
    // was written.
    Study.HighRHResults.fill(7.0f);
    for (float* v : {&Study.CoilDB, &Study.SupplyDB, &Study.CoilLoad, &Study.Reheat, &Study.CoilRH,
                     &Study.NewAirFlow, &Study.MixDB, &Study.OutDB, &Study.SupplyFlow})
        *v = 7.0f;
    ZeroVariables();
    // -10000 means "not computed", since 0 is a possible temperature. Convert_British relies on
    // the mark and passes such a SupplyDB through unconverted.
    for (float v : {Study.CoilDB, Study.CoilWB, Study.CoilH, Study.CoilWgr, Study.SupplyDB,
                    Study.SupplyWB, Study.SupplyH, Study.SupplyWgr, Study.NewSupplyDB,
                    Study.NewSupplyWB, Study.NewSupplyH, Study.NewSupplyWgr, Study.NewCoilDB,
                    Study.NewCoilWB, Study.NewCoilH, Study.NewCoilWgr})
        EXPECT_EQ(v, -10000.0f);
    for (float v : {Study.CoilRH, Study.NewCoilRH, Study.CoilLoad, Study.Reheat, Study.NewReheat,
                    Study.NewAirFlow, Study.NewCoilLoad})
        EXPECT_EQ(v, 0.0f);
    // Slot 3 must survive the reset with its 7; slots 9, 15 and 23 to 26 become 0, and the other
    // nineteen get the mark. The loop starts at 1, so slot 0 is not tested.
    for (int i = 1; i <= 26; ++i) {
        const bool zero = i == 9 || i == 15 || i >= 23;
        const float expected = i == 3 ? 7.0f : zero ? 0.0f : -10000.0f;
        EXPECT_EQ(Study.HighRHResults[size_t(i)], expected) << i;
    }
    // The inputs and the other results keep their values.
    EXPECT_EQ(Study.MixDB, 7.0f);
    EXPECT_EQ(Study.OutDB, 7.0f);
    EXPECT_EQ(Study.SupplyFlow, 7.0f);
}

TEST_F(WinterChecksTest, PSMessageShowsTheMissingInputOfTheCodeAndKeepsTheAnswer)
{
    // Indexed by code - 1. Codes 2 and 3 both ask for the fresh-air amount, hence the repeated
    // text.
    const char* const texts[] = {"Φορτίο των Χώρων", "ποσότητα του Νωπού Αέρα", "ποσότητα του Νωπού Αέρα",
                                 "Θερμοκρασία Εξόδου", "Παροχή της Μονάδας για το Καλοκαίρι"};
    for (int16_t code = 1; code <= 5; ++code) {
        Study.ErrorCode = code;
        Study.Answer = QStringLiteral("kept");
        ScriptedMessages messages{MsgAnswer::OK};
        platform::ResetBeepCount();
        winter::PSMessage();
        ASSERT_EQ(messages.shown.size(), 1u) << code;
        EXPECT_TRUE(messages.shown[0].text.contains(QString::fromUtf8(texts[code - 1]))) << code;
        EXPECT_EQ(messages.shown[0].title, QStringLiteral(" ... ΠΡΟΣΟΧΗ !... "));
        EXPECT_EQ(messages.shown[0].icon, MsgIcon::Exclamation);
        EXPECT_EQ(platform::BeepCount(), 4);
        EXPECT_EQ(Study.ErrorCode, code);
        EXPECT_EQ(Study.Answer, QStringLiteral("kept"));
    }
    // The first code past the table: PSMessage must show nothing, and with no scripted answer none
    // is expected.
    Study.ErrorCode = 6;
    ScriptedMessages none;
    winter::PSMessage();
    EXPECT_TRUE(none.shown.empty());
}
