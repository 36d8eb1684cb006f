// Beeps, waits, folders, settings, the single-instance lock, documents and the
// sunken edge.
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
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <limits>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Beep, CountsEveryBeepAlsoWhenSilent)
{
    TestFolder folder;
    platform::Beep();
    platform::Beep();
    EXPECT_EQ(platform::BeepCount(), 2);
    platform::ResetBeepCount();
    EXPECT_EQ(platform::BeepCount(), 0);
}

TEST(WaitSeconds, RunsPendingEventsAndLastsTheRequestedTime)
{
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
    QTimer::singleShot(20, [&] { fired = true; });
    QElapsedTimer timer;
    timer.start();
    platform::WaitSeconds(30.0, [&] { return fired; });
    EXPECT_TRUE(fired);
    EXPECT_LT(timer.elapsed(), 5000);
}

TEST(Folders, SetFoldersWinAndAnEmptyOneRestoresTheDefault)
{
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
    ASSERT_EQ(::pipe(told), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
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
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status, Status::HeldByAnother);
    ::kill(pid, SIGKILL);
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

    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    EXPECT_EQ(platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status, Status::Failed);
    ASSERT_TRUE(QFile::remove(path));

    const QString target = folder.file(QStringLiteral("target"));
    WriteFileBytes(target, "kept");
    ASSERT_TRUE(QFile::link(target, path));
    EXPECT_EQ(platform::AcquireSingleInstanceLock(QStringLiteral("Vantora")).status, Status::Failed);
    EXPECT_EQ(ReadFileBytes(target), "kept");
    ASSERT_TRUE(QFile::remove(path));

    if (::geteuid() != 0) {
        ASSERT_TRUE(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        lock = platform::AcquireSingleInstanceLock(QStringLiteral("Vantora"));
        QFile::setPermissions(folder.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(lock.status, Status::Failed);
        EXPECT_EQ(lock.error, QStringLiteral("Δεν υπάρχει δικαίωμα πρόσβασης"));
    }
    platform::ReleaseSingleInstanceLock();
}

TEST(Documents, OpensExistingFilesOnlyThroughTheOpener)
{
    TestFolder folder;
    QStringList opened;
    bool answer = true;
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
    platform::SetDocumentOpener({});
    EXPECT_EQ(opened, QStringList({folder.file("Vantora.pdf"), folder.file("Vantora.pdf")}));
}

class EdgedWidget : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { platform::DrawSunkenEdge(*this); }
};

TEST(DrawSunkenEdge, ShadowTopLeftLightBottomRightTwoPixelsWide)
{
    EdgedWidget w;
    QPalette palette = w.palette();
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
    platform::SetViewerProbe([&](const QString& mime) {
        asked << mime;
        return false;
    });
    EXPECT_FALSE(platform::OpenDocument(folder.file("Vantora.pdf")));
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
    entry("text.desktop", "MimeType=text/plain;\nExec=sh %f\n");
    entry("gone.desktop", "MimeType=application/pdf;\nExec=/no/such/viewer %f\n");
    entry("hidden.desktop", "MimeType=application/pdf;\nExec=sh %f\nHidden=true\n");
    WriteFileBytes(apps + QStringLiteral("/other.desktop"),
                   QByteArray("[Desktop Action x]\nMimeType=application/pdf;\nExec=sh\n[Desktop Entry]\nType=Application\n"));
    EXPECT_FALSE(platform::DesktopEntryOffers({apps}, pdf));
    EXPECT_FALSE(platform::DesktopEntryOffers({folder.file("none")}, pdf));
    entry("vendor/viewer.desktop", "MimeType=image/png;application/pdf;\nExec=sh -c true %U\n");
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
    ModalScript modal{PdfPrinterWrites({}, &proposed)};
    QString printer = platform::kPdfPrinterName;
    QPrinter settings;
    EXPECT_TRUE(platform::ExecPrintDialog(printer, settings, nullptr));
    platform::ClearTestPrinters();
    EXPECT_EQ(proposed, path);
    EXPECT_EQ(platform::PdfOutputFile(), path);
    EXPECT_EQ(ReadFileBytes(path), old);
    QStringList files = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    files.removeIf([](const QString& name) { return name.startsWith(QStringLiteral("settings")); });
    EXPECT_EQ(files, QStringList{QStringLiteral("Μελέτη.pdf")});
}
