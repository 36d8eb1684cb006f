// Every writer killed (SIGKILL) at random moments while it saves over and
// over: what the next start finds is always the old whole file or the new
// whole file, and a study with its title file both old or both new once the
// start has completed an interrupted save. The full disk, the file-size limit
// and the read-only folder are tested beside each writer (test_full_disk,
// test_save_file); here the writers are stopped where no error can be seen.
#include "TestSupport.h"
#include "WorkbookReader.h"

#include "files/RecentFiles.h"
#include "files/StudyIndex.h"
#include "platform/Printers.h"
#include "platform/SaveFile.h"
#include "platform/SaveTogether.h"
#include "platform/Sheet.h"
#include "process/ProcessFile.h"
#include "results/ResultsState.h"
#include "results/SaveStudy.h"
#include "shell/ClientList.h"
#include "shell/Files.h"
#include "shell/Printers.h"
#include "shell/RecordFiles.h"
#include "shell/Startup.h"
#include "shell/StudyFiles.h"
#include "shell/StudyState.h"
#include "shell/StudyTitleFile.h"
#include "shell/TextRecords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kKillsPerWriter = 25;

// The saves write three contents in turn: the old one (0) first, then 1, 2,
// 1, 2 ..., so that every save after the first changes the file.
int Variant(int round) { return round == 0 ? 0 : 2 - round % 2; }

// How a kill left the file(s): as before the saves, as one save left them, or
// anything else (a fault).
enum class Found { Old, New, Other };

// Runs save(1), save(2), ... in a child until it is killed with SIGKILL,
// `kills` times: after 0, 1 or 2 whole saves (the child tells each one) and a
// random pause of up to about one save more, so that the kills fall in every
// part of a save. After each kill `recover` does what the next start does, and
// `judge` says what is on disk; `reset` puts the old state back before each
// run. Some kill must find the new state, so the child did get to save.
void KillWhileSaving(const char* writer, const std::function<void(int)>& save, const std::function<void()>& reset,
                     const std::function<void()>& recover, const std::function<Found()>& judge,
                     int kills = kKillsPerWriter)
{
    SCOPED_TRACE(writer);
    reset();
    QElapsedTimer clock;
    clock.start();
    save(1);
    // A forked child's saves are slower than the parent's (its pages are
    // copied as it writes them): the pauses reach a few milliseconds at least.
    const qint64 saveUs = std::max<qint64>(clock.nsecsElapsed() / 1000, 2000);
    std::mt19937 rng(4242u);
    int sawNew = 0;
    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE(k);
        reset();
        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(told[0]);
            (void)!::write(told[1], "s", 1);   // started
            for (int round = 1;; ++round) {
                save(round);
                (void)!::write(told[1], "d", 1);   // one more save done
            }
        }
        ::close(told[1]);
        const int wholeSaves = k == 0 ? 0 : int(rng() % 3);
        char byte = 0;
        for (int i = 0; i <= wholeSaves; ++i)
            (void)!::read(told[0], &byte, 1);
        const qint64 pauseUs = k == 0 ? 0 : qint64(rng() % quint64(saveUs + 1));
        ::usleep(useconds_t(pauseUs));
        ::kill(pid, SIGKILL);
        ::close(told[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        recover();
        const Found found = judge();
        EXPECT_NE(found, Found::Other) << "killed " << pauseUs << " µs after " << wholeSaves << " saves";
        sawNew += found == Found::New;
        if (found == Found::Other)
            break;
    }
    EXPECT_GT(sawNew, 0) << "no kill came after a whole save";
}

// One file: the old content or one of the contents the saves write.
Found OneOf(const QString& path, const QByteArray& old, const QList<QByteArray>& saved)
{
    const QByteArray now = ReadFileBytes(path, "<missing>");
    if (now == old)
        return Found::Old;
    return saved.contains(now) ? Found::New : Found::Other;
}

// The files of `folder` that are not `expected`: what a kill left behind and
// the start did not clear.
QStringList Leftovers(const QString& folder, const QStringList& expected)
{
    QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : expected)
        left.removeAll(name);
    return left;
}

class KillSaves : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Study.AppPath = folder.path() + u'/';
    }
    TestFolder folder;
    // The start's recovery says nothing after any kill: every save is settled.
    ScriptedMessages noBoxes;
    QString Path(const QString& name) const { return folder.file(name); }
};

TEST_F(KillSaves, StudyAndTitleFileAreBothOldOrBothNew)
{
    const QString study = Path(QStringLiteral("Μελέτη.AIR"));
    const QString title = Path(QStringLiteral("Μελέτη.TAS"));
    QByteArray studyBytes[3], titleBytes[3];
    const auto save = [&](int round) {
        const int v = Variant(round);
        ResultsWindowState w;
        w.StudyKindWord = QStringLiteral("AAA_NA");
        w.ResultsUnitCode = 0;
        StudyState s = Study;
        s.IsSummer = 1;
        s.OutDB = v == 1 ? 35.5f : v == 2 ? 31.125f : 30.25f;
        // A longer title with the shorter study, so that the two files change
        // size in opposite ways.
        s.StudyTitle = v == 1 ? QStringLiteral("Νέα") : QStringLiteral("Κτίριο γραφείων, τίτλος %1").arg(v);
        s.LoadUnitName = QStringLiteral("KCAL");
        WriteStudyFiles(study, w, s);
    };
    for (int r = 0; r < 3; ++r) {
        save(r);
        studyBytes[r] = ReadFileBytes(study);
        titleBytes[r] = ReadFileBytes(title);
    }
    ASSERT_NE(studyBytes[0], studyBytes[1]);
    KillWhileSaving(
        "study pair", save, [&] { save(0); },
        [&] {
            // As the start does.
            CompleteInterruptedStudySave();
            platform::RemoveInterruptedSaves(folder.path(), {kSaveJournalFile});
        },
        [&] {
            const QByteArray s = ReadFileBytes(study), t = ReadFileBytes(title);
            EXPECT_EQ(Leftovers(folder.path(), {QFileInfo(study).fileName(), QFileInfo(title).fileName(),
                                                QStringLiteral("settings.ini")}),
                      QStringList());
            if (s == studyBytes[0] && t == titleBytes[0])
                return Found::Old;
            for (int v = 1; v < 3; ++v)
                if (s == studyBytes[v] && t == titleBytes[v])
                    return Found::New;
            return Found::Other;
        });
}

// The writers of one whole file that go through the save helper: a kill
// leaves the old file or the new one, and the start's clearing of interrupted
// saves leaves no temporary file.
TEST_F(KillSaves, OneFileWriters)
{
    struct Writer {
        const char* name;
        QString path;
        std::function<void(int)> save;   // round 0 writes the old content
    };
    platform::SetTestPrinters({{QStringLiteral("Alpha"), QStringLiteral("winspool,USB001:")},
                               {QStringLiteral("Beta"), QStringLiteral("winspool,LPT1:")}},
                              QStringLiteral("Alpha"));
    const StudyState sample = [] {
        StudyState s = Study;
        s.OutDB = 33;
        s.SupplyFlow = 12345;
        return s;
    }();
    const QString studies = Path(QStringLiteral("AIRFiles"));
    ASSERT_TRUE(QDir().mkpath(studies));
    for (const QString& n : {QStringLiteral("A.AIR"), QStringLiteral("B.AIR"), QStringLiteral("C.AIR")})
        WriteFileBytes(studies + u'/' + n, "x");
    const auto names = [](int round) {
        return QStringList{QStringLiteral("A.AIR"), QStringLiteral("B.AIR"), QStringLiteral("C.AIR")}.mid(
            0, 1 + Variant(round));
    };
    process::ProcessFile psy;
    psy.UnitWord = QStringLiteral("Metric");
    psy.SeasonWord = QStringLiteral("Summer");
    const Writer writers[] = {
        {"PSY_RES.TMP", StudyResultsFilePath(),
         [&](int r) { WriteStudyResultsFile(QStringLiteral("AAA_NA"), int16_t(Variant(r)), sample); }},
        {"PSY_DAT.TMP", StudyInputFilePath(),
         [&](int r) {
             WriteStudyInputFile(QStringList{QStringLiteral("AAA_NA"), QStringLiteral("AA_100"), QStringLiteral("NA_PAF")}.at(Variant(r)), sample);
         }},
        {"SUM_KCALH.tmp", LoadsFilePath(), [](int r) { WriteLoadsFile(1000.5 * Variant(r), 300); }},
        {"PSDATA.TMP", PSDataFilePath(),
         [](int r) { WritePSDataFile({float(Variant(r)), 24, 40, 12, 26, 19, 50, 10, 1500, 300}); }},
        {"Studies.std", StudyIndexPath(),
         [&](int r) {
             QString f = studies;
             MakeCurrentStudiesFile(f, names(r), 1, 0);
         }},
        {"CLIENTS.QUN", ClientListPath(),
         [](int r) {
             const QStringList n = QStringList{QStringLiteral("Α"), QStringLiteral("Β"), QStringLiteral("Γ")}.mid(
                 0, 1 + Variant(r));
             WriteClientList(ClientListPath(), {n, MakePasswordField(QString())});
         }},
        // The study folder file is written only where it is missing or empty.
        {"~quon.psy", Path(kStudyFolderFile),
         [&](int r) {
             if (r == 0)
                 QFile::remove(Path(kStudyFolderFile));
             else
                 EnsureStudyFolderFile();
         }},
        {".psy", Path(QStringLiteral("Ψύξη.psy")),
         [&](int r) {
             process::ProcessFile f = psy;
             f.Title = QStringLiteral("τίτλος %1").arg(Variant(r));
             process::SaveProcessFile(Path(QStringLiteral("Ψύξη.psy")), f);
         }},
        {"QuonProgs.log", ProgramLogPath(),
         [](int r) {
             if (r == 0)
                 QFile::remove(ProgramLogPath());
             const QString name = QStringList{kProgramName, QStringLiteral("Other"), QStringLiteral("Third")}.at(
                 Variant(r));
             RegisterProgramInLog(name, name + QStringLiteral(".EXE"));
         }},
        {"iPrinters.prt", Path(kPrinterListFile),
         [](int r) {
             if (r != 0)
                 BuildPrinterList();
             else
                 platform::SaveFile(ProgramFolderPath() + kPrinterListFile, "old list");
         }},
    };
    for (const Writer& w : writers) {
        w.save(0);
        const QByteArray old = ReadFileBytes(w.path, "<missing>");
        const auto putOld = [&] {
            QFile::remove(w.path);
            if (old != "<missing>")
                WriteFileBytes(w.path, old);
        };
        QList<QByteArray> saved;
        for (int r = 1; r <= 2; ++r) {
            w.save(r);
            saved << ReadFileBytes(w.path);
        }
        ASSERT_NE(saved.front(), old) << w.name;
        const QFileInfo info(w.path);
        const QStringList before = QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden);
        KillWhileSaving(
            w.name, w.save, putOld,
            [&] { platform::RemoveInterruptedSaves(info.absolutePath(), {info.fileName()}); },
            [&] {
                EXPECT_EQ(Leftovers(info.absolutePath(), before + QStringList{info.fileName()}), QStringList());
                return OneOf(w.path, old, saved);
            },
            kKillsPerWriter / 2);
    }
    platform::ClearTestPrinters();
}

TEST_F(KillSaves, RecentFilesLosesOnlyTheEntryRemoved)
{
    QByteArray list;
    for (int i = 0; i < 200; ++i)
        list += QStringLiteral("\"C:\\KF\\Μελέτη %1.KVK\"\r\n").arg(i).toUtf8();
    list += "a line of another kind\r\n";
    // Each removal takes the first entry: the file is the list without its
    // first k entries, for some k.
    QList<QByteArray> states;
    for (qsizetype at = 0; at >= 0 && at < list.size(); at = list.indexOf('\n', at) + 1)
        states << list.mid(at);
    states.removeFirst();
    const QString path = RecentFilesPath();
    KillWhileSaving(
        "RecentFiles.txt", [&](int) { RemoveRecentEntry(1, path); }, [&] { WriteFileBytes(path, list); },
        [&] { platform::RemoveInterruptedSaves(folder.path(), {QStringLiteral("RecentFiles.txt")}); },
        [&] { return OneOf(path, list, states); });
}

TEST_F(KillSaves, WorkbookAndPdf)
{
    // Sheets of texts and numbers alone: painting in a forked child can wait
    // for threads that were not forked.
    const auto sheetOf = [](int round) {
        platform::Sheet sheet;
        sheet.SetCell(QStringLiteral("A1"), round == 0 ? QStringLiteral("παλαιό") : QStringLiteral("νέο"));
        for (int r = 2; r < 400; ++r)
            sheet.SetCell(r, 2, r * 1.5 + Variant(round));
        return sheet;
    };
    const QString book = Path(QStringLiteral("Μελέτη.xlsx"));
    const auto cellA1 = [&] { return ReadWorkbookCells(book).value(QStringLiteral("A1")).value; };
    KillWhileSaving(
        "workbook", [&](int r) { sheetOf(r).SaveXlsx(book); }, [&] { sheetOf(0).SaveXlsx(book); },
        [&] { platform::RemoveInterruptedSaves(folder.path(), {QFileInfo(book).fileName()}); },
        [&] {
            const QString a1 = cellA1();
            if (a1 == QStringLiteral("παλαιό"))
                return Found::Old;
            return a1 == QStringLiteral("νέο") && ReadWorkbookCells(book).size() == 399 ? Found::New : Found::Other;
        },
        kKillsPerWriter / 2);
    // A killed save leaves its temporary beside the workbook, which the start
    // does not clear (it is no file of the program folder); the next save of
    // the workbook removes it.
    ASSERT_TRUE(sheetOf(1).SaveXlsx(book));
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral(".Μελέτη.xlsx.vantora-*")}, QDir::Files | QDir::Hidden),
              QStringList());

    const QString pdf = Path(QStringLiteral("Μελέτη.pdf"));
    ASSERT_TRUE(sheetOf(0).RenderPdf(pdf));
    const QByteArray oldPdf = ReadFileBytes(pdf);
    KillWhileSaving(
        "PDF", [&](int r) { sheetOf(r).RenderPdf(pdf); }, [&] { WriteFileBytes(pdf, oldPdf); },
        [&] { platform::RemoveInterruptedSaves(folder.path(), {QFileInfo(pdf).fileName()}); },
        [&] {
            const QByteArray now = ReadFileBytes(pdf);
            if (now == oldPdf)
                return Found::Old;
            const bool whole = now.startsWith("%PDF-") && now.lastIndexOf("%%EOF") >= now.size() - 16;
            return whole ? Found::New : Found::Other;
        },
        kKillsPerWriter / 2);
}

} // namespace
