// One install on an office share, run from two machines: each machine mounts
// the share through its own client (the share of PrivateShare.h mounted
// twice), and each program runs in a process of its own that has its own
// host name, as a machine has. A lock taken through one mount is not seen
// through the other, so the program's lock file itself tells who holds the
// program: the second machine's start is refused and told which machine holds
// it, never touching a save in flight there; a machine that stopped without
// giving the program back is taken over only after the user says Yes; and
// two machines starting at once never both run. Root runs the programs, as
// CI runs the tests, and so does a user of its own, as on a desktop.
#include "ShareTestSupport.h"
#include "robust/FolderSnapshot.h"
#include "TestSupport.h"

#include "platform/CodePage1253.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/SaveTogether.h"
#include "platform/SingleInstance.h"
#include "results/ResultsState.h"
#include "results/SaveStudy.h"
#include "shell/StudyFiles.h"
#include "shell/StudyState.h"
#include "shell/Startup.h"

#include <QDialog>
#include <csignal>
#include <functional>
#include <grp.h>
#include <map>
#include <poll.h>
#include <sched.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

using namespace sharetests;
[[maybe_unused]] Servers& registered = Servers::Get();

// The program on one machine: a process of its own with the host name
// `host`, run by the test's runner, whose program folder is `folder`. It runs
// `body`, which tells the test lines (Tell) and stands where the test must
// let it go on (Stand).
class Machine {
public:
    using Body = std::function<void(Machine&)>;
    Machine(const QByteArray& host, bool asUser, const QString& folder, const Body& body)
    {
        if (::pipe(told_) != 0 || ::pipe(go_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ != 0) {
            ::close(told_[1]);
            ::close(go_[0]);
            return;
        }
        ::close(told_[0]);
        ::close(go_[1]);
        if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(host.constData(), size_t(host.size())) != 0)
            Tell("cannot take the host name");
        else if (asUser && !BecomeUser())
            Tell("cannot become the user");
        else {
            platform::SetProgramFolder(folder);
            body(*this);
        }
        ::_exit(0);
    }
    ~Machine() { Kill(); }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // In the machine's process.
    void Tell(const QString& line)
    {
        const QByteArray bytes = QString(line).replace(u'\n', u' ').toUtf8() + '\n';
        (void)!::write(told_[1], bytes.constData(), size_t(bytes.size()));
    }
    void Stand()
    {
        char byte = 0;
        (void)!::read(go_[0], &byte, 1);
    }

    // In the test: the next line the machine tells (within a minute), and
    // letting it go on from where it stands.
    QString Heard()
    {
        QByteArray line;
        char byte = 0;
        while (true) {
            pollfd p{told_[0], POLLIN, 0};
            if (::poll(&p, 1, 60000) != 1 || ::read(told_[0], &byte, 1) != 1)
                return QStringLiteral("<nothing heard>");
            if (byte == '\n')
                return QString::fromUtf8(line);
            line += byte;
        }
    }
    void Go() { (void)!::write(go_[1], "g", 1); }
    // Its end: 0 when it ended by itself.
    int Wait()
    {
        int status = 0;
        if (pid_ <= 0 || ::waitpid(pid_, &status, 0) != pid_)
            return -1;
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Stopped at once, as a machine switched off stops its program.
    void Kill()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            Wait();
        }
    }

private:
    int told_[2] = {-1, -1}, go_[2] = {-1, -1};
    pid_t pid_ = -1;
};

QString StatusWord(const platform::InstanceLock& lock)
{
    switch (lock.status) {
    case platform::InstanceLock::Status::Held: return QStringLiteral("held");
    case platform::InstanceLock::Status::HeldByAnother: return QStringLiteral("held by ") + lock.machine;
    case platform::InstanceLock::Status::Stale: return QStringLiteral("stale, of ") + lock.machine;
    case platform::InstanceLock::Status::Failed: break;
    }
    return QStringLiteral("failed: ") + lock.error;
}

// The program's start on a machine, up to its own lock, the boxes answered
// as the user would: `question` to the question about a stale lock. "held",
// or "refused", with every box shown.
QString StartThere(platform::MsgAnswer question)
{
    QStringList boxes;
    platform::SetMessageResponder([&](const platform::MessageRequest& box) {
        boxes << QString(box.text).replace(QChar(13), QStringLiteral(" / "));
        return box.buttons == platform::MsgButtons::YesNo ? question : platform::MsgAnswer::OK;
    });
    const bool held = HoldProgramFolderLock();
    platform::SetMessageResponder({});
    return QStringList(QStringList{held ? QStringLiteral("held") : QStringLiteral("refused")} + boxes).join(u'\t');
}

// Every file under `folder` with its bytes, but the lock file and its claim,
// which the holder keeps fresh.
QMap<QString, QByteArray> Snapshot(const QString& folder)
{
    QMap<QString, QByteArray> found = FolderSnapshot(folder);
    found.removeIf([](const auto& entry) { return entry.key().startsWith(QLatin1String("Vantora.lock")); });
    return found;
}

class TwoMachines : public ::testing::TestWithParam<std::tuple<Kind, Saver>> {
protected:
    void SetUp() override
    {
        ResetStudyState();
        asUser = std::get<1>(GetParam()) == Saver::User;
        const Kind kind = std::get<0>(GetParam());
        SKIP_UNLESS_SHARES_SERVE(kind, "the private servers serve their share as the user nobody, and each machine "
                                       "takes a host name of its own, which needs root")
        QString again, why;
        share = Servers::Get().ShareMountedTwice(kind, &again, &why);
        ASSERT_NE(share, nullptr) << "the " << PrivateShare::Name(kind) << " share could not be made: "
                                  << why.toStdString();
        // The program folder, one a test, as each machine reaches it.
        const QString test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                 .replace(u'/', u' ');
        const QString program = u'/' + test + QStringLiteral("/Vantora");
        onA = share->Folder() + program;
        onB = again + program;
        onServer = share->ServerFolder() + program;
        const QDeadlineTimer deadline(15000);
        while (!QDir().mkpath(onA + QStringLiteral("/AIRFiles"))) {
            ASSERT_FALSE(deadline.hasExpired()) << "cannot make " << onA.toStdString();
            QThread::msleep(200);
        }
        savedTiming = platform::SingleInstanceTiming();
        // Kept fresh twice a second, stale after 5 s: the tests wait less.
        platform::SetSingleInstanceTiming({500, 5000});
    }
    void TearDown() override { platform::SetSingleInstanceTiming(savedTiming); }

    // The lock file as the server holds it.
    QByteArray LockOnServer() const { return ReadFileBytes(onServer + QStringLiteral("/Vantora.lock")); }

    // A machine's program that takes its lock through `folder`, tells how
    // that went, and stands until let go; it then gives the lock back.
    static void Holds(Machine& m)
    {
        const platform::InstanceLock lock = platform::AcquireSingleInstanceLock(kProgramName);
        m.Tell(StatusWord(lock));
        m.Stand();
        platform::ReleaseSingleInstanceLock();
    }

    PrivateShare* share = nullptr;
    bool asUser = false;
    QString onA, onB, onServer;
    platform::InstanceLockTiming savedTiming;
};

// While a machine runs the program, a start through the other machine's
// mount is refused, every time, and names it; one through the same mount too
// (the system's lock reaches there). Once the first ends, the start holds.
TEST_P(TwoMachines, AStartWhileAnotherMachineRunsTheProgramIsRefusedAndNamesIt)
{
    Machine first("office-a", asUser, onA, Holds);
    ASSERT_EQ(first.Heard(), QStringLiteral("held"));
    EXPECT_TRUE(LockOnServer().contains("\nmachine=office-a\n")) << LockOnServer().constData();
    for (int start = 0; start < 3; ++start) {
        Machine second("office-b", asUser, onB, [](Machine& m) { m.Tell(StartThere(platform::MsgAnswer::No)); });
        EXPECT_EQ(second.Heard(),
                  QStringLiteral("refused\tΤο πρόγραμμα < Vantora > τρέχει ήδη στον υπολογιστή < office-a > από τον ίδιο "
                                 "Κατάλογο Προγράμματος : / %1 / ... Δεν μπορείτε να το τρέξετε ταυτόχρονα από δύο "
                                 "υπολογιστές ...")
                      .arg(onB));
        EXPECT_EQ(second.Wait(), 0);
    }
    Machine sameMount("office-c", asUser, onA, [](Machine& m) { m.Tell(StartThere(platform::MsgAnswer::No)); });
    EXPECT_EQ(sameMount.Heard(),
              QStringLiteral("refused\tΤο πρόγραμμα < Vantora > τρέχει ήδη και δεν μπορείτε να το τρέξετε σε πολλαπλά "
                             "παράθυρα!"));
    EXPECT_TRUE(LockOnServer().contains("\nmachine=office-a\n")) << "a refused start writes nothing there";
    first.Go();
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_TRUE(LockOnServer().startsWith("Vantora lock\nfree\n"));
    Machine after("office-b", asUser, onB, [](Machine& m) { m.Tell(StartThere(platform::MsgAnswer::No)); });
    EXPECT_EQ(after.Heard(), QStringLiteral("held"));
}

// Two machines that start at the same moment: one runs the program, the other
// is refused and told which machine runs it.
TEST_P(TwoMachines, OfTwoMachinesStartingAtOnceOneRunsTheProgram)
{
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const auto startsOnGo = [](Machine& m) {
            m.Stand();
            m.Tell(StatusWord(platform::AcquireSingleInstanceLock(kProgramName)));
            m.Stand();
            platform::ReleaseSingleInstanceLock();
        };
        Machine a("office-a", asUser, onA, startsOnGo), b("office-b", asUser, onB, startsOnGo);
        a.Go();
        b.Go();
        QStringList heard = {a.Heard(), b.Heard()};
        const int held = int(heard.count(QStringLiteral("held")));
        EXPECT_EQ(held, 1) << heard.join(QStringLiteral(", ")).toStdString();
        if (held == 1) {
            EXPECT_TRUE(heard.contains(QStringLiteral("held by office-a")) || heard.contains(QStringLiteral("held by office-b")))
                << heard.join(QStringLiteral(", ")).toStdString();
        }
        a.Go();
        b.Go();
        EXPECT_EQ(a.Wait(), 0);
        EXPECT_EQ(b.Wait(), 0);
    }
}

// A machine that stops without giving the program back leaves its lock file:
// the other machine's start asks before it takes it over. No ends the start
// and leaves the lock as it was; Yes takes it.
TEST_P(TwoMachines, AStoppedMachinesLockIsTakenOverOnlyAfterTheUserSaysYes)
{
    {
        Machine stopped("office-a", asUser, onA, Holds);
        ASSERT_EQ(stopped.Heard(), QStringLiteral("held"));
        stopped.Kill();
    }
    const QByteArray left = LockOnServer();
    ASSERT_TRUE(left.contains("\nmachine=office-a\n")) << left.constData();
    const QString question = QStringLiteral(
        "\t... Ο Κατάλογος του Προγράμματος είναι κλειδωμένος από τον υπολογιστή < office-a > ... / Το πρόγραμμα < Vantora > "
        "εκεί δεν ανανεώνει πια το κλείδωμα (τελευταία φορά : ");
    for (const platform::MsgAnswer answer : {platform::MsgAnswer::No, platform::MsgAnswer::Yes}) {
        Machine second("office-b", asUser, onB, [answer](Machine& m) {
            m.Tell(StartThere(answer));
            m.Stand();
        });
        const QString heard = second.Heard();
        const QString result = answer == platform::MsgAnswer::Yes ? QStringLiteral("held") : QStringLiteral("refused");
        EXPECT_TRUE(heard.startsWith(result + question)) << heard.toStdString();
        if (answer == platform::MsgAnswer::No)
            EXPECT_EQ(LockOnServer(), left);
        else
            EXPECT_TRUE(LockOnServer().contains("\nmachine=office-b\n")) << LockOnServer().constData();
        second.Go();
        EXPECT_EQ(second.Wait(), 0);
    }
}

// A machine's save stands between the renames of a study and its title file,
// its journal line in the program folder. The other machine's start is
// refused, and changes nothing there: not the journal, not the study, not
// what the save keeps aside. The save then finishes whole.
TEST_P(TwoMachines, AnotherMachinesStartDuringASaveNeverTouchesIt)
{
    const auto save = [](int content) {
        ResultsWindowState w;
        w.StudyKindWord = QStringLiteral("AAA_NA");
        StudyState s = Study;
        s.IsSummer = 1;
        s.OutDB = content == 1 ? 35.5f : 31.125f;
        s.StudyTitle = content == 1 ? QStringLiteral("Νέα") : QStringLiteral("Κτίριο γραφείων");
        s.LoadUnitName = QStringLiteral("KCAL");
        platform::SaveTogetherResult outcome;
        const QString study = platform::ProgramFolder() + QStringLiteral("/AIRFiles/Κτίριο.AIR");
        return WriteStudyFiles(study, w, s, &outcome) ? QStringLiteral("saved") : QStringLiteral("refused: ") + outcome.error;
    };
    Machine first("office-a", asUser, onA, [&save](Machine& m) {
        if (platform::AcquireSingleInstanceLock(kProgramName).status != platform::InstanceLock::Status::Held) {
            m.Tell(QStringLiteral("not held"));
            return;
        }
        m.Tell(save(1));
        platform::SetSaveTogetherHook([&m](platform::SaveTogetherStep step, int index) {
            if (step == platform::SaveTogetherStep::Rename && index == 1) {
                m.Tell(QStringLiteral("between the renames"));
                m.Stand();
            }
            return true;
        });
        m.Tell(save(2));
        m.Stand();
        platform::ReleaseSingleInstanceLock();
    });
    ASSERT_EQ(first.Heard(), QStringLiteral("saved"));
    const QByteArray oldStudy = ReadFileBytes(onServer + QStringLiteral("/AIRFiles/Κτίριο.AIR"));
    ASSERT_EQ(first.Heard(), QStringLiteral("between the renames"));
    const QMap<QString, QByteArray> during = Snapshot(onServer);
    ASSERT_TRUE(during.contains(kSaveJournalFile)) << "the save keeps its line in the journal";
    ASSERT_NE(during.value(QStringLiteral("AIRFiles/Κτίριο.AIR")), oldStudy) << "the study is renamed already";
    // The start, as the program runs it (the lock, then the journal), by a
    // user who would say Yes to any question.
    Machine second("office-b", asUser, onB, [](Machine& m) {
        platform::SetMessageResponder([&](const platform::MessageRequest& box) {
            m.Tell(QString(box.text).replace(QChar(13), QStringLiteral(" / ")));
            return box.buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::Yes : platform::MsgAnswer::OK;
        });
        platform::SetModalHandler([](QDialog& dialog) { dialog.reject(); });
        m.Tell(RunStartupFlow() == StartupResult::ProgramEnds ? QStringLiteral("ended") : QStringLiteral("opened"));
    });
    EXPECT_TRUE(second.Heard().startsWith(QStringLiteral("Το πρόγραμμα < Vantora > τρέχει ήδη στον υπολογιστή < office-a >")));
    EXPECT_EQ(second.Heard(), QStringLiteral("ended"));
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_TRUE(Snapshot(onServer) == during) << "the other machine's start changed the program folder";
    first.Go();
    EXPECT_EQ(first.Heard(), QStringLiteral("saved"));
    first.Go();
    EXPECT_EQ(first.Wait(), 0);
    const QMap<QString, QByteArray> after = Snapshot(onServer);
    EXPECT_FALSE(after.contains(kSaveJournalFile) && !after.value(kSaveJournalFile).isEmpty());
    EXPECT_EQ(after.value(QStringLiteral("AIRFiles/Κτίριο.AIR")), during.value(QStringLiteral("AIRFiles/Κτίριο.AIR")));
    EXPECT_TRUE(after.value(QStringLiteral("AIRFiles/Κτίριο.TAS")).contains(platform::ToCp1253(QStringLiteral("Κτίριο γραφείων"))));
}

INSTANTIATE_TEST_SUITE_P(Mounts, TwoMachines, EveryShareAndSaver(), ShareAndSaver);

} // namespace
