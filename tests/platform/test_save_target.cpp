// Every writer of the program treats the file it replaces alike, as the user
// made it: a single file, a study with its title file, a PDF and a workbook
// follow a link and leave it a link, keep the permission bits exactly (under
// the usual umask too, special bits included) and the owner, and refuse a
// read-only file or a name that holds a pipe. Two programs saving one file at
// once both succeed; a name that holds pattern characters has its stale
// temporaries removed; and a save that finds no free temporary name says so.
#include "TestSupport.h"

#include "platform/FileErrors.h"
#include "platform/Printers.h"
#include "platform/SaveFile.h"
#include "platform/SaveTarget.h"
#include "platform/SaveTogether.h"
#include "platform/Sheet.h"
#include "platform/TemporaryBeside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// The moment between a save's making of its temporary and its locking of
// it, when another program's sweep may take the new file for a stale one:
// the sweep holds it locked for a moment, then removes it. Armed with a
// path, the flock of this test program removes the file there first, as that
// sweep would once done; armed to find the lock held, it fails as a lock that
// the sweep holds makes it fail.
namespace {
QByteArray sweptBeforeLock;
bool heldBySweep = false;
}

extern "C" int flock(int fd, int operation)
{
    using Flock = int (*)(int, int);
    static const Flock system = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    if (!sweptBeforeLock.isEmpty()) {
        ::unlink(sweptBeforeLock.constData());
        sweptBeforeLock.clear();
    }
    if (heldBySweep) {
        heldBySweep = false;
        errno = EWOULDBLOCK;
        return -1;
    }
    return system(fd, operation);
}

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

mode_t ModeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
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

} // namespace
