// Every writer of the program treats the file it replaces alike, as the user
// made it: a single file, a study with its title file, a PDF and a workbook
// follow a link and leave it a link (but not a link another user planted in a
// folder all may write), keep the permission bits exactly (under the usual
// umask too, special bits included), the owner, the access list and the user
// attributes, and refuse a read-only file or a name that holds a pipe. A file
// a save makes is its owner's alone until it is whole. Two programs saving
// one file at once both succeed; a name that holds pattern characters has its
// stale temporaries removed; every name the system allows can be saved; and a
// save that finds no free temporary name says so. A save acts in the folder
// it checked, whatever the folders on its way become meanwhile; a new file
// gets what any new file gets in its folder (its default access list); and a
// file system that keeps no modes still takes new files.
#include "FileCalls.h"
#include "TestSupport.h"

#include "platform/FileErrors.h"
#include "platform/Printers.h"
#include "platform/SaveFile.h"
#include "platform/SaveTarget.h"
#include "platform/SaveTogether.h"
#include "platform/Sheet.h"
#include "platform/TemporaryBeside.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <tuple>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The umask most desktops run with, for the life of a test.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

struct Writer {
    const char* name;
    // Saves `path`; the reason of a failure goes to `why`.
    std::function<bool(const QString& path, QString& why)> save;
    // Whether `bytes` are what this writer writes.
    std::function<bool(const QByteArray& bytes)> wrote;
};

const QByteArray kOld = "the user's own file\n";

// Every name in `folder`, hidden ones included.
QStringList EverythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// The files a writer saves at `F`: the file, and its title file beside it
// where the writer saves a pair.
QStringList FilesOf(const Writer& w)
{
    QStringList files{QStringLiteral("F")};
    if (QByteArray(w.name).contains("title"))
        files << QStringLiteral("F.title");
    return files;
}

platform::Sheet SmallSheet()
{
    platform::Sheet sheet;
    QString error;
    EXPECT_TRUE(sheet.OpenText(R"({"cells": [{"at": "A1", "text": "Τίτλος"}, {"at": "B2", "number": 12.5}]})",
                               QStringLiteral("test"), &error))
        << error.toStdString();
    return sheet;
}

std::vector<Writer> Writers(const platform::Sheet& sheet, const QString& journal)
{
    return {
        {"a single file",
         [](const QString& path, QString& why) {
             const platform::SaveResult r = platform::SaveFile(path, "new content\n");
             why = r.error;
             return r.ok;
         },
         [](const QByteArray& bytes) { return bytes == "new content\n"; }},
        {"a study with its title file",
         [journal](const QString& path, QString& why) {
             const platform::SaveTogetherResult r = platform::SaveFilesTogether(
                 {{path, "new study\n"}, {path + QStringLiteral(".title"), "new title\n"}}, journal,
                 [](const QStringList&) { return true; });
             why = r.error;
             return r.ok;
         },
         [](const QByteArray& bytes) { return bytes == "new study\n"; }},
        {"a PDF",
         [&sheet](const QString& path, QString& why) { return sheet.Print(platform::kPdfPrinterName, 1, &why, path); },
         [](const QByteArray& bytes) { return bytes.startsWith("%PDF-"); }},
        {"a workbook", [&sheet](const QString& path, QString& why) { return sheet.SaveXlsx(path, &why); },
         [](const QByteArray& bytes) { return bytes.startsWith("PK"); }},
    };
}

// A study pair of another user's (65534) in a sticky folder anyone may
// write, below a folder of root's, with root's journal beside it: what root
// saves for another user in a shared folder.
struct OthersStudy {
    TestFolder folder;
    QString shared = folder.file(QStringLiteral("shared"));
    QString study = shared + QStringLiteral("/P.AIR"), title = shared + QStringLiteral("/P.TAS");
    QString journal = folder.file(QStringLiteral("StudySave.jnl"));

    bool Make()
    {
        if (!QDir().mkpath(shared) || ::chmod(QFile::encodeName(shared).constData(), 01777) != 0
            || ::chmod(QFile::encodeName(folder.path()).constData(), 0755) != 0)
            return false;
        WriteFileBytes(study, "old study\n");
        WriteFileBytes(title, "old title\n");
        for (const QString& p : {study, title})
            if (::chown(QFile::encodeName(p).constData(), 65534, 65534) != 0)
                return false;
        return true;
    }
};

// What a child wrote into the pipe end `fd` until it closed it; `fd` is closed.
QByteArray ReadToEnd(int fd)
{
    QByteArray text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(fd);
    return text;
}

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// Every file the calls recorded show a save making was made for its owner
// alone, and was opened to anyone else (a mode with bits for the group or
// others, an access list or an attribute) only once whole: at the size with
// which it then took its name.
void ExpectPrivateUntilWhole(const std::vector<FileCall>& calls)
{
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const FileCall& c) { return c.kind == FileCall::Made; }));
    for (size_t i = 0; i < calls.size(); ++i) {
        const FileCall& c = calls[i];
        SCOPED_TRACE(c.path.constData());
        if (c.kind == FileCall::Made) {
            EXPECT_EQ(c.mode & 077, mode_t(0)) << std::oct << c.mode;
            EXPECT_EQ(c.size, 0);
        }
        if (!(c.kind == FileCall::Xattr || (c.kind == FileCall::Chmod && (c.mode & 077) != 0)))
            continue;
        const auto renamed = std::find_if(calls.begin() + qsizetype(i), calls.end(), [&](const FileCall& r) {
            return r.kind == FileCall::Renamed && r.path == c.path;
        });
        ASSERT_NE(renamed, calls.end()) << "opened to others, and never given its name";
        EXPECT_EQ(c.size, renamed->size) << "opened to others before it was whole";
    }
}

// Saves `path` with `w`, the file calls of the save alone recorded.
bool SaveWatched(const Writer& w, const QString& path, QString& why)
{
    fileCalls.clear();
    watched = true;
    const bool saved = w.save(path, why);
    watched = false;
    return saved;
}

TEST(SaveTarget, EveryWriterKeepsTheFileAsTheUserMadeIt)
{
    const Umask usual(022);
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString path = folder.file(QStringLiteral("F"));
    const QString real = folder.file(QStringLiteral("the real file"));
    for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
        SCOPED_TRACE(w.name);
        const auto reset = [&] {
            for (const QString& p : {path, real, path + QStringLiteral(".title")}) {
                ::chmod(QFile::encodeName(p).constData(), 0644);
                QFile::remove(p);
            }
        };
        QString why;

        // Kept exactly, whatever the umask would give a new file.
        for (const mode_t mode : {mode_t(0600), mode_t(0664), mode_t(0666), mode_t(02664), mode_t(0640)}) {
            SCOPED_TRACE(testing::Message() << std::oct << mode);
            reset();
            WriteFileBytes(path, kOld);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
            EXPECT_TRUE(w.save(path, why)) << why.toStdString();
            EXPECT_TRUE(w.wrote(ReadFileBytes(path)));
            EXPECT_EQ(ModeOf(path) & 07777, mode);
        }

        // A new file gets what any new file gets.
        reset();
        EXPECT_TRUE(w.save(path, why)) << why.toStdString();
        EXPECT_EQ(ModeOf(path) & 07777, mode_t(0644));

        // Through a link: the file it leads to takes the new content, and
        // the link stays a link.
        reset();
        WriteFileBytes(real, kOld);
        ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0660), 0);
        ASSERT_TRUE(QFile::link(real, path));
        EXPECT_TRUE(w.save(path, why)) << why.toStdString();
        EXPECT_TRUE(QFileInfo(path).isSymLink());
        EXPECT_TRUE(w.wrote(ReadFileBytes(real)));
        EXPECT_EQ(ModeOf(real) & 07777, mode_t(0660));

        // A read-only file is refused and stays as it was, even for root.
        reset();
        WriteFileBytes(path, kOld);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        EXPECT_FALSE(w.save(path, why));
        EXPECT_TRUE(why.contains(platform::ReadOnlyFileText())) << why.toStdString();
        EXPECT_EQ(ReadFileBytes(path), kOld);
        EXPECT_EQ(ModeOf(path) & 07777, mode_t(0444));

        // A pipe at the name is refused, at once, and stays a pipe.
        reset();
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        EXPECT_FALSE(w.save(path, why));
        EXPECT_TRUE(why.contains(platform::NotARegularFileText())) << why.toStdString();
        EXPECT_TRUE(S_ISFIFO(ModeOf(path)));

        // A file of another user keeps its owner and group where the system
        // lets the program give them (root).
        if (::geteuid() == 0) {
            reset();
            WriteFileBytes(path, kOld);
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 4321, 4321), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 02664), 0);
            EXPECT_TRUE(w.save(path, why)) << why.toStdString();
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, uid_t(4321));
            EXPECT_EQ(st.st_gid, gid_t(4321));
            EXPECT_EQ(st.st_mode & 07777, mode_t(02664));
        }
        reset();
        // Nothing of any save is left beside the file.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QStringLiteral("F")),
                  QStringList());
    }
}

// Two programs saving one file at once (a shared program folder's log, two
// installs writing their printouts into one folder): each save sweeps the
// stale temporaries of the file as it starts, and may find the other's new
// temporary made but not yet locked. The save whose temporary went takes
// another name and is not refused; and with a program that does nothing but
// sweep, as often as it can, no save of a thousand is refused.
TEST(SaveTarget, TwoProgramsSavingOneFileBothSucceedEveryTime)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("QuonProgs.log"));
    int named = 0;
    platform::SetTemporaryNameSource([&named] { return QStringLiteral("Name%1x").arg(named++); });
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held by the sweep" : "removed by the sweep");
        named = 0;
        const QString first = folder.file(platform::TemporaryNameOf(QStringLiteral("QuonProgs.log"), QStringLiteral("Name0x")));
        if (held)
            heldBySweep = true;
        else
            sweptBeforeLock = QFile::encodeName(first);
        const platform::SaveResult swept = platform::SaveFile(path, held ? "saved again" : "saved");
        EXPECT_TRUE(swept.ok) << swept.error.toStdString();
        EXPECT_EQ(named, 2);
        EXPECT_EQ(ReadFileBytes(path), held ? "saved again" : "saved");
        QFile::remove(first);   // what the sweep that held it removes
    }
    platform::SetTemporaryNameSource({});

    const pid_t sweeper = ::fork();
    ASSERT_GE(sweeper, 0);
    if (sweeper == 0) {
        for (;;)
            platform::RemoveStaleTemporaries(path);
    }
    int refused = 0;
    for (int i = 0; i < 1000; ++i)
        refused += platform::SaveFile(path, QByteArray(250, char('a' + i % 26))).ok ? 0 : 1;
    ::kill(sweeper, SIGKILL);
    ::waitpid(sweeper, nullptr, 0);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(ReadFileBytes(path), QByteArray(250, char('a' + 999 % 26)));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("QuonProgs")),
              QStringList{QStringLiteral("QuonProgs.log")});
}

// Two installs (two program folders, two journals) save one study and its
// title file at once, over and over, as two people may on a shared folder:
// every save of either succeeds, and the pair left is whole, the later
// save's.
TEST(SaveTarget, TwoProgramsSavingOneStudyTogetherBothSucceedEveryTime)
{
    TestFolder folder;
    const QString study = folder.file(QStringLiteral("S.AIR"));
    const QString title = folder.file(QStringLiteral("S.TAS"));
    WriteFileBytes(study, "old study\n");
    WriteFileBytes(title, "old title\n");
    constexpr int kSaves = 300;
    const auto study_ = [](int program, int save) { return QByteArray("study of program %1, save %2\n").replace("%1", QByteArray::number(program)).replace("%2", QByteArray::number(save)); };
    const auto title_ = [](int program, int save) { return QByteArray("title of program %1, save %2\n").replace("%1", QByteArray::number(program)).replace("%2", QByteArray::number(save)); };
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    pid_t programs[2];
    for (int program = 0; program < 2; ++program) {
        programs[program] = ::fork();
        ASSERT_GE(programs[program], 0);
        if (programs[program] == 0) {
            ::close(go[1]);
            char byte = 0;
            (void)!::read(go[0], &byte, 1);
            const QString journal = folder.file(QStringLiteral("program %1/StudySave.jnl").arg(program));
            QDir().mkpath(QFileInfo(journal).absolutePath());
            int failed = 0;
            for (int save = 0; save < kSaves; ++save) {
                const platform::SaveTogetherResult r = platform::SaveFilesTogether(
                    {{study, study_(program, save)}, {title, title_(program, save)}}, journal, [](const QStringList&) { return true; });
                if (!r.ok && failed++ == 0)
                    fprintf(stderr, "program %d, save %d: %s\n", program, save, qPrintable(r.error));
            }
            ::_exit(std::min(failed, 100));
        }
    }
    ::close(go[0]);
    ::close(go[1]);   // both start at once
    for (int program = 0; program < 2; ++program) {
        int status = 0;
        ASSERT_EQ(::waitpid(programs[program], &status, 0), programs[program]);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "saves of program " << program << " failed";
    }
    const bool later = ReadFileBytes(study) == study_(1, kSaves - 1);
    EXPECT_TRUE(later || ReadFileBytes(study) == study_(0, kSaves - 1)) << ReadFileBytes(study).toStdString();
    EXPECT_EQ(ReadFileBytes(title), title_(later ? 1 : 0, kSaves - 1));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("S.AIR"), QStringLiteral("S.TAS")}));
    for (int program = 0; program < 2; ++program)
        EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("program %1/StudySave.jnl").arg(program))));
}

// Root saves a study and its title file of another user's, in a sticky
// folder, while that user exchanges the study's name with a link of his to a
// file of root's as fast as he can. No save writes that file; a save that is
// refused or fails leaves nothing of its own beside the study and no journal
// line; and his link is never moved under a name of the save's.
TEST(SaveTarget, ASaveWhileAnotherUserSwapsTheStudysNameLeavesNothingAndMovesNothingOfHis)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user can be made only by root";
    OthersStudy pair;
    ASSERT_TRUE(pair.Make());
    const TestFolder& folder = pair.folder;
    const QString &shared = pair.shared, &study = pair.study, &title = pair.title, &journal = pair.journal;
    const QString victim = folder.file(QStringLiteral("victim")), his = shared + QStringLiteral("/his");
    WriteFileBytes(victim, "root's own\n");
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(his).constData()), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(his).constData(), 65534, 65534), 0);
    struct stat link {};
    ASSERT_EQ(::lstat(QFile::encodeName(his).constData(), &link), 0);
    const pid_t swapper = ::fork();
    ASSERT_GE(swapper, 0);
    if (swapper == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        for (;;)
            ::renameat2(AT_FDCWD, QFile::encodeName(his).constData(), AT_FDCWD, QFile::encodeName(study).constData(),
                        RENAME_EXCHANGE);
    }
    int saved = 0;
    for (int i = 0; i < 300; ++i)
        saved += platform::SaveFilesTogether({{study, "new study\n"}, {title, "new title\n"}}, journal,
                                             [](const QStringList&) { return true; })
                     .ok;
    ::kill(swapper, SIGKILL);
    ::waitpid(swapper, nullptr, 0);
    RecordProperty("saved", saved);
    EXPECT_EQ(ReadFileBytes(victim), "root's own\n");
    EXPECT_FALSE(QFileInfo::exists(journal));
    // Beside the study only the study, its title file and his name.
    QStringList names = EverythingIn(shared);
    names.sort();
    EXPECT_EQ(names.join(u' ').toStdString(), "P.AIR P.TAS his");
    // His link is at one of his own names, whole.
    int links = 0;
    for (const QString& name : {study, his}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(name).constData(), &st), 0);
        links += st.st_ino == link.st_ino;
    }
    EXPECT_EQ(links, 1);
}

// Root saves a study of another user's in a sticky folder, and that user
// removes his old study from the save's name right after the save exchanged
// the two names (he may: the file is his). The study has its new file then,
// and the save says so: the pair stands whole, the study his again, and
// nothing of the save is left beside it.
TEST(SaveTarget, AStudyWhoseOwnerRemovesItsOldFileAtTheExchangeIsSavedAndSaidSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a file of another user can be made only by root";
    OthersStudy pair;
    ASSERT_TRUE(pair.Make());
    const QString &shared = pair.shared, &study = pair.study, &title = pair.title, &journal = pair.journal;
    int removed = -1;
    afterRename = [&removed](int dir, const char* from, const char*) {
        struct stat st {};
        if (removed >= 0 || !QByteArray(from).startsWith(".P.AIR.new-") || ::fstatat(dir, from, &st, AT_SYMLINK_NOFOLLOW) != 0
            || st.st_uid != 65534)
            return;
        const pid_t owner = ::fork();
        if (owner == 0)
            ::_exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && ::unlinkat(dir, from, 0) == 0 ? 0 : 1);
        int status = 0;
        ::waitpid(owner, &status, 0);
        removed = WIFEXITED(status) ? WEXITSTATUS(status) : 2;
    };
    const platform::SaveTogetherResult saved = platform::SaveFilesTogether(
        {{study, "new study\n"}, {title, "new title\n"}}, journal, [](const QStringList&) { return true; });
    afterRename = {};
    ASSERT_EQ(removed, 0) << "the owner did not remove his old study";
    EXPECT_TRUE(saved.ok) << saved.error.toStdString();
    EXPECT_EQ(ReadFileBytes(study), "new study\n");
    EXPECT_EQ(ReadFileBytes(title), "new title\n");
    for (const QString& p : {study, title}) {
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(p).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, uid_t(65534)) << p.toStdString();
    }
    EXPECT_EQ(EverythingIn(shared).join(u' ').toStdString(),
              "P.AIR P.TAS");
    EXPECT_FALSE(QFileInfo::exists(journal));
}

// Anyone who may read a folder may lock it. Another user who holds the
// folder of a file locked for ever delays the first save there by a short
// wait, and no later one: every writer's saves go on with their usual
// checks, and all succeed.
TEST(SaveTarget, AFolderLockedForEverDelaysOneSaveAtMost)
{
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString shared = folder.file(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
    int held[2];
    ASSERT_EQ(::pipe(held), 0);
    const pid_t reader = ::fork();
    ASSERT_GE(reader, 0);
    if (reader == 0) {
        // A user who may only read the folder, where the test may be one.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(3);
        const int names = ::open(QFile::encodeName(shared).constData(), O_RDONLY | O_DIRECTORY);
        if (names < 0 || ::flock(names, LOCK_EX) != 0)
            ::_exit(4);
        (void)!::write(held[1], "x", 1);
        for (;;)
            ::pause();
    }
    ::close(held[1]);
    char byte = 0;
    ASSERT_EQ(::read(held[0], &byte, 1), 1) << "the reader could not lock the folder";
    ::close(held[0]);
    // The saves run in a program of their own, which alone learns of the
    // lock kept.
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
        ::close(told[0]);
        QStringList faults;
        bool first = true;
        for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
            for (int save = 0; save < 3; ++save) {
                const QString path = shared + QStringLiteral("/F");
                QElapsedTimer timer;
                timer.start();
                QString why;
                const bool saved = w.save(path, why);
                const double seconds = timer.elapsed() / 1000.0;
                const QString which = QStringLiteral("%1, save %2: ").arg(QString::fromLatin1(w.name)).arg(save);
                if (!saved || !w.wrote(ReadFileBytes(path)))
                    faults << which + QStringLiteral("not saved: ") + why;
                if (seconds >= (first ? 5.0 : 1.0))
                    faults << which + QStringLiteral("took %1 s").arg(seconds);
                first = false;
            }
        }
        const QByteArray text = faults.join(u'\n').toUtf8();
        (void)!::write(told[1], text.constData(), size_t(text.size()));
        ::_exit(0);
    }
    ::close(told[1]);
    const QByteArray text = ReadToEnd(told[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    ::kill(reader, SIGKILL);
    ::waitpid(reader, nullptr, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(QString::fromUtf8(text).toStdString(), "");
}

// A name that holds the characters of a name pattern ("[", "*", "?") is
// compared as it is: the temporary a killed save of it left goes at its
// next save, and no file of another name does.
TEST(SaveTarget, ANameWithPatternCharactersHasItsStaleTemporariesRemoved)
{
    TestFolder folder;
    for (const QString& name : {QStringLiteral("Plan [A].pdf"), QStringLiteral("Plan *?.pdf"), QStringLiteral("[x]")}) {
        SCOPED_TRACE(name.toStdString());
        const QString stale = folder.file(platform::TemporaryNameOf(name, QStringLiteral("a1B2c3")));
        const QString other = folder.file(platform::TemporaryNameOf(QStringLiteral("Plan A.pdf"), QStringLiteral("a1B2c3")));
        WriteFileBytes(stale, "left by a killed save");
        WriteFileBytes(other, "another file's");
        ASSERT_TRUE(platform::SaveFile(folder.file(name), "new").ok);
        EXPECT_FALSE(QFileInfo::exists(stale));
        EXPECT_TRUE(QFileInfo::exists(other));
        EXPECT_EQ(ReadFileBytes(folder.file(name)), "new");
    }
}

// Every name tried for a temporary taken (here by a save that holds it):
// the save is refused with the reason in Greek, and the file is as it was.
TEST(SaveTarget, NoFreeNameForATemporaryIsSaid)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("S.AIR"));
    WriteFileBytes(path, kOld);
    platform::SetTemporaryNameSource([] { return QStringLiteral("AAAAAA"); });
    const QString taken = folder.file(platform::TemporaryNameOf(QStringLiteral("S.AIR"), QStringLiteral("AAAAAA")));
    WriteFileBytes(taken, "a running save's");
    const int held = ::open(QFile::encodeName(taken).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    WriteFileBytes(folder.file(QStringLiteral(".S.AIR.new-AAAAAA")), "another save's");

    const platform::SaveResult one = platform::SaveFile(path, "new");
    const platform::SaveTogetherResult pair = platform::SaveFilesTogether(
        {{path, "new"}, {folder.file(QStringLiteral("S.TAS")), "title"}}, folder.file(QStringLiteral("StudySave.jnl")),
        [](const QStringList&) { return true; });
    platform::SetTemporaryNameSource({});
    ::close(held);
    EXPECT_FALSE(one.ok);
    EXPECT_EQ(one.error, platform::NoFreeTemporaryNameText());
    EXPECT_FALSE(pair.ok);
    EXPECT_EQ(pair.error, path + QStringLiteral(": ") + platform::NoFreeTemporaryNameText());
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("S.TAS"))));
}

// A private file (0600) saved by each writer, under the usual umask and
// under none: no file the save makes is readable by anyone else at any
// moment, and a file new at its name is opened to others only once whole.
TEST(SaveTarget, AFileASaveMakesIsItsOwnersAloneUntilItIsWhole)
{
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString path = folder.file(QStringLiteral("Private"));
    for (const mode_t mask : {mode_t(022), mode_t(0)}) {
        const Umask umask(mask);
        for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
            for (const bool exists : {true, false}) {
                SCOPED_TRACE(testing::Message() << w.name << ", umask " << std::oct << mask
                                                << (exists ? ", a 0600 file" : ", a new file"));
                for (const QString& p : {path, path + QStringLiteral(".title")})
                    QFile::remove(p);
                if (exists) {
                    WriteFileBytes(path, kOld);
                    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
                }
                QString why;
                ASSERT_TRUE(SaveWatched(w, path, why)) << why.toStdString();
                ExpectPrivateUntilWhole(fileCalls);
                EXPECT_EQ(ModeOf(path) & 07777, exists ? mode_t(0600) : mode_t(0666 & ~mask));
            }
        }
    }
}

// On a file system without the exclusive rename and without second names
// (some network shares), the study and its title file are still saved
// together: the old contents kept aside as copies, each new file and copy its
// owner's alone until whole, the modes kept, and nothing left beside them.
TEST(SaveTarget, APairIsSavedOnAFileSystemWithoutSecondNames)
{
    const Umask usual(022);
    TestFolder folder;
    const QString study = folder.file(QStringLiteral("S.AIR"));
    const QString title = folder.file(QStringLiteral("S.TAS"));
    WriteFileBytes(study, kOld);
    WriteFileBytes(title, kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(study).constData(), 0600), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(title).constData(), 0640), 0);
    fileCalls.clear();
    plainFileSystem = watched = true;
    const platform::SaveTogetherResult r =
        platform::SaveFilesTogether({{study, "new study\n"}, {title, "new title\n"}}, folder.file(QStringLiteral("StudySave.jnl")),
                                    [](const QStringList&) { return true; });
    plainFileSystem = watched = false;
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ExpectPrivateUntilWhole(fileCalls);
    // Two new files and two copies of old ones, besides the journal's.
    EXPECT_GE(std::count_if(fileCalls.begin(), fileCalls.end(), [](const FileCall& c) { return c.kind == FileCall::Made; }), 4);
    EXPECT_EQ(ReadFileBytes(study), "new study\n");
    EXPECT_EQ(ReadFileBytes(title), "new title\n");
    EXPECT_EQ(ModeOf(study) & 07777, mode_t(0600));
    EXPECT_EQ(ModeOf(title) & 07777, mode_t(0640));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("S.")),
              (QStringList{QStringLiteral("S.AIR"), QStringLiteral("S.TAS")}));
}

// Another user plants, in a sticky folder that all may write (as the
// system's temporary folder is), a link at the name a save is given, or a
// link to a folder on its way, leading to a file of this user's. No writer
// follows it, whatever the system's own setting: the save is refused with the
// reason and the file it leads to is untouched. A link of this user's own,
// or of the folder's owner, is followed as before.
TEST(SaveTarget, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a link of another owner can be planted only by root";
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString shared = folder.file(QStringLiteral("shared"));
    const QString victims = folder.file(QStringLiteral("victim"));
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_TRUE(QDir().mkpath(victims));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString important = victims + QStringLiteral("/important.conf");
    const QByteArray kImportant = "setting = 1\n";
    const auto plant = [](const QString& leadsTo, const QString& link, uid_t owner) {
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(leadsTo, link));
        ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), owner, owner), 0);
    };
    const QString report = shared + QStringLiteral("/Report.pdf");
    const QString docs = shared + QStringLiteral("/docs");
    for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
        SCOPED_TRACE(w.name);
        for (const auto& [link, leadsTo, saved] :
             {std::tuple{report, important, report}, std::tuple{docs, victims, docs + QStringLiteral("/important.conf")}}) {
            SCOPED_TRACE(saved.toStdString());
            WriteFileBytes(important, kImportant);
            ASSERT_EQ(::chmod(QFile::encodeName(important).constData(), 0644), 0);
            plant(leadsTo, link, 4321);
            QString why;
            EXPECT_FALSE(w.save(saved, why));
            EXPECT_TRUE(why.contains(platform::ForeignLinkText(link))) << why.toStdString();
            EXPECT_EQ(ReadFileBytes(important), kImportant);
            EXPECT_TRUE(QFileInfo(link).isSymLink());
            EXPECT_EQ(QDir(victims).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("important.conf")});
            QFile::remove(link);
        }
        // The user's own link, and one of the folder's owner, are followed.
        for (const bool ownersFolder : {false, true}) {
            SCOPED_TRACE(ownersFolder ? "a link of the folder's owner" : "a link of the user's own");
            WriteFileBytes(important, kImportant);
            ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), ownersFolder ? 4321 : 0, 0), 0);
            plant(important, report, ownersFolder ? 4321 : ::geteuid());
            QString why;
            EXPECT_TRUE(w.save(report, why)) << why.toStdString();
            EXPECT_TRUE(w.wrote(ReadFileBytes(important)));
            EXPECT_TRUE(QFileInfo(report).isSymLink());
            ASSERT_EQ(::chown(QFile::encodeName(shared).constData(), 0, 0), 0);
            for (const QString& p : {report, report + QStringLiteral(".title"), important + QStringLiteral(".title")})
                QFile::remove(p);
        }
    }
}

// A title file that leads to its own study (a link, a dangling link that
// names the study still to be made, a second name of the same file): the
// save of the pair is refused before anything is written, with the reason,
// and the study keeps its content.
TEST(SaveTarget, ATitleFileThatLeadsToItsOwnStudyIsRefused)
{
    TestFolder folder;
    const QString study = folder.file(QStringLiteral("S.AIR"));
    const QString title = folder.file(QStringLiteral("S.TAS"));
    const QString journal = folder.file(QStringLiteral("StudySave.jnl"));
    const auto link = [](const QString& from, const QString& to) { return QFile::link(from, to); };
    const auto hardLink = [](const QString& from, const QString& to) {
        return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    const struct {
        const char* name;
        bool studyThere;
        std::function<bool(const QString&, const QString&)> make;
    } cases[] = {{"a link", true, link}, {"a second name", true, hardLink}, {"a link to the study to be made", false, link}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(study);
        QFile::remove(title);
        if (c.studyThere)
            WriteFileBytes(study, kOld);
        ASSERT_TRUE(c.make(study, title));
        const platform::SaveTogetherResult r = platform::SaveFilesTogether(
            {{study, "new study\n"}, {title, "new title\n"}}, journal, [](const QStringList&) { return true; });
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.error.contains(platform::SameFileText(study))) << r.error.toStdString();
        EXPECT_TRUE(r.restored);
        if (c.studyThere)
            EXPECT_EQ(ReadFileBytes(study), kOld);
        else
            EXPECT_FALSE(QFileInfo::exists(study));
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("vantora")),
                  QStringList());
    }
}

// The access list of a raw extended attribute: the owner, one named user,
// the owning group, the mask and the others, each with its permissions.
QByteArray AccessList(uint owner, uint user, uint userId, uint group, uint mask, uint others)
{
    QByteArray acl;
    const auto put = [&acl](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl += char((value >> (8 * i)) & 0xff);
    };
    put(2, 4);   // the version of the form
    const quint32 undefined = 0xffffffffu;
    for (const auto& [tag, perm, id] : {std::tuple{0x01u, owner, undefined}, std::tuple{0x02u, user, userId},
                                        std::tuple{0x04u, group, undefined}, std::tuple{0x10u, mask, undefined},
                                        std::tuple{0x20u, others, undefined}}) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return acl;
}

QByteArray Attribute(const QString& path, const char* name)
{
    QByteArray value(4096, '\0');
    const ssize_t n = ::lgetxattr(QFile::encodeName(path).constData(), name, value.data(), size_t(value.size()));
    return n < 0 ? QByteArray() : value.left(n);
}

// Gives `folder` the default access list `acl`; false (errno set) where its
// file system keeps none.
bool GiveDefaultAccessList(const QString& folder, const QByteArray& acl)
{
    return ::setxattr(QFile::encodeName(folder).constData(), "system.posix_acl_default", acl.constData(),
                      size_t(acl.size()), 0)
           == 0;
}

// Makes a file at `path` as any other program does (mode 0666, less what the
// folder takes) and gives the access list it got; empty where none or where
// the file could not be made.
QByteArray MadeByAnotherProgram(const QString& path)
{
    const int made = ::open(QFile::encodeName(path).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0666);
    if (made < 0)
        return {};
    ::close(made);
    return Attribute(path, "system.posix_acl_access");
}

// A file shared with a colleague by an access list entry, and marked with a
// user attribute: every writer keeps both, and the permission bits, so that
// the colleague can still write the file after the save.
TEST(SaveTarget, EveryWriterKeepsTheAccessListAndTheUserAttributes)
{
    const Umask usual(022);
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString path = folder.file(QStringLiteral("Shared"));
    const QByteArray acl = AccessList(6, 6, 65534, 4, 6, 0);
    const QByteArray origin = "from the office";
    for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
        SCOPED_TRACE(w.name);
        QFile::remove(path);
        WriteFileBytes(path, kOld);
        const QByteArray native = QFile::encodeName(path);
        if (::setxattr(native.constData(), "user.origin", origin.constData(), size_t(origin.size()), 0) != 0
            || ::setxattr(native.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) != 0)
            GTEST_SKIP() << "the test folder's file system keeps no access list or user attribute: "
                         << std::strerror(errno);
        ASSERT_EQ(ModeOf(path) & 07777, mode_t(0660));
        QString why;
        ASSERT_TRUE(w.save(path, why)) << why.toStdString();
        EXPECT_TRUE(w.wrote(ReadFileBytes(path)));
        EXPECT_EQ(Attribute(path, "user.origin"), origin);
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), acl);
        EXPECT_EQ(ModeOf(path) & 07777, mode_t(0660));
        QFile::remove(path + QStringLiteral(".title"));
    }
}

// Names of 250 and 255 bytes, in Latin and in Greek letters (two bytes
// each), the longest the system allows: every writer saves them, nothing is
// left beside them, and a temporary a killed save of such a name left goes at
// its next save, while that of another long name with the same start stays.
TEST(SaveTarget, EveryNameTheSystemAllowsCanBeSaved)
{
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString greek = QString(127, QChar(0x03B1));   // α, two bytes each
    const QStringList names = {QString(250, u'a'), QString(255, u'b'), greek + u'x', QString(119, QChar(0x03B2)) + QStringLiteral(".pdf")};
    for (const QString& name : names) {
        SCOPED_TRACE(testing::Message() << QFile::encodeName(name).size() << " bytes");
        const QString path = folder.file(name);
        // The pair's title file: a name as long, its last letter another.
        const QString title = folder.file(name.chopped(1) + u'T');
        const QString journal = folder.file(QStringLiteral("StudySave.jnl"));
        for (const Writer& w : Writers(sheet, journal)) {
            SCOPED_TRACE(w.name);
            const bool pair = QByteArray(w.name).contains("title");
            const auto save = [&](QString& why) {
                if (!pair)
                    return w.save(path, why);
                const platform::SaveTogetherResult r = platform::SaveFilesTogether(
                    {{path, "new study\n"}, {title, "new title\n"}}, journal, [](const QStringList&) { return true; });
                why = r.error;
                return r.ok;
            };
            QString why;
            ASSERT_TRUE(save(why)) << why.toStdString();
            EXPECT_TRUE(w.wrote(ReadFileBytes(path)));
            // A temporary of this name, and one of a name with the same start.
            const QString stale = folder.file(platform::TemporaryNameOf(name, QStringLiteral("a1B2c3")));
            const QString other = folder.file(platform::TemporaryNameOf(name.chopped(1) + u'Z', QStringLiteral("a1B2c3")));
            EXPECT_LE(QFile::encodeName(QFileInfo(stale).fileName()).size(), 255);
            EXPECT_NE(stale, other);
            WriteFileBytes(stale, "left by a killed save");
            WriteFileBytes(other, "another file's");
            ASSERT_TRUE(save(why)) << why.toStdString();
            EXPECT_FALSE(QFileInfo::exists(stale));
            EXPECT_TRUE(QFileInfo::exists(other));
            QFile::remove(other);
            QFile::remove(path);
            QFile::remove(title);
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(name.left(10)), QStringList());
        }
    }
}

// A folder on the way to the file is replaced, right after the save has
// checked its path, by a link to another folder (as another user may swap
// two names he owns in a shared folder): every writer still saves in the
// folder it checked, and nothing at all reaches the other one.
TEST(SaveTarget, ASaveActsInTheFolderItChecked)
{
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString way = folder.file(QStringLiteral("way"));
    const QString checked = folder.file(QStringLiteral("way, as checked"));
    const QString other = folder.file(QStringLiteral("other"));
    for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
        const bool pair = QByteArray(w.name).contains("title");
        for (const bool exists : {false, true}) {
            SCOPED_TRACE(testing::Message() << w.name << (exists ? ", over an old file" : ", a new file"));
            for (const QString& d : {way, checked, other}) {
                QFile::remove(d);
                QDir(d).removeRecursively();
            }
            ASSERT_TRUE(QDir().mkpath(way));
            ASSERT_TRUE(QDir().mkpath(other));
            if (exists) {
                WriteFileBytes(way + QStringLiteral("/F"), kOld);
                WriteFileBytes(way + QStringLiteral("/F.title"), kOld);
            }
            // Once the last file of the save is resolved.
            int swapped = 0;
            platform::SetSaveResolvedHook([&](const QString& path) {
                if (path.endsWith(pair ? QStringLiteral("/F.title") : QStringLiteral("/F")) && swapped++ == 0) {
                    ASSERT_TRUE(QFile::rename(way, checked));
                    ASSERT_TRUE(QFile::link(other, way));
                }
            });
            QString why;
            const bool saved = w.save(way + QStringLiteral("/F"), why);
            platform::SetSaveResolvedHook({});
            ASSERT_GT(swapped, 0);
            EXPECT_EQ(EverythingIn(other),
                      QStringList());
            EXPECT_TRUE(saved) << why.toStdString();
            EXPECT_TRUE(w.wrote(ReadFileBytes(checked + QStringLiteral("/F"))));
            const QStringList left = QDir(checked).entryList(QDir::Files | QDir::Hidden | QDir::System);
            EXPECT_EQ(left, pair || exists ? QStringList({QStringLiteral("F"), QStringLiteral("F.title")}) : QStringList{QStringLiteral("F")});
        }
    }
}

// A folder with a default access list: a file new at its name, made by any
// writer, gets exactly what the system gives any other program's new file
// there (the folder's list, the umask set aside), and is its owner's alone
// until whole; an old file there without a list of its own keeps none.
TEST(SaveTarget, ANewFileGetsWhatAnyNewFileGetsInItsFolder)
{
    const Umask usual(022);
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString shared = folder.file(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    // u::rw, u:65534:rw, g::r, m::rw, o::-
    const QByteArray defaults = AccessList(6, 6, 65534, 4, 6, 0);
    if (!GiveDefaultAccessList(shared, defaults))
        GTEST_SKIP() << "the test folder's file system keeps no access list: " << std::strerror(errno);
    const QString reference = shared + QStringLiteral("/made by another program");
    const QByteArray inherited = MadeByAnotherProgram(reference);
    ASSERT_EQ(ModeOf(reference) & 07777, mode_t(0660));
    ASSERT_FALSE(inherited.isEmpty());

    const QString path = shared + QStringLiteral("/F");
    for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
        SCOPED_TRACE(w.name);
        for (const QString& p : {path, path + QStringLiteral(".title")})
            QFile::remove(p);
        QString why;
        ASSERT_TRUE(SaveWatched(w, path, why)) << why.toStdString();
        ExpectPrivateUntilWhole(fileCalls);
        EXPECT_EQ(ModeOf(path) & 07777, mode_t(0660));
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), inherited);

        // An old file that has no list of its own.
        ASSERT_EQ(::removexattr(QFile::encodeName(path).constData(), "system.posix_acl_access"), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        ASSERT_TRUE(w.save(path, why)) << why.toStdString();
        EXPECT_EQ(ModeOf(path) & 07777, mode_t(0640));
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), QByteArray());
    }
}

// A file system in user space may show a file's count of names from before
// (a second name made or removed meanwhile): what a killed save left still
// goes at the next save of every writer.
TEST(SaveTarget, ATemporaryGoesWhereTheFileSystemShowsAnOldCountOfNames)
{
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString path = folder.file(QStringLiteral("F"));
    for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
        if (QByteArray(w.name).contains("title"))
            continue;
        SCOPED_TRACE(w.name);
        const QString stale = folder.file(platform::TemporaryNameOf(QStringLiteral("F"), QStringLiteral("a1B2c3")));
        WriteFileBytes(stale, "left by a killed save");
        staleNameCounts = true;
        QString why;
        const bool saved = w.save(path, why);
        staleNameCounts = false;
        EXPECT_TRUE(saved) << why.toStdString();
        EXPECT_FALSE(QFileInfo::exists(stale));
    }
}

// A file system that takes names of fewer than 255 bytes (some in user space
// keep a few for their own use): a name it takes is saved by every writer of
// a single file, its temporaries keep within its limit, and one a killed save
// left goes at the next save.
TEST(SaveTarget, ANameAsLongAsTheFileSystemTakesCanBeSaved)
{
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString name(250, u'a');
    const QString path = folder.file(name);
    nameLimit = 251;
    for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
        if (QByteArray(w.name).contains("title"))
            continue;
        SCOPED_TRACE(w.name);
        const QString stale = folder.file(platform::TemporaryNameOf(name, QStringLiteral("a1B2c3"), QStringLiteral("vantora"), 251));
        WriteFileBytes(stale, "left by a killed save");
        watched = true;
        fileCalls.clear();
        QString why;
        EXPECT_TRUE(w.save(path, why)) << why.toStdString();
        watched = false;
        EXPECT_TRUE(w.wrote(ReadFileBytes(path)));
        EXPECT_FALSE(fileCalls.empty());
        for (const FileCall& c : fileCalls)
            EXPECT_LE(c.path.mid(c.path.lastIndexOf('/') + 1).size(), 251) << c.path.constData();
        EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*aaaa*")}, QDir::Files | QDir::Hidden), QStringList{name});
    }
    nameLimit = 0;
}

// A file system that keeps no modes (FAT through FUSE answers a change of
// mode with ENOSYS): every writer saves a new file, which keeps what the file
// system gave it; an old file whose mode could not be kept is refused, with
// the reason, and kept as it was.
TEST(SaveTarget, AFileSystemThatKeepsNoModesTakesNewFiles)
{
    const Umask usual(022);
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString path = folder.file(QStringLiteral("F"));
    for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
        SCOPED_TRACE(w.name);
        for (const QString& p : {path, path + QStringLiteral(".title")})
            QFile::remove(p);
        QString why;
        keepsNoModes = true;
        const bool saved = w.save(path, why);
        keepsNoModes = false;
        EXPECT_TRUE(saved) << why.toStdString();
        EXPECT_TRUE(w.wrote(ReadFileBytes(path)));

        for (const QString& p : {path, path + QStringLiteral(".title")})
            QFile::remove(p);
        WriteFileBytes(path, kOld);
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        keepsNoModes = true;
        EXPECT_FALSE(w.save(path, why));
        keepsNoModes = false;
        EXPECT_TRUE(why.contains(platform::FileErrorText(ENOSYS))) << why.toStdString();
        EXPECT_EQ(ReadFileBytes(path), kOld);
    }
}

// What network shares mounted by a client in user space (FUSE) answer,
// each alone and as a share answers them all: a file held open is not
// renamed (SMB through smbnetfs), a second name is another file and every
// file shows the remote account as its owner (SSH through sshfs), no second
// names, and a change of mode that changes nothing.
struct ShareAnswers {
    const char* name;
    bool busyWhileOpen = false, noLinks = false, noExclusiveRename = false, linkMakesAnotherFile = false,
         foreignOwner = false, modesIgnored = false;
};
const ShareAnswers kShares[] = {
    {.name = "a file held open is not renamed", .busyWhileOpen = true},
    {.name = "a second name is another file", .noExclusiveRename = true, .linkMakesAnotherFile = true},
    {.name = "every file shows another owner", .foreignOwner = true},
    {.name = "no second names", .noLinks = true},
    {.name = "a change of mode changes nothing", .modesIgnored = true},
    {.name = "SMB through smbnetfs", .busyWhileOpen = true, .noLinks = true, .modesIgnored = true},
    {.name = "SSH through sshfs", .noExclusiveRename = true, .linkMakesAnotherFile = true, .foreignOwner = true},
};

// The file calls answer as `share` does for the life of the object.
class OnShare {
public:
    explicit OnShare(const ShareAnswers& share)
    {
        inUserSpace = true;
        busyWhileOpen = share.busyWhileOpen;
        plainFileSystem = share.noLinks;
        noExclusiveRename = share.noExclusiveRename;
        linkMakesAnotherFile = share.linkMakesAnotherFile;
        shownOwner = share.foreignOwner ? 65534 : kNoShownOwner;
        modesIgnored = share.modesIgnored;
    }
    ~OnShare()
    {
        inUserSpace = busyWhileOpen = plainFileSystem = noExclusiveRename = linkMakesAnotherFile = modesIgnored = false;
        shownOwner = kNoShownOwner;
    }
    OnShare(const OnShare&) = delete;
    OnShare& operator=(const OnShare&) = delete;
};

// What a killed save of `path` leaves beside it: a temporary, partly
// written, and the private folder of a workbook's parts with a part in it,
// empty, or with what the writer wrote where a file held open cannot be
// removed (`whole`).
void LeaveKilledSave(const QString& path, bool whole)
{
    const QString name = QFileInfo(path).fileName();
    WriteFileBytes(platform::PathBeside(path, platform::TemporaryNameOf(name, QStringLiteral("a1B2c3"))), "left by a kil");
    const QString parts = platform::PathBeside(path, platform::TemporaryNameOf(name, QStringLiteral("d4E5f6"), QStringLiteral("vantora-parts")));
    ASSERT_TRUE(QDir().mkpath(parts));
    WriteFileBytes(parts + QStringLiteral("/tmp.AbCdEf"), whole ? "<worksheet/>" : "");
}

// On every share, every writer saves a new file and then over it, whole; a
// killed save's leftovers beside it go with the save, and the save leaves
// nothing of its own.
TEST(SaveTarget, EveryWriterSavesOnAShareInUserSpace)
{
    const platform::Sheet sheet = SmallSheet();
    for (const ShareAnswers& share : kShares) {
        for (const Writer& w : Writers(sheet, QString())) {
            SCOPED_TRACE(testing::Message() << share.name << ", " << w.name);
            TestFolder folder;
            const QString path = folder.file(QStringLiteral("F"));
            const QStringList files = FilesOf(w);
            for (const bool over : {false, true}) {
                LeaveKilledSave(path, share.busyWhileOpen);
                QString why;
                bool saved = false;
                {
                    const OnShare on(share);
                    saved = w.save(path, why);
                }
                EXPECT_TRUE(saved) << (over ? "over the old file: " : "a new file: ") << why.toStdString();
                EXPECT_TRUE(w.wrote(ReadFileBytes(path)));
                if (files.size() == 2) {
                    EXPECT_EQ(ReadFileBytes(path + QStringLiteral(".title")), "new title\n");
                }
                EXPECT_EQ(EverythingIn(folder.path()),
                          files);
            }
        }
    }
}

// On every share, a save that fails (the disk full as the file is synced)
// is refused with that cause, and leaves the old file as it was and nothing
// beside it.
TEST(SaveTarget, ARefusedSaveOnAShareInUserSpaceLeavesNothing)
{
    const platform::Sheet sheet = SmallSheet();
    for (const ShareAnswers& share : kShares) {
        for (const Writer& w : Writers(sheet, QString())) {
            SCOPED_TRACE(testing::Message() << share.name << ", " << w.name);
            TestFolder folder;
            const QString path = folder.file(QStringLiteral("F"));
            const QStringList files = FilesOf(w);
            for (const QString& file : files)
                WriteFileBytes(folder.file(file), kOld);
            QString why;
            bool saved = true;
            {
                const OnShare on(share);
                syncFails = true;
                saved = w.save(path, why);
                syncFails = false;
            }
            EXPECT_FALSE(saved);
            EXPECT_TRUE(why.contains(platform::FileErrorText(ENOSPC))) << why.toStdString();
            EXPECT_EQ(ReadFileBytes(path), kOld);
            EXPECT_EQ(EverythingIn(folder.path()),
                      files);
        }
    }
}

// Runs `checks` in a child of its own mount namespace, where /proc shows
// nothing of the system's (an empty memory file system covers it), as in a
// chroot or a container without it; the faults it finds, one a line.
// `hidden` says whether the system let the test hide /proc.
QString WithoutProc(const std::function<QStringList()>& checks, bool& hidden)
{
    int told[2];
    if (::pipe(told) != 0)
        return QStringLiteral("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(told[0]);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", "/proc", "tmpfs", 0, "size=16k") != 0)
            ::_exit(2);
        QStringList faults;
        if (QFileInfo::exists(QStringLiteral("/proc/self/fd")))
            faults << QStringLiteral("/proc is still there");
        else
            faults << checks();
        const QByteArray text = faults.join(u'\n').toUtf8();
        (void)!::write(told[1], text.constData(), size_t(text.size()));
        ::_exit(0);
    }
    ::close(told[1]);
    const QByteArray text = ReadToEnd(told[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    hidden = !(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    if (!WIFEXITED(status))
        return QStringLiteral("the child stopped with signal %1").arg(WTERMSIG(status));
    return QString::fromUtf8(text);
}

// Without /proc, every writer saves over an old file and keeps its access
// list, user attribute and mode (or none where it had none), and gives a new
// file in a folder with a default access list what any new file gets there.
// Where the system shows no path to the workbook's temporary, its writer
// takes the folder's own path, but only where no other user may turn it
// elsewhere (a folder others may write refuses it, with the reason; a sticky
// one does not).
TEST(SaveTarget, EveryWriterSavesWithoutProc)
{
    const Umask usual(022);
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString shared = folder.file(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    const QByteArray acl = AccessList(6, 6, 65534, 4, 6, 0);
    if (!GiveDefaultAccessList(shared, acl))
        GTEST_SKIP() << "the test folder's file system keeps no access list: " << std::strerror(errno);
    const QByteArray inherited = MadeByAnotherProgram(shared + QStringLiteral("/made by another program"));
    ASSERT_FALSE(inherited.isEmpty());
    const QString open = folder.file(QStringLiteral("open to all"));
    const QString sticky = folder.file(QStringLiteral("sticky"));
    for (const auto& [dir, mode] : {std::pair{open, mode_t(0777)}, std::pair{sticky, mode_t(01777)}}) {
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), mode), 0);
    }
    const QByteArray origin = "from the office";

    const auto checks = [&] {
        QStringList faults;
        const auto expect = [&faults](bool holds, const char* writer, const QString& what) {
            if (!holds)
                faults << QStringLiteral("%1: %2").arg(QString::fromLatin1(writer), what);
        };
        for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
            const QString path = folder.file(QStringLiteral("Shared"));
            const QByteArray native = QFile::encodeName(path);
            QString why;
            // An old file with an access list and a user attribute.
            QFile::remove(path);
            WriteFileBytes(path, kOld);
            ::setxattr(native.constData(), "user.origin", origin.constData(), size_t(origin.size()), 0);
            ::setxattr(native.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0);
            expect(w.save(path, why), w.name, QStringLiteral("not saved over a file with a list: ") + why);
            expect(w.wrote(ReadFileBytes(path)), w.name, QStringLiteral("not written"));
            expect(Attribute(path, "user.origin") == origin, w.name, QStringLiteral("the user attribute is lost"));
            expect(Attribute(path, "system.posix_acl_access") == acl, w.name, QStringLiteral("the access list is lost"));
            expect((ModeOf(path) & 07777) == 0660, w.name, QStringLiteral("the mode is not kept"));
            // An old file without them.
            QFile::remove(path);
            WriteFileBytes(path, kOld);
            ::chmod(native.constData(), 0640);
            expect(w.save(path, why), w.name, QStringLiteral("not saved over a plain file: ") + why);
            expect(w.wrote(ReadFileBytes(path)), w.name, QStringLiteral("not written over a plain file"));
            expect((ModeOf(path) & 07777) == 0640, w.name, QStringLiteral("the mode 0640 is not kept"));
            expect(Attribute(path, "system.posix_acl_access").isEmpty(), w.name, QStringLiteral("a list was added"));
            QFile::remove(path);
            QFile::remove(path + QStringLiteral(".title"));
            // A new file in a folder with a default list.
            const QString fresh = shared + QStringLiteral("/F");
            expect(w.save(fresh, why), w.name, QStringLiteral("no new file in the shared folder: ") + why);
            expect(Attribute(fresh, "system.posix_acl_access") == inherited, w.name,
                   QStringLiteral("the new file lacks the folder's list"));
            expect((ModeOf(fresh) & 07777) == 0660, w.name, QStringLiteral("the new file's mode is not the folder's"));
            QFile::remove(fresh);
            QFile::remove(fresh + QStringLiteral(".title"));
        }
        // The workbook, in a folder all may write and in a sticky one.
        QString why;
        const QString book = open + QStringLiteral("/F.xlsx");
        WriteFileBytes(book, kOld);
        expect(!sheet.SaveXlsx(book, &why) && why == book + QStringLiteral(": ") + platform::NoSteadyPathText(),
               "a workbook", QStringLiteral("saved, or another reason, in a folder all may write: ") + why);
        expect(ReadFileBytes(book) == kOld, "a workbook", QStringLiteral("the old one is not kept"));
        const QStringList left = QDir(open).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        expect(left == QStringList{QStringLiteral("F.xlsx")}, "a workbook", QStringLiteral("left: ") + left.join(u' '));
        expect(sheet.SaveXlsx(sticky + QStringLiteral("/F.xlsx"), &why), "a workbook",
               QStringLiteral("not saved in a sticky folder: ") + why);
        return faults;
    };
    bool hidden = false;
    const QString faults = WithoutProc(checks, hidden);
    if (!hidden)
        GTEST_SKIP() << "the system does not let the tests hide /proc";
    EXPECT_EQ(faults.toStdString(), "");
}

// Without /proc, a file this user may write but not read cannot have its
// attributes read, nor can a folder he may not read show what it gives new
// files: the save is refused with that cause, and nothing is changed.
TEST(SaveTarget, WithoutProcAnUnreadableFileOrFolderIsSaidSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's view is taken only by root";
    TestFolder folder;
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()).constData(), 0711), 0);
    const QString own = folder.file(QStringLiteral("his"));
    const QString dropBox = folder.file(QStringLiteral("drop box"));
    for (const QString& dir : {own, dropBox}) {
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_EQ(::chown(QFile::encodeName(dir).constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(dropBox).constData(), 0300), 0);
    const QString path = own + QStringLiteral("/F");
    WriteFileBytes(path, kOld);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0200), 0);

    const auto checks = [&] {
        QStringList faults;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            return QStringList{QStringLiteral("no other user")};
        QString why;
        const platform::SaveResult old = platform::SaveFile(path, "new content\n");
        if (old.ok || old.error != platform::FileErrorText(platform::kFileAttributesUnreadable))
            faults << QStringLiteral("a file that cannot be read: ") + old.error;
        const platform::SaveResult fresh = platform::SaveFile(dropBox + QStringLiteral("/F"), "new content\n");
        if (fresh.ok || fresh.error != platform::FileErrorText(platform::kFolderAttributesUnreadable))
            faults << QStringLiteral("a folder that cannot be read: ") + fresh.error;
        return faults;
    };
    bool hidden = false;
    const QString faults = WithoutProc(checks, hidden);
    if (!hidden)
        GTEST_SKIP() << "the system does not let the tests hide /proc";
    EXPECT_EQ(faults.toStdString(), "");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(ReadFileBytes(path), kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(dropBox).constData(), 0700), 0);
    EXPECT_EQ(QDir(dropBox).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(own).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("F")});
}

// The folder of a file being saved is removed (with all in it) right after
// the save checked its path, as its temporary is synced, or just before the
// rename: every writer of a single file says that the folder is gone.
TEST(SaveTarget, AFolderRemovedDuringASaveIsSaidToBeGone)
{
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString dir = folder.file(QStringLiteral("gone"));
    const auto remove = [&] { ASSERT_TRUE(QDir(dir).removeRecursively()); };
    for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
        if (QByteArray(w.name).contains("title"))
            continue;
        for (const char* when : {"resolved", "synced", "renamed"}) {
            SCOPED_TRACE(testing::Message() << w.name << ", removed when " << when);
            for (const bool exists : {false, true}) {
                ASSERT_TRUE(QDir().mkpath(dir));
                if (exists)
                    WriteFileBytes(dir + QStringLiteral("/F"), kOld);
                if (std::strcmp(when, "resolved") == 0)
                    platform::SetSaveResolvedHook([&](const QString&) { remove(); });
                else if (std::strcmp(when, "synced") == 0)
                    platform::SetSaveResolvedHook([&](const QString&) { beforeSync = [&](int) { remove(); }; });
                else
                    platform::SetSaveResolvedHook([&](const QString&) { beforeRename = [&](int, const char*) { remove(); }; });
                QString why;
                const bool saved = w.save(dir + QStringLiteral("/F"), why);
                platform::SetSaveResolvedHook({});
                beforeSync = {};
                beforeRename = {};
                EXPECT_FALSE(saved);
                EXPECT_TRUE(why.endsWith(platform::FileErrorText(platform::kFolderRemoved))) << why.toStdString();
                EXPECT_FALSE(QFileInfo::exists(dir));
            }
        }
    }
}

// The same on a file system in user space, which shows a removed folder held
// open as a node it knows no more, or with its old count of links: the save
// still says that the folder is gone, not that a file is missing.
TEST(SaveTarget, AFolderRemovedOnAFileSystemInUserSpaceIsSaidToBeGone)
{
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    const QString dir = folder.file(QStringLiteral("gone"));
    for (const RemovedFolder shown : {RemovedFolder::Unknown, RemovedFolder::StillCounted}) {
        for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
            if (QByteArray(w.name).contains("title"))
                continue;
            for (const bool atRename : {false, true}) {
                SCOPED_TRACE(testing::Message() << int(shown) << ", " << w.name << (atRename ? ", at the rename" : ", resolved"));
                ASSERT_TRUE(QDir().mkpath(dir));
                WriteFileBytes(dir + QStringLiteral("/F"), kOld);
                const auto remove = [&] { EXPECT_TRUE(QDir(dir).removeRecursively()); };
                if (atRename)
                    platform::SetSaveResolvedHook([&](const QString&) { beforeRename = [&](int, const char*) { remove(); }; });
                else
                    platform::SetSaveResolvedHook([&](const QString&) { remove(); });
                removedFolder = shown;
                QString why;
                const bool saved = w.save(dir + QStringLiteral("/F"), why);
                removedFolder = RemovedFolder::AsTheSystem;
                platform::SetSaveResolvedHook({});
                beforeRename = {};
                EXPECT_FALSE(saved);
                EXPECT_TRUE(why.endsWith(platform::FileErrorText(platform::kFolderRemoved))) << why.toStdString();
            }
        }
    }
}

// Two programs (two installs over one shared folder) each save one file, with
// one writer, many times at once: the faults seen, one a line (the first
// failure of each program and how many failed). The file left must be one
// program's last save, whole.
QStringList TwoProgramsSaveAtOnce(const Writer& w, const QString& path, int saves)
{
    QStringList faults;
    int go[2];
    int told[2];
    if (::pipe(go) != 0 || ::pipe(told) != 0)
        return {QStringLiteral("no pipe")};
    pid_t programs[2];
    for (int program = 0; program < 2; ++program) {
        programs[program] = ::fork();
        if (programs[program] == 0) {
            ::close(go[1]);
            ::close(told[0]);
            char byte = 0;
            (void)!::read(go[0], &byte, 1);
            int failed = 0;
            QString first;
            for (int save = 0; save < saves; ++save) {
                QString why;
                if (!w.save(path, why) && failed++ == 0)
                    first = why;
            }
            if (failed > 0) {
                const QByteArray text = QStringLiteral("%1: program %2, %3 of %4 saves failed, the first: %5\n")
                                            .arg(QString::fromLatin1(w.name)).arg(program).arg(failed).arg(saves).arg(first)
                                            .toUtf8();
                (void)!::write(told[1], text.constData(), size_t(text.size()));
            }
            ::_exit(0);
        }
    }
    ::close(go[0]);
    ::close(told[1]);
    ::close(go[1]);   // both start at once
    const QByteArray text = ReadToEnd(told[0]);
    for (const pid_t program : programs) {
        int status = 0;
        if (program < 0 || ::waitpid(program, &status, 0) != program || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            faults << QStringLiteral("%1: a program did not end well").arg(QString::fromLatin1(w.name));
    }
    faults << QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts);
    const QByteArray left = ReadFileBytes(path);
    // A whole PDF ends with its end mark, a whole workbook with its
    // archive's directory end.
    const bool whole = left.startsWith("%PDF-")  ? left.lastIndexOf("%%EOF") >= left.size() - 16
                       : left.startsWith("PK") ? left.lastIndexOf(QByteArray("PK\x05\x06", 4)) == left.size() - 22
                                               : true;
    if (!w.wrote(left) || !whole)
        faults << QStringLiteral("%1: the file left is not a whole save").arg(QString::fromLatin1(w.name));
    const QStringList beside = QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden);
    if (beside != QStringList{QFileInfo(path).fileName()})
        faults << QStringLiteral("%1: left beside: %2").arg(QString::fromLatin1(w.name), beside.join(u' '));
    return faults;
}

// Two installs saving one workbook, one PDF or one single file at once, over
// and over (with /proc, and where the system shows none): every save of
// either succeeds, and the file left is one of them, whole.
TEST(SaveTarget, TwoProgramsSavingOneFileWithAnyWriterBothSucceedEveryTime)
{
    TestFolder folder;
    const platform::Sheet sheet = SmallSheet();
    for (const bool proc : {true, false}) {
        const auto checks = [&] {
            QStringList faults;
            for (const Writer& w : Writers(sheet, folder.file(QStringLiteral("StudySave.jnl")))) {
                if (QByteArray(w.name).contains("title"))
                    continue;   // the pair: see TwoProgramsSavingOneStudyTogetherBothSucceedEveryTime
                const QString dir = folder.file(QStringLiteral("shared %1").arg(proc));
                QDir(dir).removeRecursively();
                QDir().mkpath(dir);
                const QString path = dir + QStringLiteral("/F");
                WriteFileBytes(path, kOld);
                faults << TwoProgramsSaveAtOnce(w, path, 150);
            }
            return faults;
        };
        SCOPED_TRACE(proc ? "with /proc" : "without /proc");
        bool hidden = true;
        const QString faults = proc ? checks().join(u'\n') : WithoutProc(checks, hidden);
        if (!hidden)
            continue;   // the system did not let the test hide /proc
        EXPECT_EQ(faults.toStdString(), "");
    }
}

} // namespace
