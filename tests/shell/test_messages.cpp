// The shared questions and warnings: their boxes, beeps and answers.
#include "TestSupport.h"
#include "shell/Messages.h"
#include "shell/StudyState.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Runs the shared message functions against scripted answers and compares the boxes they request,
// the beeps and the fields left in Study. Each test sets up its state, queues answers in a
// ScriptedMessages object, makes the call and then reads what was recorded. Study and the beep
// count outlive a single call, so a test that makes several calls puts them back in between.
const QString kTitle = QStringLiteral("  ! !   ΠΡΟΣΟΧΗ   ! ! ");

class SharedMessages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        // Set after the reset, so that a field the call leaves alone still reads -1 or "NO" and
        // can be told from one it writes.
        Study.DataNotSaved = -1;
        Study.Answer = QStringLiteral("NO");
    }
    // An empty file is enough: its presence brings up the question, whatever it holds.
    void CreateUnsavedResults() { WriteFileBytes(folder.file("DATARES.TMP"), QByteArray()); }
    TestFolder folder;
};

TEST_F(SharedMessages, AskSaveUnsavedDataWithoutTheFileAsksNothing)
{
    ScriptedMessages boxes;
    AskSaveUnsavedData();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(platform::BeepCount(), 0);
    EXPECT_EQ(Study.DataNotSaved, -1);
    EXPECT_EQ(Study.Answer, QStringLiteral("NO"));
    EXPECT_EQ(Study.AppPath, folder.path() + "/");
}

TEST_F(SharedMessages, AskSaveUnsavedDataAnswers)
{
    CreateUnsavedResults();
    struct Case {
        MsgAnswer answer;
        int16_t dataNotSaved;
        const char* answerText;
    };
    // Yes changes neither field, No only clears DataNotSaved, and Cancel or a closed box only
    // changes Answer.
    const Case cases[] = {
        {MsgAnswer::Yes, -1, "NO"},
        {MsgAnswer::No, 0, "NO"},
        {MsgAnswer::Cancel, -1, "CANCEL"},
        {MsgAnswer::None, -1, "CANCEL"},   // closed without a button
    };
    for (const Case& c : cases) {
        // GoogleTest runs SetUp once per test, not per row. Without this call the 0 left by the No
        // row would fail the Cancel row, which expects -1. The file made above stays, as SetUp
        // does not touch the folder.
        SetUp();
        platform::ResetBeepCount();
        ScriptedMessages boxes{c.answer};
        AskSaveUnsavedData();
        // Stops the test here if no box was shown, before shown[0] is read.
        ASSERT_EQ(boxes.shown.size(), 1u);
        const MessageRequest& box = boxes.shown[0];
        EXPECT_EQ(box.title, kTitle);
        EXPECT_EQ(box.text, QStringLiteral("!! Υπάρχουν Δεδομένα, που ΔΕΝ έχουν < σωθεί > !!\r"
                                           "        Θέλετε να < σώσω > τα Δεδομένα ?"));
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(box.defaultButton, 1);
        EXPECT_EQ(platform::BeepCount(), 2);
        EXPECT_EQ(Study.DataNotSaved, c.dataNotSaved);
        EXPECT_EQ(Study.Answer, QString::fromLatin1(c.answerText));
    }
}

TEST_F(SharedMessages, ShowExcelMissingMessage)
{
    // Codes 0 and 2 beep twice but show no box; code 1 below does both.
    for (const int16_t code : {int16_t(0), int16_t(2)}) {
        platform::ResetBeepCount();
        ScriptedMessages none;
        ShowExcelMissingMessage(code);
        EXPECT_TRUE(none.shown.empty());
        EXPECT_EQ(platform::BeepCount(), 2);
    }
    platform::ResetBeepCount();
    ScriptedMessages boxes{MsgAnswer::OK};
    ShowExcelMissingMessage(1);
    EXPECT_EQ(platform::BeepCount(), 2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const MessageRequest& box = boxes.shown[0];
    EXPECT_EQ(box.title, kTitle);
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.buttons, MsgButtons::OK);
    // Three lines of 82 characters: the warning, a blank line and the advice.
    const QStringList lines = box.text.split(QChar(13));
    // The text ends with a carriage return, so three lines split into four parts, the last one
    // empty.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("... Το Πρόγραμμα <"));
    EXPECT_EQ(lines[1], QString(82, u' '));
    // Trimmed to compare the wording alone; the padded width is checked separately below.
    EXPECT_EQ(lines[2].trimmed(), QStringLiteral("... Μπορείτε να κάνετε Εκτύπωση, μόνο μέσω του Προγράμματος ..."));
    EXPECT_EQ(lines[0].size(), 82);
    EXPECT_EQ(lines[2].size(), 82);
    EXPECT_EQ(lines[3], QString());
}

} // namespace
