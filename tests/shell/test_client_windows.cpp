// The designer-names list window and its password dialog, operated offscreen:
// adding, correcting, deleting, moving and choosing names, the list password,
// and the opening of the list from another window.
#include "TestSupport.h"

#include "platform/CodePage1253.h"
#include "platform/Settings.h"
#include "shell/ClientList.h"
#include "shell/FrmCLPass.h"
#include "shell/FrmCLient.h"
#include "shell/StudyState.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

const QString kAnna = QStringLiteral("Άννα Αντωνίου");
const QString kBill = QStringLiteral("Βασίλης Βλάχος");
const QString kGeorge = QStringLiteral("Γιώργος Γεωργίου");
const QString kPassword = QStringLiteral("Κλειδί-7");

// Two views of the list are compared throughout: the file, through WriteList and ReadList, and the
// items on screen, through Items. They may differ while a window is open, since a reordered list
// is not written until something saves it. TestFolder is a member, so it lasts as long as the test
// body and the windows created there.
class DesignerListTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStudyState(); }

    // A failed ASSERT leaves only this helper, not the test that called it.
    void WriteList(const QStringList& names, const QString& password = {})
    {
        ASSERT_TRUE(WriteClientList(ClientListPath(), {names, MakePasswordField(password)}));
    }
    // ASSERT macros return without a value, so a function that returns a list has to use EXPECT.
    // After a failed read the test goes on with whatever the list then holds.
    static ClientList ReadList()
    {
        ClientList list;
        EXPECT_TRUE(ReadClientList(ClientListPath(), list));
        return list;
    }
    static QStringList Items(const FrmCLient& window)
    {
        QStringList items;
        for (int i = 0; i < window.Lst_Names->count(); ++i)
            items.append(window.Lst_Names->item(i)->text());
        return items;
    }
    // Operates a password dialog: types `password` and presses its OK button.
    static ModalScript::Step TypePassword(const QString& password)
    {
        // The step runs later, when the dialog opens, so it keeps its own copy of the password.
        // Both boxes are filled so that the same step serves the old-password dialog, where the
        // second box is hidden, and the new-password dialog, where both must agree. The cast
        // throws if another dialog opens instead.
        return [password](QDialog& dialog) {
            auto& pass = dynamic_cast<FrmCLPass&>(dialog);
            pass.TxtPass->setText(password);
            pass.TxtPassOK->setText(password);
            pass.CmdOK->click();
        };
    }

    TestFolder folder;
};

// --- The password dialog

TEST_F(DesignerListTest, PasswordDialogHandsOverTheTextAsTyped)
{
    // The constructor uses a password left from before to choose between the two prompts, and then
    // clears it. The order matters: clearing first would give the prompt without "existing". After
    // construction an empty Study.ListPassword means that nothing has been handed over yet.
    Study.ListPassword = QStringLiteral("earlier");
    FrmCLPass dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ΟΝΟΜΑ ΜΕΛΕΤΗΤΗ"));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Δώστε το υπάρχον Password :"));
    EXPECT_FALSE(dialog.SSPanel1->isHidden());
    EXPECT_TRUE(dialog.TxtPassOK->isHidden());
    EXPECT_EQ(Study.ListPassword, QString());

    // Twenty-seven keys are typed, a blank and 26 letters, but the box takes 20 characters: the
    // blank and the letters a to s. The leading blank reaches Study.ListPassword as well, so
    // trimming is left to whoever checks the password.
    QTest::keyClicks(dialog.TxtPass, QStringLiteral(" abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(dialog.TxtPass->text(), QStringLiteral(" abcdefghijklmnopqrs"));   // 20 characters
    dialog.CmdOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Study.ListPassword, QStringLiteral(" abcdefghijklmnopqrs"));

    Study.ListPassword.clear();
    FrmCLPass closed;
    EXPECT_EQ(closed.Label1->text(), QStringLiteral("Δώστε το Password :"));
    closed.TxtPass->setText(QStringLiteral("typed"));
    // Closing without OK must leave Study.ListPassword empty even though the box holds text, so a
    // cancelled dialog looks the same as an empty password.
    closed.reject();
    EXPECT_EQ(Study.ListPassword, QString());
}

TEST_F(DesignerListTest, NewPasswordModeWantsTheSamePasswordTwice)
{
    const QString mismatch = QStringLiteral("... Τα δυο Passwords, που εδώσατε ΔΕΝ συμπίπτουν ...")
                             + QChar(13);
    const QString unguardedQuestion =
        QStringLiteral("... Η πρόσβαση στο Αρχείο Ονομάτων μελετητών, ΔΕΝ θα προστατεύεται με Password ...")
        + QChar(13) + QString(37, u' ') + QStringLiteral("... Σίγουρα θέλετε κάτι τέτοιο ?? ...")
        + QString(8, u' ') + QChar(13);
    // The two texts are compared first, exactly, with blanks and letter case counted. Only when
    // they agree is the password tested for being blank, and then the user must confirm an
    // unguarded list. So an empty box against "x" is a mismatch, while two boxes of two blanks
    // bring up the question.
    const struct {
        const char* what;
        QString first, confirm;
        std::vector<MsgAnswer> answers;
        QString message;   // the box shown, if any
        bool closes;
        QString password;
    } cases[] = {
        {"same twice", QStringLiteral("Νέο1"), QStringLiteral("Νέο1"), {}, {}, true,
         QStringLiteral("Νέο1")},
        {"trailing blank differs", QStringLiteral("abc"), QStringLiteral("abc "), {MsgAnswer::OK},
         mismatch, false, {}},
        {"letter case differs", QStringLiteral("Abc"), QStringLiteral("abc"), {MsgAnswer::OK},
         mismatch, false, {}},
        {"empty first box", QString(), QStringLiteral("x"), {MsgAnswer::OK}, mismatch, false, {}},
        {"both empty, Yes", QString(), QString(), {MsgAnswer::Yes}, unguardedQuestion, true, {}},
        {"both empty, No", QString(), QString(), {MsgAnswer::No}, unguardedQuestion, false, {}},
        {"blanks alone guard nothing", QStringLiteral("  "), QStringLiteral("  "), {MsgAnswer::No},
         unguardedQuestion, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The mode must be set before the dialog is built, because the constructor already picks
        // the prompt and shows the confirmation box according to it.
        Study.NewPasswordMode = -1;
        FrmCLPass dialog;
        EXPECT_EQ(dialog.Label1->text(), QStringLiteral("Δώστε το Νέο Password :"));
        EXPECT_FALSE(dialog.TxtPassOK->isHidden());
        EXPECT_TRUE(dialog.SSPanel1->isHidden());
        ScriptedMessages boxes;
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        platform::ResetBeepCount();
        dialog.TxtPass->setText(c.first);
        dialog.TxtPassOK->setText(c.confirm);
        dialog.CmdOK->click();
        // When the passwords agree and are not blank no box appears, and the last text is then
        // empty like the expected message.
        EXPECT_EQ(boxes.LastText(), c.message);
        EXPECT_EQ(platform::BeepCount(), c.message.isEmpty() ? 0 : 4);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closes);
        if (c.closes) {
            EXPECT_EQ(Study.ListPassword, c.password);
        }
        // A mismatch empties the confirmation box, so the user has to type the repetition again
        // before another OK can succeed.
        if (c.message == mismatch) {
            EXPECT_EQ(dialog.TxtPassOK->text(), QString());
        }
    }
}

TEST_F(DesignerListTest, EnterInThePasswordBoxMovesToOK)
{
    FrmCLPass dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Keyboard focus belongs to the active window, so the dialog has to be exposed and activated
    // before hasFocus can tell anything.
    dialog.activateWindow();
    dialog.TxtPass->setFocus();
    QTest::keyClicks(dialog.TxtPass, QStringLiteral("pw"));
    // In an ordinary QDialog the Return key can press the default button. Here it may only move
    // the focus, which leaves a second, deliberate key press to hand the password over.
    QTest::keyClick(dialog.TxtPass, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible()) << "Enter must not close the dialog";
    EXPECT_TRUE(dialog.CmdOK->hasFocus());
    dialog.reject();
}

// --- Loading the list window

TEST_F(DesignerListTest, LoadingHighlightsTheDesignerInForce)
{
    // The designer already selected is looked for first; with none selected the default from the
    // settings is used. With equal names the last one wins, so kAnna is found in row 2 and not in
    // row 0. A name that is not in the list leaves the first row highlighted.
    const struct {
        const char* what;
        QString selected, defaultSetting;
        int row;
    } cases[] = {
        {"the later of two equal names", kAnna, {}, 2},
        {"the default designer setting", {}, kBill, 1},
        {"a designer not listed", QStringLiteral("Κανείς"), {}, 0},
    };
    WriteList({kAnna, kBill, kAnna, kGeorge}, kPassword);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Study.SelectedDesigner = c.selected;
        // Written in every case, also as an empty text, so that the default set for the second
        // case does not reach the third.
        platform::SetSettingValue(kDefaultDesignerNameSetting, c.defaultSetting);
        FrmCLient window;
        ASSERT_TRUE(window.Loaded());
        EXPECT_EQ(Items(window), (QStringList{kAnna, kBill, kAnna, kGeorge}));
        EXPECT_EQ(window.Lst_Names->currentRow(), c.row);
        // The panel and the name box show different things: the panel has the designer in force,
        // the box the highlighted name. They part when the designer is not in the list.
        EXPECT_EQ(window.SSPanel1->text(), Study.DesignerName);
        EXPECT_EQ(window.Txt_Client->text(), window.Lst_Names->item(c.row)->text());
        // The count is kept up to date while its label is hidden, so showing the label later needs
        // no new calculation.
        EXPECT_EQ(window.LblNoChars->text(),
                  QStringLiteral("< %1 > Χαρακτήρες").arg(window.Txt_Client->text().size()));
        EXPECT_TRUE(window.LblNoChars->isHidden());
        EXPECT_TRUE(window.Txt_Client->isReadOnly());
        // The password box never shows the list password.
        EXPECT_EQ(window.Txt_Pass->text(), QString());
    }
}

TEST_F(DesignerListTest, EmptyMissingAndUnreadableLists)
{
    // The file exists but holds no record. The window must count as loaded and cope with having no
    // current row, which Qt reports as -1.
    WriteList({});
    {
        FrmCLient window;
        ASSERT_TRUE(window.Loaded());
        EXPECT_EQ(window.Lst_Names->count(), 0);
        EXPECT_EQ(window.Lst_Names->currentRow(), -1);
        EXPECT_EQ(window.Txt_Client->text(), QString());
    }
    QFile::remove(ClientListPath());
    {
        FrmCLient window;
        EXPECT_FALSE(window.Loaded());
        window.reject();
        EXPECT_FALSE(QFile::exists(ClientListPath())) << "a missing list is not created";
    }
    // A folder with the list's name exists but cannot be read as a file. Unlike the missing list
    // above, this has to be reported to the user.
    ASSERT_TRUE(QDir(folder.path()).mkdir(kClientListFile));
    {
        ScriptedMessages boxes{MsgAnswer::OK};
        FrmCLient window;
        EXPECT_FALSE(window.Loaded());
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("ΔΕΝ μπορώ να διαβάσω")));
    }
}

// --- Adding a name

TEST_F(DesignerListTest, AddingANameWritesItOnlyWithTheListPassword)
{
    const QString added = QStringLiteral("Δήμητρα Δήμου");
    const struct {
        const char* what;
        QString listPassword, typedPassword;
        std::vector<MsgAnswer> answers;
        bool stored;
        QString message;
    } cases[] = {
        {"unguarded list, Yes", {}, {}, {MsgAnswer::Yes}, true, QStringLiteral("ΠΡΟΣΘΗΚΗ")},
        {"unguarded list, No", {}, {}, {MsgAnswer::No}, false, QStringLiteral("ΠΡΟΣΘΗΚΗ")},
        {"guarded list, right password", kPassword, kPassword, {MsgAnswer::Yes}, true,
         QStringLiteral("ΠΡΟΣΘΗΚΗ")},
        {"guarded list, empty box", kPassword, {}, {MsgAnswer::OK}, false,
         QStringLiteral("ΔΕΝ έχετε δώσει")},
        {"guarded list, wrong password", kPassword, QStringLiteral("λάθος"), {MsgAnswer::OK}, false,
         QStringLiteral("ΔΕΝ έχετε δώσει")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp runs once for the whole test, so each case has to reset the state itself;
        // otherwise the designer or the password of the case before would still be in force.
        ResetStudyState();
        Study.SelectedDesigner = kBill;
        WriteList({kAnna, kBill}, c.listPassword);
        // The bytes are compared rather than the names, since a refused addition must not even
        // rewrite the file.
        const QByteArray before = ReadFileBytes(ClientListPath());
        FrmCLient window;
        window.Cmd_New_Click();
        EXPECT_FALSE(window.Txt_Client->isReadOnly());
        EXPECT_FALSE(window.Cmd_Del->isEnabled());
        EXPECT_FALSE(window.Cmd_COR->isEnabled());
        EXPECT_EQ(window.Lbl_Client->text(), QStringLiteral("ΔΩΣΕ ΤΟ ΟΝΟΜΑ ΤΟΥ ΝΕΟΥ ΜΕΛΕΤΗΤΗ"));
        // The text is inserted, not set, so the stored name is right only if Cmd_New_Click left
        // nothing in the box that would remain beside it. The outer blanks must be gone when the
        // name is stored.
        window.Txt_Client->insert(QStringLiteral("  ") + added + QStringLiteral("  "));
        window.Txt_Pass->setText(c.typedPassword);
        ScriptedMessages boxes;
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        window.Cmd_OK_Click();
        // Exactly one box appears: the password is checked before the question, so a wrong one
        // ends the attempt without asking. A wrong password gives the same message as an empty
        // box.
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.LastText().contains(c.message) || boxes.shown[0].title.contains(c.message));
        // The answer to the question must be cleared once used, so that it cannot be taken for the
        // answer to a later one.
        EXPECT_EQ(Study.Answer, QString());
        if (c.stored) {
            EXPECT_EQ(ReadList().names, (QStringList{kAnna, kBill, added}));
            // Adding a name rewrites the whole file, and the password must come through that
            // unchanged.
            EXPECT_TRUE(PasswordMatches(ReadList().passwordField, c.listPassword));
            EXPECT_EQ(window.Lst_Names->currentRow(), 2);
        } else {
            EXPECT_EQ(ReadFileBytes(ClientListPath()), before);
        }
        // The designer of the run stays; the name box shows it again.
        EXPECT_EQ(Study.DesignerName, kBill);
        // After the question, with Yes or No alike, the window leaves the adding mode and its
        // other buttons come back. A password message is not followed by these checks.
        if (c.message == QStringLiteral("ΠΡΟΣΘΗΚΗ")) {
            EXPECT_EQ(window.Txt_Client->text(), kBill);
            EXPECT_TRUE(window.Cmd_Del->isEnabled());
            EXPECT_EQ(window.NewMode, 0);
        }
    }
}

// --- Correcting a name

TEST_F(DesignerListTest, CorrectionChangesTheHighlightedNameAndNoOther)
{
    WriteList({kAnna, kBill, kGeorge});
    Study.SelectedDesigner = kBill;
    FrmCLient window;
    ASSERT_EQ(window.Lst_Names->currentRow(), 1);

    // The name in force: the designer of the run changes with it.
    window.Cmd_COR_Click();
    // Exit and New are blocked during a correction, so the window cannot be left by its button,
    // nor an addition begun, with a half-edited name in the box.
    EXPECT_FALSE(window.Cmd_Exit->isEnabled());
    EXPECT_FALSE(window.Cmd_New->isEnabled());
    EXPECT_EQ(window.Txt_Client->text(), kBill);
    window.Txt_Client->setText(QStringLiteral(" Βασίλειος Βλάχος "));
    {
        ScriptedMessages boxes{MsgAnswer::Yes};
        window.Cmd_OK_Click();
        EXPECT_EQ(boxes.shown.at(0).title,
                  QStringLiteral("... ΠΡΟΣΘΗΚΗ ΔΙΟΡΘΩΜΕΝΟΥ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ ΣΤΗ ΛΙΣΤΑ ..."));
    }
    const QString corrected = QStringLiteral("Βασίλειος Βλάχος");
    EXPECT_EQ(ReadList().names, (QStringList{kAnna, corrected, kGeorge}));
    // The corrected name was the designer in force, so the study state and the panel have to
    // follow it. Otherwise they would go on naming somebody who is no longer in the list.
    EXPECT_EQ(Study.DesignerName, corrected);
    EXPECT_EQ(window.SSPanel1->text(), corrected);
    EXPECT_TRUE(window.Cmd_Exit->isEnabled());

    // After the list was reordered (not yet written), the correction still
    // changes the name highlighted.
    window.show();
    // The drag needs real item rectangles, and these are reliable only once the window has been
    // laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mousePress(window.Lst_Names->viewport(), Qt::LeftButton, {},
                      window.Lst_Names->visualItemRect(window.Lst_Names->item(0)).center());
    QTest::mouseRelease(window.Lst_Names->viewport(), Qt::LeftButton, {},
                        window.Lst_Names->visualItemRect(window.Lst_Names->item(2)).center());
    // Dropping the first item on the third turns Anna, corrected, George into corrected, George,
    // Anna. The file still has the old order at this point.
    ASSERT_EQ(Items(window), (QStringList{corrected, kGeorge, kAnna}));
    // Row 1 is now George on screen but the corrected name in the file. A correction that used the
    // row number on the file's order would overwrite the wrong designer.
    window.Lst_Names->setCurrentRow(1);
    window.Cmd_COR_Click();
    window.Txt_Client->setText(QStringLiteral("Γιώργης"));
    {
        ScriptedMessages boxes{MsgAnswer::Yes};
        window.Cmd_OK_Click();
    }
    // Writing the correction also saves the new order, because the list is written as a whole.
    EXPECT_EQ(ReadList().names, (QStringList{corrected, QStringLiteral("Γιώργης"), kAnna}));
    EXPECT_EQ(Study.DesignerName, corrected);

    // The designer chosen in the run was corrected: the list opened again puts
    // the corrected name in force, not the old one.
    window.Cmd_Exit->click();
    // A new window starts from the study state, so this shows that the selected designer was
    // corrected too, not only the name in force in the first window.
    FrmCLient again;
    EXPECT_EQ(Study.DesignerName, corrected);
    EXPECT_EQ(again.SSPanel1->text(), corrected);
    EXPECT_EQ(again.Lst_Names->currentRow(), 0);
}

// --- Deleting a name

TEST_F(DesignerListTest, DeletingKeepsTheOnlyNameAndAsksFirst)
{
    WriteList({kAnna});
    {
        FrmCLient window;
        ScriptedMessages boxes{MsgAnswer::OK};
        // The check for a single name comes before the question: the only box shown is the notice,
        // and the name stays. The list therefore cannot be emptied through this button.
        window.Cmd_Del_Click();
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("μοναδική Καταχώρηση")));
        EXPECT_EQ(ReadList().names, QStringList{kAnna});
    }
    WriteList({kAnna, kBill, kGeorge}, kPassword);
    FrmCLient window;
    // The highlighted row decides which name goes. The same row serves both attempts below, as
    // answering No leaves list and highlight alone.
    window.Lst_Names->setCurrentRow(1);
    {
        ScriptedMessages boxes{MsgAnswer::No};
        window.Cmd_Del_Click();
        EXPECT_EQ(Study.Answer, QString());
        EXPECT_EQ(ReadList().names, (QStringList{kAnna, kBill, kGeorge}));
    }
    {
        ScriptedMessages boxes{MsgAnswer::Yes};
        window.Cmd_Del_Click();
    }
    EXPECT_EQ(ReadList().names, (QStringList{kAnna, kGeorge}));
    // The password box was left empty in both attempts: deletion on this guarded list asks for
    // confirmation but not for the password. The rewritten file must still carry it.
    EXPECT_TRUE(PasswordMatches(ReadList().passwordField, kPassword));
    EXPECT_EQ(window.Lst_Names->currentRow(), 0);
    EXPECT_EQ(window.DeleteDone, -1);

    // The next OK only records the highlighted name, without a question.
    window.Lst_Names->setCurrentRow(1);
    window.Txt_Pass->setText(kPassword);
    // No answer is prepared because no question should come. With two names left, row 1 is George,
    // and OK records that name directly.
    ScriptedMessages none;
    window.Cmd_OK_Click();
    EXPECT_EQ(Study.SelectedDesigner, kGeorge);
    // The flag is used up by this OK: it goes from -1 back to 0, so the exemption from the
    // question belongs to one press only.
    EXPECT_EQ(window.DeleteDone, 0);
}

// --- Moving and copying names

TEST_F(DesignerListTest, DraggingReordersTheListAndClosingWritesIt)
{
    WriteList({kAnna, kBill, kGeorge});
    Study.SelectedDesigner = kGeorge;
    FrmCLient window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QWidget* viewport = window.Lst_Names->viewport();
    // The rectangle is looked up at each call, in viewport coordinates, so the point fits the
    // order the list has at that moment.
    auto centre = [&](int row) {
        return window.Lst_Names->visualItemRect(window.Lst_Names->item(row)).center();
    };

    // Released on itself: nothing moves.
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(1));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(1));
    EXPECT_EQ(Items(window), (QStringList{kAnna, kBill, kGeorge}));

    // The first item dropped on the third lands third.
    QTest::mousePress(viewport, Qt::LeftButton, {}, centre(0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(2));
    EXPECT_EQ(Items(window), (QStringList{kBill, kGeorge, kAnna}));
    // The highlight travels with the moved item and ends in row 2.
    EXPECT_EQ(window.Lst_Names->currentRow(), 2);
    EXPECT_EQ(ReadList().names, (QStringList{kAnna, kBill, kGeorge})) << "not written before close";

    // A double-click on a frame shows the character count, another hides it.
    QTest::mouseDClick(window.SSFrame1, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(4, 4));
    EXPECT_FALSE(window.LblNoChars->isHidden());
    // The second double-click goes to another frame, which shows that both frames switch one
    // common state.
    QTest::mouseDClick(window.SSFrame2, Qt::LeftButton, Qt::KeyboardModifiers(), QPoint(4, 4));
    EXPECT_TRUE(window.LblNoChars->isHidden());

    // The tooltip shows the item under the pointer.
    window.Lst_Names_MouseMove(centre(1), Qt::NoButton);
    // After the drag row 1 holds George, so the tooltip must come from the current items and not
    // from the order in which they were loaded.
    EXPECT_EQ(window.Lst_Names->toolTip(), kGeorge);
    // Three rows do not fill the viewport, so a point near its lower edge meets no item. The
    // earlier tooltip has to be removed there rather than left standing.
    window.Lst_Names_MouseMove(QPoint(5, viewport->height() - 2), Qt::NoButton);
    EXPECT_EQ(window.Lst_Names->toolTip(), QString());

    // Copying the name in force twice adds it twice.
    window.Cmd_Copy->click();
    window.Cmd_Copy->click();
    window.Cmd_Exit->click();
    // Anna is highlighted but George is appended, so Copy takes the designer in force, not the
    // current row. The write on closing holds both the new order and the two copies, and
    // duplicates are accepted.
    EXPECT_EQ(ReadList().names, (QStringList{kBill, kGeorge, kAnna, kGeorge, kGeorge}));
}

// --- Choosing the designer

TEST_F(DesignerListTest, ChoosingTheDesignerAsksForConfirmation)
{
    WriteList({kAnna, kBill, kGeorge});
    FrmCLient window;
    window.Lst_Names->setCurrentRow(2);
    {
        ScriptedMessages boxes{MsgAnswer::Yes};
        window.Cmd_OK_Click();
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("... Μελετητής : ") + kGeorge));
    }
    EXPECT_EQ(Study.DesignerName, kGeorge);
    EXPECT_EQ(Study.SelectedDesigner, kGeorge);
    EXPECT_EQ(window.SSPanel1->text(), kGeorge);
    // The stored answer is emptied after use, as when adding or deleting.
    EXPECT_EQ(Study.Answer, QString());

    window.Lst_Names->setCurrentRow(0);
    {
        ScriptedMessages boxes{MsgAnswer::No};
        window.Cmd_OK_Click();
    }
    // Answering No does not bring back the earlier choice: George was in force, and now no
    // designer is. Code that runs after the window must be ready for an empty name.
    EXPECT_EQ(Study.DesignerName, QString());
    EXPECT_EQ(Study.SelectedDesigner, QString());
    EXPECT_EQ(window.SSPanel1->text(), QString());
}

TEST_F(DesignerListTest, EnterInTheListChoosesTheDesignerAndNeverDeletes)
{
    WriteList({kAnna, kBill, kGeorge});
    FrmCLient window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.Lst_Names->setFocus();
    window.Lst_Names->setCurrentRow(1);
    {
        ScriptedMessages boxes{MsgAnswer::Yes};
        QTest::keyClick(window.Lst_Names, Qt::Key_Return);
        ASSERT_EQ(boxes.shown.size(), 1u);
        // The title is what tells the confirmation of a choice from the one for deleting, since
        // both are questions and both would take the Yes prepared here.
        EXPECT_EQ(boxes.shown[0].title, QStringLiteral("... ΕΠΙΛΟΓΗ ΟΝΟΜΑΤΟΣ ΜΕΛΕΤΗΤΗ ..."));
    }
    EXPECT_EQ(Study.DesignerName, kBill);
    EXPECT_EQ(Items(window), (QStringList{kAnna, kBill, kGeorge}));
}

// --- The list password

TEST_F(DesignerListTest, ClosingTheWindowNeverChangesThePassword)
{
    // The password box of the window serves only to prove the right to change names. Whatever is
    // typed there, closing must not make it the list's password, remove the old one or guard an
    // open list.
    const struct {
        const char* what;
        QString listPassword, typed;
    } cases[] = {
        {"guarded list, other text typed", kPassword, QStringLiteral("άλλο")},
        {"guarded list, box left empty", kPassword, {}},
        {"unguarded list, a password typed", {}, QStringLiteral("νέο")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteList({kAnna}, c.listPassword);
        FrmCLient window;
        window.Txt_Pass->setText(c.typed);
        window.Cmd_Exit->click();
        const ClientList list = ReadList();
        EXPECT_TRUE(PasswordMatches(list.passwordField, c.listPassword));
        EXPECT_EQ(list.names, QStringList{kAnna});
    }
}

TEST_F(DesignerListTest, ThePasswordChangesOnlyAfterTheOldOneWasGiven)
{
    const QString newPassword = QStringLiteral("Νέο-Κλειδί9");
    WriteList({kAnna, kBill}, kPassword);
    Study.ListPassword = kPassword;   // as given at the gate
    FrmCLient window;

    // A wrong old password.
    {
        // The wrong old password ends the attempt after one dialog. The dialog cleared and then
        // overwrote Study.ListPassword, so the window has to put the earlier value back, or the
        // rest of the run would work with the wrong one.
        ModalScript script{TypePassword(QStringLiteral("λάθος"))};
        ScriptedMessages boxes{MsgAnswer::OK};
        window.Cmd_Lock_Click();
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("Το Password ΔΕΝ ισχύει")));
        EXPECT_EQ(Study.ListPassword, kPassword);
        EXPECT_TRUE(PasswordMatches(ReadList().passwordField, kPassword));
    }
    // The new-password dialog closed without OK changes nothing.
    {
        // The first step gives the right old password and the second cancels the next dialog. Both
        // Study.ListPassword and NewPasswordMode must be restored, because a mode left at -1 would
        // make the next ordinary password dialog ask for a new password.
        ModalScript script{TypePassword(kPassword), [](QDialog& dialog) { dialog.reject(); }};
        window.Cmd_Lock_Click();
        EXPECT_EQ(script.shown.size(), 2u);
        EXPECT_EQ(Study.ListPassword, kPassword);
        EXPECT_EQ(Study.NewPasswordMode, 0);
        EXPECT_TRUE(PasswordMatches(ReadList().passwordField, kPassword));
    }
    // The old password, then the new one twice.
    {
        int16_t modeOfSecond = 0;
        ModalScript script{TypePassword(kPassword), [&](QDialog& dialog) {
                               // The mode is copied while the second dialog is open, since it is
                               // back at 0 once the click returns. TypePassword then builds a step
                               // that is run at once on the same dialog.
                               modeOfSecond = Study.NewPasswordMode;
                               TypePassword(newPassword)(dialog);
                           }};
        window.Cmd_Lock_Click();
        EXPECT_EQ(modeOfSecond, -1);
    }
    EXPECT_EQ(Study.ListPassword, newPassword);
    EXPECT_EQ(window.Txt_Pass->text(), QString());
    const ClientList list = ReadList();
    EXPECT_EQ(list.names, (QStringList{kAnna, kBill}));
    EXPECT_TRUE(PasswordMatches(list.passwordField, newPassword));
    EXPECT_FALSE(PasswordMatches(list.passwordField, kPassword));

    // The window goes on with the new password.
    window.Cmd_New_Click();
    // The window has to check against the new password field, not the one it loaded at the start,
    // or this addition would be refused. Closing afterwards must not bring the old field back.
    window.Txt_Client->setText(kGeorge);
    window.Txt_Pass->setText(newPassword);
    {
        ScriptedMessages boxes{MsgAnswer::Yes};
        window.Cmd_OK_Click();
    }
    window.Cmd_Exit->click();
    EXPECT_TRUE(PasswordMatches(ReadList().passwordField, newPassword));
    EXPECT_EQ(ReadList().names, (QStringList{kAnna, kBill, kGeorge}));

    // Neither the list nor the settings hold the password in a readable form.
    QByteArray scrambled;
    // The password is scrambled without padding. Fields start from the same stream, so a padded
    // and scrambled password would begin with these very bytes and the search would still find it.
    EncodeClientText(newPassword, scrambled);
    // Three forms are searched for in both files: UTF-8, code page 1253 and scrambled.
    for (const QString& path : {ClientListPath(), platform::SettingsFilePath()}) {
        const QByteArray bytes = ReadFileBytes(path);
        EXPECT_FALSE(bytes.contains(newPassword.toUtf8())) << path.toStdString();
        EXPECT_FALSE(bytes.contains(platform::ToCp1253(newPassword))) << path.toStdString();
        EXPECT_FALSE(bytes.contains(scrambled)) << path.toStdString();
    }
}

TEST_F(DesignerListTest, AnEmptyNewPasswordUnguardsTheListAfterTheQuestion)
{
    WriteList({kAnna}, kPassword);
    FrmCLient window;
    // The second step presses OK on two empty boxes, which brings up the question while that
    // dialog is still open. Only the prepared Yes lets it close and remove the password.
    ModalScript script{TypePassword(kPassword), TypePassword(QString())};
    ScriptedMessages boxes{MsgAnswer::Yes};
    window.Cmd_Lock_Click();
    EXPECT_TRUE(PasswordFieldIsEmpty(ReadList().passwordField));
}

TEST_F(DesignerListTest, AFailedWriteLosesNoName)
{
    WriteList({kAnna, kBill});
    FrmCLient window;
    // The list file's place is taken by a folder, so it cannot be replaced.
    ASSERT_TRUE(QFile::remove(ClientListPath()));
    // The window loaded its names while the file was still there, so only the coming write fails,
    // not the read.
    ASSERT_TRUE(QDir(folder.path()).mkdir(kClientListFile));
    window.Lst_Names->setCurrentRow(1);
    // Two answers are needed: Yes to the deletion, then OK to the notice that saving failed.
    ScriptedMessages boxes{MsgAnswer::Yes, MsgAnswer::OK};
    window.Cmd_Del_Click();
    EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("ΔΕΝ μπορώ να αποθηκεύσω")));
    // The name must return to the screen when the file could not be written. The deletion flag
    // stays 0, as otherwise the next OK would skip its question for a deletion that never took
    // place.
    EXPECT_EQ(Items(window), (QStringList{kAnna, kBill}));
    EXPECT_EQ(window.DeleteDone, 0);
}

TEST_F(DesignerListTest, ClosingRewritesTheListOnlyWhenItChanged)
{
    // Record numbers of another writer, a list written with another key and
    // one refused as too long: opening and closing the window keeps each file
    // byte for byte.
    WriteList({kAnna, kBill});
    QByteArray otherNumbers = ReadFileBytes(ClientListPath());
    // Bytes 0 and 100 are the low bytes of the two record numbers. Both become 127 in place of 1
    // and 2, while the names remain readable, so any rewriting by the window would show as a
    // changed byte.
    otherNumbers[0] = otherNumbers[100] = '\x7f';
    WriteList({kAnna, kBill});
    platform::SetSettingValue(kDesignerListKeySetting, QStringLiteral("AnotherK"));
    const QByteArray otherKey = ReadFileBytes(ClientListPath());
    platform::SetSettingValue(kDesignerListKeySetting, kDefaultDesignerListKey);
    // One whole record above the limit, so the length alone makes the list unreadable for the
    // window.
    const QByteArray tooLong = QByteArray(kClientRecordSize, 'x').repeated(kMaxClientRecords + 1);

    const struct {
        const char* what;
        QByteArray bytes;
        QString key;
        bool loads;
    } cases[] = {
        {"other record numbers", otherNumbers, kDefaultDesignerListKey, true},
        {"another key", otherKey, kDefaultDesignerListKey, true},
        {"too long", tooLong, kDefaultDesignerListKey, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(ClientListPath(), c.bytes);
        platform::SetSettingValue(kDesignerListKeySetting, c.key);
        {
            ScriptedMessages boxes;
            // Only the refused list brings up a message, so only that case prepares an answer for
            // one.
            if (!c.loads)
                boxes.answers = {MsgAnswer::OK};
            FrmCLient window;
            EXPECT_EQ(window.Loaded(), c.loads);
            EXPECT_EQ(boxes.LastText().contains(QStringLiteral("ΔΕΝ μπορώ να διαβάσω")), !c.loads);
            window.Lst_Names->setCurrentRow(window.Lst_Names->count() - 1);   // a choice changes nothing
            window.reject();
        }
        EXPECT_EQ(ReadFileBytes(ClientListPath()), c.bytes);
    }

    // A change is written on closing, in this program's own form.
    WriteFileBytes(ClientListPath(), otherNumbers);
    {
        FrmCLient window;
        window.Cmd_Copy->click();
        window.reject();
    }
    EXPECT_EQ(ReadList().names.size(), 3);
    // Byte 100 is the low byte of the second record's number. It was 127 and is now 2, which shows
    // that writing numbers the records afresh instead of keeping those it found.
    EXPECT_EQ(ReadFileBytes(ClientListPath()).at(100), '\x02');
}

TEST_F(DesignerListTest, AFullListTakesNoFurtherName)
{
    QStringList names;
    for (int i = 0; i < kMaxClientRecords; ++i)
        names.append(QString::number(i));
    WriteList(names);
    const QByteArray full = ReadFileBytes(ClientListPath());
    // This designer is not in the list, but Copy works on the name in force, so there is a name to
    // add and the refusal can only come from the full list.
    Study.SelectedDesigner = kAnna;
    FrmCLient window;
    ASSERT_TRUE(window.Loaded());
    {
        ScriptedMessages boxes{MsgAnswer::OK};
        window.Cmd_Copy->click();
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("γεμάτη")));
    }
    {
        // A new name typed and confirmed: the list is full, nothing is added.
        window.Cmd_New->click();
        window.Txt_Client->setText(kGeorge);
        // An addition asks its question first and finds the list full only afterwards, so two
        // answers are needed, whereas Copy above shows the notice at once.
        ScriptedMessages boxes{MsgAnswer::Yes, MsgAnswer::OK};
        window.Cmd_OK->click();
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("γεμάτη")));
    }
    EXPECT_EQ(window.Lst_Names->count(), kMaxClientRecords);
    window.reject();
    // Both refusals must also leave the window without a pending change; otherwise closing would
    // write the file again.
    EXPECT_EQ(ReadFileBytes(ClientListPath()), full);
}

// --- Opening the list from another window

TEST_F(DesignerListTest, OpeningTheListFromAnotherWindow)
{
    {
        SCOPED_TRACE("no list file: nothing opens");
        ModalScript none;
        OpenDesignerList(nullptr);
    }
    WriteList({kAnna}, kPassword);
    {
        SCOPED_TRACE("wrong password: the list stays closed, without a message");
        // Only the password dialog is scripted, as the list window must not follow it. Here a
        // wrong password ends the matter silently, unlike in the list window itself, which reports
        // it.
        ModalScript script{TypePassword(QStringLiteral("λάθος"))};
        ScriptedMessages none;
        OpenDesignerList(nullptr);
        EXPECT_EQ(script.shown, std::vector<QString>{QStringLiteral("FrmCLPass")});
    }
    {
        SCOPED_TRACE("right password");
        // The dialog hands the leading blank over as typed, and the check ignores it, so this
        // still counts as the right password. The second step closes the list window, which would
        // otherwise wait for the user.
        ModalScript script{TypePassword(QStringLiteral(" ") + kPassword),
                           [](QDialog& dialog) { dialog.reject(); }};
        OpenDesignerList(nullptr);
        EXPECT_EQ(script.shown,
                  (std::vector<QString>{QStringLiteral("FrmCLPass"), QStringLiteral("FrmCLient")}));
    }
    WriteList({kAnna});
    {
        SCOPED_TRACE("unguarded list: no password asked; it opens only while none was typed");
        // An unguarded list is matched only by an empty password. A value left in
        // Study.ListPassword therefore keeps it closed without any dialog, while two blanks count
        // as empty and let it open.
        Study.ListPassword = QStringLiteral("stale");
        ModalScript none;
        OpenDesignerList(nullptr);
        EXPECT_TRUE(none.shown.empty());
        Study.ListPassword = QStringLiteral("  ");
        ModalScript script{[](QDialog& dialog) { dialog.reject(); }};
        OpenDesignerList(nullptr);
        EXPECT_EQ(script.shown, std::vector<QString>{QStringLiteral("FrmCLient")});
    }
    {
        SCOPED_TRACE("a list too long to be one: said so, nothing opens, the file stays");
        const QByteArray tooLong(qint64(kMaxClientRecords + 1) * kClientRecordSize, 'x');
        WriteFileBytes(ClientListPath(), tooLong);
        // The read fails before there is a password field to check, so not even the password
        // dialog may appear.
        ModalScript none;
        ScriptedMessages boxes{MsgAnswer::OK};
        OpenDesignerList(nullptr);
        EXPECT_TRUE(boxes.LastText().contains(QStringLiteral("ΔΕΝ μπορώ να διαβάσω")));
        EXPECT_EQ(ReadFileBytes(ClientListPath()), tooLong);
    }
}

} // namespace

namespace {

TEST_F(DesignerListTest, BothWindowsOpenWholeAndCentredOnA1366By768Screen)
{
    // FrmCLient needs a readable list to load as it does in use.
    WriteList({kAnna});
    // The small screen is set up before either window is built, so that their placing works with
    // its size. The separate blocks destroy the first window before the second is measured.
    SmallScreen screen;
    {
        FrmCLPass window;
        window.show();
        ExpectWholeAndCentred(window, "FrmCLPass");
    }
    {
        FrmCLient window;
        window.show();
        ExpectWholeAndCentred(window, "FrmCLient");
        window.reject();
    }
}

} // namespace
