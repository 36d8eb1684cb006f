// The shared number-box helper, on a window of its own with two boxes: the key
// filter, the window keys, the Enter route, the entry and leaving of a box,
// and no text past the filter.
#include "shell/NumberBox.h"
#include "platform/Beep.h"
#include "shell/Messages.h"
#include "shell/Numbers.h"
#include "shell/StudyState.h"

#include "StudyTestSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <cstring>
#include <gtest/gtest.h>

namespace {

class NumberBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        auto* layout = new QVBoxLayout(&window);
        box = new QLineEdit(&window);
        other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        NumberBoxHooks hooks;
        hooks.keyPasses = [](QChar c) { return c.isDigit() || c == QLatin1Char(','); };
        hooks.enter = [this] { ++enters; };
        hooks.gotFocus = [this] { ++entries; box->setText(box->text().trimmed()); };
        hooks.lostFocus = [this] { lostFocusText = box->text(); ++leaves; };
        hooks.windowKey = [this](QKeyEvent* key) { return key->key() == Qt::Key_F2 && ++windowKeys; };
        hooks.maxMagnitude = 1000.0;
        helper = NumberBox::Attach(box, std::move(hooks));
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void enter(QLineEdit* target, Qt::FocusReason reason = Qt::TabFocusReason)
    {
        target->setFocus(reason);
        QApplication::processEvents();
    }

    QWidget window;
    QLineEdit* box = nullptr;
    QLineEdit* other = nullptr;
    NumberBox* helper = nullptr;
    int enters = 0, entries = 0, leaves = 0, windowKeys = 0;
    QString lostFocusText;
};

} // namespace

TEST_F(NumberBoxTest, KeyFilterLetsOnlyItsCharactersAndKeysThatTypeNothingIn)
{
    enter(box);
    // Each character refused is refused aloud, one beep a key.
    platform::ResetBeepCount();
    QTest::keyClicks(box, QStringLiteral("1a2-3,5 x"));
    EXPECT_EQ(box->text(), QStringLiteral("123,5"));
    EXPECT_EQ(platform::BeepCount(), 4);
    QTest::keyClick(box, Qt::Key_Left);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("1235"));
    // The window's key comes first and is taken; a Ctrl shortcut types
    // nothing, without a sound.
    QTest::keyClick(box, Qt::Key_F2);
    EXPECT_EQ(windowKeys, 1);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("1235"));
    EXPECT_EQ(platform::BeepCount(), 4);
    // A box that takes no typing (a computed one) refuses every character
    // aloud, and a paste as well.
    box->setReadOnly(true);
    QTest::keyClicks(box, QStringLiteral("7"));
    QApplication::clipboard()->setText(QStringLiteral("7"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QStringLiteral("1235"));
    EXPECT_EQ(platform::BeepCount(), 6);
}

// The keypad's decimal key gives "." whatever the regional format; under a
// decimal comma it types the comma, so 25.5 typed on the keypad is 25,5 and
// not 255. The "." of the main keyboard is still no character of the box.
TEST_F(NumberBoxTest, TheKeypadDecimalKeyTypesTheRegionalDecimalSeparator)
{
    UseGreekSeparators();
    enter(box);
    QTest::keyClicks(box, QStringLiteral("25"));
    QTest::keyClick(box, Qt::Key_Period, Qt::KeypadModifier);
    QTest::keyClick(box, Qt::Key_5, Qt::KeypadModifier);
    platform::ResetBeepCount();
    QTest::keyClick(box, Qt::Key_Period);
    EXPECT_EQ(box->text(), QStringLiteral("25,5"));
    EXPECT_EQ(platform::BeepCount(), 1) << "the point is refused aloud";
    // A box whose filter refuses the separator refuses it from the keypad too,
    // aloud, and the digit typed next follows the 12 it heard refused.
    other->clear();
    NumberBoxHooks digitsOnly;
    digitsOnly.keyPasses = [](QChar c) { return c.isDigit(); };
    NumberBox::Attach(other, std::move(digitsOnly));
    enter(other);
    QTest::keyClicks(other, QStringLiteral("12"));
    QTest::keyClick(other, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(other->text(), QStringLiteral("12"));
    EXPECT_EQ(platform::BeepCount(), 2);
}

TEST_F(NumberBoxTest, EnterGoesToTheRouteAndNeverToTheBox)
{
    enter(box);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(box, key);
    EXPECT_EQ(enters, 2);
    EXPECT_TRUE(box->hasFocus());
}

TEST_F(NumberBoxTest, NoTextEntersPastTheFilter)
{
    QApplication::clipboard()->setText(QStringLiteral("abc"));
    enter(box);
    platform::ResetBeepCount();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(platform::BeepCount(), 2) << "each paste refused aloud";
    EXPECT_FALSE(box->acceptDrops());
    EXPECT_EQ(box->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_FALSE(box->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(NumberBoxTest, EntryRemembersTheValueRunsItsHookAndSelectsTheText)
{
    enter(other);
    const int entered = entries, left = leaves;
    box->setText(QStringLiteral(" 1234 "));
    enter(box);
    EXPECT_EQ(entries, entered + 1);
    EXPECT_EQ(helper->textAtFocus(), QStringLiteral(" 1234 "));
    EXPECT_FLOAT_EQ(helper->valueAtFocus(), 1234.0f);
    EXPECT_EQ(box->text(), QStringLiteral("1234")) << "the entry hook ran";
    EXPECT_EQ(box->selectedText(), QStringLiteral("1234")) << "typing replaces the text";
    QTest::keyClicks(box, QStringLiteral("7"));
    EXPECT_EQ(box->text(), QStringLiteral("7"));

    enter(other);
    EXPECT_EQ(leaves, left + 1);
    EXPECT_EQ(lostFocusText, QStringLiteral("7"));
    EXPECT_EQ(NumberBox::Of(box), helper);
    EXPECT_EQ(NumberBox::Of(other), nullptr);
}

TEST_F(NumberBoxTest, ANumberTooLargeIsRefusedOnLeaving)
{
    struct Case {
        const char* atEntry;
        const char* typed;
        const char* kept;
    } cases[] = {
        {"12", "999", "999"},   // below the bound: kept
        {"12", "1000", "12"},   // at the bound: back to the entry text
        {"5000", "7000", ""},   // the entry text was too large as well: nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        box->setText(QString::fromLatin1(c.atEntry));
        enter(box);
        box->setText(QString::fromLatin1(c.typed));
        enter(other);
        EXPECT_EQ(box->text(), QString::fromLatin1(c.kept));
        EXPECT_EQ(lostFocusText, QString::fromLatin1(c.kept)) << "the computation sees the kept text";
    }
}

TEST_F(NumberBoxTest, ATextBeyondTheLargestDoubleIsRefusedNotTakenAsZero)
{
    for (const QString& typed : {QString(400, u'9'), QStringLiteral("1E999")}) {
        enter(other);
        box->setText(QStringLiteral("12"));
        enter(box);
        box->setMaxLength(32767);   // as if the text came in past the box's length
        box->setText(typed);
        enter(other);
        EXPECT_EQ(box->text(), QStringLiteral("12"));
        EXPECT_EQ(lostFocusText, QStringLiteral("12"));
    }
}

TEST_F(NumberBoxTest, TheLengthFitsTheLargestNumberAndNoMore)
{
    // The bound 1000 admits at most "-999,99": seven characters.
    EXPECT_EQ(NumberBox::MaxTextLength(1000.0), 7);
    const struct {
        double bound;
        const char* largest;
    } cases[] = {{1e9, "-999.999.999,99"}, {1000.0, "-999,99"}, {100.0, "-99,99"}, {1e6, "-999.999,99"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        EXPECT_GE(NumberBox::MaxTextLength(c.bound), int(std::strlen(c.largest)));
        EXPECT_EQ(NumberBox::MaxTextLength(c.bound), int(std::strlen(c.largest)));
    }
    enter(box);
    box->clear();
    platform::ResetBeepCount();
    QTest::keyClicks(box, QStringLiteral("12345678901234"));
    EXPECT_EQ(box->text(), QStringLiteral("1234567"));
    EXPECT_EQ(platform::BeepCount(), 7) << "a full box refuses each digit aloud";
}

TEST_F(NumberBoxTest, FocusOfTheWholeWindowIsNoEntry)
{
    enter(box);
    const int entered = entries, left = leaves;
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &out);
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &in);
    EXPECT_EQ(entries, entered);
    EXPECT_EQ(leaves, left);
}

TEST_F(NumberBoxTest, FocusHandedOverWhileTheWindowWasInactiveIsAnEntry)
{
    // The box is entered and left (its value 35 remembered), the focus goes
    // to another control, and a message box takes the window's focus. The
    // program empties the box and hands it the focus behind the message; the
    // window gives it the focus only when it is active again, for the whole
    // window. That is an entry: the box remembers its empty text and selects
    // it, so that the number typed next is computed on leaving.
    box->setText(QStringLiteral("35"));
    enter(box);
    enter(other);
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(other, &deactivated);
    box->clear();
    const int entered = entries;
    QFocusEvent reactivated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box, &reactivated);
    EXPECT_EQ(entries, entered + 1);
    EXPECT_FLOAT_EQ(helper->valueAtFocus(), 0.0f);

    // Back to a box that kept the focus while the window was inactive: no
    // entry, whatever the program wrote into it meanwhile.
    box->setText(QStringLiteral("35"));
    enter(box);
    const int again = entries;
    QApplication::sendEvent(box, &deactivated);
    box->setText(QStringLiteral("40"));
    QApplication::sendEvent(box, &reactivated);
    EXPECT_EQ(entries, again);
    EXPECT_FLOAT_EQ(helper->valueAtFocus(), 35.0f);
}

TEST(CodedMessage, SetsTheCodeForTheMessageAndClearsCodeAndAnswer)
{
    ResetStudyState();
    int16_t seen = 0;
    const QString answer = ShowCodedMessage(-8, [&] {
        seen = Study.ErrorCode;
        Study.Answer = QStringLiteral("CANCEL");
    });
    EXPECT_EQ(seen, -8);
    EXPECT_EQ(answer, QStringLiteral("CANCEL"));
    EXPECT_EQ(Study.ErrorCode, 0);
    EXPECT_TRUE(Study.Answer.isEmpty());
    EXPECT_TRUE(ShowCodedMessage(1, [] {}).isEmpty()) << "no answer given";
}
