// What a save together stopped by a kill left, settled at the next start
// while others act in the same folders: a file of another user's at a name
// the journal records is left as it is and the save settles as if the name
// were free; a file swapped in at the very moment of a rename or a removal
// goes back where it was; two names exchanged when the program stopped are
// settled; the start acts in the folder it checked; and the journal, which
// names every study and its temporaries, is its owner's alone.
#include "FileCalls.h"
#include "StoppedSave.h"
#include "TestSupport.h"

#include "platform/FileErrors.h"
#include "platform/SaveFile.h"
#include "platform/SaveFolder.h"
#include "platform/SaveTogether.h"
#include "platform/TemporaryBeside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <fcntl.h>
#include <functional>
#include <tuple>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Step = platform::SaveTogetherStep;

QByteArray StudyBytes(int v) { return "study, version " + QByteArray::number(v) + "\r\n"; }
QByteArray TitleBytes(int v) { return "\"title, version " + QByteArray::number(v) + "\"\r\n"; }
const QByteArray kHis = "another user's file\n";

struct Stat {
    uid_t owner = 0;
    ino_t inode = 0;
    mode_t mode = 0;
};
Stat StatOf(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_uid, st.st_ino, st.st_mode & 07777};
}

class SaveSettle : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(studies)); }
    void TearDown() override
    {
        platform::SetSaveTogetherHook({});
        platform::SetSaveResolvedHook({});
        beforeRename = {};
        beforeSync = {};
        TakeRoad(kRoads[0]);
    }

    // The roads a save takes, as the file system lets it: a file takes a
    // free name by the exclusive rename, or as a second name that the first
    // then leaves, or, without second names, by a plain rename onto a name
    // just found free; and on a network share mounted in user space, as SMB
    // through smbnetfs answers (no second names, no file held open renamed)
    // and as SSH through sshfs does (a second name is another file, every
    // file the remote account's).
    struct Road {
        const char* name;
        bool noExclusiveRename, noLinks, share, busyWhileOpen, linkMakesAnotherFile, foreignOwner;
    };
    static constexpr Road kRoads[] = {
        {"the exclusive rename", false, false, false, false, false, false},
        {"a second name, then the first goes", true, false, false, false, false, false},
        {"no second names", false, true, false, false, false, false},
        {"SMB through smbnetfs", false, true, true, true, false, false},
        {"SSH through sshfs", true, false, true, false, true, true},
    };
    static void TakeRoad(const Road& road)
    {
        noExclusiveRename = road.noExclusiveRename;
        plainFileSystem = road.noLinks;
        inUserSpace = road.share;
        busyWhileOpen = road.busyWhileOpen;
        linkMakesAnotherFile = road.linkMakesAnotherFile;
        shownOwner = road.foreignOwner ? 65534 : kNoShownOwner;
    }

    // Runs `act` in a child process that ends as a kill ends it right before
    // its n-th call that changes a name. True when it ended there, false when
    // it ran to its end first.
    static bool KilledBeforeNameCall(int n, const std::function<void()>& act)
    {
        const pid_t pid = ::fork();
        if (pid < 0)
            return false;
        if (pid == 0) {
            killBeforeNameCall = n;
            act();
            ::_exit(0);
        }
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 9;
    }

    // A save of version 1, over the old pair or where there was none, with
    // the rename of file `failedRename` failing (-1: none), killed before
    // its n-th change of a name; false when it ran to its end.
    bool SaveKilledBefore(int n, bool hadFiles, int failedRename) const
    {
        StartOver();
        if (!hadFiles) {
            QFile::remove(study);
            QFile::remove(title);
        }
        return KilledBeforeNameCall(n, [&] {
            platform::SetSaveTogetherHook([failedRename](Step s, int i) { return !(s == Step::Rename && i == failedRename); });
            Save(1);
        });
    }

    // What a kill left, with the random parts of names put aside: the
    // journal's state, and each name's kind, content and number of names,
    // its file told by the first name it has here.
    QString Left() const
    {
        QString left = QString::fromLatin1(ReadFileBytes(journal).split('\t').value(0));
        QMap<ino_t, int> files;
        QStringList names = QDir(studies).entryList(QDir::Files | QDir::Hidden | QDir::System);
        static const QRegularExpression random(QStringLiteral("-[A-Za-z0-9]{6}$"));
        for (QString& name : names) {
            struct stat st {};
            ::lstat(QFile::encodeName(studies + u'/' + name).constData(), &st);
            const int file = files.contains(st.st_ino) ? files[st.st_ino] : files.size();
            files.insert(st.st_ino, file);
            name = name.replace(random, QStringLiteral("-*")) + u':' + QString::fromLatin1(ReadFileBytes(studies + u'/' + name))
                   + u':' + QString::number(st.st_nlink) + u':' + QString::number(file);
        }
        names.sort();
        return left + u'|' + names.join(u'|');
    }

    // The study folder's files as a kill left them, with the files that
    // have several names there, and the journal: put back as they were
    // (each file a new one), in the same folder.
    struct Kept {
        QList<std::pair<QString, QByteArray>> files;   // name, content
        QList<std::pair<QString, QString>> links;      // a second name, the first
        QByteArray journal;
    };
    Kept Keep() const
    {
        Kept kept;
        QMap<ino_t, QString> first;
        for (const QString& name : QDir(studies).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            struct stat st {};
            ::lstat(QFile::encodeName(studies + u'/' + name).constData(), &st);
            if (first.contains(st.st_ino)) {
                kept.links.append({name, first[st.st_ino]});
            } else {
                first.insert(st.st_ino, name);
                kept.files.append({name, ReadFileBytes(studies + u'/' + name)});
            }
        }
        kept.journal = ReadFileBytes(journal, "<none>");
        return kept;
    }
    void PutBack(const Kept& kept) const
    {
        for (const QString& name : QDir(studies).entryList(QDir::Files | QDir::Hidden | QDir::System))
            ASSERT_TRUE(QFile::remove(studies + u'/' + name));
        for (const auto& [name, bytes] : kept.files)
            WriteFileBytes(studies + u'/' + name, bytes);
        for (const auto& [name, to] : kept.links)
            ASSERT_EQ(::link(QFile::encodeName(studies + u'/' + to).constData(), QFile::encodeName(studies + u'/' + name).constData()), 0);
        QFile::remove(journal);
        if (kept.journal != "<none>")
            WriteFileBytes(journal, kept.journal);
    }

    // What the start must leave, whatever was killed before it: the pair
    // whole (old or new; or, for a study that had no files, none or new),
    // nothing of the save beside it and no journal; and the next save then
    // succeeds and leaves no line and nothing beside.
    void ExpectSettled(const std::vector<platform::PendingSave>& pending, bool hadFiles) const
    {
        EXPECT_TRUE(pending.empty()) << (pending.empty() ? std::string() : pending[0].error.toStdString());
        if (hadFiles || QFileInfo::exists(study) || QFileInfo::exists(title)) {
            EXPECT_TRUE(Holds() == 0 || Holds() == 1) << "a torn pair";
        }
        if (!hadFiles) {
            EXPECT_NE(Holds(), 0);
        }
        EXPECT_TRUE(Hidden().isEmpty()) << Hidden().join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_TRUE(Save(2));
        EXPECT_EQ(Holds(), 2);
        EXPECT_TRUE(Hidden().isEmpty()) << Hidden().join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(journal));
    }

    bool Save(int v) const
    {
        return platform::SaveFilesTogether({{study, StudyBytes(v)}, {title, TitleBytes(v)}}, journal, Any).ok;
    }
    void PutOld() const
    {
        WriteFileBytes(study, StudyBytes(0));
        WriteFileBytes(title, TitleBytes(0));
    }
    // The study folder afresh, with permissions `mode`, the old pair in it,
    // and no journal.
    void StartOver(mode_t mode = 0755) const
    {
        QDir(studies).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(studies));
        ASSERT_EQ(::chmod(QFile::encodeName(studies).constData(), mode), 0);
        QFile::remove(journal);
        PutOld();
    }
    // A save of version 1 stopped as a kill stops it at `step` of file `index`.
    void StopAt(Step step, int index, int failedRename = -1) const
    {
        ASSERT_TRUE(SaveStoppedAt(step, index, [this] { Save(1); }, failedRename));
        ASSERT_TRUE(QFileInfo::exists(journal));
    }
    // The version both files hold, or -1 when they differ.
    int Holds() const
    {
        for (int v = 0; v < 3; ++v)
            if (ReadFileBytes(study) == StudyBytes(v) && ReadFileBytes(title) == TitleBytes(v))
                return v;
        return -1;
    }
    // The names the journal line records beside file `index` (0: the study):
    // its new file's and its old copy's.
    QStringList Recorded(int index) const
    {
        const QList<QByteArray> fields = ReadFileBytes(journal).trimmed().split('\t');
        const qsizetype at = 2 + 6 * index;
        if (fields.size() < at + 3)
            return {};
        const QString name = QFileInfo(index == 0 ? study : title).fileName();
        return {studies + u'/' + platform::TemporaryNameOf(name, QString::fromLatin1(fields[at + 1]), QStringLiteral("new")),
                fields[at + 2] == "-" ? QString()
                                      : studies + u'/' + platform::TemporaryNameOf(name, QString::fromLatin1(fields[at + 2]),
                                                                                  QStringLiteral("old"))};
    }
    // What is beside the study and its title file.
    QStringList Hidden() const
    {
        return QDir(studies).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QRegularExpression(QStringLiteral("^\\.")));
    }

    static bool Any(const QStringList&) { return true; }

    TestFolder folder;
    const QString studies = folder.file(QStringLiteral("AIRFiles"));
    const QString study = studies + QStringLiteral("/S.AIR");
    const QString title = studies + QStringLiteral("/S.TAS");
    const QString journal = folder.file(QStringLiteral("StudySave.jnl"));
};

// In a sticky folder others may make files at names that are free but not
// replace those of the user's. Another user makes a file at a name the
// journal records and that the save has left free: the start leaves his
// file exactly as it is, settles the save as if the name were free, and the
// next save of the study succeeds.
TEST_F(SaveSettle, AFileOfAnotherUserAtARecordedNameIsLeftAsItIs)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user can be made only by root";
    const struct {
        const char* name;
        Step step;
        int index, failedRename;
        int file, kind;   // the recorded name planted: of the study (0) or title (1), new (0) or old (1)
        int settledTo;    // the version the start leaves
    } cases[] = {
        {"the study's new file, renamed before the kill", Step::Rename, 1, -1, 0, 0, 1},
        {"the title's new file, not yet written", Step::WriteNew, 1, -1, 1, 0, 0},
        {"the study's old copy, put back", Step::Undone, 0, 1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver(01777);
        StopAt(c.step, c.index, c.failedRename);
        const QString planted = Recorded(c.file).value(c.kind);
        ASSERT_FALSE(planted.isEmpty());
        ASSERT_FALSE(QFileInfo::exists(planted));
        WriteFileBytes(planted, kHis);
        ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        const Stat his = StatOf(planted);

        const std::vector<platform::PendingSave> pending = platform::CompleteInterruptedSaveTogether(journal, Any);
        EXPECT_TRUE(pending.empty()) << (pending.empty() ? std::string() : pending[0].error.toStdString());
        EXPECT_EQ(Holds(), c.settledTo);
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_EQ(Hidden(), QStringList{QFileInfo(planted).fileName()});
        EXPECT_EQ(ReadFileBytes(planted), kHis);
        EXPECT_EQ(StatOf(planted).inode, his.inode);
        EXPECT_EQ(StatOf(planted).owner, uid_t(65534));

        EXPECT_TRUE(Save(2));
        EXPECT_EQ(Holds(), 2);
        EXPECT_EQ(ReadFileBytes(planted), kHis);
    }
}

// In a folder others may write, a file is put at a recorded name at the very
// moment the start renames or removes what it checked there. The start never
// moves that file onto the study nor removes it: it is back at its name,
// whole, and the save stays pending, said.
TEST_F(SaveSettle, AFileSwappedInAtTheMomentOfARenameOrARemovalStaysWhereItWas)
{
    const QString his = folder.file(QStringLiteral("his"));
    const struct {
        const char* name;
        Step step;
        int index;
        int file, kind;   // the name swapped: of the study (0) or title (1), new (0) or old (1)
    } cases[] = {
        {"the title's new file, as it takes the title's name", Step::Rename, 1, 1, 0},
        {"the study's new file, as it is removed", Step::Commit, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver(0777);
        const Stat titleBefore = StatOf(title);
        StopAt(c.step, c.index);
        const QString swapped = Recorded(c.file).value(c.kind);
        ASSERT_TRUE(QFileInfo::exists(swapped));
        WriteFileBytes(his, kHis);
        const Stat hisBefore = StatOf(his);
        beforeRename = [&](int, const char*) { ASSERT_EQ(::rename(QFile::encodeName(his).constData(), QFile::encodeName(swapped).constData()), 0); };
        const QByteArray line = ReadFileBytes(journal);

        const std::vector<platform::PendingSave> pending = platform::CompleteInterruptedSaveTogether(journal, Any);
        beforeRename = {};
        ASSERT_EQ(pending.size(), 1u);
        EXPECT_TRUE(pending[0].error.contains(platform::FileErrorText(platform::kOtherFileAtName)))
            << pending[0].error.toStdString();
        EXPECT_EQ(ReadFileBytes(swapped), kHis);
        EXPECT_EQ(StatOf(swapped).inode, hisBefore.inode);
        EXPECT_EQ(ReadFileBytes(title), TitleBytes(0));
        EXPECT_EQ(StatOf(title).inode, titleBefore.inode);
        EXPECT_EQ(ReadFileBytes(journal), line);
    }
}

// A kill right after the start, or a save, exchanged a file's name with its
// temporary's, before the file the name held went: the next start settles
// the pair whole, with nothing left beside it.
TEST_F(SaveSettle, TwoNamesExchangedWhenTheProgramStoppedAreSettled)
{
    const struct {
        const char* name;
        Step step;
        int index, failedRename;
        int file, kind;
        int settledTo;
    } cases[] = {
        {"the title took its new file's name", Step::Rename, 1, -1, 1, 0, 1},
        {"the study took its old copy's name back", Step::RollBack, 0, 1, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        StopAt(c.step, c.index, c.failedRename);
        const QString beside = Recorded(c.file).value(c.kind);
        const QString name = c.file == 0 ? study : title;
        ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(beside).constData(), AT_FDCWD, QFile::encodeName(name).constData(),
                              RENAME_EXCHANGE),
                  0);

        const std::vector<platform::PendingSave> pending = platform::CompleteInterruptedSaveTogether(journal, Any);
        EXPECT_TRUE(pending.empty()) << (pending.empty() ? std::string() : pending[0].error.toStdString());
        EXPECT_EQ(Holds(), c.settledTo);
        EXPECT_EQ(Hidden(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
}

// The study folder is replaced by a link to another folder once the start
// holds the folders of a pending save: the save is completed in the folder
// checked, and nothing of the other folder is touched.
TEST_F(SaveSettle, TheStartActsInTheFolderItChecked)
{
    PutOld();
    StopAt(Step::Rename, 1);
    const QString checked = folder.file(QStringLiteral("AIRFiles, as checked"));
    const QString other = folder.file(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(other));
    WriteFileBytes(other + QStringLiteral("/S.AIR"), "another study");
    WriteFileBytes(other + QStringLiteral("/S.TAS"), "another title");
    platform::SetSaveResolvedHook([&](const QString& path) {
        if (path == title && !QFileInfo::exists(checked)) {
            ASSERT_TRUE(QFile::rename(studies, checked));
            ASSERT_TRUE(QFile::link(other, studies));
        }
    });
    const std::vector<platform::PendingSave> pending = platform::CompleteInterruptedSaveTogether(journal, Any);
    platform::SetSaveResolvedHook({});
    EXPECT_TRUE(pending.empty()) << (pending.empty() ? std::string() : pending[0].error.toStdString());
    EXPECT_EQ(ReadFileBytes(checked + QStringLiteral("/S.AIR")), StudyBytes(1));
    EXPECT_EQ(ReadFileBytes(checked + QStringLiteral("/S.TAS")), TitleBytes(1));
    EXPECT_EQ(QDir(checked).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("S.AIR"), QStringLiteral("S.TAS")}));
    EXPECT_EQ(QDir(other).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("S.AIR"), QStringLiteral("S.TAS")}));
    EXPECT_EQ(ReadFileBytes(other + QStringLiteral("/S.AIR")), "another study");
    EXPECT_EQ(ReadFileBytes(other + QStringLiteral("/S.TAS")), "another title");
}

// The journal names every pending save's study, its contents' digests and
// its temporaries' names: it is made for its owner's eyes alone, whatever
// the umask.
TEST_F(SaveSettle, TheJournalIsItsOwnersAlone)
{
    for (const mode_t mask : {mode_t(0), mode_t(022)}) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << mask);
        const mode_t old = ::umask(mask);
        StartOver();
        StopAt(Step::Rename, 1);
        ::umask(old);
        EXPECT_EQ(StatOf(journal).mode, mode_t(0600));
        ASSERT_TRUE(platform::CompleteInterruptedSaveTogether(journal, Any).empty());
    }
}

// A save of the pair killed before each of its changes of a name, in turn,
// over an old pair and where there was none, going through or putting back
// after a failed rename, on every road a save takes: the start then leaves
// the pair whole and nothing of the save, and the next save succeeds. Where
// the file system cannot rename onto a free name in one step, a kill leaves
// a file under two names, which the start knows as its own.
// Each road over an old pair and where there was none, as tests of their
// own; the kills of the start, for each failing rename too.
const char* const kRoadNames[] = {"ExclusiveRename", "SecondNameThenUnlink", "NoSecondNames", "SmbInUserSpace",
                                  "SshInUserSpace"};
const auto kEveryRoad = testing::Values(0, 1, 2, 3, 4);

class SaveSettleOnEveryRoad : public SaveSettle, public testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    const Road& road = kRoads[std::get<0>(GetParam())];
    const bool hadFiles = std::get<1>(GetParam());
};
std::string RoadName(const testing::TestParamInfo<std::tuple<int, bool>>& param)
{
    return std::string(kRoadNames[std::get<0>(param.param)]) + (std::get<1>(param.param) ? "_OldPair" : "_NewPair");
}
INSTANTIATE_TEST_SUITE_P(Roads, SaveSettleOnEveryRoad, testing::Combine(kEveryRoad, testing::Bool()), RoadName);

class SaveSettleStartOnEveryRoad : public SaveSettle, public testing::WithParamInterface<std::tuple<int, bool, int>> {
protected:
    const Road& road = kRoads[std::get<0>(GetParam())];
    const bool hadFiles = std::get<1>(GetParam());
    const int failedRename = std::get<2>(GetParam());
};
std::string StartRoadName(const testing::TestParamInfo<std::tuple<int, bool, int>>& param)
{
    return std::string(kRoadNames[std::get<0>(param.param)]) + (std::get<1>(param.param) ? "_OldPair" : "_NewPair")
           + (std::get<2>(param.param) < 0 ? "_Renamed" : "_SecondRenameFailing");
}
INSTANTIATE_TEST_SUITE_P(Roads, SaveSettleStartOnEveryRoad,
                         testing::Combine(kEveryRoad, testing::Bool(), testing::Values(-1, 1)), StartRoadName);

TEST_P(SaveSettleOnEveryRoad, AKillAtEveryStepOfASaveIsSettledByTheStart)
{
    for (const int failedRename : {-1, 0, 1}) {
        TakeRoad(road);
        bool killed = true;
        for (int n = 1; killed && n < 200; ++n) {
            SCOPED_TRACE(testing::Message() << road.name << (hadFiles ? ", old pair" : ", new pair")
                                            << ", rename " << failedRename << " failing, killed before name call "
                                            << n);
            killed = SaveKilledBefore(n, hadFiles, failedRename);
            ExpectSettled(platform::CompleteInterruptedSaveTogether(journal, Any), hadFiles);
            if (HasFailure())
                return;
        }
        EXPECT_FALSE(killed) << "the save never ran to its end";
    }
}

// The start itself killed before each of its changes of a name, in turn,
// while it settles a save killed before each of its own: the next start
// leaves the pair whole and nothing of either, on every road; no second name
// of the study is left under a temporary's name.
TEST_P(SaveSettleStartOnEveryRoad, AKillAtEveryStepOfTheStartIsSettledByTheNext)
{
    TakeRoad(road);
    QSet<QString> seen;   // what the kills of the save left, each tried once
    for (int n = 1; n < 200; ++n) {
        if (!SaveKilledBefore(n, hadFiles, failedRename))
            break;
        if (seen.contains(Left()))
            continue;
        seen.insert(Left());
        const Kept kept = Keep();
        bool startKilled = true;
        for (int m = 1; startKilled && m < 100; ++m) {
            SCOPED_TRACE(testing::Message() << road.name << (hadFiles ? ", old pair" : ", new pair")
                                            << ", rename " << failedRename << " failing, save killed before name call "
                                            << n << ", start before " << m);
            PutBack(kept);
            startKilled = KilledBeforeNameCall(m, [&] { platform::CompleteInterruptedSaveTogether(journal, Any); });
            ExpectSettled(platform::CompleteInterruptedSaveTogether(journal, Any), hadFiles);
            if (HasFailure())
                return;
        }
    }
}

// Root saves a study of another user's, killed before each change of a
// name in turn: a new file stays root's until it is in place, and the start
// gives a file in place that is still root's the owner and bits of the file
// it replaced, so the pair left is the user's, as it was, with nothing beside.
TEST_F(SaveSettle, AKillOfASaveOfAnotherUsersStudyLeavesItHisAfterTheStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user can be made only by root";
    bool killed = true;
    for (int n = 1; killed && n < 200; ++n) {
        SCOPED_TRACE(testing::Message() << "killed before name call " << n);
        StartOver();
        for (const QString& p : {study, title}) {
            ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 65534, 65534), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 02660), 0);
        }
        killed = KilledBeforeNameCall(n, [&] { Save(1); });
        const std::vector<platform::PendingSave> pending = platform::CompleteInterruptedSaveTogether(journal, Any);
        EXPECT_TRUE(pending.empty()) << (pending.empty() ? std::string() : pending[0].error.toStdString());
        EXPECT_TRUE(Holds() == 0 || Holds() == 1);
        for (const QString& p : {study, title}) {
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(p).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, uid_t(65534)) << p.toStdString();
            EXPECT_EQ(st.st_gid, gid_t(65534)) << p.toStdString();
            EXPECT_EQ(st.st_mode & 07777, mode_t(02660)) << p.toStdString();
        }
        EXPECT_TRUE(Hidden().isEmpty()) << Hidden().join(u' ').toStdString();
        EXPECT_FALSE(QFileInfo::exists(journal));
        if (HasFailure())
            return;
    }
    EXPECT_FALSE(killed) << "the save never ran to its end";
}

// The title's rename fails with an I/O error, and so does every later change
// of a name (a disk gone bad, a share whose connection dropped): in every
// folder, the journal's too, or in the study folder alone. The save fails
// and says that the pair waits, and how it will be settled; its journal
// line stays, naming every file, and the temporaries the start needs are
// there. Once the names can change again, the next start leaves the pair
// whole (new where the undo could not be recorded, else old), nothing
// beside it and no line; or the next save of the study settles it first and
// succeeds.
TEST_P(SaveSettleOnEveryRoad, ASaveWhoseRenamesFailWithAnIOErrorKeepsItsLineForTheNextStartOrSave)
{
    const QString canonicalStudies = QFileInfo(studies).canonicalFilePath();
    const QString canonicalRoot = QFileInfo(folder.path()).canonicalFilePath();
    for (const bool everywhere : {true, false})
        for (const bool byTheStart : {true, false}) {
            SCOPED_TRACE(testing::Message() << road.name << (hadFiles ? ", old pair" : ", new pair")
                                            << (everywhere ? ", the journal's folder failing too" : ", the study folder alone")
                                            << (byTheStart ? ", settled by the start" : ", settled by the next save"));
            TakeRoad(road);
            StartOver();
            if (!hadFiles) {
                QFile::remove(study);
                QFile::remove(title);
            }
            const QByteArray failing = (everywhere ? canonicalRoot : canonicalStudies).toUtf8() + '/';
            platform::SetSaveTogetherHook([failing](Step s, int i) {
                if (s == Step::Rename && i == 1)
                    nameCallsFailIn = failing;
                return true;
            });
            const platform::SaveTogetherResult failed =
                platform::SaveFilesTogether({{study, StudyBytes(1)}, {title, TitleBytes(1)}}, journal, Any);
            nameCallsFailIn.clear();
            platform::SetSaveTogetherHook({});
            EXPECT_FALSE(failed.ok);
            EXPECT_TRUE(failed.error.contains(platform::FileErrorText(EIO))) << failed.error.toStdString();
            EXPECT_FALSE(failed.restored);
            EXPECT_TRUE(failed.settledLater);
            EXPECT_EQ(failed.settledAsOld, !everywhere);
            ASSERT_EQ(failed.files.size(), 2u);
            EXPECT_EQ(failed.files[0].content, platform::FileOnDisk::Content::New);
            EXPECT_EQ(ReadFileBytes(study), StudyBytes(1));
            EXPECT_EQ(ReadFileBytes(title, "<none>"), hadFiles ? TitleBytes(0) : QByteArray("<none>"));
            const QByteArray line = ReadFileBytes(journal);
            EXPECT_TRUE(line.startsWith(everywhere ? "committed\t" : "undoing\t")) << line.toStdString();
            // The study's old copy, the title's new file and old copy.
            for (const QString& kept : {Recorded(0).back(), Recorded(1).front(), Recorded(1).back()}) {
                if (!kept.isEmpty()) {
                    EXPECT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
                }
            }
            const int whole = everywhere ? 1 : 0;
            if (byTheStart) {
                const std::vector<platform::PendingSave> pending = platform::CompleteInterruptedSaveTogether(journal, Any);
                EXPECT_TRUE(pending.empty()) << (pending.empty() ? std::string() : pending[0].error.toStdString());
                if (hadFiles || whole == 1) {
                    EXPECT_EQ(Holds(), whole);
                } else {
                    EXPECT_FALSE(QFileInfo::exists(study));
                    EXPECT_FALSE(QFileInfo::exists(title));
                }
                ExpectSettled({}, hadFiles);
            } else {
                EXPECT_TRUE(Save(2));
                EXPECT_EQ(Holds(), 2);
                EXPECT_TRUE(Hidden().isEmpty()) << Hidden().join(u' ').toStdString();
                EXPECT_FALSE(QFileInfo::exists(journal));
            }
            if (HasFailure())
                return;
        }
}

// A share that replaces a file by removing it first and then renaming the new
// one onto its name (smbnetfs) and lost its connection in between leaves no
// file at the name, its content only in a temporary. Whatever the save's
// state, the start never removes that temporary: it puts the file back from
// it, the pair whole and nothing beside.
TEST_F(SaveSettle, AFileMissingAtItsNameIsPutBackFromItsTemporaryNeverRemovedOnEveryRoad)
{
    const struct {
        const char* state;
        Step step;
        int index, failedRename;
        bool studyGone;   // else the title
        int whole;
    } cases[] = {
        {"committed, the title's replace cut", Step::Rename, 1, -1, false, 1},
        {"undoing, the study's putting back cut", Step::RollBack, 0, 1, true, 0},
        {"prepared, the study gone", Step::Commit, 0, -1, true, 0},
    };
    for (const Road& road : kRoads)
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << road.name << ", " << c.state);
            TakeRoad(road);
            StartOver();
            StopAt(c.step, c.index, c.failedRename);
            ASSERT_TRUE(QFile::remove(c.studyGone ? study : title));
            const std::vector<platform::PendingSave> pending = platform::CompleteInterruptedSaveTogether(journal, Any);
            EXPECT_TRUE(pending.empty()) << (pending.empty() ? std::string() : pending[0].error.toStdString());
            EXPECT_EQ(Holds(), c.whole);
            EXPECT_TRUE(Hidden().isEmpty()) << Hidden().join(u' ').toStdString();
            EXPECT_FALSE(QFileInfo::exists(journal));
            if (HasFailure())
                return;
        }
}

// A temporary of a save taken away by another program just before it takes
// its name (a save or a start on another machine, which no lock of this one
// reaches): the save is refused with that reason, not with a missing folder
// or file, which are both there.
TEST_P(SaveSettleOnEveryRoad, ATemporaryTakenAwayByAnotherProgramIsSaidSo)
{
    TakeRoad(road);
    StartOver();
    if (!hadFiles) {
        QFile::remove(study);
        QFile::remove(title);
    }
    // The first temporary of the study's files goes once it is written,
    // just before it is synced (the journal's own temporary is left alone).
    std::function<void(int)> takeItAway;
    takeItAway = [&takeItAway](int fd) {
        const QByteArray name = NameOfDescriptor(fd);
        if (name.contains("/.S.")) {
            // Another machine's client, which this process's open file
            // does not keep busy.
            const bool busy = std::exchange(busyWhileOpen, false);
            ::unlink(name.constData());
            busyWhileOpen = busy;
        } else
            beforeSync = takeItAway;
    };
    const QString taken = platform::FileErrorText(platform::kTemporaryTakenAway);
    beforeSync = takeItAway;
    const platform::SaveResult single = platform::SaveFile(title, TitleBytes(5));
    EXPECT_FALSE(single.ok);
    EXPECT_EQ(single.error, taken);
    beforeSync = takeItAway;
    const platform::SaveTogetherResult pair =
        platform::SaveFilesTogether({{study, StudyBytes(1)}, {title, TitleBytes(1)}}, journal, Any);
    EXPECT_FALSE(pair.ok);
    EXPECT_TRUE(pair.error.endsWith(taken)) << pair.error.toStdString();
    EXPECT_TRUE(pair.restored);
    EXPECT_TRUE(Hidden().isEmpty()) << Hidden().join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(journal));
}

} // namespace
