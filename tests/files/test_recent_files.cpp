// The recent-studies list of the load program: shown on Ctrl+F2 in the summer
// window, an entry removed from the list file, an entry picked as the current
// file with its season.
#include "SummerStudyFixture.h"
#include "files/FilesEntries.h"
#include "files/FrmRecFiles.h"
#include "files/RecentFiles.h"
#include "shell/Entries.h"
#include "shell/StudyState.h"
#include "summer/FrmPsyDat.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class RecentFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Entries = WindowEntries{};
        RegisterFilesEntries();
        loads = folder.file(QStringLiteral("loads/"));
        QDir().mkpath(loads);
        for (const char* name : {"A.KVK", "B.XVK", "c.kvk", "D.TXT"})
            WriteFileBytes(loads + QString::fromLatin1(name), "load study");
    }

    // Writes the list with the given entries.
    void WriteList(const QStringList& entries)
    {
        QByteArray bytes;
        for (const QString& e : entries)
            bytes += "\"" + e.toUtf8() + "\"\r\n";
        WriteFileBytes(folder.file(QStringLiteral("RecentFiles.txt")), bytes);
    }

    // Shows the dialog as Ctrl+F2 does and runs `step` in it.
    void Show(const std::function<void(FrmRecFiles&)>& step)
    {
        ModalScript modal{[&](QDialog& d) { step(dynamic_cast<FrmRecFiles&>(d)); }};
        CallEntry(Entries.ShowRecentStudies);
        EXPECT_TRUE(modal.steps.empty());
    }

    TestFolder folder;
    ScriptedMessages messages;
    QString loads;
};

} // namespace

TEST_F(RecentFilesTest, PickSetsTheFileAndTheSeasonOfItsKind)
{
    WriteList({loads + "A.KVK", loads + "B.XVK", loads + "c.kvk", loads + "D.TXT", loads + "gone.KVK"});
    struct Case {
        int row;
        const char* fileName;   // "" when nothing is set
        int16_t isSummer, isWinter;
        bool refused;
    };
    const Case cases[] = {
        {1, "B.XVK", 0, 1, false}, {0, "A.KVK", 1, 0, false}, {2, "c.kvk", 1, 0, false},
        {3, "", -1, -1, true},     // another extension
        {4, "", -1, -1, true},     // a file that no longer exists
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Study.FileName.clear();
        Study.IsSummer = Study.IsWinter = -1;
        messages.shown.clear();
        messages.answers = {MsgAnswer::OK};
        Show([&](FrmRecFiles& d) {
            ASSERT_EQ(d.List1->count(), 5);
            EXPECT_EQ(d.List1->item(0)->text(),
                      QStringLiteral("A.KVK") + QString(59, u' ') + loads);
            d.CmdRecall->click();   // nothing selected: nothing happens
            EXPECT_TRUE(d.isVisible());
            d.List1->setCurrentRow(c.row);
            d.CmdRecall->click();
            EXPECT_EQ(d.isVisible(), c.refused);
            d.reject();
        });
        EXPECT_EQ(Study.FileName, c.refused ? QString() : loads + QString::fromLatin1(c.fileName));
        EXPECT_EQ(Study.IsSummer, c.isSummer);
        EXPECT_EQ(Study.IsWinter, c.isWinter);
        EXPECT_EQ(messages.shown.size(), c.refused ? 1u : 0u);
    }
    messages.answers.clear();
}

TEST_F(RecentFilesTest, UnsavedWorkIsClearedOnlyWithoutTheLoadProgramsWalls)
{
    WriteList({loads + "A.KVK"});
    struct Case {
        QByteArray walls;      // "<none>": no WALLS.TMP
        bool asks;
        int16_t dataNotSaved;  // after the pick
        bool wallsLeft;
    };
    const Case cases[] = {
        {"<none>", false, 0, false},
        {"x", false, 0, false},      // one byte: half a record, rounded to none
        {"xyz", true, -1, true},     // one and a half records: rounds to two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walls.toStdString());
        const QString walls = folder.file(QStringLiteral("WALLS.TMP"));
        QFile::remove(walls);
        if (c.walls != "<none>")
            WriteFileBytes(walls, c.walls);
        Study.DataNotSaved = -1;
        messages.shown.clear();
        // The unsaved-data question of the load program appears only with its
        // DATARES.TMP; without it nothing is asked.
        Show([](FrmRecFiles& d) {
            d.List1->setCurrentRow(0);
            d.CmdRecall->click();
        });
        EXPECT_EQ(Study.DataNotSaved, c.dataNotSaved);
        EXPECT_EQ(QFile::exists(walls), c.wallsLeft);
        EXPECT_EQ(Study.FileName, loads + QStringLiteral("A.KVK"));
    }
}

TEST_F(RecentFilesTest, RemovalRewritesTheListWithoutTheEntry)
{
    const QStringList entries = {loads + "A.KVK", loads + "B.XVK", loads + "c.kvk"};
    WriteList(entries);
    const QByteArray before = ReadFileBytes(folder.file(QStringLiteral("RecentFiles.txt")));
    messages.answers = {MsgAnswer::No, MsgAnswer::Yes};
    Show([&](FrmRecFiles& d) {
        d.List1->setCurrentRow(0);
        QTest::mouseDClick(d.Image1, Qt::LeftButton);
        EXPECT_EQ(ReadFileBytes(folder.file(QStringLiteral("RecentFiles.txt"))), before);
        EXPECT_EQ(d.List1->count(), 3);
        EXPECT_TRUE(Study.Answer.isEmpty());
        d.List1->setCurrentRow(0);
        QTest::mouseDClick(d.Image1, Qt::LeftButton);
        ASSERT_EQ(d.List1->count(), 2);
        EXPECT_EQ(d.List1->item(0)->text(), QStringLiteral("B.XVK..........") + loads);
        EXPECT_TRUE(d.isVisible());
        d.CmdCancel->click();
    });
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].title, QStringLiteral("!!  ΠΡΟΣΟΧΗ  !!"));
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("ΤΟ ΑΡΧΕΙΟ :\rA.KVK\rΘΑ ΔΙΑΓΡΑΦΕΙ ΑΠΟ ΤΗΝ ΛΙΣΤΑ ΠΡΟΣΦΑΤΩΝ "
                                                     "ΑΡΧΕΙΩΝ !!...\r      Θέλετε να συνεχίσω με την Διαγραφή ??       \r"));
    EXPECT_EQ(messages.shown[0].defaultButton, 2);
    EXPECT_EQ(ReadFileBytes(folder.file(QStringLiteral("RecentFiles.txt"))),
              "\"" + entries[1].toUtf8() + "\"\r\n\"" + entries[2].toUtf8() + "\"\r\n");
    EXPECT_EQ(QDir(folder.path()).entryList({"RecentFiles*"}), QStringList{"RecentFiles.txt"});
    EXPECT_TRUE(Study.FileName.isEmpty());
}

TEST_F(RecentFilesTest, ALineTheListCannotTakeIsShownNeverAndKeptByteForByte)
{
    // A, B, C (damaged), D, E; removing A leaves B, C, D, E with C as it was.
    const QString list = folder.file(QStringLiteral("RecentFiles.txt"));
    const QByteArray damaged[] = {"\"" + loads.toUtf8() + "C.KV\r\n",     // cut inside its item
                                  "  \t\xff\xfe garbage, \"x\"\r\n",       // not one quoted item
                                  "\r\n"};                                  // empty
    for (const QByteArray& c : damaged) {
        SCOPED_TRACE(c.toStdString());
        const QByteArray a = "\"" + (loads + "A.KVK").toUtf8() + "\"\r\n", b = "\"" + (loads + "B.XVK").toUtf8() + "\"\r\n",
                         d = "\"" + (loads + "c.kvk").toUtf8() + "\"\n", e = "\"" + (loads + "D.TXT").toUtf8() + "\"";
        WriteFileBytes(list, a + b + c + d + e);
        EXPECT_EQ(ReadRecentFiles(list).size(), 4);
        messages.answers = {MsgAnswer::Yes};
        Show([&](FrmRecFiles& dialog) {
            ASSERT_EQ(dialog.List1->count(), 4);
            EXPECT_TRUE(dialog.List1->item(3)->text().startsWith(QStringLiteral("D.TXT")));
            dialog.List1->setCurrentRow(0);
            QTest::mouseDClick(dialog.Image1, Qt::LeftButton);
            ASSERT_EQ(dialog.List1->count(), 3);
            EXPECT_TRUE(dialog.List1->item(0)->text().startsWith(QStringLiteral("B.XVK")));
            EXPECT_TRUE(dialog.List1->item(2)->text().startsWith(QStringLiteral("D.TXT")));
            dialog.CmdCancel->click();
        });
        EXPECT_EQ(ReadFileBytes(list), b + c + d + e);
        // The entry after the damaged line can be removed and picked too.
        ASSERT_TRUE(RemoveRecentEntry(2, list));
        EXPECT_EQ(ReadFileBytes(list), b + c + e);
        messages.shown.clear();
    }
}

TEST_F(RecentFilesTest, CtrlF2InTheSummerWindowShowsTheListOrSaysThereIsNone)
{
    UseSummerWindowStudy(QStringLiteral("Μελέτη"));
    FrmPsyDat::SetProgramEndHandler([] {});
    auto w = std::make_unique<FrmPsyDat>();
    w->show();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    messages.answers = {MsgAnswer::OK};
    QTest::keyClick(w.get(), Qt::Key_F2, Qt::ControlModifier);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("...! ΔΕΝ ΥΠΑΡΧΟΥΝ ΠΡΟΣΦΑΤΑ ΑΡΧΕΙΑ !..."));
    EXPECT_EQ(messages.shown[0].icon, MsgIcon::Information);

    WriteList({loads + QString(90, u'L') + ".KVK"});   // a name wider than its column
    ModalScript modal{[&](QDialog& dialog) {
        auto& d = dynamic_cast<FrmRecFiles&>(dialog);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Πρόσφατα Αρχεία"));
        ASSERT_EQ(d.List1->count(), 1);
        EXPECT_TRUE(d.List1->item(0)->text().startsWith(QString(90, u'L') + ".KVK " + loads));
        d.CmdCancel->click();
    }};
    QTest::keyClick(w.get(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_TRUE(modal.steps.empty());
    EXPECT_EQ(messages.shown.size(), 1u);
    Study.SeasonChanging = -1;
    w->close();
    FrmPsyDat::SetProgramEndHandler({});
}

TEST(RecentFiles, AListCutAnywhereGivesOnlyWholeEntries)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("RecentFiles.txt"));
    const QStringList entries = {QStringLiteral("C:\\KF\\A.KVK"), QStringLiteral("D:\\W\\B.XVK"),
                                 QStringLiteral("/home/st/c.kvk")};
    QByteArray whole;
    for (const QString& e : entries)
        whole += "\"" + e.toLatin1() + "\"\r\n";
    for (qsizetype size = 0; size <= whole.size(); ++size) {
        SCOPED_TRACE(size);
        WriteFileBytes(path, whole.left(size));
        const QStringList read = ReadRecentFiles(path);
        EXPECT_EQ(read, entries.mid(0, read.size()));
        // A removal keeps what it cannot read byte for byte.
        ASSERT_TRUE(RemoveRecentEntry(99, path));
        EXPECT_EQ(ReadFileBytes(path), whole.left(size));
    }
}

// A list that cannot be read is never written: a removal gives the reason and
// leaves whatever lies under the list's name as it was. Each way of being
// unreadable works as root too (a forked child drops to an unprivileged user
// for the missing read permission, which root would pass over).
TEST(RecentFiles, AListThatCannotBeReadIsNeverRewritten)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("RecentFiles.txt"));
    const QByteArray list = "\"C:\\KF\\A.KVK\"\r\n\"C:\\KF\\B.KVK\"\r\n";
    enum class Way { NoReadPermission, Folder, LinkToFolder, Fifo };
    for (const Way way : {Way::NoReadPermission, Way::Folder, Way::LinkToFolder, Way::Fifo}) {
        SCOPED_TRACE(int(way));
        QFile::remove(path);
        QDir().rmdir(path);
        QDir().rmdir(folder.file(QStringLiteral("elsewhere")));
        switch (way) {
        case Way::NoReadPermission:
            WriteFileBytes(path, list);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);
            break;
        case Way::Folder:
            ASSERT_TRUE(QDir().mkdir(path));
            break;
        case Way::LinkToFolder:
            ASSERT_TRUE(QDir().mkdir(folder.file(QStringLiteral("elsewhere"))));
            ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("elsewhere")), path));
            break;
        case Way::Fifo:   // would wait for a writer, if it were opened
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
        }
        RecentRemovalFailure failure;
        if (way == Way::NoReadPermission && ::geteuid() == 0) {
            // The folder is opened to everyone for the child, which could then
            // write the list if it did not read it first.
            ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                    ::_exit(3);
                RecentRemovalFailure inChild;
                const bool removed = RemoveRecentEntry(1, path, &inChild);
                ::_exit(removed ? 1 : inChild.notRead && !inChild.cause.isEmpty() ? 0 : 2);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ::chmod(QFile::encodeName(folder.path()).constData(), 0700);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0) << "1: removed, 2: not said why, 3: no unprivileged user";
        } else {
            QString readError;
            EXPECT_TRUE(ReadRecentFilesLines(path, &readError).isEmpty());
            EXPECT_FALSE(readError.isEmpty());
            EXPECT_FALSE(RemoveRecentEntry(1, path, &failure));
            EXPECT_TRUE(failure.notRead);
            EXPECT_FALSE(failure.cause.isEmpty());
        }
        const QFileInfo after(path);
        switch (way) {
        case Way::NoReadPermission:
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
            EXPECT_EQ(ReadFileBytes(path), list);
            break;
        case Way::Folder:
            EXPECT_TRUE(after.isDir() && !after.isSymLink());
            break;
        case Way::LinkToFolder:
            EXPECT_TRUE(after.isSymLink() && after.isDir());
            break;
        case Way::Fifo:
            EXPECT_FALSE(after.isFile() || after.isDir());
            break;
        }
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).filter("RecentFiles"),
                  way == Way::Fifo || way == Way::NoReadPermission ? QStringList{"RecentFiles.txt"} : QStringList{});
    }
    QFile::remove(path);
    // Nothing there: nothing to remove from, and nothing is made.
    RecentRemovalFailure failure;
    EXPECT_FALSE(RemoveRecentEntry(1, path, &failure));
    EXPECT_TRUE(failure.notRead);
    EXPECT_FALSE(QFileInfo::exists(path));
}

// In the dialog: the list could be read when it was shown, and cannot be when
// an entry is removed. The message says so, with the reason, and the list is
// left as it lies.
TEST_F(RecentFilesTest, ARemovalFromAListThatCannotBeReadSaysSoAndChangesNothing)
{
    WriteList({loads + "A.KVK", loads + "B.XVK"});
    const QString list = folder.file(QStringLiteral("RecentFiles.txt"));
    const QString moved = folder.file(QStringLiteral("moved.txt"));
    messages.answers = {MsgAnswer::Yes, MsgAnswer::OK};
    Show([&](FrmRecFiles& d) {
        ASSERT_EQ(d.List1->count(), 2);
        ASSERT_TRUE(QFile::rename(list, moved));
        ASSERT_TRUE(QDir().mkdir(list));
        d.List1->setCurrentRow(0);
        QTest::mouseDClick(d.Image1, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        d.CmdCancel->click();
    });
    ASSERT_EQ(messages.shown.size(), 2u);
    const QStringList lines = messages.shown[1].text.split(QChar(13));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("... ΔΕΝ ήταν δυνατή η ανάγνωση της Λίστας Πρόσφατων Αρχείων ..."));
    EXPECT_EQ(lines[1], list);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Αιτία : ")));
    EXPECT_EQ(messages.shown[1].icon, MsgIcon::Critical);
    EXPECT_TRUE(QFileInfo(list).isDir());
    EXPECT_EQ(QDir(list).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());

    // Shown while it cannot be read: the same message, and an empty list.
    messages.shown.clear();
    messages.answers = {MsgAnswer::OK};
    Show([&](FrmRecFiles& d) {
        EXPECT_EQ(d.List1->count(), 0);
        d.CmdCancel->click();
    });
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("... ΔΕΝ ήταν δυνατή η ανάγνωση")));
}
