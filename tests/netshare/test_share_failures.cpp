// An office share as laptops and several machines use it, against real
// servers of the test's own (PrivateShare.h): each machine mounts the share
// through a client of its own (SecondMount), so that a lock taken through one
// mount is not seen through the other, and keeps its own program folder and
// journal. A machine's connection lost between the renames of a study save
// (its client killed) leaves the save's journal line, and once the share is
// mounted again the next start, or the next save of the study, leaves the
// pair whole and nothing beside it. A machine whose save was killed while
// another machine then saved the same study saves it again. Root saves, as
// CI runs the tests, and so does a user of its own, as on a desktop.
#include "PrivateShare.h"
#include "TestSupport.h"

#include "platform/FileErrors.h"
#include "platform/SaveTogether.h"
#include "results/ResultsState.h"
#include "results/SaveStudy.h"
#include "shell/Files.h"
#include "shell/StudyFiles.h"
#include "shell/StudyState.h"

#include <QDir>
#include <csignal>
#include <functional>
#include <grp.h>
#include <map>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace {

using Kind = PrivateShare::Kind;

// The servers of this file's tests, each started the first time a test asks
// for it and stopped when the tests are over.
class Servers : public ::testing::Environment {
public:
    static Servers& Get()
    {
        static Servers* servers = [] {
            auto* s = new Servers;
            ::testing::AddGlobalTestEnvironment(s);
            return s;
        }();
        return *servers;
    }
    PrivateShare* Server(Kind kind, QString* why)
    {
        auto& entry = started_[kind];
        if (!entry.share) {
            entry.share = std::make_unique<PrivateShare>(kind);
            entry.why = entry.share->Start();
        }
        *why = entry.why;
        return entry.why.isEmpty() ? entry.share.get() : nullptr;
    }
    void TearDown() override { started_.clear(); }

private:
    struct Started {
        std::unique_ptr<PrivateShare> share;
        QString why;
    };
    std::map<Kind, Started> started_;
};
[[maybe_unused]] Servers& registered = Servers::Get();

enum class Saver { Root, User };
constexpr uid_t kUser = 4053;

const QString kStudy = QStringLiteral("Μελέτη.AIR");
const QString kTitle = QStringLiteral("Μελέτη.TAS");

// Saves version `v` of the study with its title file into `folder`, as the
// results window does; the outcome.
platform::SaveTogetherResult SavePair(const QString& folder, int v)
{
    ResultsWindowState w;
    w.StudyKindWord = QStringLiteral("AAA_NA");
    StudyState s = Study;
    s.IsSummer = 1;
    s.OutDB = 30.0f + float(v) * 0.5f;
    s.StudyTitle = QStringLiteral("Κτίριο γραφείων, έκδοση %1").arg(v);
    s.LoadUnitName = QStringLiteral("KCAL");
    platform::SaveTogetherResult outcome;
    WriteStudyFiles(folder + u'/' + kStudy, w, s, &outcome);
    return outcome;
}

// Every name in `folder`, hidden ones included, sorted.
QStringList NamesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// One machine: a mount of the share of its own and a program folder of its
// own (its journal).
struct Machine {
    QString mountPoint, program, folder;   // folder: the test's folder on the share, through this mount
    QProcess client;
};

class ShareFailures : public ::testing::TestWithParam<std::tuple<Kind, Saver>> {
protected:
    void SetUp() override
    {
        ResetStudyState();
        Study.AppPath = local.path() + u'/';
        asUser = std::get<1>(GetParam()) == Saver::User;
        const Kind kind = std::get<0>(GetParam());
        const QStringList missing = PrivateShare::MissingPrograms(kind);
        const bool ci = qgetenv("CI") == "true";
        if (!missing.isEmpty()) {
            if (!ci)
                GTEST_SKIP() << "not installed (scripts/setup.sh installs them): " << missing.join(u' ').toStdString();
            FAIL() << "not installed: " << missing.join(u' ').toStdString();
        }
        if (::geteuid() != 0) {
            const char* why = "the private servers serve their share as the user nobody, which needs root";
            if (!ci)
                GTEST_SKIP() << why;
            FAIL() << why;
        }
        ASSERT_EQ(::chmod(QFile::encodeName(local.path()).constData(), 0711), 0);
        QString why;
        server = Servers::Get().Server(kind, &why);
        ASSERT_NE(server, nullptr) << "the " << PrivateShare::Name(kind) << " share could not be made: "
                                   << why.toStdString();
        test = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name()).replace(u'/', u' ');
        serverSide = server->ServerFolder() + u'/' + test;
        for (int m = 0; m < 2; ++m) {
            Machine& machine = machines[m];
            machine.mountPoint = local.file(QStringLiteral("mount-%1").arg(m));
            machine.program = local.file(QStringLiteral("program-%1").arg(m));
            for (const QString& folder : {machine.mountPoint, machine.program}) {
                ASSERT_TRUE(QDir().mkpath(folder));
                ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), kUser, kUser), 0);
            }
            ASSERT_NO_FATAL_FAILURE(Mount(machine));
        }
        const QDeadlineTimer deadline(15000);
        while (!QDir().mkpath(machines[0].folder)) {
            ASSERT_FALSE(deadline.hasExpired()) << "cannot make " << machines[0].folder.toStdString();
            QThread::msleep(200);
        }
        // The pairs as the local disk holds them, to compare with.
        for (int v = 1; v <= 6; ++v) {
            const QString folder = local.file(QStringLiteral("v%1").arg(v));
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(SavePair(folder, v).ok);
            whole[v] = {ReadFileBytes(folder + u'/' + kStudy), ReadFileBytes(folder + u'/' + kTitle)};
        }
    }
    void TearDown() override
    {
        for (Machine& machine : machines)
            if (server)
                server->EndSecondMount(machine.client, machine.mountPoint);
    }

    void Mount(Machine& machine)
    {
        QString why;
        const QString share = server->SecondMount(machine.client, machine.mountPoint, &why);
        ASSERT_FALSE(share.isEmpty()) << why.toStdString();
        machine.folder = share + u'/' + test;
    }

    // The machine's connection lost: its client's processes killed, then
    // what is left of its mount taken away.
    void CutOff(Machine& machine)
    {
        ::kill(-pid_t(machine.client.processId()), SIGKILL);
        machine.client.waitForFinished(5000);
        server->EndSecondMount(machine.client, machine.mountPoint);
    }

    // Runs `work` on `machine` (its program folder, its journal) as the
    // saving user, in a child of the test, while the test does `meanwhile`;
    // what `work` gives.
    QString On(const Machine& machine, const std::function<QString()>& work,
               const std::function<void()>& meanwhile = {}) const
    {
        int out[2];
        if (::pipe(out) != 0)
            return QStringLiteral("no pipe");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(out[0]);
            QByteArray said;
            if (asUser && (::setgroups(0, nullptr) != 0 || ::setresgid(kUser, kUser, kUser) != 0
                           || ::setresuid(kUser, kUser, kUser) != 0))
                said = "cannot become the user";
            else {
                platform::SetProgramFolder(machine.program);
                Study.AppPath = machine.program + u'/';
                said = work().toUtf8();
            }
            (void)!::write(out[1], said.constData(), size_t(said.size()));
            ::_exit(0);
        }
        ::close(out[1]);
        if (meanwhile)
            meanwhile();
        QByteArray said;
        char buffer[512];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
            said.append(buffer, n);
        ::close(out[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return QStringLiteral("the process ended abnormally");
        return QString::fromUtf8(said);
    }
    QString Save(const Machine& machine, int v) const
    {
        return On(machine, [&] {
            const platform::SaveTogetherResult outcome = SavePair(machine.folder, v);
            return outcome.ok ? QString() : outcome.error;
        });
    }
    // The next start of the program on `machine`: what it said.
    QString Start(const Machine& machine) const
    {
        return On(machine, [] {
            ScriptedMessages boxes{platform::MsgAnswer::OK};
            CompleteInterruptedStudySave();
            return boxes.shown.empty() ? QString() : boxes.shown.front().text;
        });
    }

    // The version of the pair on the server, whole; -1 when torn or missing.
    int Holds() const
    {
        const std::pair<QByteArray, QByteArray> there = {ReadFileBytes(serverSide + u'/' + kStudy, "<none>"),
                                                        ReadFileBytes(serverSide + u'/' + kTitle, "<none>")};
        for (const auto& [v, pair] : whole)
            if (pair == there)
                return v;
        return -1;
    }
    // Only the pair is in the folder, on the server and through `machine`'s mount.
    void ExpectOnlyThePair(const Machine& machine, const char* after) const
    {
        // A share that refused a call may refuse every one for a few seconds.
        const QDeadlineTimer deadline(15000);
        while (!QDir(machine.folder).isReadable() && !deadline.hasExpired())
            QThread::msleep(200);
        const QString expected = QStringList{kStudy, kTitle}.join(u' ');
        EXPECT_EQ(NamesIn(serverSide).join(u' '), expected) << after << ", on the server";
        EXPECT_EQ(NamesIn(machine.folder).join(u' '), expected) << after << ", through the mount";
    }

    TestFolder local;
    ScriptedMessages noBoxes;
    PrivateShare* server = nullptr;
    bool asUser = false;
    QString test, serverSide;
    Machine machines[2];
    std::map<int, std::pair<QByteArray, QByteArray>> whole;   // each version's pair
};

// A machine's connection to the share is lost while its save of a study
// waits between the renames of the study and of its title file (its client
// killed). The save fails with the true reason and says that the pair waits;
// its journal line stays. Once the share is mounted again, the next start,
// or the next save of the study, leaves the pair whole and nothing of the
// save beside it; and the study saves again.
TEST_P(ShareFailures, AConnectionLostBetweenTheRenamesIsSettledOnceTheShareIsBack)
{
    Machine& a = machines[0];
    for (const bool byTheStart : {true, false}) {
        SCOPED_TRACE(byTheStart ? "settled by the start" : "settled by the next save");
        ASSERT_EQ(Save(a, 1), QString());
        ASSERT_EQ(Holds(), 1);
        // The save of version 2 waits, just before the title's rename, until
        // the connection is cut.
        int ready[2], go[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(go), 0);
        const QString said = On(
            a,
            [&] {
                platform::SetSaveTogetherHook([&](platform::SaveTogetherStep step, int index) {
                    if (step == platform::SaveTogetherStep::Rename && index == 1) {
                        char c = 'r';
                        (void)!::write(ready[1], &c, 1);
                        (void)!::read(go[0], &c, 1);
                    }
                    return true;
                });
                const platform::SaveTogetherResult outcome = SavePair(a.folder, 2);
                return QStringLiteral("%1|%2|%3|%4")
                    .arg(int(outcome.ok))
                    .arg(int(outcome.settledLater))
                    .arg(FailedStudySaveText(a.folder + u'/' + kStudy, outcome).join(u'\n'), outcome.error);
            },
            [&] {
                // The child's end alone stays open: a save that never got
                // there ends the wait.
                ::close(ready[1]);
                ready[1] = -1;
                char c = 0;
                if (::read(ready[0], &c, 1) == 1)
                    CutOff(a);
                (void)!::write(go[1], &c, 1);
            });
        for (int fd : {ready[0], ready[1], go[0], go[1]})
            ::close(fd);
        const QStringList parts = said.split(u'|');
        ASSERT_EQ(parts.size(), 4) << said.toStdString();
        EXPECT_EQ(parts[0], QStringLiteral("0")) << "the save said it succeeded";
        EXPECT_EQ(parts[1], QStringLiteral("1")) << "the save did not say that the pair waits: " << said.toStdString();
        EXPECT_TRUE(parts[2].contains(QStringLiteral("εκκρεμότητα"))) << parts[2].toStdString();
        EXPECT_FALSE(parts[3].contains(platform::FileErrorText(ENOENT))) << parts[3].toStdString();
        EXPECT_TRUE(QFileInfo::exists(a.program + u'/' + kSaveJournalFile)) << "the line went";

        ASSERT_NO_FATAL_FAILURE(Mount(a));
        if (byTheStart) {
            EXPECT_EQ(Start(a), QString());
            EXPECT_TRUE(Holds() == 1 || Holds() == 2) << "a torn pair";
            ExpectOnlyThePair(a, "after the start");
        }
        EXPECT_EQ(Save(a, 3), QString());
        EXPECT_EQ(Holds(), 3);
        ExpectOnlyThePair(a, "after the next save");
        EXPECT_FALSE(QFileInfo::exists(a.program + u'/' + kSaveJournalFile));
        if (HasFailure())
            return;
    }
}

// Two machines, each with its own program folder and journal, save studies
// in one shared study folder. A save of machine A is killed between its
// renames; machine B then saves the same study. A's next start, or its next
// save of the study, settles its line (B's pair stays as B saved it, or A's
// new save replaces it) and A saves the study again; nothing of either save
// is left beside the pair, and each machine's saves go on.
TEST_P(ShareFailures, ASaveKilledWhileAnotherMachineSavesTheStudyNeverBlocksIt)
{
    Machine& a = machines[0];
    Machine& b = machines[1];
    for (const bool byTheStart : {true, false}) {
        SCOPED_TRACE(byTheStart ? "then A's start" : "then A's save");
        ASSERT_EQ(Save(a, 1), QString());
        const QString killed = On(a, [&] {
            platform::SetSaveTogetherHook([](platform::SaveTogetherStep step, int index) {
                if (step == platform::SaveTogetherStep::Rename && index == 1)
                    ::_exit(9);
                return true;
            });
            SavePair(a.folder, 2);
            return QString();
        });
        ASSERT_EQ(killed, QStringLiteral("the process ended abnormally"));
        ASSERT_TRUE(QFileInfo::exists(a.program + u'/' + kSaveJournalFile));
        EXPECT_EQ(Save(b, 3), QString()) << "machine B";
        EXPECT_EQ(Holds(), 3);
        if (byTheStart) {
            EXPECT_EQ(Start(a), QString());
            EXPECT_EQ(Holds(), 3);
            ExpectOnlyThePair(a, "after A's start");
        }
        EXPECT_EQ(Save(a, 4), QString()) << "machine A, after B saved";
        EXPECT_EQ(Holds(), 4);
        ExpectOnlyThePair(a, "after A's save");
        EXPECT_FALSE(QFileInfo::exists(a.program + u'/' + kSaveJournalFile));
        // Each machine's saves go on, in turn.
        EXPECT_EQ(Save(b, 5), QString()) << "machine B again";
        EXPECT_EQ(Save(a, 6), QString()) << "machine A again";
        EXPECT_EQ(Holds(), 6);
        ExpectOnlyThePair(b, "after both saved again");
        EXPECT_FALSE(QFileInfo::exists(b.program + u'/' + kSaveJournalFile));
        if (HasFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Mounts, ShareFailures,
                         ::testing::Combine(::testing::Values(Kind::Ssh, Kind::Samba),
                                            ::testing::Values(Saver::Root, Saver::User)),
                         [](const ::testing::TestParamInfo<std::tuple<Kind, Saver>>& info) {
                             return std::string(PrivateShare::Name(std::get<0>(info.param)))
                                    + (std::get<1>(info.param) == Saver::User ? "_as_a_user" : "_as_root");
                         });

} // namespace
