// Message boxes shown for real (offscreen), answered by keys sent to the box,
// and the scripted responder of the tests.
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest-spi.h>

namespace {

// Lets a box that is up handle its pending layout requests, as it has done by
// the time a window manager shows it.
void SettleLayout()
{
    for (int i = 0; i < 5; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// Shows a real box and, once it is up, hands it to `operate`; a box that is
// still open afterwards gets its last button clicked so the test never hangs.
MsgAnswer ShowAndOperate(MsgButtons buttons, int defaultButton,
                         const std::function<void(QMessageBox&)>& operate,
                         const QString& text = QStringLiteral("Κείμενο"))
{
    bool operated = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            ADD_FAILURE() << "no message box is up";
            return;
        }
        operated = true;
        operate(*box);
        if (box->isVisible() && !box->buttons().isEmpty())
            box->buttons().constLast()->click();
    });
    const MsgAnswer answer = platform::ShowMessageBox(text, buttons, MsgIcon::Question,
                                                      QStringLiteral("Τίτλος"), defaultButton);
    EXPECT_TRUE(operated);
    return answer;
}

struct EscCase {
    MsgButtons buttons;
    MsgAnswer answer;       // what Esc gives; None: Esc is refused
    const char* name;
};

void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }

class MessageBoxEscape : public ::testing::TestWithParam<EscCase> {};

TEST_P(MessageBoxEscape, EscGivesCancelOrOkOrNothing)
{
    const EscCase c = GetParam();
    bool stayedOpen = false;
    const MsgAnswer answer = ShowAndOperate(c.buttons, 1, [&](QMessageBox& box) {
        QTest::keyClick(&box, Qt::Key_Escape);
        QApplication::processEvents();
        stayedOpen = box.isVisible();
        if (stayedOpen) {
            // The close box is refused as well.
            box.close();
            QApplication::processEvents();
            EXPECT_TRUE(box.isVisible()) << c.name << ": the close box closed the box";
        }
    });
    if (c.answer == MsgAnswer::None) {
        EXPECT_TRUE(stayedOpen) << c.name << ": Esc closed a box without a way out";
    } else {
        EXPECT_FALSE(stayedOpen) << c.name;
        EXPECT_EQ(answer, c.answer) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, MessageBoxEscape,
    ::testing::Values(EscCase{MsgButtons::OK, MsgAnswer::OK, "OK"},
                      EscCase{MsgButtons::OKCancel, MsgAnswer::Cancel, "OKCancel"},
                      EscCase{MsgButtons::YesNoCancel, MsgAnswer::Cancel, "YesNoCancel"},
                      EscCase{MsgButtons::RetryCancel, MsgAnswer::Cancel, "RetryCancel"},
                      EscCase{MsgButtons::YesNo, MsgAnswer::None, "YesNo"},
                      EscCase{MsgButtons::AbortRetryIgnore, MsgAnswer::None, "AbortRetryIgnore"}),
    [](const ::testing::TestParamInfo<EscCase>& info) { return std::string(info.param.name); });

struct EnterCase {
    MsgButtons buttons;
    int defaultButton;
    MsgAnswer answer;   // the button Enter presses
};

TEST(MessageBox, EnterPressesTheDefaultButton)
{
    const EnterCase cases[] = {
        {MsgButtons::OK, 1, MsgAnswer::OK},
        {MsgButtons::OKCancel, 2, MsgAnswer::Cancel},
        {MsgButtons::YesNo, 1, MsgAnswer::Yes},
        {MsgButtons::YesNo, 2, MsgAnswer::No},
        {MsgButtons::YesNoCancel, 3, MsgAnswer::Cancel},
        {MsgButtons::AbortRetryIgnore, 2, MsgAnswer::Retry},
        {MsgButtons::AbortRetryIgnore, 3, MsgAnswer::Ignore},
        {MsgButtons::RetryCancel, 1, MsgAnswer::Retry},
        // A default beyond the buttons falls back to the first one.
        {MsgButtons::YesNo, 3, MsgAnswer::Yes},
    };
    for (const EnterCase& c : cases) {
        const MsgAnswer answer = ShowAndOperate(c.buttons, c.defaultButton, [](QMessageBox& box) {
            QTest::keyClick(&box, Qt::Key_Return);
            QApplication::processEvents();
        });
        EXPECT_EQ(answer, c.answer) << "buttons " << int(c.buttons) << ", default " << c.defaultButton;
    }
}

TEST(MessageBox, ShowsTitleTextLinesAndIcon)
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttonTexts;
    const MsgAnswer answer = ShowAndOperate(
        MsgButtons::YesNoCancel, 2,
        [&](QMessageBox& box) {
            title = box.windowTitle();
            text = box.text();
            icon = box.icon();
            for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
                buttonTexts.append(box.button(b) ? box.button(b)->text() : QString());
            box.button(QMessageBox::No)->click();
        },
        QStringLiteral("Πρώτη γραμμή\rΔεύτερη <b>γραμμή</b>"));
    EXPECT_EQ(answer, MsgAnswer::No);
    EXPECT_EQ(title, QStringLiteral("Τίτλος"));
    // The line break is kept and the text is shown as it stands, not as markup.
    EXPECT_EQ(text, QStringLiteral("Πρώτη γραμμή\nΔεύτερη <b>γραμμή</b>"));
    EXPECT_EQ(icon, QMessageBox::Question);
    // The buttons speak Greek, as the rest of the program.
    EXPECT_EQ(buttonTexts, (QStringList{QStringLiteral("Ναι"), QStringLiteral("Όχι"), QStringLiteral("Άκυρο")}));
}

TEST(ScriptedMessages, RecordsBoxesAndAnswersInOrder)
{
    ScriptedMessages msgs{MsgAnswer::No, MsgAnswer::Retry};
    EXPECT_EQ(platform::ShowMessageBox("Α", MsgButtons::YesNo, MsgIcon::Question, "Τ1", 2), MsgAnswer::No);
    EXPECT_EQ(platform::ShowMessageBox("Β\rΓ", MsgButtons::RetryCancel, MsgIcon::Critical, "Τ2"),
              MsgAnswer::Retry);
    ASSERT_EQ(msgs.shown.size(), 2u);
    EXPECT_EQ(msgs.shown[0].title, QStringLiteral("Τ1"));
    EXPECT_EQ(msgs.shown[0].defaultButton, 2);
    EXPECT_EQ(msgs.shown[1].text, QStringLiteral("Β\rΓ"));
    EXPECT_EQ(msgs.shown[1].icon, MsgIcon::Critical);
    EXPECT_EQ(msgs.shown[1].buttons, MsgButtons::RetryCancel);
    EXPECT_TRUE(msgs.answers.empty());
}

TEST(ScriptedMessages, UnexpectedBoxFailsTheTestAndGetsNoAnswer)
{
    // The statement checked for a failure cannot reach local variables.
    static MsgAnswer answer;
    answer = MsgAnswer::OK;
    {
        ScriptedMessages msgs;
        EXPECT_NONFATAL_FAILURE(answer = platform::ShowMessageBox("Απρόσμενο", MsgButtons::OK,
                                                                  MsgIcon::Exclamation, "Προσοχή"),
                                "Απρόσμενο");
    }
    EXPECT_EQ(answer, MsgAnswer::None);
}

TEST(ScriptedMessages, DestructorRestoresTheRealBox)
{
    {
        ScriptedMessages msgs{MsgAnswer::Yes};
        platform::ShowMessageBox("x", MsgButtons::YesNo, MsgIcon::None, "t");
    }
    // With the responder gone the real box comes up again.
    EXPECT_EQ(ShowAndOperate(MsgButtons::OKCancel, 1, [](QMessageBox& box) { box.button(QMessageBox::Ok)->click(); }),
              MsgAnswer::OK);
}

} // namespace

TEST(MessageBox, LongLinesStayWholeUpToTheWidthOfTheScreen)
{
    // A line of a study message, far wider than the toolkit's own wrap width.
    const QString line = QStringLiteral(
        "... Μάλλον έχετε επιλέξει πολύ χαμηλή επιθυμητή Σχετική Υγρασία Κλιματιζόμενων Χώρων ...");
    bool wraps = true;
    int labelWidth = 0, lineWidth = 0, boxWidth = 0, screenWidth = 0;
    ShowAndOperate(
        MsgButtons::OK, 1,
        [&](QMessageBox& box) {
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            wraps = label->wordWrap();
            labelWidth = label->width();
            lineWidth = label->fontMetrics().horizontalAdvance(line);
            boxWidth = box.width();
            screenWidth = box.screen()->availableGeometry().width();
            // A picture of the box beside the test program, to look at.
            box.grab().save(QApplication::applicationDirPath() + QStringLiteral("/message_box_long_line.png"));
        },
        QStringLiteral("Πρώτη\r") + line);
    ASSERT_LT(lineWidth, screenWidth) << "the test's line must fit the offscreen screen";
    EXPECT_FALSE(wraps);
    EXPECT_GE(labelWidth, lineWidth);
    EXPECT_LE(boxWidth, screenWidth);
}

TEST(MessageBox, LongLinesStayWholeOnceTheBoxHasSettled)
{
    // On a desktop the box is looked at after it has handled its pending
    // layout requests (the window manager shows it later than the offscreen
    // platform does); the toolkit's own sizing must not wrap the line then.
    const QString line = QStringLiteral(
        "... ΕΞΟΔΟΣ και από το Πρόγραμμα, ή ΑΛΛΑΓΗ Εποχής Ψυχρομετρικών Υπολογισμών ;;;...");
    bool wraps = true;
    int labelWidth = 0, lineWidth = 0;
    ShowAndOperate(
        MsgButtons::OK, 1,
        [&](QMessageBox& box) {
            SettleLayout();
            auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            wraps = label->wordWrap();
            labelWidth = label->width();
            lineWidth = label->fontMetrics().horizontalAdvance(line);
            EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()))
                << "the widened box stays whole on the screen";
            box.grab().save(ScreenshotFolder() + QStringLiteral("/message_box_settled.png"));
        },
        line + QStringLiteral("\r  \r") + line);
    EXPECT_FALSE(wraps);
    EXPECT_GE(labelWidth, lineWidth);
}

TEST(MessageBox, ABoxIsWideEnoughForItsTitle)
{
    const QString title = QStringLiteral("  ! !   ΠΡΟΣΟΧΗ : ΟΛΑ ΤΑ ΔΕΔΟΜΕΝΑ, ΘΑ ΔΙΑΓΡΑΦΟΥΝ  ! ! ");
    int boxWidth = 0, titleWidth = 0;
    bool operated = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        operated = true;
        boxWidth = box->width();
        titleWidth = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont)).horizontalAdvance(title);
        box->grab().save(ScreenshotFolder() + QStringLiteral("/message_box_title.png"));
        box->buttons().constLast()->click();
    });
    platform::ShowMessageBox(QStringLiteral("Συνέχεια ;"), MsgButtons::YesNo, MsgIcon::Question, title, 2);
    ASSERT_TRUE(operated);
    // The title's text and the title bar's icon and buttons fit the box.
    EXPECT_GE(boxWidth, titleWidth + 3 * 32);
    EXPECT_GE(boxWidth, platform::TitleBarWidth(title));
}

TEST(MessageBox, AQuestionThatNamesItsButtonsHasButtonsOfThoseNames)
{
    const QString named = QStringLiteral(
        "... Επιλέξτε : < YES > για ΕΞΟΔΟ, < ΝO > για Αλλαγή Εποχής Υπολογισμών, < CANCEL >, για παραμονή ως έχετε ...");
    QStringList texts;
    ShowAndOperate(MsgButtons::YesNoCancel, 3,
                   [&](QMessageBox& box) {
                       for (QAbstractButton* b : box.buttons()) texts << b->text();
                       box.grab().save(ScreenshotFolder() + QStringLiteral("/message_box_named_buttons.png"));
                   },
                   named);
    texts.sort();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("CANCEL"), QStringLiteral("NO"), QStringLiteral("YES")}));
    // A box whose text names none keeps the usual texts; other brackets are
    // no button names.
    texts.clear();
    ShowAndOperate(MsgButtons::YesNo, 2,
                   [&](QMessageBox& box) {
                       for (QAbstractButton* b : box.buttons()) texts << b->text();
                   },
                   QStringLiteral("... Θα δημιουργηθεί Αρχείο του < Microsoft Excel > ..."));
    EXPECT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts.contains(QStringLiteral("Ναι")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Όχι")));
    EXPECT_EQ(platform::MessageButtonText(MsgAnswer::No, named), QStringLiteral("NO"));
    EXPECT_EQ(platform::MessageButtonText(MsgAnswer::OK, named), QStringLiteral("OK"));
}

TEST(MessageBox, ALongPathOrNameStaysWithinTheScreenAndCanBeCopiedWhole)
{
    // The refusal of a study name too long for the system: a deep folder and
    // a name without a space, each far wider than a screen.
    const QString folder = QStringLiteral("/home/μηχανικός/Μελέτες/") + QString(120, u'φ') + QStringLiteral("/")
                         + QString(90, u'x') + QStringLiteral("/");
    const QString name = QString(250, u'Α') + QStringLiteral(".AIR");
    const QString text = QStringLiteral("Η μελέτη δεν αποθηκεύεται στο :\r") + folder + QStringLiteral("\r") + name
                       + QStringLiteral("\rΤο όνομα του αρχείου είναι πολύ μεγάλο");
    QString shown = text;
    shown.replace(QChar('\r'), QChar('\n'));
    for (const QRect area : {SmallScreen::kArea, QRect(0, 0, 640, 480)}) {
        platform::SetScreenArea(area);
        QString labelText, copied;
        ShowAndOperate(
            MsgButtons::OK, 1,
            [&](QMessageBox& box) {
                SettleLayout();
                const QRect onScreen = box.frameGeometry();
                EXPECT_TRUE(area.contains(onScreen)) << area.width() << ": the box at " << onScreen.x() << ","
                                                     << onScreen.y() << " " << onScreen.width() << "x"
                                                     << onScreen.height();
                auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                // Every line is whole inside the label, and the label inside the box.
                EXPECT_LE(label->minimumSizeHint().width(), label->width()) << area.width();
                EXPECT_LE(label->heightForWidth(label->width()), label->height()) << area.width();
                EXPECT_TRUE(box.rect().contains(QRect(label->mapTo(&box, QPoint()), label->size())));
                QAbstractButton* ok = box.buttons().constFirst();
                EXPECT_TRUE(box.rect().contains(QRect(ok->mapTo(&box, QPoint()), ok->size())));
                labelText = label->text();
                // The whole text can be selected and copied as it stands.
                EXPECT_TRUE(label->textInteractionFlags() & Qt::TextSelectableByMouse);
                QGuiApplication::clipboard()->clear();
                label->setSelection(0, int(label->text().size()));
                QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
                QApplication::processEvents();
                copied = QGuiApplication::clipboard()->text();
                box.grab().save(ScreenshotFolder() + QStringLiteral("/message_box_long_name_%1.png").arg(area.width()));
                ok->click();
            },
            text);
        platform::SetScreenArea({});
        EXPECT_EQ(labelText.remove(QChar(0x200B)), shown) << area.width();
        EXPECT_EQ(copied, shown) << area.width();
    }
}
