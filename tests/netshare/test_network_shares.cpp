// Every writer of the program saves into an office share mounted as a
// desktop mounts one, through a file system in user space, against real
// servers of the test's own (PrivateShare.h): sshfs on an SSH server and
// smbnetfs on a Samba server, whose files belong to another user. Each save,
// new and over an old file (a study with its title file over an old pair),
// leaves the same bytes as on the local disk and nothing beside its files;
// a refused save leaves nothing either, and what a killed save left goes at
// the next start or save. Root saves, as CI runs the tests, and so does a
// user of its own, as on a desktop.
#include "ShareTestSupport.h"
#include "TestSupport.h"
#include "WorkbookReader.h"

#include "files/StudyIndex.h"
#include "platform/SaveFile.h"
#include "platform/Sheet.h"
#include "process/ProcessFile.h"
#include "results/ResultsState.h"
#include "results/SaveStudy.h"
#include "shell/ClientList.h"
#include "shell/Files.h"
#include "shell/RecordFiles.h"
#include "shell/StudyFiles.h"
#include "shell/StudyState.h"
#include "shell/StudyTitleFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <csignal>
#include <functional>
#include <map>
#include <random>
#include <grp.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

using namespace sharetests;
[[maybe_unused]] Servers& registered = Servers::Get();

// A list of names short enough to read in a failure: the first few, and how many.
QString Shown(const QStringList& names)
{
    const QString shown = names.mid(0, 6).join(QStringLiteral(", "));
    return names.size() > 6 ? QStringLiteral("%1 names: %2, ...").arg(names.size()).arg(shown) : shown;
}

// What a file holds, less what changes from one save to the next however it
// is saved: the dates and the document's identity in a PDF, the date in a
// workbook's properties.
QByteArray Comparable(const QString& path)
{
    const QByteArray bytes = ReadFileBytes(path, "<missing>");
    if (path.endsWith(QLatin1String(".pdf"))) {
        QString text = QString::fromLatin1(bytes);
        for (const char* varying : {R"(\(D:[0-9+\-Z']+\))", R"(<[0-9a-fA-F]{32}>)", R"(\d{4}-\d\d-\d\dT[0-9:.+\-Z]+)",
                                    R"(uuid:[0-9a-fA-F\-]+)"})
            text.replace(QRegularExpression(QString::fromLatin1(varying)), QStringLiteral("*"));
        return text.toLatin1();
    }
    if (path.endsWith(QLatin1String(".xlsx"))) {
        QMap<QString, QByteArray> parts = ReadZipParts(path);
        if (parts.isEmpty())
            return "<not a workbook>";
        parts.remove(QStringLiteral("docProps/core.xml"));
        QByteArray all;
        for (auto part = parts.cbegin(); part != parts.cend(); ++part)
            all += part.key().toUtf8() + '\n' + part.value() + '\n';
        return all;
    }
    return bytes;
}

// A writer of the program: the files one save of it writes into a folder,
// and the save itself, of content 1 or 2; it gives the reason of a refusal,
// or "" when it saved.
struct Writer {
    const char* name;
    QStringList files;
    std::function<QString(const QString& folder, int content)> save;
};

QString Refused(bool ok) { return ok ? QString() : QStringLiteral("refused"); }

platform::Sheet SheetOf(int content)
{
    platform::Sheet sheet;
    sheet.SetCell(QStringLiteral("A1"), QStringLiteral("Μελέτη %1").arg(content));
    for (int r = 2; r < 60; ++r)
        sheet.SetCell(r, 2, r * 1.5 + content);
    return sheet;
}

const std::vector<Writer>& Writers()
{
    static const std::vector<Writer> writers = {
        {"study with its title file",
         {QStringLiteral("Μελέτη.AIR"), QStringLiteral("Μελέτη.TAS")},
         [](const QString& folder, int content) {
             ResultsWindowState w;
             w.StudyKindWord = QStringLiteral("AAA_NA");
             StudyState s = Study;
             s.IsSummer = 1;
             s.OutDB = content == 1 ? 35.5f : 31.125f;
             // The title grows as the study shrinks.
             s.StudyTitle = content == 1 ? QStringLiteral("Νέα") : QStringLiteral("Κτίριο γραφείων, 2ος όροφος");
             s.LoadUnitName = QStringLiteral("KCAL");
             platform::SaveTogetherResult outcome;
             const bool ok = WriteStudyFiles(folder + QStringLiteral("/Μελέτη.AIR"), w, s, &outcome);
             return ok ? QString() : outcome.error;
         }},
        {"title file",
         {QStringLiteral("Κτίριο.TAW")},
         [](const QString& folder, int content) {
             return Refused(WriteStudyTitleFile(folder + QStringLiteral("/Κτίριο.TAW"),
                                                QStringLiteral("Τίτλος %1").arg(content), QStringLiteral("WATT")));
         }},
        {"results work file",
         {QStringLiteral("PSY_RES.TMP")},
         [](const QString& folder, int content) {
             StudyState s = Study;
             s.OutDB = 30.0f + content;
             return Refused(WriteStudyResultsFile(QStringLiteral("AAA_NA"), 0, s, folder + QStringLiteral("/PSY_RES.TMP")));
         }},
        {"study index",
         {QStringLiteral("Studies.std")},
         [](const QString& folder, int content) {
             // The index names the studies of one folder, the same for both
             // disks; only the index itself is saved in `folder`.
             QString studies = Study.AppPath;
             QString error;
             const QStringList names = QStringList{QStringLiteral("A.AIR"), QStringLiteral("B.AIR")}.mid(0, content);
             return MakeCurrentStudiesFile(studies, names, 1, 0, folder + QStringLiteral("/Studies.std"), nullptr, &error)
                        ? QString()
                        : error;
         }},
        {"client list",
         {QStringLiteral("CLIENTS.QUN")},
         [](const QString& folder, int content) {
             static const QByteArray password = MakePasswordField(QString());
             const QStringList names = QStringList{QStringLiteral("Α. Παππάς"), QStringLiteral("Β. Νικολάου")}.mid(0, content);
             return Refused(WriteClientList(folder + QStringLiteral("/CLIENTS.QUN"), {names, password}));
         }},
        {"process file",
         {QStringLiteral("Ψύξη.psy")},
         [](const QString& folder, int content) {
             process::ProcessFile f;
             f.UnitWord = QStringLiteral("Metric");
             f.SeasonWord = QStringLiteral("Summer");
             f.Title = QStringLiteral("Ψύξη %1").arg(content);
             return Refused(process::SaveProcessFile(folder + QStringLiteral("/Ψύξη.psy"), f));
         }},
        {"PDF",
         {QStringLiteral("Μελέτη_S_RN.pdf")},
         [](const QString& folder, int content) {
             QString error;
             return SheetOf(content).RenderPdf(folder + QStringLiteral("/Μελέτη_S_RN.pdf"), &error) ? QString() : error;
         }},
        {"workbook",
         {QStringLiteral("Μελέτη_PSS.xlsx")},
         [](const QString& folder, int content) {
             QString error;
             return SheetOf(content).SaveXlsx(folder + QStringLiteral("/Μελέτη_PSS.xlsx"), &error) ? QString() : error;
         }},
    };
    return writers;
}

class NetworkShare : public ::testing::TestWithParam<std::tuple<Kind, Saver>> {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Study.AppPath = program.path() + u'/';
        asUser = std::get<1>(GetParam()) == Saver::User;
        const Kind kind = std::get<0>(GetParam());
        SKIP_UNLESS_SHARES_SERVE(kind, "the private servers serve their share as the user nobody, which needs root")
        // The user's own program folder, where its saves keep their journal.
        ASSERT_EQ(::chmod(QFile::encodeName(program.path()).constData(), 0711), 0);
        userProgram = program.file(QStringLiteral("user-program"));
        ASSERT_TRUE(QDir().mkpath(userProgram));
        ASSERT_EQ(::chown(QFile::encodeName(userProgram).constData(), kUser, kUser), 0);
        QString why;
        share = Servers::Get().Share(kind, &why);
        ASSERT_NE(share, nullptr) << "the " << PrivateShare::Name(kind) << " share could not be made: "
                                  << why.toStdString();
    }

    // Makes this process the saving user, in a child of the test (true when
    // it is).
    bool BecomeSaver() const
    {
        if (!asUser)
            return true;
        if (!BecomeUser())
            return false;
        platform::SetProgramFolder(userProgram);
        return true;
    }

    // Runs `work` as the saving user: in this process for root, else in a
    // child that becomes the user. What `work` gives ("" when it saved).
    QString AsSaver(const std::function<QString()>& work) const
    {
        if (!asUser)
            return work();
        return InChild(true, work, [this] { platform::SetProgramFolder(userProgram); });
    }

    QString SaveThere(const Writer& writer, int content) const
    {
        return AsSaver([&] { return writer.save(remote, content); });
    }

    // A folder of this test's own on the share (made through the mount, as
    // the user makes one), and its twin on the local disk.
    void MakeFolders(const QString& name)
    {
        // The share is one for the test program: each test has a folder there.
        const QString test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                 .replace(u'/', u' ');
        remote = share->Folder() + u'/' + test + u'/' + name;
        serverSide = share->ServerFolder() + u'/' + test + u'/' + name;
        local = program.file(name);
        // A save that failed there may have left smbnetfs answering every
        // call with EIO for a few seconds (its failure is told already): the
        // next writer is judged on its own.
        const QDeadlineTimer deadline(15000);
        while (!QDir().mkpath(remote)) {
            ASSERT_FALSE(deadline.hasExpired()) << "cannot make " << remote.toStdString() << '\n'
                                                << share->Log().toStdString();
            QThread::msleep(200);
        }
        ASSERT_TRUE(QDir().mkpath(local));
    }

    // Waits until the share answers again (see MakeFolders), so that what is
    // looked at next is what the save left, not a share refusing for a while.
    void AwaitShare()
    {
        const QDeadlineTimer deadline(15000);
        while (!QDir(remote).isReadable() && !deadline.hasExpired())
            QThread::msleep(200);
    }

    // Only `expected` is in the share's folder, as the mount shows it and as
    // the server holds it.
    void ExpectOnly(QStringList expected, const char* after)
    {
        AwaitShare();
        expected.sort();
        EXPECT_EQ(Shown(NamesIn(remote)), Shown(expected)) << after << ", through the mount";
        EXPECT_EQ(Shown(NamesIn(serverSide)), Shown(expected)) << after << ", on the server";
    }

    TestFolder program;
    // Any message box fails the test: the writers report to their callers.
    ScriptedMessages noBoxes;
    PrivateShare* share = nullptr;
    bool asUser = false;
    QString userProgram, remote, serverSide, local;
};

// Each writer saves a new file (a new pair), then over it; each time the
// share's files hold what the local disk's do, and nothing else is beside
// them.
TEST_P(NetworkShare, EveryWriterSavesThereAsOnTheLocalDisk)
{
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QString::fromUtf8(writer.name)));
        for (int content = 1; content <= 2; ++content) {
            SCOPED_TRACE(content == 1 ? "new" : "over the old one");
            ASSERT_EQ(writer.save(local, content), QString()) << "on the local disk";
            EXPECT_EQ(SaveThere(writer, content), QString());
            AwaitShare();
            for (const QString& file : writer.files) {
                const QByteArray there = Comparable(remote + u'/' + file), here = Comparable(local + u'/' + file);
                EXPECT_TRUE(there == here) << file.toStdString() << " differs from the local save: " << there.size()
                                           << " bytes there, " << here.size() << " here, "
                                           << there.left(40).toStdString();
            }
            ExpectOnly(writer.files, "after the save");
            // The next save goes over an old file (pair) whatever this one did.
            for (const QString& file : writer.files)
                if (!QFileInfo::exists(remote + u'/' + file))
                    WriteFileBytes(remote + u'/' + file, ReadFileBytes(local + u'/' + file));
        }
    }
}

// A save refused for a folder at its file's name, or for a file the user
// made read-only, leaves the share as it was: nothing beside, the read-only
// file's bytes untouched.
TEST_P(NetworkShare, ARefusedSaveLeavesNothing)
{
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QString::fromUtf8(writer.name) + QStringLiteral(" folder")));
        const QString first = writer.files.front();
        ASSERT_TRUE(QDir(remote).mkdir(first));
        EXPECT_NE(SaveThere(writer, 1), QString()) << "a folder at its name";
        ExpectOnly({first}, "after a save refused for a folder at its name");
        EXPECT_EQ(Shown(NamesIn(remote + u'/' + first)), QString());

        // Files made as by another program, then made read-only.
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QString::fromUtf8(writer.name) + QStringLiteral(" read-only")));
        for (const QString& file : writer.files) {
            const QString path = remote + u'/' + file;
            WriteFileBytes(path, "old " + file.toUtf8());
            ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            ASSERT_FALSE(QFileInfo(path).permissions() & QFile::WriteOwner) << "the mount keeps no read-only mode";
        }
        EXPECT_NE(SaveThere(writer, 2), QString()) << "over a read-only file";
        for (const QString& file : writer.files)
            EXPECT_EQ(ReadFileBytes(remote + u'/' + file), "old " + file.toUtf8()) << file.toStdString();
        ExpectOnly(writer.files, "after a save refused for a read-only file");
    }
}

// A save killed (SIGKILL) at any moment there leaves each file whole, old or
// new; what it left beside them goes at the next start (a study) or at the
// file's next save, which succeeds.
TEST_P(NetworkShare, WhatAKilledSaveLeftGoesAtTheNextSave)
{
    constexpr int kKills = 4;
    std::mt19937 rng(52u);
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        ASSERT_NO_FATAL_FAILURE(MakeFolders(QString::fromUtf8(writer.name) + QStringLiteral(" killed")));
        std::map<QString, QList<QByteArray>> whole;   // each file as content 1 and 2 leave it
        for (int content = 1; content <= 2; ++content) {
            ASSERT_EQ(writer.save(local, content), QString()) << "on the local disk";
            for (const QString& file : writer.files)
                whole[file] << Comparable(local + u'/' + file);
        }
        QElapsedTimer clock;
        clock.start();
        if (!SaveThere(writer, 1).isEmpty())
            continue;   // it cannot save there at all: the test above tells it
        const quint64 saveUs = quint64(clock.nsecsElapsed() / 1000);
        for (int k = 0; k < kKills; ++k) {
            const pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                if (!BecomeSaver())
                    ::_exit(1);
                for (int round = 0;; ++round)
                    writer.save(remote, 2 - round % 2);
            }
            // Within its first two saves.
            ::usleep(useconds_t(rng() % (2 * saveUs + 1)));
            ::kill(pid, SIGKILL);
            ASSERT_EQ(::waitpid(pid, nullptr, 0), pid);
            AwaitShare();
            for (const QString& file : writer.files)
                EXPECT_TRUE(whole[file].contains(Comparable(remote + u'/' + file)))
                    << file.toStdString() << " is neither old nor new after kill " << k;
        }
        // The next start of the program, then the next save.
        AsSaver([] {
            CompleteInterruptedStudySave();
            platform::RemoveInterruptedSaves(ProgramFolderPath(), {kSaveJournalFile});
            return QString();
        });
        EXPECT_EQ(SaveThere(writer, 2), QString()) << "the save after the kills";
        AwaitShare();
        for (const QString& file : writer.files)
            EXPECT_TRUE(Comparable(remote + u'/' + file) == whole[file].back()) << file.toStdString();
        ExpectOnly(writer.files, "after the kills and a save");
    }
}

INSTANTIATE_TEST_SUITE_P(Mounts, NetworkShare, EveryShareAndSaver(), ShareAndSaver);

} // namespace
