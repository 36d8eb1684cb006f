// The journal of the study saves attacked: a pipe, a link or a folder at its
// name, damaged and cut lines, lines that name other files than a study save
// of the program's own temporaries, a recovery that cannot finish, and a
// journal far too large. The start never hangs, moves or deletes nothing it
// should not, settles every line it can, and says which it could not; a save
// never drops a pending line.
#include "FolderSnapshot.h"
#include "StoppedSave.h"
#include "TestSupport.h"

#include "platform/SaveTogether.h"
#include "platform/SingleInstance.h"
#include "shell/Files.h"
#include "shell/Messages.h"
#include "shell/StudyFiles.h"
#include "shell/StudyState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A study and its title file.
struct Pair {
    QString study, title;
};

QByteArray StudyBytes(int v) { return QByteArray("study, version ") + QByteArray::number(v) + "\r\n"; }
QByteArray TitleBytes(int v) { return QByteArray("\"title, version ") + QByteArray::number(v) + "\"\r\n\"KCAL\"\r\n"; }

class SaveJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Study.AppPath = folder.path() + u'/';
        ASSERT_TRUE(QDir().mkpath(studies));
    }
    void TearDown() override { platform::SetSaveTogetherHook({}); }

    Pair Named(const QString& name) const
    {
        return {studies + u'/' + name + QStringLiteral(".AIR"), studies + u'/' + name + QStringLiteral(".TAS")};
    }
    static bool Save(const Pair& p, int v)
    {
        return SaveFilesTogether({{p.study, StudyBytes(v)}, {p.title, TitleBytes(v)}});
    }
    static void PutOld(const Pair& p)
    {
        WriteFileBytes(p.study, StudyBytes(0));
        WriteFileBytes(p.title, TitleBytes(0));
    }
    // The version both files hold, or -1 when they differ (a torn pair).
    static int Holds(const Pair& p)
    {
        for (int v = 0; v < 4; ++v)
            if (ReadFileBytes(p.study) == StudyBytes(v) && ReadFileBytes(p.title) == TitleBytes(v))
                return v;
        return -1;
    }
    // A save of version v stopped by a kill right before the title file took
    // its new name: the study new, the title old, the journal line committed.
    static void TearBetweenRenames(const Pair& p, int v)
    {
        ASSERT_TRUE(SaveStoppedAt(platform::SaveTogetherStep::Rename, 1, [&] { Save(p, v); }));
        ASSERT_EQ(ReadFileBytes(p.study), StudyBytes(v));
        ASSERT_NE(ReadFileBytes(p.title), TitleBytes(v));
    }
    // A folder where the title file goes: renaming into place fails there,
    // as root too.
    void BlockTitle(const Pair& p) const
    {
        ASSERT_TRUE(QFile::rename(p.title, keptTitle));
        ASSERT_TRUE(QDir().mkdir(p.title));
    }
    void UnblockTitle(const Pair& p) const
    {
        ASSERT_TRUE(QDir().rmdir(p.title));
        ASSERT_TRUE(QFile::rename(keptTitle, p.title));
    }
    // The start settles everything without a word, and leaves `p` whole at
    // version v, with nothing of the saves left over.
    void ExpectStartSettles(const Pair& p, int v) const
    {
        ScriptedMessages none;
        CompleteInterruptedStudySave();
        EXPECT_EQ(Holds(p), v);
        EXPECT_EQ(Temporaries(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(journal));
    }
    // Two starts in a row say that the files of `p` are not found and keep
    // the journal as `line`.
    void ExpectStartsWaitFor(const Pair& p, const QByteArray& line) const
    {
        for (int start = 0; start < 2; ++start) {
            ScriptedMessages boxes{MsgAnswer::OK};
            CompleteInterruptedStudySave();
            ASSERT_EQ(boxes.shown.size(), 1u);
            const QStringList text = boxes.shown[0].text.split(QChar(13));
            EXPECT_TRUE(text.contains(p.study)) << boxes.shown[0].text.toStdString();
            EXPECT_TRUE(text.contains(p.title));
            EXPECT_EQ(text.filter(QStringLiteral("δεν βρέθηκαν")).size(), 1) << boxes.shown[0].text.toStdString();
            EXPECT_EQ(ReadFileBytes(journal), line);
        }
    }
    // The hidden files of the study folder: temporaries of the saves.
    QStringList Temporaries() const
    {
        return QDir(studies).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    }
    QList<QByteArray> JournalLines() const
    {
        QList<QByteArray> lines = ReadFileBytes(journal).split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

    TestFolder folder;
    const QString studies = folder.file(QStringLiteral("AIRFiles"));
    const QString journal = folder.file(kSaveJournalFile);
    const QString keptTitle = folder.file(QStringLiteral("title kept aside"));
};

// A journal line of today's form as earlier versions wrote the same save,
// with no folder and no content recorded: the state and three fields a file
// (path, new, old) on one line; or, in the first version, the state on a
// line of its own, then a line a file, an empty field for no old file.
QByteArray EarlierForm(const QByteArray& line, bool firstVersion)
{
    const QList<QByteArray> fields = line.trimmed().split('\t');
    if (fields.size() < 8 || fields[1] != "v2" || (fields.size() - 2) % 6 != 0)
        return {};
    QByteArray earlier = fields[0] + (firstVersion ? "\n" : "");
    for (qsizetype i = 2; i < fields.size(); i += 6) {
        if (firstVersion)
            earlier += fields[i] + '\t' + fields[i + 1] + '\t' + (fields[i + 2] == "-" ? QByteArray() : fields[i + 2]) + '\n';
        else
            earlier += '\t' + fields[i] + '\t' + fields[i + 1] + '\t' + fields[i + 2];
    }
    return firstVersion ? earlier : earlier + '\n';
}

// Runs `start` in a child process, which must end within `seconds`; true
// when it did, and with exit code 0.
bool EndsWithin(double seconds, const std::function<int()>& start)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0)
        ::_exit(start());
    QElapsedTimer clock;
    clock.start();
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (clock.elapsed() > qint64(seconds * 1000)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        ::usleep(10000);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SaveJournal, APipeALinkOrAFolderAtItsNameNeitherHangsTheStartNorIsWrittenThrough)
{
    const Pair p = Named(QStringLiteral("Κτίριο"));
    PutOld(p);
    // A pipe: the start goes on (it used to wait for a writer for ever), and
    // the next save replaces it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0600), 0);
    EXPECT_TRUE(EndsWithin(10, [] {
        ScriptedMessages boxes;
        CompleteInterruptedStudySave();
        return boxes.shown.empty() ? 0 : 5;
    }));
    EXPECT_TRUE(Save(p, 1));
    EXPECT_EQ(Holds(p), 1);
    EXPECT_FALSE(QFileInfo::exists(journal));

    // A link: neither the start nor a save writes through it; the link's
    // target keeps its content, and the save is whole.
    const QString target = folder.file(QStringLiteral("notes.txt"));
    WriteFileBytes(target, "the user's notes");
    ASSERT_TRUE(QFile::link(target, journal));
    {
        ScriptedMessages none;
        CompleteInterruptedStudySave();
    }
    bool journalWasAFileOfItsOwn = false;
    platform::SetSaveTogetherHook([&](platform::SaveTogetherStep s, int) {
        if (s == platform::SaveTogetherStep::Rename) {
            const QFileInfo info(journal);
            journalWasAFileOfItsOwn = info.isFile() && !info.isSymLink();
        }
        return true;
    });
    EXPECT_TRUE(Save(p, 2));
    platform::SetSaveTogetherHook({});
    EXPECT_TRUE(journalWasAFileOfItsOwn);
    EXPECT_EQ(Holds(p), 2);
    EXPECT_EQ(ReadFileBytes(target), "the user's notes");
    EXPECT_EQ(Temporaries(), QStringList());

    // A folder: the save is refused and changes nothing.
    ASSERT_TRUE(QDir().mkdir(journal));
    platform::SaveTogetherResult refused =
        SaveFilesTogetherWithOutcome({{p.study, StudyBytes(3)}, {p.title, TitleBytes(3)}});
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.startsWith(journal)) << refused.error.toStdString();
    EXPECT_EQ(Holds(p), 2);
    EXPECT_EQ(Temporaries(), QStringList());
}

TEST_F(SaveJournal, EachLineIsSettledOnItsOwnAndADamagedOneIsKeptAndSaid)
{
    const Pair a = Named(QStringLiteral("Α")), b = Named(QStringLiteral("Β")), c = Named(QStringLiteral("Γ"));
    for (const Pair& p : {a, b, c}) {
        PutOld(p);
        TearBetweenRenames(p, 1);
    }
    // Each save kept the lines of the saves before it.
    QList<QByteArray> lines = JournalLines();
    ASSERT_EQ(lines.size(), 3);
    // B's line cut in the middle, and a last line cut short by the end of
    // the file.
    const QByteArray cutB = lines[1].left(lines[1].size() / 2);
    const QByteArray cutEnd = lines[0].left(lines[0].size() - 3);
    WriteFileBytes(journal, lines[0] + '\n' + cutB + '\n' + lines[2] + '\n' + cutEnd);
    const QStringList temporariesOfB =
        Temporaries().filter(QRegularExpression(QStringLiteral("^\\.Β\\.")));
    ASSERT_EQ(temporariesOfB.size(), 3);

    ScriptedMessages boxes{MsgAnswer::OK};
    CompleteInterruptedStudySave();
    EXPECT_EQ(Holds(a), 1);
    EXPECT_EQ(Holds(c), 1);
    // B stays as the kill left it, its temporaries beside it.
    EXPECT_EQ(ReadFileBytes(b.study), StudyBytes(1));
    EXPECT_EQ(ReadFileBytes(b.title), TitleBytes(0));
    EXPECT_EQ(Temporaries(), temporariesOfB);
    // The damaged lines stay, byte for byte, and are said.
    EXPECT_EQ(ReadFileBytes(journal), cutB + '\n' + cutEnd + '\n');
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, kWarningTitle);
    EXPECT_EQ(boxes.shown[0].icon, MsgIcon::Critical);
    const QStringList text = boxes.shown[0].text.split(QChar(13));
    EXPECT_EQ(text.filter(QStringLiteral("Εγγραφή : ")).size(), 2) << boxes.shown[0].text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Η εκκρεμότητα κρατιέται στο : ") + journal));
    EXPECT_FALSE(text.contains(a.study));   // A was settled; its path shows only inside the cut line
}

TEST_F(SaveJournal, ALineThatIsNoStudySaveOfItsOwnTemporariesMovesAndDeletesNothing)
{
    using Why = platform::PendingSave::Why;
    const QString outside = folder.file(QStringLiteral("Έγγραφα"));
    const Pair p = Named(QStringLiteral("Μελέτη"));
    const QString up = studies + QStringLiteral("/../");
    const struct {
        const char* name;
        QByteArray state;
        QStringList targets;   // as the line names them
        Why why;
        std::function<void()> spoil;   // after the files are put in place
    } cases[] = {
        {"a path outside every study folder", "committed",
         {outside + QStringLiteral("/notes.txt"), outside + QStringLiteral("/plan.txt")}, Why::NotOwnSave, {}},
        {"the study index and the recent list", "committed",
         {folder.file(QStringLiteral("Studies.std")), folder.file(QStringLiteral("RecentFiles.txt"))}, Why::NotOwnSave, {}},
        {"a path through ..", "committed", {up + QStringLiteral("Κ.AIR"), up + QStringLiteral("Κ.TAS")}, Why::Damaged, {}},
        {"a relative path", "committed", {QStringLiteral("../x.AIR"), QStringLiteral("../x.TAS")}, Why::Damaged, {}},
        {"a study without its title file", "committed", {p.study}, Why::NotOwnSave, {}},
        {"a title file of another study", "committed", {p.study, studies + QStringLiteral("/Άλλη.TAS")},
         Why::NotOwnSave, {}},
        {"a state that is no state (nothing deleted)", "deleted", {p.study, p.title}, Why::Damaged, {}},
        {"a link at a new temporary's name", "committed", {p.study, p.title}, Why::NotOwnTemporary,
         [&] {
             const QString fresh = studies + QStringLiteral("/.Μελέτη.AIR.new-AAAAAA");
             QFile::remove(fresh);
             WriteFileBytes(outside + QStringLiteral("/notes.txt"), "the user's notes");
             EXPECT_TRUE(QFile::link(outside + QStringLiteral("/notes.txt"), fresh));
         }},
        {"a folder at an old copy's name", "prepared", {p.study, p.title}, Why::NotOwnTemporary,
         [&] {
             const QString old = studies + QStringLiteral("/.Μελέτη.TAS.old-BBBBBB");
             QFile::remove(old);
             EXPECT_TRUE(QDir().mkdir(old));
         }},
    };
    for (const auto& c : cases)
        for (const bool firstVersion : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (firstVersion ? ", the first version's journal" : ""));
            QDir(folder.path()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(studies));
            ASSERT_TRUE(QDir().mkpath(outside));
            // Each file in place, with a regular file at the name of each of
            // its temporaries, as a save leaves them.
            QByteArray text = c.state + (firstVersion ? "\n" : "");
            for (const QString& t : c.targets) {
                const QFileInfo info(QDir::cleanPath(QDir(studies).absoluteFilePath(t)));
                WriteFileBytes(info.filePath(), "what the file holds");
                WriteFileBytes(info.dir().filePath(QStringLiteral(".%1.new-AAAAAA").arg(info.fileName())), "intruder");
                WriteFileBytes(info.dir().filePath(QStringLiteral(".%1.old-BBBBBB").arg(info.fileName())), "old copy");
                text += firstVersion ? t.toUtf8() + "\tAAAAAA\tBBBBBB\n" : '\t' + t.toUtf8() + "\tAAAAAA\tBBBBBB";
            }
            if (!firstVersion)
                text += '\n';
            if (c.spoil)
                c.spoil();
            WriteFileBytes(journal, text);
            QMap<QString, QByteArray> before = FolderSnapshot(folder.path());
            before.remove(kSaveJournalFile);
            const auto unchanged = [&] {
                QMap<QString, QByteArray> now = FolderSnapshot(folder.path());
                now.remove(kSaveJournalFile);
                return now == before;
            };

            if (!firstVersion) {
                const std::vector<platform::PendingSave> pending =
                    platform::CompleteInterruptedSaveTogether(journal, IsStudyPairSave);
                ASSERT_EQ(pending.size(), 1u);
                EXPECT_EQ(pending[0].why, c.why);
                EXPECT_TRUE(unchanged());
                EXPECT_EQ(ReadFileBytes(journal), text);
            }
            // The start: nothing moved, and said.
            ScriptedMessages boxes{MsgAnswer::OK};
            CompleteInterruptedStudySave();
            EXPECT_EQ(boxes.shown.size(), 1u);
            EXPECT_TRUE(unchanged());
            EXPECT_TRUE(QFileInfo(journal).isFile());
        }
}

TEST_F(SaveJournal, ARecoveryThatCannotFinishIsSaidAndKeptUntilItCan)
{
    const Pair a = Named(QStringLiteral("Α"));
    const QString elsewhere = folder.file(QStringLiteral("Άλλες"));
    const Pair b = {elsewhere + QStringLiteral("/Β.AIR"), elsewhere + QStringLiteral("/Β.TAS")};
    const struct {
        const char* name;
        bool asRoot;   // a read-only folder is no obstacle to root
        std::function<void()> obstruct, clear;
    } obstacles[] = {
        {"a folder where the title file goes", true, [&] { BlockTitle(a); }, [&] { UnblockTitle(a); }},
        {"a study folder that cannot be written", false,
         [&] { ASSERT_TRUE(QFile::setPermissions(studies, QFileDevice::ReadOwner | QFileDevice::ExeOwner)); },
         [&] {
             ASSERT_TRUE(QFile::setPermissions(studies, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                            | QFileDevice::ExeOwner));
         }},
    };
    for (const auto& o : obstacles) {
        SCOPED_TRACE(o.name);
        if (!o.asRoot && ::geteuid() == 0)
            continue;   // the folder case runs where the tests do not run as root
        QDir(studies).removeRecursively();
        QDir(elsewhere).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(studies));
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        PutOld(a);
        PutOld(b);
        TearBetweenRenames(a, 1);
        const QByteArray line = ReadFileBytes(journal);
        const QStringList temporaries = Temporaries();
        o.obstruct();

        {
            ScriptedMessages boxes{MsgAnswer::OK};
            CompleteInterruptedStudySave();
            ASSERT_EQ(boxes.shown.size(), 1u);
            const QStringList text = boxes.shown[0].text.split(QChar(13));
            // What each file holds, and where the rest of the save waits.
            EXPECT_TRUE(text.contains(a.study + QStringLiteral("  :  το ΝΕΟ Αρχείο, αυτής της αποθήκευσης")));
            EXPECT_TRUE(text.contains(a.title));
            EXPECT_EQ(text.filter(QStringLiteral("Αιτία : ")).size(), 1);
            for (const QString& t : temporaries)
                EXPECT_EQ(text.filter(t).size(), 1) << t.toStdString();
            EXPECT_EQ(text.filter(QStringLiteral("(το ΝΕΟ Αρχείο περιμένει ως : ")).size(), 1);
            EXPECT_TRUE(text.contains(QStringLiteral("Η εκκρεμότητα κρατιέται στο : ") + journal));
        }
        EXPECT_EQ(ReadFileBytes(journal), line);
        EXPECT_EQ(Temporaries(), temporaries);

        // Another study saved meanwhile keeps the pending line; a save of
        // the same study is refused while its pending save cannot be settled.
        EXPECT_TRUE(Save(b, 1));
        EXPECT_EQ(Holds(b), 1);
        EXPECT_EQ(ReadFileBytes(journal), line);
        EXPECT_FALSE(Save(a, 2));
        EXPECT_EQ(ReadFileBytes(journal), line);
        EXPECT_EQ(ReadFileBytes(a.study), StudyBytes(1));
        o.clear();
        EXPECT_EQ(Temporaries(), temporaries);

        // Once it can, a save of the same study settles it first, so that its
        // renames can never undo the newer save at a later start.
        EXPECT_TRUE(Save(a, 2));
        EXPECT_FALSE(QFileInfo::exists(journal));
        ExpectStartSettles(a, 2);
    }
}

TEST_F(SaveJournal, ATitleFileWrittenAloneWhileItsStudysSaveIsPendingIsNotUndoneLater)
{
    const Pair a = Named(QStringLiteral("Α"));
    PutOld(a);
    TearBetweenRenames(a, 1);
    // The title changed in the title dialog, which writes the title file alone.
    ASSERT_TRUE(SaveFilesTogether({{a.title, "\"a new title\"\r\n\"KCAL\"\r\n"}}));
    ScriptedMessages none;
    CompleteInterruptedStudySave();
    EXPECT_EQ(ReadFileBytes(a.study), StudyBytes(1));
    EXPECT_EQ(ReadFileBytes(a.title), "\"a new title\"\r\n\"KCAL\"\r\n");
    EXPECT_EQ(Temporaries(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(journal));
}

TEST_F(SaveJournal, TheNextStartCompletesWhatWasPendingOnceItCan)
{
    const Pair a = Named(QStringLiteral("Α"));
    PutOld(a);
    TearBetweenRenames(a, 1);
    BlockTitle(a);
    {
        ScriptedMessages boxes{MsgAnswer::OK};
        CompleteInterruptedStudySave();
        EXPECT_EQ(boxes.shown.size(), 1u);
    }
    UnblockTitle(a);
    ExpectStartSettles(a, 1);
}

TEST_F(SaveJournal, AJournalOfTheFirstVersionIsStillCompleted)
{
    const Pair a = Named(QStringLiteral("Α"));
    for (const bool firstVersion : {false, true}) {
        SCOPED_TRACE(firstVersion ? "the first version's journal" : "a line of an earlier version");
        PutOld(a);
        TearBetweenRenames(a, 1);
        const QByteArray earlier = EarlierForm(ReadFileBytes(journal), firstVersion);
        ASSERT_FALSE(earlier.isEmpty());
        WriteFileBytes(journal, earlier);
        ExpectStartSettles(a, 1);
    }
}

TEST_F(SaveJournal, AJournalFarTooLargeIsKeptSaidAndRefusesTheSavesItWouldLose)
{
    const Pair a = Named(QStringLiteral("Α"));
    PutOld(a);
    const QByteArray large = QByteArray(3 * 1024 * 1024, 'x') + '\n';
    WriteFileBytes(journal, large);
    {
        ScriptedMessages boxes{MsgAnswer::OK};
        CompleteInterruptedStudySave();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_TRUE(boxes.shown[0].text.split(QChar(13)).contains(journal));
    }
    EXPECT_EQ(ReadFileBytes(journal), large);
    const platform::SaveTogetherResult refused =
        SaveFilesTogetherWithOutcome({{a.study, StudyBytes(1)}, {a.title, TitleBytes(1)}});
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.error.startsWith(journal)) << refused.error.toStdString();
    EXPECT_EQ(Holds(a), 0);
    EXPECT_EQ(ReadFileBytes(journal), large);
    EXPECT_EQ(Temporaries(), QStringList());
}

// A path's bytes end, for the system, at the first NUL: a line whose path
// holds an encoded NUL or any other control character must never reach a call
// as another file (".profile" beside "profile", ".secret" renamed over
// "secret"). Such a line is damaged: kept, said, and nothing touched, in
// either field of either file, in both journal forms.
TEST_F(SaveJournal, APathWithANulOrAControlCharacterIsADamagedLine)
{
    using Why = platform::PendingSave::Why;
    const QString base = studies + QStringLiteral("/profile");
    for (const QByteArray& state : {QByteArray("prepared"), QByteArray("committed")})
        for (const QByteArray& control : {QByteArray("%00"), QByteArray("%01"), QByteArray("%1F"), QByteArray("%7F")})
            for (const int spoilt : {0, 1})
                for (const bool firstVersion : {false, true}) {
                    SCOPED_TRACE(testing::Message() << state.constData() << " " << control.constData() << " in file "
                                                    << spoilt << (firstVersion ? ", first version" : ""));
                    QDir(folder.path()).removeRecursively();
                    ASSERT_TRUE(QDir().mkpath(studies));
                    // What the system would act on were the path cut at the
                    // control character: the user's own files.
                    for (const QString& name : {QStringLiteral("profile"), QStringLiteral(".profile"),
                                                QStringLiteral("secret"), QStringLiteral(".secret")})
                        WriteFileBytes(studies + u'/' + name, name.toUtf8());
                    QByteArray text = state + (firstVersion ? "\n" : "");
                    for (int i = 0; i < 2; ++i) {
                        const QByteArray extension = i == 0 ? ".AIR" : ".TAS";
                        const QByteArray path = base.toUtf8() + (i == spoilt ? control : QByteArray()) + extension;
                        text += firstVersion ? path + "\tAAAAAA\tBBBBBB\n" : "\t" + path + "\tAAAAAA\tBBBBBB";
                    }
                    if (!firstVersion)
                        text += '\n';
                    WriteFileBytes(journal, text);
                    QMap<QString, QByteArray> before = FolderSnapshot(folder.path());
                    if (!firstVersion) {
                        const std::vector<platform::PendingSave> pending =
                            platform::CompleteInterruptedSaveTogether(journal, IsStudyPairSave);
                        ASSERT_EQ(pending.size(), 1u);
                        EXPECT_EQ(pending[0].why, Why::Damaged);
                        EXPECT_EQ(FolderSnapshot(folder.path()), before);
                    }
                    ScriptedMessages boxes{MsgAnswer::OK};
                    CompleteInterruptedStudySave();
                    EXPECT_EQ(boxes.shown.size(), 1u);
                    before.remove(kSaveJournalFile);
                    QMap<QString, QByteArray> now = FolderSnapshot(folder.path());
                    now.remove(kSaveJournalFile);
                    EXPECT_EQ(now, before);
                    EXPECT_TRUE(QFileInfo(journal).isFile());
                }
}

// A study save settles the earlier lines of its files with the checks of the
// start: a line that names the study with a file of the user's is no save of
// the program's own, so the save neither acts on it (the planted new content
// never takes the user's file) nor drops it, and the start still says it.
TEST_F(SaveJournal, AStudySaveNeverActsOnALineThatAlsoNamesAForeignFile)
{
    const Pair p = Named(QStringLiteral("Μελέτη"));
    PutOld(p);
    const QString secret = folder.file(QStringLiteral("secret.txt"));
    WriteFileBytes(secret, "the user's secret");
    WriteFileBytes(folder.file(QStringLiteral(".secret.txt.new-AAAAAA")), "planted");
    WriteFileBytes(folder.file(QStringLiteral(".secret.txt.old-BBBBBB")), "old copy");
    WriteFileBytes(studies + QStringLiteral("/.Μελέτη.AIR.new-AAAAAA"), "planted study");
    const QByteArray line = "committed\t" + p.study.toUtf8() + "\tAAAAAA\tBBBBBB\t" + secret.toUtf8() + "\tAAAAAA\tBBBBBB";
    WriteFileBytes(journal, line + '\n');

    EXPECT_TRUE(Save(p, 1));
    EXPECT_EQ(Holds(p), 1);
    EXPECT_EQ(ReadFileBytes(secret), "the user's secret");
    EXPECT_EQ(ReadFileBytes(folder.file(QStringLiteral(".secret.txt.new-AAAAAA"))), "planted");
    EXPECT_EQ(ReadFileBytes(folder.file(QStringLiteral(".secret.txt.old-BBBBBB"))), "old copy");
    EXPECT_EQ(JournalLines(), QList<QByteArray>{line});

    ScriptedMessages boxes{MsgAnswer::OK};
    CompleteInterruptedStudySave();
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(Holds(p), 1);
    EXPECT_EQ(ReadFileBytes(secret), "the user's secret");
    EXPECT_EQ(JournalLines(), QList<QByteArray>{line});
}

// A study folder that is not there at the start (a removable drive, a network
// folder not mounted; or its mount point empty): the pending save is kept byte
// for byte and said with its paths, and a later start that sees the folder
// again completes it.
TEST_F(SaveJournal, ASaveWhoseFolderIsNotThereStaysPendingUntilItIs)
{
    const QString away = folder.file(QStringLiteral("unmounted"));
    const struct {
        const char* name;
        std::function<void()> unmount, mount;
    } cases[] = {
        {"the folder gone",
         [&] { ASSERT_TRUE(QDir().rename(studies, away)); },
         [&] { ASSERT_TRUE(QDir().rename(away, studies)); }},
        {"the folder there but empty",
         [&] {
             ASSERT_TRUE(QDir().rename(studies, away));
             ASSERT_TRUE(QDir().mkdir(studies));
         },
         [&] {
             ASSERT_TRUE(QDir().rmdir(studies));
             ASSERT_TRUE(QDir().rename(away, studies));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(studies));
        const Pair p = Named(QStringLiteral("Κτίριο"));
        PutOld(p);
        TearBetweenRenames(p, 1);
        const QByteArray line = ReadFileBytes(journal);
        c.unmount();
        ExpectStartsWaitFor(p, line);
        c.mount();
        ExpectStartSettles(p, 1);
    }
}

// A rename fails, and the save puts back what it had renamed; a kill there.
// The start finishes the undo, never the save: the old pair stands whole, or,
// for a study that had no files before, neither file is there.
TEST_F(SaveJournal, AKillWhileASaveUndoesIsFinishedAsAnUndo)
{
    using Step = platform::SaveTogetherStep;
    const struct {
        Step step;
        int index;
        int failedRename;
    } kills[] = {{Step::RollBack, 0, 1}, {Step::Undone, 0, 1}, {Step::Undone, 0, 0}};
    for (const bool hadFiles : {true, false})
        for (const auto& k : kills) {
            SCOPED_TRACE(testing::Message() << (hadFiles ? "old pair" : "new study") << ", rename " << k.failedRename
                                            << " failed, killed at " << int(k.step));
            QDir(studies).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(studies));
            const Pair p = Named(QStringLiteral("Κτίριο"));
            if (hadFiles)
                PutOld(p);
            ASSERT_TRUE(SaveStoppedAt(k.step, k.index, [&] { Save(p, 1); }, k.failedRename));
            ScriptedMessages none;
            CompleteInterruptedStudySave();
            if (hadFiles) {
                EXPECT_EQ(Holds(p), 0);
            } else {
                EXPECT_FALSE(QFileInfo::exists(p.study));
                EXPECT_FALSE(QFileInfo::exists(p.title));
            }
            EXPECT_EQ(Temporaries(), QStringList());
            EXPECT_FALSE(QFileInfo::exists(journal));
        }
}

// A study save stopped in each of its journal states, for a study that had
// its files or a new one: a kill while it writes its new files (prepared),
// between its renames (committed), or while it puts the old files back after
// a failed rename (undoing); and the pair the start must then leave: the old
// one (-1 for a new study: no files), or the new one.
struct StoppedState {
    const char* state;
    platform::SaveTogetherStep step;
    int index;
    int failedRename;
    bool completes;
};
const StoppedState kStoppedStates[] = {
    {"prepared", platform::SaveTogetherStep::WriteNew, 1, -1, false},
    {"committed", platform::SaveTogetherStep::Rename, 1, -1, true},
    {"undoing", platform::SaveTogetherStep::RollBack, 0, 1, false},
};

// The study folder as a drive mounted on it. Where the system lets the tests
// mount, a real bind mount of a folder elsewhere (in /dev/shm, on another
// device, where there is one); otherwise the drive is the folder moved aside,
// and an empty folder stands in its place while it is away.
class StudyDrive {
public:
    explicit StudyDrive(const QString& mountPoint) : mountPoint_(mountPoint)
    {
        drive_ = QDir(QStringLiteral("/dev/shm")).exists() ? std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/vantora-drive-XXXXXX"))
                                                           : std::make_unique<QTemporaryDir>();
        real_ = drive_->isValid() && Bind();
        if (real_)
            return;
        drive_->remove();
        mounted_ = true;
    }
    ~StudyDrive()
    {
        if (real_ && mounted_)
            ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    }
    StudyDrive(const StudyDrive&) = delete;
    StudyDrive& operator=(const StudyDrive&) = delete;

    // The drive goes away: its mount point stays, empty.
    void Unmount()
    {
        ASSERT_TRUE(mounted_);
        if (real_) {
            ASSERT_EQ(::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH), 0);
        } else {
            ASSERT_TRUE(QDir().rename(mountPoint_, drive_->path()));
            ASSERT_TRUE(QDir().mkdir(mountPoint_));
        }
        mounted_ = false;
        ASSERT_TRUE(QDir(mountPoint_).isEmpty());
    }
    void Mount()
    {
        ASSERT_FALSE(mounted_);
        if (real_) {
            ASSERT_TRUE(Bind());
        } else {
            ASSERT_TRUE(QDir().rmdir(mountPoint_));
            ASSERT_TRUE(QDir().rename(drive_->path(), mountPoint_));
            mounted_ = true;
        }
    }
    bool real() const { return real_; }

private:
    bool Bind()
    {
        mounted_ = ::mount(QFile::encodeName(drive_->path()).constData(), QFile::encodeName(mountPoint_).constData(),
                           nullptr, MS_BIND, nullptr)
                   == 0;
        return mounted_;
    }

    QString mountPoint_;
    std::unique_ptr<QTemporaryDir> drive_;
    bool real_ = false;
    bool mounted_ = false;
};

// The study drive away at the start, its mount point there but empty: in
// every state the pending save is kept byte for byte and said, nothing is
// written on the empty folder, and a later start with the drive back settles
// it, the pair whole and no temporary left.
TEST_F(SaveJournal, InEveryStateASaveWaitsWhileItsDriveIsAwayAndItsMountPointEmpty)
{
    for (const StoppedState& k : kStoppedStates)
        for (const bool hadFiles : {true, false})
            for (const bool earlier : {false, true}) {
                SCOPED_TRACE(testing::Message() << k.state << (hadFiles ? ", old pair" : ", new study")
                                                << (earlier ? ", a line of an earlier version" : ""));
                QDir(folder.path()).removeRecursively();
                ASSERT_TRUE(QDir().mkpath(studies));
                StudyDrive drive(studies);
                RecordProperty("real mount", drive.real() ? "yes" : "no");
                const Pair p = Named(QStringLiteral("Κτίριο"));
                if (hadFiles)
                    PutOld(p);
                ASSERT_TRUE(SaveStoppedAt(k.step, k.index, [&] { Save(p, 1); }, k.failedRename));
                if (earlier)
                    WriteFileBytes(journal, EarlierForm(ReadFileBytes(journal), false));
                const QByteArray line = ReadFileBytes(journal);
                ASSERT_TRUE(line.startsWith(k.state));
                const QStringList temporaries = Temporaries();
                ASSERT_FALSE(temporaries.isEmpty());
                const QMap<QString, QByteArray> asKilled = FolderSnapshot(studies);
                drive.Unmount();
                ExpectStartsWaitFor(p, line);
                EXPECT_TRUE(QDir(studies).isEmpty());
                drive.Mount();
                EXPECT_EQ(Temporaries(), temporaries);
                if (earlier && k.step == platform::SaveTogetherStep::RollBack) {
                    // An earlier line records no content: whether a file that
                    // was renamed holds this save's content or a newer one
                    // cannot be shown, so an undo that would put a file back or
                    // remove it is left as the kill left it, and said.
                    ScriptedMessages boxes{MsgAnswer::OK};
                    CompleteInterruptedStudySave();
                    EXPECT_EQ(boxes.shown.size(), 1u);
                    EXPECT_EQ(FolderSnapshot(studies), asKilled);
                    EXPECT_EQ(ReadFileBytes(journal), line);
                    continue;
                }
                {
                    ScriptedMessages none;
                    CompleteInterruptedStudySave();
                }
                if (k.completes) {
                    EXPECT_EQ(Holds(p), 1);
                } else if (hadFiles) {
                    EXPECT_EQ(Holds(p), 0);
                } else {
                    EXPECT_TRUE(QDir(studies).isEmpty());
                }
                EXPECT_EQ(Temporaries(), QStringList());
                EXPECT_FALSE(QFileInfo::exists(journal));
            }
}

// The study saved again, whole, while its pending save waited (by a second
// install, another machine, saving into the same network folder): in every
// state the pending save is over, the newer pair stays as it is, what the
// stopped save left beside it goes at the next start or save of the study,
// and the study's saves are never blocked by it.
TEST_F(SaveJournal, AStudySavedAgainMeanwhileKeepsItsNewerFiles)
{
    const QString otherInstall = folder.file(QStringLiteral("other install"));
    ASSERT_TRUE(QDir().mkpath(otherInstall));
    for (const StoppedState& k : kStoppedStates)
        for (const bool hadFiles : {true, false})
            for (const bool byTheStart : {true, false}) {
                SCOPED_TRACE(testing::Message() << k.state << (hadFiles ? ", old pair" : ", new study")
                                                << (byTheStart ? ", then the start" : ", then a save"));
                QDir(studies).removeRecursively();
                ASSERT_TRUE(QDir().mkpath(studies));
                QFile::remove(journal);
                const Pair p = Named(QStringLiteral("Κτίριο"));
                if (hadFiles)
                    PutOld(p);
                ASSERT_TRUE(SaveStoppedAt(k.step, k.index, [&] { Save(p, 1); }, k.failedRename));
                // Another install (another machine, with a journal of its own)
                // saves the study whole meanwhile.
                ASSERT_TRUE(platform::SaveFilesTogether({{p.study, StudyBytes(2)}, {p.title, TitleBytes(2)}},
                                                        otherInstall + QStringLiteral("/StudySave.jnl"), IsStudyPairSave)
                                .ok);
                ASSERT_EQ(Holds(p), 2);
                // The stopped save is over: the pair the other saved stays, and
                // what the stopped one left beside it goes, silently.
                if (byTheStart) {
                    ScriptedMessages none;
                    CompleteInterruptedStudySave();
                    EXPECT_EQ(Holds(p), 2);
                } else {
                    EXPECT_TRUE(Save(p, 3));
                    EXPECT_EQ(Holds(p), 3);
                }
                EXPECT_EQ(Temporaries(), QStringList());
                EXPECT_FALSE(QFileInfo::exists(journal));
                EXPECT_TRUE(Save(p, 1));
                EXPECT_EQ(Holds(p), 1);
            }
}

// A pending save that renames (committed or undoing) whose folder was then
// removed, or moved away, and another folder made at its path: the study is saved into the new folder (the line
// is not its), and the line stays for its own folder, which the start
// settles once it is back at its path.
TEST_F(SaveJournal, ASaveIntoANewFolderWhereAPendingSavesFolderWasGoesAhead)
{
    const QString away = folder.file(QStringLiteral("moved away"));
    const QString made = folder.file(QStringLiteral("made meanwhile"));
    for (const StoppedState& k : kStoppedStates)
        for (const bool moved : {false, true}) {
            if (QByteArray(k.state) == "prepared")
                continue;   // it renames nothing, and never stopped a save
            SCOPED_TRACE(testing::Message() << k.state << (moved ? ", folder moved away" : ", folder removed"));
            QDir(folder.path()).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(studies));
            const Pair p = Named(QStringLiteral("Κτίριο"));
            PutOld(p);
            ASSERT_TRUE(SaveStoppedAt(k.step, k.index, [&] { Save(p, 1); }, k.failedRename));
            const QByteArray line = ReadFileBytes(journal);
            if (moved)
                ASSERT_TRUE(QDir().rename(studies, away));
            else
                ASSERT_TRUE(QDir(studies).removeRecursively());
            ASSERT_TRUE(QDir().mkdir(studies));

            // A folder made anew may take the inode of the one removed; once
            // the study saved there holds neither content of the line, the
            // line (whose own folder is gone) may then be taken as a save
            // that another one superseded, and end. Otherwise it stays, and
            // the start says it. The newer pair is never touched.
            const auto lineKept = [&] {
                const QByteArray now = ReadFileBytes(journal);
                return now == line || (!moved && now.isEmpty());
            };
            for (int v = 2; v <= 3; ++v) {
                EXPECT_TRUE(Save(p, v));
                EXPECT_EQ(Holds(p), v);
                EXPECT_EQ(Temporaries(), QStringList());
                EXPECT_TRUE(lineKept());
            }
            for (int start = 0; start < 2; ++start) {
                ScriptedMessages boxes{MsgAnswer::OK};
                const bool pending = QFileInfo::exists(journal);
                CompleteInterruptedStudySave();
                EXPECT_EQ(boxes.shown.size(), pending ? 1u : 0u);
                EXPECT_TRUE(lineKept());
                EXPECT_EQ(Holds(p), 3);
            }
            if (!moved)
                continue;
            ASSERT_TRUE(QDir().rename(studies, made));
            ASSERT_TRUE(QDir().rename(away, studies));
            ExpectStartSettles(p, k.completes ? 1 : 0);
        }
}

// A pending save, in each of its states, whose temporary of a new or of an
// old content now holds something else (a file of the user's that took the
// name, or one changed since): the start neither removes nor renames it nor
// anything of that save, keeps the line and says so.
TEST_F(SaveJournal, ATemporaryThatHoldsOtherContentIsKeptAndSaid)
{
    for (const StoppedState& k : kStoppedStates)
        for (const char* kind : {".new-", ".old-"}) {
            SCOPED_TRACE(testing::Message() << k.state << ", " << kind);
            QDir(studies).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(studies));
            QFile::remove(journal);
            const Pair p = Named(QStringLiteral("Κτίριο"));
            PutOld(p);
            ASSERT_TRUE(SaveStoppedAt(k.step, k.index, [&] { Save(p, 1); }, k.failedRename));
            const QStringList temporaries = Temporaries().filter(QLatin1String(kind));
            ASSERT_FALSE(temporaries.isEmpty());
            WriteFileBytes(studies + u'/' + temporaries.last(), "the user's own notes");
            const QMap<QString, QByteArray> before = FolderSnapshot(studies);
            const QByteArray line = ReadFileBytes(journal);
            ScriptedMessages boxes{MsgAnswer::OK};
            CompleteInterruptedStudySave();
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_TRUE(boxes.shown[0].text.contains(QStringLiteral("άλλαξε από τότε"))) << boxes.shown[0].text.toStdString();
            EXPECT_EQ(FolderSnapshot(studies), before);
            EXPECT_EQ(ReadFileBytes(journal), line);
        }
}

// A journal whose first line is a lone state word, as a damaged line of
// today's form may be: each line is judged on its own, so the genuine save
// after it is completed and the damaged line kept byte for byte.
TEST_F(SaveJournal, ALoneStateWordOnTheFirstLineIsOneDamagedLine)
{
    const Pair a = Named(QStringLiteral("Α"));
    for (const QByteArray& lone : {QByteArray("prepared"), QByteArray("committed")}) {
        SCOPED_TRACE(lone.constData());
        QFile::remove(journal);
        PutOld(a);
        TearBetweenRenames(a, 1);
        WriteFileBytes(journal, lone + '\n' + ReadFileBytes(journal));
        ScriptedMessages boxes{MsgAnswer::OK};
        CompleteInterruptedStudySave();
        EXPECT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(Holds(a), 1);
        EXPECT_EQ(Temporaries(), QStringList());
        EXPECT_EQ(ReadFileBytes(journal), lone + '\n');
    }
}

} // namespace
