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
#include "ShareTestSupport.h"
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

using namespace sharetests;
[[maybe_unused]] Servers& registered = Servers::Get();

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
        SKIP_UNLESS_SHARES_SERVE(kind, "the private servers serve their share as the user nobody, which needs root")
        ASSERT_EQ(::chmod(QFile::encodeName(local.path()).constData(), 0711), 0);
        QString why;
        server = Servers::Get().Share(kind, &why);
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
        return InChild(
            asUser, work,
            [&machine] {
                platform::SetProgramFolder(machine.program);
                Study.AppPath = machine.program + u'/';
            },
            meanwhile);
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

INSTANTIATE_TEST_SUITE_P(Mounts, ShareFailures, EveryShareAndSaver(), ShareAndSaver);

} // namespace
