// Two programs on one program folder, started from sessions that share no
// runtime folder: the second start is refused at whatever step of a study
// save the first stands, and touches nothing in the folder (its work files,
// the save journal, the save's temporary files); the first's save then ends
// whole. The second program is a real process of its own (vantora_start_once
// runs the program's title window and start-up flow).
#include "FolderSnapshot.h"
#include "TestSupport.h"

#include "platform/SaveTogether.h"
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
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Started {
    int exitCode = -1;   // 3: refused at once; 0: the start-up flow ran
    QString boxes;       // the message boxes it showed, a line each
};

// Starts the program once more on `programFolder`, as another session would:
// with a runtime folder of its own, and `userFolder` as the user's data folder
// (a new one when none is given).
Started StartAnother(const QString& programFolder, const QString& userFolder = {})
{
    QTemporaryDir runtime, newUser;
    const QString userPath = userFolder.isEmpty() ? newUser.path() : userFolder;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VANTORA_START_ONCE), {programFolder, userPath});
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

// The first program, a process of its own: it holds the program folder's
// lock and runs `body`, which calls `stand` where the program must stand
// until the test lets it go on (Finish). `body` gives the exit code.
class FirstProgram {
public:
    using Body = std::function<int(const std::function<void()>& stand)>;
    explicit FirstProgram(const Body& body)
    {
        if (::pipe(at_) != 0 || ::pipe(go_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (platform::AcquireSingleInstanceLock(kProgramName).status != platform::InstanceLock::Status::Held)
                ::_exit(7);
            ::_exit(body([this] {
                char byte = 0;
                (void)!::write(at_[1], "a", 1);
                (void)!::read(go_[0], &byte, 1);
            }));
        }
        ::close(at_[1]);
        ::close(go_[0]);
    }
    // Whether the program reached the place where it stands.
    bool Stands() const
    {
        char byte = 0;
        return pid_ > 0 && ::read(at_[0], &byte, 1) == 1;
    }
    // Lets it go on and waits for its end: its exit code, or -1.
    int Finish()
    {
        (void)!::write(go_[1], "g", 1);
        ::close(go_[1]);
        ::close(at_[0]);
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

private:
    int at_[2] = {-1, -1}, go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

const QString kRefusal =
    QStringLiteral("Το πρόγραμμα < Vantora > τρέχει ήδη και δεν μπορείτε να το τρέξετε σε πολλαπλά παράθυρα!");

// A second start on `programFolder` is refused with its message, and touches
// nothing there.
void ExpectASecondStartRefused(const QString& programFolder)
{
    const QMap<QString, QByteArray> before = FolderSnapshot(programFolder);
    const Started second = StartAnother(programFolder);
    EXPECT_EQ(second.exitCode, 3) << second.boxes.toStdString();
    EXPECT_EQ(second.boxes, QStringLiteral("BOX\tΠ Ρ Ο Σ Ο Χ Η\t") + kRefusal + u'\n');
    EXPECT_EQ(FolderSnapshot(programFolder), before);
}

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
        // The first program stops at the step until told to go on.
        FirstProgram first([&, step = step, index = index](const std::function<void()>& stand) {
            if (step < 0) {
                stand();
                return 0;
            }
            platform::SetSaveTogetherHook([&](Step s, int i) {
                if (int(s) == step && i == index)
                    stand();
                return true;
            });
            return save(1) ? 0 : 8;
        });
        ASSERT_TRUE(first.Stands()) << "the first program did not reach its step";
        ExpectASecondStartRefused(folder.path());
        EXPECT_EQ(first.Finish(), 0);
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

// The lock file deleted, or deleted and made again, while the first program
// runs: a second start is still refused, and touches nothing.
TEST(SharedProgramFolder, ASecondStartIsRefusedWhateverHappenedToTheLockFile)
{
    TestFolder folder;
    ResetStudyState();
    platform::ReleaseSingleInstanceLock();
    const QString lockFile = platform::SingleInstanceLockPath(kProgramName);
    for (const bool madeAgain : {false, true}) {
        SCOPED_TRACE(madeAgain ? "deleted and made again" : "deleted");
        WriteFileBytes(folder.file(QStringLiteral("PSY_RES.TMP")), "the first program's work file");
        FirstProgram first([](const std::function<void()>& stand) {
            stand();
            return 0;
        });
        ASSERT_TRUE(first.Stands()) << "the first program did not take its lock";
        ASSERT_TRUE(QFile::remove(lockFile));
        if (madeAgain)
            WriteFileBytes(lockFile, "");
        ExpectASecondStartRefused(folder.path());
        EXPECT_EQ(first.Finish(), 0);
    }
}

// A start removes only the temporaries it can show the program made: the
// user's copies of the program's files, under whatever name, stay, in the
// program folder and in the user's data folder alike.
TEST(SharedProgramFolder, AStartLeavesTheUsersCopiesOfTheProgramsFiles)
{
    TestFolder folder;
    QTemporaryDir user;
    platform::ReleaseSingleInstanceLock();
    const QStringList userFiles = {QStringLiteral("Studies.std.backup"),     QStringLiteral("RecentFiles.txt.backup"),
                                   QStringLiteral("CLIENTS.QUN.2024ab"),     QStringLiteral("StudySave.jnl.copy01"),
                                   QStringLiteral("~quon.psy.backup"),       QStringLiteral("PSY_RES.TMP.a1B2c3"),
                                   QStringLiteral(".Studies.std.backup"),    QStringLiteral(".CLIENTS.QUN.2024ab")};
    const QStringList userLogFiles = {QStringLiteral("QuonProgs.log.backup"), QStringLiteral(".QuonProgs.log.Ab12Cd")};
    const QStringList ownLeftovers = {QStringLiteral(".PSY_RES.TMP.vantora-a1B2c3"),
                                      QStringLiteral(".Studies.std.vantora-Zz9Yy8"),
                                      QStringLiteral(".StudySave.jnl.vantora-000000")};
    for (const QString& name : userFiles + ownLeftovers)
        WriteFileBytes(folder.file(name), name.toUtf8());
    for (const QString& name : userLogFiles + QStringList{QStringLiteral(".QuonProgs.log.vantora-qWeRtY")})
        WriteFileBytes(user.filePath(name), name.toUtf8());

    const Started start = StartAnother(folder.path(), user.path());
    EXPECT_EQ(start.exitCode, 0) << start.boxes.toStdString();
    for (const QString& name : userFiles)
        EXPECT_EQ(ReadFileBytes(folder.file(name), "<missing>"), name.toUtf8()) << name.toStdString();
    for (const QString& name : userLogFiles)
        EXPECT_EQ(ReadFileBytes(user.filePath(name), "<missing>"), name.toUtf8()) << name.toStdString();
    for (const QString& name : ownLeftovers)
        EXPECT_FALSE(QFileInfo::exists(folder.file(name))) << name.toStdString();
    EXPECT_FALSE(QFileInfo::exists(user.filePath(QStringLiteral(".QuonProgs.log.vantora-qWeRtY"))));
}

} // namespace
