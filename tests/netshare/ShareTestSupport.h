// What the network-folder tests share: the private servers, each started the
// first time a test asks for it (and mounted a second time where a test asks
// for two machines) and stopped when the tests are over; who saves there
// (root, as CI runs the tests, or a user of its own who is neither root nor
// the share's account, as on a desktop); and a child process that works as
// that user and says what came of it.
#pragma once

#include "PrivateShare.h"

#include <QDir>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <grp.h>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

namespace sharetests {

using Kind = PrivateShare::Kind;

enum class Saver { Root, User };
inline constexpr uid_t kUser = 4052;

inline void PrintTo(Saver saver, std::ostream* os) { *os << (saver == Saver::User ? "a user" : "root"); }

// The test names of a suite run on both shares, by root and by the user.
inline std::string ShareAndSaver(const ::testing::TestParamInfo<std::tuple<Kind, Saver>>& info)
{
    return std::string(PrivateShare::Name(std::get<0>(info.param)))
           + (std::get<1>(info.param) == Saver::User ? "_as_a_user" : "_as_root");
}
inline auto EveryShareAndSaver()
{
    return ::testing::Combine(::testing::Values(Kind::Ssh, Kind::Samba), ::testing::Values(Saver::Root, Saver::User));
}

// Why this machine cannot run the tests of the share `kind` (its programs
// missing, or not root, which the servers need: `whyRoot`); empty when it can.
inline QString CannotServe(Kind kind, const char* whyRoot)
{
    const QStringList missing = PrivateShare::MissingPrograms(kind);
    if (!missing.isEmpty())
        return QStringLiteral("not installed (scripts/setup-tests.sh installs them): ") + missing.join(u' ');
    if (::geteuid() != 0)
        return QString::fromUtf8(whyRoot);
    return {};
}

// Skips a test that this machine cannot run, except under CI, where it fails.
#define SKIP_UNLESS_SHARES_SERVE(kind, whyRoot)                                                                 \
    if (const QString cannot = sharetests::CannotServe((kind), (whyRoot)); !cannot.isEmpty()) {               \
        if (qgetenv("CI") != "true")                                                                            \
            GTEST_SKIP() << cannot.toStdString();                                                               \
        FAIL() << cannot.toStdString();                                                                         \
    }

// The servers of the test program.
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
    // The share of `kind`, started; the reason when it cannot be.
    PrivateShare* Share(Kind kind, QString* why)
    {
        Started& entry = started_[kind];
        if (!entry.share) {
            entry.share = std::make_unique<PrivateShare>(kind);
            entry.why = entry.share->Start();
        }
        *why = entry.why;
        return entry.why.isEmpty() ? entry.share.get() : nullptr;
    }
    // The share of `kind` and the folder of its second mount, as another
    // machine reaches it; the reason when they cannot be made.
    PrivateShare* ShareMountedTwice(Kind kind, QString* again, QString* why)
    {
        PrivateShare* share = Share(kind, why);
        Started& entry = started_[kind];
        if (share && entry.again.isEmpty())
            entry.again = share->MountAgain(why);
        *again = entry.again;
        return why->isEmpty() ? share : nullptr;
    }
    void TearDown() override { started_.clear(); }

private:
    struct Started {
        std::unique_ptr<PrivateShare> share;
        QString again, why;
    };
    std::map<Kind, Started> started_;
};

// Every name in `folder`, hidden ones and folders included, sorted.
inline QStringList NamesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Makes this process the test's user (true when it is).
inline bool BecomeUser()
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(kUser, kUser, kUser) == 0 && ::setresuid(kUser, kUser, kUser) == 0;
}

// Runs `work` in a child of the test, as the test's user where `asUser`
// (after `prepare`, in the child), while the test does `meanwhile`; what
// `work` gives.
inline QString InChild(bool asUser, const std::function<QString()>& work, const std::function<void()>& prepare = {},
                       const std::function<void()>& meanwhile = {})
{
    int out[2];
    if (::pipe(out) != 0)
        return QStringLiteral("no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(out[0]);
        QByteArray said = "cannot become the user";
        if (!asUser || BecomeUser()) {
            if (prepare)
                prepare();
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

} // namespace sharetests
