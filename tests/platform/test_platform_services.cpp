// Beeps, waits, folders, settings, the single-instance lock, documents and the
// sunken edge.
#include "LockFileSupport.h"
#include "PrintDialogSupport.h"
#include "TestSupport.h"

#include "platform/Beep.h"
#include "platform/Documents.h"
#include "platform/Folders.h"
#include "platform/Printers.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "platform/Wait.h"
#include "platform/Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <limits>
#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Exercises the platform layer's services against a temporary folder, which TestFolder makes the
// program and user data folder for as long as it lives, so that locks, settings and documents land
// there. The lock tests use real child processes, then lock files written by hand that play other
// machines on a share. Openers, probes, printers and the held lock belong to the whole process, so
// tests that set them put them back before they end.
TEST(Beep, CountsEveryBeepAlsoWhenSilent)
{
    // Nothing in this test resets the counter before the two beeps, so it must stand at zero by
    // the time they sound.
    TestFolder folder;
    platform::Beep();
    platform::Beep();
    EXPECT_EQ(platform::BeepCount(), 2);
    platform::ResetBeepCount();
    EXPECT_EQ(platform::BeepCount(), 0);
}

TEST(WaitSeconds, RunsPendingEventsAndLastsTheRequestedTime)
{
    // Zero, a negative time and NaN all mean no wait, but pending events must still run. NaN is
    // false in every ordered comparison, so a loop that tests the time the wrong way round would
    // not end.
    const struct {
        double seconds;
        qint64 atLeastMs, belowMs;
    } cases[] = {
        {0.0, 0, 200},
        {-1.0, 0, 200},
        {std::numeric_limits<double>::quiet_NaN(), 0, 200},
        {0.08, 80, 1000},
    };
    for (const auto& c : cases) {
        bool ran = false;
        // This timer fires only if the wait itself handles events, since nothing else here runs
        // the event loop.
        QTimer::singleShot(0, [&] { ran = true; });
        QElapsedTimer timer;
        timer.start();
        platform::WaitSeconds(c.seconds);
        const qint64 elapsed = timer.elapsed();
        EXPECT_TRUE(ran) << c.seconds;
        EXPECT_GE(elapsed, c.atLeastMs) << c.seconds;
        EXPECT_LT(elapsed, c.belowMs) << c.seconds;
    }
}

TEST(WaitSeconds, EndsEarlyWhenStopAsks)
{
    bool fired = false;
    // The flag is set by a timer, so the wait must both run events and ask the stop function again
    // afterwards. Without either, it would last the full 30 seconds and break the 5 second limit.
    QTimer::singleShot(20, [&] { fired = true; });
    QElapsedTimer timer;
    timer.start();
    platform::WaitSeconds(30.0, [&] { return fired; });
    EXPECT_TRUE(fired);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(Folders, SetFoldersWinAndAnEmptyOneRestoresTheDefault)
{
    // Read before the TestFolder exists, so that the check after its scope can tell that the
    // default came back.
    const QString programDefault = platform::ProgramFolder();
    EXPECT_EQ(programDefault, QCoreApplication::applicationDirPath());
    {
        TestFolder folder;
        EXPECT_EQ(platform::ProgramFolder(), folder.path());
        EXPECT_EQ(platform::UserDataFolder(), folder.path());
        platform::SetProgramFolder(folder.path() + "/");
        EXPECT_EQ(platform::ProgramFolder(), folder.path()) << "trailing separator kept";
    }
    EXPECT_EQ(platform::ProgramFolder(), programDefault);
    EXPECT_FALSE(platform::UserDataFolder().isEmpty());
}

TEST(Settings, ValuesLiveInTheIniFileAndSurviveAReopen)
{
    TestFolder folder;
    EXPECT_EQ(platform::SettingsFilePath(), folder.file("settings.ini"));
    EXPECT_EQ(platform::SettingValue("DesignerListKey", "default").toString(), QStringLiteral("default"));
    platform::SetSettingValue("DesignerListKey", "κλειδί");
    platform::SetSettingValue("Printing/DefaultPrinter", "PDF");
    platform::SetSettingValue("Gone", 1);
    platform::RemoveSetting("Gone");

    // Another reader of the file sees the values at once.
    QSettings file(folder.file("settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(file.value("DesignerListKey").toString(), QStringLiteral("κλειδί"));
    EXPECT_EQ(file.value("Printing/DefaultPrinter").toString(), QStringLiteral("PDF"));
    EXPECT_FALSE(file.contains("Gone"));

    // Setting the same file again must find the stored value, while another file starts without
    // it. With no default passed, a missing key gives an invalid QVariant.
    platform::SetSettingsFile(folder.file("settings.ini"));
    EXPECT_EQ(platform::SettingValue("DesignerListKey").toString(), QStringLiteral("κλειδί"));
    platform::SetSettingsFile(folder.file("other.ini"));
    EXPECT_FALSE(platform::SettingValue("DesignerListKey").isValid());
}

TEST(SingleInstance, TheProgramFolderIsLockedForTheLifeOfTheProcess)
{
    using Status = platform::InstanceLock::Status;
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("Vantora.lock"));
    EXPECT_EQ(platform::SingleInstanceLockPath(QStringLiteral("Vantora")), path);
    // A name cannot lead the lock out of the program folder.
    EXPECT_EQ(QFileInfo(platform::SingleInstanceLockPath("../../x")).absolutePath(), folder.path());

    // Another process holds it for as long as it lives, and not a moment
    // longer: a process killed with the lock held gives it back.
    int told[2];
    // The child reports through this pipe once it has tried to take the lock. Without it the
    // parent could try first and take the lock itself.
    ASSERT_EQ(::pipe(told), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child then sleeps until it is killed and never releases the lock, so only the end of
        // the process can free it. The _exit keeps a woken child from running on into the parent's
        // tests.
        const bool held = platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status == Status::Held;
        (void)!::write(told[1], held ? "h" : "-", 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(told[0], &byte, 1), 1);
    ::close(told[0]);
    ::close(told[1]);
    EXPECT_EQ(byte, 'h');
    // Tried twice, since a refused start must leave nothing behind that changes the next answer.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status, Status::HeldByAnother);
    ::kill(pid, SIGKILL);
    // The kill only sends the signal. The lock is sure to be free only once the child has ended,
    // so the parent waits for that before it tries again.
    ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
    EXPECT_EQ(platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status, Status::Held);
    EXPECT_EQ(platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status, Status::Held);   // again: no-op
    platform::ReleaseSingleInstanceLock();
    EXPECT_TRUE(QFileInfo(path).isFile()) << "the lock file stays, so that every process locks the same file";
}

TEST(SingleInstance, AProgramFolderThatCannotHoldTheLockIsReported)
{
    using Status = platform::InstanceLock::Status;
    TestFolder folder;
    const QString path = platform::SingleInstanceLockPath(QStringLiteral("Vantora"));

    // A folder, a pipe or a link at the lock's name: refused, the link's
    // target untouched.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Vantora.lock")));
    platform::InstanceLock lock = platform::AcquireSingleInstanceLock(QStringLiteral("Vantora"));
    EXPECT_EQ(lock.status, Status::Failed);
    EXPECT_EQ(lock.path, path);
    EXPECT_EQ(lock.error, QStringLiteral("Το όνομα ανήκει σε φάκελο"));
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("Vantora.lock")));

    // Opening a pipe for reading or writing alone normally waits for its other end, so a start
    // that did this would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status, Status::Failed);
    ASSERT_TRUE(QFile::remove(path));

    const QString target = folder.file(QStringLiteral("target"));
    // The content shows afterwards whether the start wrote through the link into this file.
    WriteFileBytes(target, "kept");
    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_EQ(platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status, Status::Failed);
    EXPECT_EQ(ReadFileBytes(target), "kept");
    ASSERT_TRUE(QFile::remove(path));

    // Root may write to a folder whatever its mode says, so the refusal can be tested only as
    // another user.
    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        lock = platform::AcquireSingleInstanceLock(QStringLiteral("Vantora"));
        // The write permission comes back before the checks, because no file in the folder can be
        // removed without it.
        QFile::setPermissions(folder.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(lock.status, Status::Failed);
        EXPECT_EQ(lock.error, QStringLiteral("Δεν υπάρχει δικαίωμα πρόσβασης"));
    }
    platform::ReleaseSingleInstanceLock();
}

// On a share whose file locks do not reach other machines, the lock file
// names its holder, and what it names decides: a holder that keeps it fresh
// refuses the start, one that stopped without giving it back may be taken
// over, and one that names nobody running, or a process of this machine that
// ended, is taken at once.
TEST(SingleInstance, OnAShareTheLockFileSaysWhoHoldsIt)
{
    using Status = platform::InstanceLock::Status;
    // The limits below follow from these two: a start that need not watch the record must end in
    // under 400 ms (half of 800), and one that has to watch it takes at least 800 ms.
    constexpr int kFreshMs = 100, kStaleMs = 800;
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    // A process number means something only within one start of one machine. The case with this
    // process's own number but another boot id is therefore taken at once, although a process of
    // that number is running.
    const QByteArray id = QSysInfo::machineUniqueId(), boot = QSysInfo::bootUniqueId();
    const qint64 now = std::time(nullptr);
    // A process of this machine that has ended.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    // Waiting also clears the ended child from the process table. Until then its number would
    // still look like that of an existing process.
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    struct Case {
        const char* what;
        QByteArray before;   // the lock file as the start finds it (none: no file)
        Status status;       // what the start gives
        bool atOnce;         // without watching it for a stale interval
        bool thisMachine;
    };
    // The record given back is padded with spaces to 511 bytes plus a line end, which makes 512,
    // the same size a held record must have below. The parent process serves as the running
    // holder: it is alive, on this machine and not this process, but it never refreshes the
    // record.
    const std::vector<Case> cases = {
        {"no lock file", QByteArray(), Status::Held, true, false},
        {"an empty one, as an older program leaves it", "", Status::Held, true, false},
        {"one given back", QByteArray("Vantora lock\nfree\n").leftJustified(511, ' ') + '\n', Status::Held, true, false},
        {"a process of this machine that ended", LockRecord(host, ended, 7, now, id, boot), Status::Held, true, false},
        {"this machine before it started again", LockRecord(host, ::getpid(), 7, now, id, "another-boot"), Status::Held,
         true, false},
        {"another machine that stopped an hour ago", LockRecord("ΓΡΑΦΕΙΟ-2", 4242, 900, now - 3600), Status::Stale,
         false, false},
        {"another machine that stopped just now", LockRecord("office-2", 4242, 900, now), Status::Stale, false, false},
        {"a running process of this machine that keeps it no longer fresh", LockRecord(host, ::getppid(), 3, now, id, boot),
         Status::Stale, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        LockAsOnAShare share(kFreshMs, kStaleMs);
        const QString path = platform::SingleInstanceLockPath(QStringLiteral("Vantora"));
        // Tests for null, not for empty: QByteArray() means that no file is made, while "" is
        // empty but not null and leaves a file of zero bytes.
        if (!c.before.isNull())
            WriteFileBytes(path, c.before);
        QElapsedTimer clock;
        clock.start();
        platform::InstanceLock lock = platform::AcquireSingleInstanceLock(QStringLiteral("Vantora"));
        EXPECT_EQ(lock.status, c.status);
        if (c.atOnce)
            EXPECT_LT(clock.elapsed(), kStaleMs / 2);
        else
            EXPECT_GE(clock.elapsed(), kStaleMs);
        if (c.status == Status::Stale) {
            // The takeover is given the lock as it was judged, so that it can tell whether the
            // record has changed since then.
            const platform::InstanceLock judged = lock;
            // The name starts at byte 21: "Vantora lock" and its line end take 13 bytes and
            // "machine=" takes 8. For "office-2" the next line end is at 29, so 29 - 21 = 8 bytes
            // are taken. Positions count bytes, not characters, hence the conversion from UTF-8
            // only after the cut.
            EXPECT_EQ(lock.machine, QString::fromUtf8(c.before.mid(21, c.before.indexOf('\n', 21) - 21)));
            EXPECT_EQ(lock.thisMachine, c.thisMachine);
            EXPECT_EQ(ReadFileBytes(path), c.before) << "nothing is written before the user says so";
            lock = platform::TakeOverSingleInstanceLock(judged);
            EXPECT_EQ(lock.status, Status::Held);
        }
        // Held: the file names this machine and process, kept fresh.
        const QByteArray held = ReadFileBytes(path);
        EXPECT_EQ(held.size(), 512);
        EXPECT_TRUE(held.contains("\nmachine=" + host + "\n")) << held.constData();
        EXPECT_TRUE(held.contains("\nprocess=" + QByteArray::number(::getpid()) + "\n"));
        // Three refresh intervals, 300 ms, leave time for at least one rewrite even if a refresh
        // comes late. The record must then differ from the one just read.
        QThread::msleep(3 * kFreshMs);
        EXPECT_NE(ReadFileBytes(path), held) << "kept fresh";
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("Vantora.lock")})
            << "the claim goes once the lock is taken";
        if (c.before.isNull()) {
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
            // The mask can be read only by setting it, so it is set to 0 and put back at once.
            // With a mask of 022 the file's mode must be 0666 & ~022 = 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "a new lock file gets what any new file gets";
        }
        // Given back: it names nobody, and the next start takes it at once.
        platform::ReleaseSingleInstanceLock();
        EXPECT_TRUE(ReadFileBytes(path).startsWith("Vantora lock\nfree\n"));
        clock.restart();
        EXPECT_EQ(platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status, Status::Held);
        EXPECT_LT(clock.elapsed(), kStaleMs / 2);
    }
}

// A machine that keeps its record fresh refuses every start, named, and its
// record is never written over; one that comes back while the user is asked
// keeps its lock.
TEST(SingleInstance, OnAShareAMachineThatKeepsItsLockFreshKeepsIt)
{
    using Status = platform::InstanceLock::Status;
    TestFolder folder;
    LockAsOnAShare share(100, 800);
    const QString path = platform::SingleInstanceLockPath(QStringLiteral("Vantora"));
    {
        // The inner scope bounds the life of the other holder. After it the record stays in the
        // folder but is no longer refreshed, which the second half of the test needs.
        OtherMachineHolding other(path, "ΓΡΑΦΕΙΟ-2", 100);
        QElapsedTimer clock;
        clock.start();
        const platform::InstanceLock lock = platform::AcquireSingleInstanceLock(QStringLiteral("Vantora"));
        EXPECT_EQ(lock.status, Status::HeldByAnother);
        EXPECT_EQ(lock.machine, QStringLiteral("ΓΡΑΦΕΙΟ-2"));
        EXPECT_FALSE(lock.thisMachine);
        EXPECT_GT(lock.lastFresh, 0);
        EXPECT_LT(clock.elapsed(), 800) << "a fresh lock is seen as such within a few of its refreshes";
        EXPECT_TRUE(ReadFileBytes(path).contains("machine=ΓΡΑΦΕΙΟ-2\n"));
    }
    // It stopped: stale. It comes back before the user answers: its lock is
    // not taken.
    platform::InstanceLock stale = platform::AcquireSingleInstanceLock(QStringLiteral("Vantora"));
    ASSERT_EQ(stale.status, Status::Stale);
    // The new beat, 100000, is the sign of life: the record is no longer the one that was judged
    // stale, so the takeover must refuse. The file shows the beat padded with zeros to 20 digits.
    WriteInPlace(path, LockRecord("ΓΡΑΦΕΙΟ-2", 4242, 100000, std::time(nullptr)));
    const platform::InstanceLock lock = platform::TakeOverSingleInstanceLock(stale);
    EXPECT_EQ(lock.status, Status::HeldByAnother);
    EXPECT_EQ(lock.machine, QStringLiteral("ΓΡΑΦΕΙΟ-2"));
    EXPECT_TRUE(ReadFileBytes(path).contains("beat=00000000000000100000\n"));
    platform::ReleaseSingleInstanceLock();
    EXPECT_TRUE(ReadFileBytes(path).contains("machine=ΓΡΑΦΕΙΟ-2\n")) << "a refused start gives back nothing";
}

// The holder that finds its lock file taken over (it stood still past the
// stale interval and another machine's user took it) stops writing there, and
// does not give back what is not its own; a child process shares the lock
// without keeping it fresh or giving it back.
TEST(SingleInstance, OnAShareALockTakenOverIsLeftToItsNewHolder)
{
    using Status = platform::InstanceLock::Status;
    TestFolder folder;
    LockAsOnAShare share(50, 400);
    const QString path = platform::SingleInstanceLockPath(QStringLiteral("Vantora"));
    ASSERT_EQ(platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status, Status::Held);
    // The child inherits the parent's memory and with it the belief that it holds the lock. Its
    // release must do nothing, which the check for the parent's process number confirms after the
    // child has ended.
    const pid_t child = ::fork();
    if (child == 0) {
        platform::ReleaseSingleInstanceLock();
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    EXPECT_TRUE(ReadFileBytes(path).contains("process=" + QByteArray::number(::getpid()) + "\n"));
    const QByteArray theirs = LockRecord("office-2", 4242, 1, std::time(nullptr));
    // Replaces the record while this process still counts itself as the holder, as a takeover from
    // another machine would.
    WriteInPlace(path, theirs);
    // Six refresh intervals of 50 ms pass, enough for a holder that did not look first to write
    // its own record over the new one.
    QThread::msleep(300);
    EXPECT_EQ(ReadFileBytes(path), theirs);
    platform::ReleaseSingleInstanceLock();
    EXPECT_EQ(ReadFileBytes(path), theirs);
}

// A start killed while it claimed the lock leaves its claim: the next start
// waits it out, for a stale interval, then takes the lock.
TEST(SingleInstance, OnAShareAClaimLeftByAKilledStartIsTakenAway)
{
    using Status = platform::InstanceLock::Status;
    TestFolder folder;
    LockAsOnAShare share(100, 600);
    // A claim is a folder beside the lock, here with one file in it. Both have to go, or the
    // listing at the end would show more than the lock file.
    const QString claim = platform::SingleInstanceLockPath(QStringLiteral("Vantora")) + QStringLiteral(".claim-0");
    ASSERT_TRUE(QDir().mkpath(claim));
    WriteFileBytes(claim + QStringLiteral("/00000000000000000000000000000042"), "");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status, Status::Held);
    // The lower limit shows that the claim was waited out for the whole stale interval and not
    // removed on sight, since its owner could still be at work.
    EXPECT_GE(clock.elapsed(), 600);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Vantora.lock")});
}

TEST(Documents, OpensExistingFilesOnlyThroughTheOpener)
{
    TestFolder folder;
    QStringList opened;
    bool answer = true;
    // Both variables are captured by reference, so changing the answer between calls changes what
    // the opener reports, and OpenDocument must pass that on.
    platform::SetDocumentOpener([&](const QString& path) {
        opened << path;
        return answer;
    });
    WriteFileBytes(folder.file("Vantora.pdf"), QByteArray());

    EXPECT_TRUE(platform::OpenDocument(folder.file("Vantora.pdf")));
    answer = false;
    EXPECT_FALSE(platform::OpenDocument(folder.file("Vantora.pdf")));
    EXPECT_FALSE(platform::OpenDocument(folder.file("Missing.pdf")));
    EXPECT_FALSE(platform::OpenDocument(folder.path()));   // a folder is no document
    EXPECT_FALSE(platform::OpenDocument(QString()));
    // Cleared before the local variables that the opener refers to go out of scope.
    platform::SetDocumentOpener({});
    // Two entries for five calls: the missing file, the folder and the empty path were turned down
    // without reaching the opener.
    EXPECT_EQ(opened, QStringList({folder.file("Vantora.pdf"), folder.file("Vantora.pdf")}));
}

class EdgedWidget : public QWidget {
protected:
    // Qt lets a widget be painted on only while it handles a paint event, so the edge is drawn
    // from here.
    void paintEvent(QPaintEvent*) override { platform::DrawSunkenEdge(*this); }
};

TEST(DrawSunkenEdge, ShadowTopLeftLightBottomRightTwoPixelsWide)
{
    EdgedWidget w;
    QPalette palette = w.palette();
    // Each role gets a colour of its own, so an edge drawn with Mid or Midlight in place of Dark
    // or Light would show in the pixels.
    palette.setColor(QPalette::Window, Qt::gray);
    palette.setColor(QPalette::Dark, Qt::black);
    palette.setColor(QPalette::Light, Qt::white);
    palette.setColor(QPalette::Mid, Qt::darkGray);
    palette.setColor(QPalette::Midlight, Qt::lightGray);
    w.setPalette(palette);
    w.setAutoFillBackground(true);
    w.resize(60, 40);
    const QImage image = w.grab().toImage();
    const QRgb dark = QColor(Qt::black).rgb(), light = QColor(Qt::white).rgb();
    const QRgb background = QColor(Qt::gray).rgb();
    // The widget is 60 by 40, so the right edge covers columns 59 and 58 and the bottom edge rows
    // 39 and 38. The samples lie halfway along each side, away from the corners where the two
    // colours meet.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(image.pixel(i, 20), dark) << "left, line " << i;
        EXPECT_EQ(image.pixel(30, i), dark) << "top, line " << i;
        EXPECT_EQ(image.pixel(59 - i, 20), light) << "right, line " << i;
        EXPECT_EQ(image.pixel(30, 39 - i), light) << "bottom, line " << i;
    }
    EXPECT_EQ(image.pixel(30, 20), background) << "the inside is not painted over";
}

} // namespace

TEST(Documents, WithoutAViewerOfItsTypeNothingIsOpenedAndFalseComesBack)
{
    TestFolder folder;
    WriteFileBytes(folder.file("Vantora.pdf"), QByteArray());
    platform::SetDocumentOpener({});   // the desktop's own road
    QStringList asked;
    // The probe answers in place of the desktop, so the result does not depend on the viewers
    // installed on the machine.
    platform::SetViewerProbe([&](const QString& mime) {
        asked << mime;
        return false;
    });
    EXPECT_FALSE(platform::OpenDocument(folder.file("Vantora.pdf")));
    // Compared before the next call, which may ask the probe again and lengthen the list.
    EXPECT_EQ(asked, QStringList{QStringLiteral("application/pdf")});
    EXPECT_FALSE(platform::HasViewerFor(QStringLiteral("application/pdf")));
    platform::SetViewerProbe({});
}

TEST(Documents, ADesktopEntryOffersAViewerOnlyWhenItsProgramIsThere)
{
    TestFolder folder;
    const QString apps = folder.file("applications");
    QDir().mkpath(apps + QStringLiteral("/vendor"));
    const auto entry = [&](const QString& name, const QString& body) {
        WriteFileBytes(apps + QChar('/') + name, ("[Desktop Entry]\nType=Application\nName=X\n" + body).toUtf8());
    };
    const QString pdf = QStringLiteral("application/pdf");
    EXPECT_FALSE(platform::DesktopEntryOffers({apps}, pdf));   // no entries
    // Each of these entries falls short in one way: the first is for another type, the second
    // names a program that does not exist, and the third is complete but marked hidden.
    entry("text.desktop", "MimeType=text/plain;\nExec=sh %f\n");
    entry("gone.desktop", "MimeType=application/pdf;\nExec=/no/such/viewer %f\n");
    entry("hidden.desktop", "MimeType=application/pdf;\nExec=sh %f\nHidden=true\n");
    // Written without the helper, which would put the main group first. Here the type and the
    // command stand in an action's group and the main group has neither, so keys must be read by
    // group.
    WriteFileBytes(apps + QStringLiteral("/other.desktop"),
                   QByteArray("[Desktop Action x]\nMimeType=application/pdf;\nExec=sh\n[Desktop Entry]\nType=Application\n"));
    EXPECT_FALSE(platform::DesktopEntryOffers({apps}, pdf));
    EXPECT_FALSE(platform::DesktopEntryOffers({folder.file("none")}, pdf));
    // This one must be found although it lies in a subfolder, lists the type second and has
    // arguments after its program.
    entry("vendor/viewer.desktop", "MimeType=image/png;application/pdf;\nExec=sh -c true %U\n");
    // The folder that does not exist comes first, so a search that gave up there would miss the
    // viewer.
    EXPECT_TRUE(platform::DesktopEntryOffers({folder.file("none"), apps}, pdf));
    EXPECT_FALSE(platform::DesktopEntryOffers({apps}, QStringLiteral("application/x-other")));
}

// The "PDF" printer's file is only proposed in the printer dialog: choosing it
// writes nothing there. The PDF is written later, whole, by the save helper;
// an old file under the proposed name stays as it was.
TEST(PrintDialog, TheProposedPdfFileIsOnlyProposedNeverWritten)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("Μελέτη.pdf"));
    const QByteArray old = "%PDF-1.4 the old printout\n%%EOF\n";
    WriteFileBytes(path, old);
    platform::SetTestPrinters({{platform::kPdfPrinterName, QStringLiteral("PDF,FILE:")}}, platform::kPdfPrinterName);
    platform::SetPdfOutputFile(path);
    QString proposed;
    // The script's step operates the dialog and hands back the file name proposed in it. The empty
    // first argument leaves that name as it is, so it must equal the path set above.
    ModalScript modal{PdfPrinterWrites({}, &proposed)};
    QString printer = platform::kPdfPrinterName;
    QPrinter settings;
    EXPECT_TRUE(platform::ExecPrintDialog(printer, settings, nullptr));
    platform::ClearTestPrinters();
    EXPECT_EQ(proposed, path);
    EXPECT_EQ(platform::PdfOutputFile(), path);
    EXPECT_EQ(ReadFileBytes(path), old);
    QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    // The settings file lives in the same folder and may appear during the test, so it is left
    // out. Anything else beside the old PDF, hidden files included, would be the trace of a write.
    files.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("settings")); });
    EXPECT_EQ(files, QStringList{QStringLiteral("Μελέτη.pdf")});
}
