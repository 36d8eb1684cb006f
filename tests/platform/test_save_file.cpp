// Saving a whole file: a full disk or a file-size limit anywhere in the file
// is reported with its reason and leaves the old file byte for byte; what an
// interrupted save left behind is cleared.
#include "FileSizeLimit.h"
#include "TestSupport.h"

#include "platform/FileErrors.h"
#include "platform/SaveFile.h"
#include "platform/SaveTogether.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <set>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Bytes that show any shift or cut: every value, in a pattern that does not
// repeat within Qt's write buffer.
QByteArray Pattern(qsizetype size)
{
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return bytes;
}

TEST(SaveFile, AFullDiskAnywhereInTheFileKeepsTheOldFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("LIST.DAT"));
    // One part of Qt's buffer, and several parts with a short last one.
    for (const qsizetype size : {qsizetype(37), qsizetype(3 * kQtWriteBufferSize + 123)}) {
        SCOPED_TRACE(size);
        const QByteArray contents = Pattern(size);
        ExpectFullDiskKeepsTheOldFile(path, "the old list\r\n",
                                      [&] { return platform::SaveFile(path, contents).ok; });
        ExpectFullDiskKeepsTheOldFile(path, {},
                                      [&] { return platform::SaveFile(path, contents).ok; },
                                      /*oldMissing=*/true);
    }
}

// The cause of a failed save is told in Greek, by the system's error number;
// one no file call gives keeps the system's words after a Greek lead-in.
TEST(SaveFile, TellsTheCommonCausesInGreek)
{
    const std::pair<int, const char*> causes[] = {
        {ENOSPC, "Δεν υπάρχει ελεύθερος χώρος στον δίσκο"}, {EACCES, "Δεν υπάρχει δικαίωμα πρόσβασης"},
        {EPERM, "Δεν υπάρχει δικαίωμα πρόσβασης"},          {EROFS, "Ο δίσκος είναι μόνο για ανάγνωση"},
        {ENOENT, "Ο φάκελος ή το αρχείο δεν υπάρχει"},      {EFBIG, "Το αρχείο είναι πολύ μεγάλο"},
    };
    for (const auto& [code, text] : causes)
        EXPECT_EQ(platform::FileErrorText(code), QString::fromUtf8(text)) << code;
    EXPECT_EQ(platform::FileErrorText(ECHILD),
              QStringLiteral("Σφάλμα συστήματος: ") + QString::fromLocal8Bit(std::strerror(ECHILD)));
}

TEST(SaveFile, GivesTheSystemsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("F.TMP"));
    WriteFileBytes(path, "old");
    // The reason travels from the child as the exit code: 0 when it names the
    // file-size limit.
    EXPECT_EQ(SaveUnderFileSizeLimit(10, [&] {
                  const platform::SaveResult r = platform::SaveFile(path, Pattern(100));
                  return !r.ok && r.error == platform::FileErrorText(EFBIG);
              }),
              LimitedSave::Succeeded);

    const platform::SaveResult missing =
        platform::SaveFile(dir.filePath(QStringLiteral("no-such-folder/F.TMP")), "x");
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, QStringLiteral("Ο φάκελος ή το αρχείο δεν υπάρχει"));

    // A folder in the file's place cannot be replaced.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("D.TMP")));
    EXPECT_FALSE(platform::SaveFile(dir.filePath(QStringLiteral("D.TMP")), "x").ok);

    const platform::SaveResult saved = platform::SaveFile(path, "new");
    EXPECT_TRUE(saved.ok);
    EXPECT_TRUE(saved.error.isEmpty());
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_TRUE(platform::SaveFile(path, {}).ok);
    EXPECT_EQ(ReadFileBytes(path, "missing"), QByteArray());
}

// Only a temporary named as the program names its own goes: a user's copies
// under any other name (".backup", six letters or digits as older versions
// named their temporaries, hidden or not) stay, and so does a temporary that a
// running save holds.
TEST(SaveFile, RemovesWhatAnInterruptedSaveLeftAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList leftovers = {".PSY_RES.TMP.vantora-a1B2c3", ".~quon.psy.vantora-ZZZZZZ",
                                   ".CLIENTS.QUN.vantora-000000", ".StudySave.jnl.vantora-Qw3rTy"};
    const QStringList kept = {"PSY_RES.TMP",
                              "Studies.std.backup",
                              "RecentFiles.txt.backup",
                              "CLIENTS.QUN.2024ab",
                              "StudySave.jnl.copy01",
                              "~quon.psy.backup",
                              "PSY_RES.TMP.a1B2c3",
                              ".PSY_RES.TMP.a1B2c3",
                              ".PSY_RES.TMP.vantora-a1B2c",
                              ".PSY_RES.TMP.vantora-a1B2c3d",
                              ".PSY_RES.TMP.vantora-a1-2c3",
                              ".psy_res.tmp.vantora-a1B2c3",
                              ".OTHER.TMP.vantora-a1B2c3",
                              "PSY_RES.TMP.vantora-a1B2c3",
                              ".PSY_RES.TMP.vantora-Locked"};
    for (const QString& name : leftovers + kept)
        WriteFileBytes(dir.filePath(name), "x");
    // A save of PSY_RES.TMP in progress, in another program on the same folder.
    const int held = ::open(QFile::encodeName(dir.filePath(".PSY_RES.TMP.vantora-Locked")).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        platform::RemoveInterruptedSaves(dir.path(), {"PSY_RES.TMP", "~quon.psy", "CLIENTS.QUN", "StudySave.jnl",
                                                      "Studies.std", "RecentFiles.txt"});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ::close(held);
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

// A save leaves no file beside its own, whatever stopped it; a save killed in
// the middle leaves only its hidden temporary, which the next save of the same
// file removes.
TEST(SaveFile, AKilledSaveLeavesOnlyItsOwnTemporaryWhichTheNextSaveRemoves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("R.pdf"));
    WriteFileBytes(path, "old");
    WriteFileBytes(dir.filePath(QStringLiteral("R.pdf.backup")), "the user's copy");
    const QByteArray large = Pattern(64 << 20);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        platform::SaveFile(path, large);
        ::_exit(0);
    }
    // The temporary appears, then the save is killed while it writes.
    QStringList left;
    for (int i = 0; i < 2000 && left.isEmpty(); ++i) {
        ::usleep(1000);
        left = QDir(dir.path()).entryList({QStringLiteral(".R.pdf.vantora-*")}, QDir::Files | QDir::Hidden);
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(ReadFileBytes(path), "old");
    ASSERT_TRUE(platform::SaveFile(path, "new").ok);
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({QStringLiteral("R.pdf"), QStringLiteral("R.pdf.backup")}));
}

} // namespace

// ---------------------------------------------------------------- files together

namespace {

// The files saved together here are all the program's own.
const platform::SaveTogetherFilter AnyFiles = [](const QStringList&) { return true; };

// Two files saved together in a folder of their own, the journal beside them.
class SaveTogetherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        a = dir.filePath(QStringLiteral("S.AIR"));
        b = dir.filePath(QStringLiteral("S.TAS"));
        journal = dir.filePath(QStringLiteral("StudySave.jnl"));
    }
    void TearDown() override { platform::SetSaveTogetherHook({}); }

    // The old pair: a long study and a short title; the new one the other way
    // round, so that a cut in either shows.
    void PutOld()
    {
        WriteFileBytes(a, oldA);
        WriteFileBytes(b, oldB);
    }
    bool Save() const { return platform::SaveFilesTogether({{a, newA}, {b, newB}}, journal, AnyFiles).ok; }
    QStringList Listing() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    void ExpectOld() const
    {
        EXPECT_EQ(ReadFileBytes(a), oldA);
        EXPECT_EQ(ReadFileBytes(b), oldB);
        EXPECT_EQ(Listing(), (QStringList{"S.AIR", "S.TAS"}));
    }
    void ExpectNew() const { ExpectNewWith({"S.AIR", "S.TAS"}); }
    void ExpectNewWith(const QStringList& listing) const
    {
        EXPECT_EQ(ReadFileBytes(a), newA);
        EXPECT_EQ(ReadFileBytes(b), newB);
        EXPECT_EQ(Listing(), listing);
    }

    QTemporaryDir dir;
    QString a, b, journal;
    const QByteArray oldA = Pattern(300), oldB = "\"old title\"\r\n\"KCAL\"\r\n";
    const QByteArray newA = Pattern(50), newB = QByteArray(400, 'T') + "\r\n";
};

TEST_F(SaveTogetherTest, UnderAnyFileSizeLimitBothAreOldOrBothNew)
{
    std::set<qint64> limits = {177, 256, 512};
    for (qint64 l = 0; l <= 1200; l += 19)
        limits.insert(l);
    for (const qint64 limit : limits) {
        SCOPED_TRACE(testing::Message() << "room for " << limit << " bytes");
        PutOld();
        const LimitedSave saved = SaveUnderFileSizeLimit(limit, [&] { return Save(); });
        ASSERT_NE(saved, LimitedSave::ChildDied);
        if (saved == LimitedSave::Failed)
            ExpectOld();
        else
            ExpectNew();
    }
}

TEST_F(SaveTogetherTest, AFailureAtAnyStepLeavesBothOldWithItsReason)
{
    using Step = platform::SaveTogetherStep;
    const std::pair<Step, int> failing[] = {{Step::WriteNew, 0}, {Step::WriteNew, 1}, {Step::Commit, 0},
                                            {Step::Rename, 0},   {Step::Rename, 1}};
    for (const auto& [step, index] : failing) {
        SCOPED_TRACE(testing::Message() << int(step) << "/" << index);
        PutOld();
        platform::SetSaveTogetherHook([step, index](Step s, int i) { return !(s == step && i == index); });
        const platform::SaveTogetherResult r = platform::SaveFilesTogether({{a, newA}, {b, newB}}, journal, AnyFiles);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.restored);
        EXPECT_TRUE(r.error.endsWith(QStringLiteral(": Δεν υπάρχει ελεύθερος χώρος στον δίσκο"))) << r.error.toStdString();
        ExpectOld();
    }
    // New files where there were none go again.
    QFile::remove(a);
    QFile::remove(b);
    platform::SetSaveTogetherHook([](Step s, int i) { return !(s == Step::Rename && i == 1); });
    EXPECT_FALSE(Save());
    EXPECT_EQ(Listing(), QStringList());
}

TEST_F(SaveTogetherTest, AFolderInTheWayOfTheSecondFilePutsTheFirstBack)
{
    PutOld();
    QFile::remove(b);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("S.TAS")));
    const platform::SaveTogetherResult r = platform::SaveFilesTogether({{a, newA}, {b, newB}}, journal, AnyFiles);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.restored);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(ReadFileBytes(a), oldA);
    EXPECT_EQ(Listing(), QStringList{"S.AIR"});
}

TEST_F(SaveTogetherTest, APairThatCannotBePutBackIsReportedFileByFile)
{
    using Step = platform::SaveTogetherStep;
    PutOld();
    platform::SetSaveTogetherHook([](Step s, int i) {
        return !((s == Step::Rename && i == 1) || (s == Step::RollBack && i == 0));
    });
    const platform::SaveTogetherResult r = platform::SaveFilesTogether({{a, newA}, {b, newB}}, journal, AnyFiles);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.restored);
    ASSERT_EQ(r.files.size(), 2u);
    EXPECT_EQ(r.files[0].path, QFileInfo(a).absoluteFilePath());
    EXPECT_EQ(r.files[0].content, platform::FileOnDisk::Content::New);
    EXPECT_EQ(r.files[1].content, platform::FileOnDisk::Content::Old);
    EXPECT_TRUE(r.files[1].existed);
    // What the result says is what the disk holds, and the old study is kept.
    EXPECT_EQ(ReadFileBytes(a), newA);
    EXPECT_EQ(ReadFileBytes(b), oldB);
    EXPECT_EQ(ReadFileBytes(r.files[0].oldCopy), oldA);
    // Its line stays, the undo recorded, and the next start puts the old
    // pair back whole, nothing left beside it.
    EXPECT_TRUE(r.settledLater);
    EXPECT_TRUE(r.settledAsOld);
    EXPECT_TRUE(ReadFileBytes(journal).startsWith("undoing\t"));
    platform::SetSaveTogetherHook({});
    EXPECT_TRUE(platform::CompleteInterruptedSaveTogether(journal, AnyFiles).empty());
    ExpectOld();
    EXPECT_FALSE(QFile::exists(journal));
}

TEST_F(SaveTogetherTest, AKillAtAnyStepIsCompletedOrUndoneAtTheNextStart)
{
    using Step = platform::SaveTogetherStep;
    struct Case {
        Step step;
        int index;
        bool completed;   // the new pair after the next start
    };
    const Case cases[] = {{Step::WriteNew, 0, false}, {Step::WriteNew, 1, false}, {Step::Commit, 0, false},
                          {Step::Rename, 0, true},    {Step::Rename, 1, true},    {Step::Finish, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.step) << "/" << c.index);
        PutOld();
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            platform::SetSaveTogetherHook([&c](Step s, int i) {
                if (s == c.step && i == c.index)
                    ::_exit(9);   // killed here
                return true;
            });
            Save();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_EQ(WEXITSTATUS(status), 9);
        EXPECT_TRUE(QFile::exists(journal));
        // Stopped between the renames: one file old, one new.
        if (c.step == Step::Rename && c.index == 1) {
            EXPECT_EQ(ReadFileBytes(a), newA);
            EXPECT_EQ(ReadFileBytes(b), oldB);
        }
        EXPECT_TRUE(platform::CompleteInterruptedSaveTogether(journal, AnyFiles).empty());
        EXPECT_FALSE(QFile::exists(journal));
        if (c.completed)
            ExpectNew();
        else
            ExpectOld();
    }
    // Nothing to do without a journal; a journal naming other files than its
    // own temporary ones touches none of them, and stays as it was: each of
    // its lines is damaged.
    EXPECT_TRUE(platform::CompleteInterruptedSaveTogether(journal, AnyFiles).empty());
    WriteFileBytes(dir.filePath(QStringLiteral("X")), "x");
    const QByteArray foreign = "committed\n" + a.toUtf8() + "\t../X\t\n";
    WriteFileBytes(journal, foreign);
    const std::vector<platform::PendingSave> pending = platform::CompleteInterruptedSaveTogether(journal, AnyFiles);
    ASSERT_EQ(pending.size(), 2u);
    for (const platform::PendingSave& p : pending)
        EXPECT_EQ(p.why, platform::PendingSave::Why::Damaged);
    EXPECT_EQ(ReadFileBytes(dir.filePath(QStringLiteral("X"))), "x");
    EXPECT_EQ(ReadFileBytes(journal), foreign);
    ExpectNewWith({"S.AIR", "S.TAS", "StudySave.jnl", "X"});
}

TEST_F(SaveTogetherTest, AReadOnlyFolderIsReportedAndChangesNothing)
{
    PutOld();
    // The journal lies in a folder that can be written; the study's cannot.
    QTemporaryDir programFolder;
    const auto save = [&] {
        const platform::SaveTogetherResult r = platform::SaveFilesTogether(
            {{a, newA}, {b, newB}}, programFolder.filePath(QStringLiteral("StudySave.jnl")), AnyFiles);
        return !r.ok && r.restored && r.error.endsWith(QStringLiteral(": Δεν υπάρχει δικαίωμα πρόσβασης"));
    };
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    bool refused = false;
    if (::geteuid() != 0) {
        refused = save();
    } else {
        // Root writes into any folder: the save runs as a user of its own,
        // who owns the files and both folders.
        for (const QString& p : {dir.path(), a, b, programFolder.path()})
            ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 65534, 65534), 0) << p.toStdString();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            ::_exit(::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0
                            && ::setresuid(65534, 65534, 65534) == 0 && save()
                        ? 0
                        : 1);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        refused = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(refused) << "the save was not refused with the folder's lack of rights, and put back";
    ExpectOld();
    EXPECT_TRUE(QDir(programFolder.path()).isEmpty());
}

} // namespace
