// Two programs on one program folder, started from sessions that share no
// runtime folder: the second start is refused at whatever step of a study
// save the first stands, and touches nothing in the folder (its work files,
// the save journal, the save's temporary files); the first's save then ends
// whole. The second program is a real process of its own (vantora_start_once
// runs the program's title window and start-up flow).
#include "FolderSnapshot.h"
#include "TestSupport.h"

#include "platform/SaveFile.h"
#include "platform/SingleInstance.h"
#include "results/ResultsState.h"
#include "results/SaveStudy.h"
#include "shell/Startup.h"
#include "shell/StudyFiles.h"
#include "shell/StudyState.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Started {
    int exitCode = -1;   // 3: refused at once; 0: the start-up flow ran
    QString boxes;       // the message boxes it showed, a line each
};

// Starts the program once more on `programFolder`, as another session would:
// with a runtime folder of its own.
Started StartAnother(const QString& programFolder)
{
    QTemporaryDir runtime, user;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANTORA_START_ONCE), {programFolder, user.path()});
    Started started;
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return started;
    }
    if (program.exitStatus() == QProcess::NormalExit)
        started.exitCode = program.exitCode();
    started.boxes = QString::fromUtf8(program.readAllStandardOutput());
    return started;
}

const QString kRefusal =
    QStringLiteral("Το πρόγραμμα < Vantora > τρέχει ήδη και δεν μπορείτε να το τρέξετε σε πολλαπλά παράθυρα!");

TEST(SharedProgramFolder, ASecondStartAtAnyStepOfAStudySaveIsRefusedAndTouchesNothing)
{
    using Step = platform::SaveTogetherStep;
    TestFolder folder;
    ResetStudyState();
    platform::ReleaseSingleInstanceLock();
    const QString studies = folder.file(QStringLiteral("AIRFiles"));
    ASSERT_TRUE(QDir().mkpath(studies));
    const QString study = studies + QStringLiteral("/Κτίριο.AIR"), title = studies + QStringLiteral("/Κτίριο.TAS");
    const auto save = [&](int v) {
        ResultsWindowState w;
        w.StudyKindWord = QStringLiteral("AAA_NA");
        StudyState s = Study;
        s.IsSummer = 1;
        s.OutDB = 30.0f + float(v);
        s.StudyTitle = QStringLiteral("Κτίριο, έκδοση %1").arg(v);
        s.LoadUnitName = QStringLiteral("KCAL");
        return WriteStudyFiles(study, w, s);
    };
    QByteArray studyBytes[2], titleBytes[2];
    for (int v = 1; v >= 0; --v) {
        ASSERT_TRUE(save(v));
        studyBytes[v] = ReadFileBytes(study);
        titleBytes[v] = ReadFileBytes(title);
    }

    // Where the first program stands when the second starts: idle, or at a
    // step of its save.
    const std::pair<int, int> stands[] = {{-1, 0},
                                          {int(Step::WriteNew), 0},
                                          {int(Step::WriteNew), 1},
                                          {int(Step::Commit), 0},
                                          {int(Step::Rename), 0},
                                          {int(Step::Rename), 1},
                                          {int(Step::Finish), 0}};
    for (const auto& [step, index] : stands) {
        SCOPED_TRACE(testing::Message() << "first program at step " << step << "/" << index);
        ASSERT_TRUE(save(0));
        WriteFileBytes(folder.file(QStringLiteral("PSY_RES.TMP")), "the first program's work file");
        int at[2], go[2];
        ASSERT_EQ(::pipe(at), 0);
        ASSERT_EQ(::pipe(go), 0);
        const pid_t first = ::fork();
        ASSERT_GE(first, 0);
        if (first == 0) {
            // The first program: holds the program folder's lock, and stops
            // at the step until told to go on.
            if (platform::AcquireSingleInstanceLock(kProgramName).status != platform::InstanceLock::Status::Held)
                ::_exit(7);
            const auto wait = [&] {
                char byte = 0;
                (void)!::write(at[1], "a", 1);
                (void)!::read(go[0], &byte, 1);
            };
            if (step < 0) {
                wait();
                ::_exit(0);
            }
            platform::SetSaveTogetherHook([&, step = step, index = index](Step s, int i) {
                if (int(s) == step && i == index)
                    wait();
                return true;
            });
            ::_exit(save(1) ? 0 : 8);
        }
        ::close(at[1]);
        ::close(go[0]);
        char byte = 0;
        ASSERT_EQ(::read(at[0], &byte, 1), 1) << "the first program did not reach its step";
        const QMap<QString, QByteArray> before = FolderSnapshot(folder.path());

        const Started second = StartAnother(folder.path());
        EXPECT_EQ(second.exitCode, 3) << second.boxes.toStdString();
        EXPECT_EQ(second.boxes, QStringLiteral("BOX\tΠ Ρ Ο Σ Ο Χ Η\t") + kRefusal + u'\n');
        EXPECT_EQ(FolderSnapshot(folder.path()), before);

        (void)!::write(go[1], "g", 1);
        ::close(go[1]);
        ::close(at[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(first, &status, 0), first);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        // The first program's save is whole, and nothing of it is left over.
        const QByteArray wanted = step < 0 ? studyBytes[0] : studyBytes[1];
        EXPECT_EQ(ReadFileBytes(study), wanted);
        EXPECT_EQ(ReadFileBytes(title), step < 0 ? titleBytes[0] : titleBytes[1]);
        EXPECT_EQ(QDir(studies).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("Κτίριο.AIR"), QStringLiteral("Κτίριο.TAS")}));
        EXPECT_FALSE(QFileInfo::exists(folder.file(kSaveJournalFile)));
        EXPECT_EQ(ReadFileBytes(folder.file(QStringLiteral("PSY_RES.TMP"))), "the first program's work file");
    }

    // Once the first program has ended, a start runs (and clears the work
    // files), so the refusals above came from the lock alone.
    const Started later = StartAnother(folder.path());
    EXPECT_EQ(later.exitCode, 0) << later.boxes.toStdString();
    EXPECT_FALSE(later.boxes.contains(kRefusal));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("PSY_RES.TMP"))));
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("Vantora.lock"))).isFile()) << "the start clears no lock";
}

} // namespace
