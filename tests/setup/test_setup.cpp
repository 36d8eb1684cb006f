// The set-ups of the two commands, run against a machine of the test's own:
// apt-get, sudo and dpkg-query are scripts of the test, first on PATH, that
// record what they are asked, and the tests' set-up looks for the
// policy-rc.d and the services' links under a root folder of the test
// (VANTORA_SETUP_ROOT). Nothing is installed.
#include "TestSupport.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

namespace {

// Packages that serve the network: Debian enables and starts their services
// when it installs them.
const QSet<QString> kServers = {"openssh-server", "dropbear", "dropbear-run", "tinysshd", "samba", "vsftpd",
                                "proftpd-basic", "tftpd-hpa", "nfs-kernel-server", "rpcbind", "apache2", "nginx",
                                "lighttpd", "xrdp", "avahi-daemon", "cups-browsed", "sane-utils", "telnetd",
                                "inetutils-telnetd", "postfix", "exim4-daemon-light", "mariadb-server"};

class SetupMachine {
public:
    SetupMachine()
    {
        for (const char* folder : {"bin", "root/usr/sbin", "root/etc/systemd/system/multi-user.target.wants",
                                   "root/etc/systemd/system/sockets.target.wants", "root/etc/rc0.d", "root/etc/rc2.d",
                                   "root/etc/rc3.d", "root/etc/rc4.d", "root/etc/rc5.d"})
            QDir(dir_.path()).mkpath(QString::fromLatin1(folder));
        // Every package reads as missing, unless the file "installed" says all are there.
        Tool("dpkg-query", "[ -e \"$MACHINE/installed\" ] || exit 1\n"
                           "for p; do case $p in -*) ;; *) echo \"$p install ok installed\";; esac; done\n");
        Tool("sudo", "exec \"$@\"\n");
        Tool("cmake", "exit 1\n");
        // Each install records how the policy answers a service start then
        // (as invoke-rc.d asks it), and does what the file "on-install"
        // says when it installs an SSH server.
        Tool("apt-get", "policy=$MACHINE/root/usr/sbin/policy-rc.d\n"
                        "answer=none\n"
                        "if [ -e \"$policy\" ]; then \"$policy\" ssh start; answer=$?; fi\n"
                        "echo \"apt-get $* | policy $answer | CUPS_SERVER=${CUPS_SERVER-unset}\" >>\"$MACHINE/log\"\n"
                        "case \" $* \" in *\" install \"*\" openssh-server \"*) . \"$MACHINE/on-install\";; esac\n"
                        "exit 0\n");
        OnInstall("");
    }

    QString Path(const QString& relative) const { return dir_.filePath(relative); }
    QString Root(const QString& relative) const { return dir_.filePath(QStringLiteral("root/") + relative); }

    // What the tests' packages' install does beside being recorded: shell
    // commands, with $ROOT the machine's root.
    void OnInstall(const QByteArray& commands)
    {
        WriteFileBytes(Path(QStringLiteral("on-install")), "ROOT=$MACHINE/root\n" + commands + "\n");
    }
    void AllInstalled() { WriteFileBytes(Path(QStringLiteral("installed")), {}); }
    void Link(const QString& target, const QString& link) const
    {
        ASSERT_TRUE(QFile::link(target, Root(link))) << link.toStdString();
    }

    // Runs `program` in `folder` with the machine's tools first on PATH; its exit code.
    int Run(const QString& folder, const QString& program)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), Path(QStringLiteral("bin:")) + environment.value(QStringLiteral("PATH")));
        environment.insert(QStringLiteral("MACHINE"), dir_.path());
        environment.insert(QStringLiteral("VANTORA_SETUP_ROOT"), Path(QStringLiteral("root")));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, {});
        if (!process.waitForFinished(60000)) {
            ADD_FAILURE() << program.toStdString() << " did not finish";
            process.kill();
            process.waitForFinished();
        }
        output_ += process.readAll();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    int RunTestsSetup()
    {
        return Run(QStringLiteral(VANTORA_SOURCE_DIR), QStringLiteral(VANTORA_SOURCE_DIR "/scripts/setup-tests.sh"));
    }

    // The recorded calls, one a line.
    QStringList Log() const
    {
        return QString::fromUtf8(ReadFileBytes(Path(QStringLiteral("log")))).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList Installs() const { return Log().filter(QRegularExpression(QStringLiteral("^apt-get .*\\binstall\\b"))); }
    // Every link under the root's /etc.
    QStringList Links() const
    {
        QStringList links;
        const QDir etc(Root(QStringLiteral("etc")));
        QDirIterator it(etc.path(), QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo link(it.next());
            if (link.isSymLink())
                links << etc.relativeFilePath(link.filePath());
        }
        links.sort();
        return links;
    }
    QString Output() const { return QString::fromLocal8Bit(output_); }

private:
    void Tool(const char* name, const QByteArray& body)
    {
        const QString path = Path(QStringLiteral("bin/") + QString::fromLatin1(name));
        WriteFileBytes(path, "#!/bin/sh\n" + body);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }

    QTemporaryDir dir_;
    QByteArray output_;
};

// The packages an install line asks for.
QStringList Packages(const QString& install)
{
    QStringList words = install.section(u'|', 0, 0).split(u' ', Qt::SkipEmptyParts);
    words.removeIf([](const QString& w) { return w.startsWith(u'-') || w == u"apt-get" || w == u"install"; });
    return words;
}

} // namespace

// What the program's command installs on a user's machine serves the
// program alone: no server, and none through a package's recommends (the
// print service's are network printer browsers and discovery services).
TEST(SetupTest, RunInstallsNoServer)
{
    SetupMachine machine;
    // run.sh and its scripts in a folder of their own, which its build cannot touch.
    const QString source = machine.Path(QStringLiteral("source"));
    QDir().mkpath(source);
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), QStringLiteral(VANTORA_SOURCE_DIR "/run.sh"),
                                                       QStringLiteral(VANTORA_SOURCE_DIR "/scripts"), source}),
              0);
    machine.Run(source, source + QStringLiteral("/run.sh"));

    const QStringList installs = machine.Installs();
    ASSERT_FALSE(installs.isEmpty()) << machine.Output().toStdString();
    for (const QString& install : installs) {
        EXPECT_TRUE(install.contains(QStringLiteral(" --no-install-recommends "))) << install.toStdString();
        const QStringList packages = Packages(install);
        EXPECT_TRUE(packages.contains(QStringLiteral("qt6-base-dev"))) << install.toStdString();
        for (const QString& p : packages)
            EXPECT_FALSE(kServers.contains(p)) << "run.sh installs the server " << p.toStdString();
    }
}

// A machine on which the program's set-up has left the print service
// enabled, with `policy` as its own policy-rc.d (none when empty).
class PolicyMachine : public SetupMachine {
public:
    explicit PolicyMachine(const char* policy)
    {
        Link(QStringLiteral("/lib/systemd/system/cups.service"),
             QStringLiteral("etc/systemd/system/multi-user.target.wants/cups.service"));
        Link(QStringLiteral("/lib/systemd/system/cups.socket"),
             QStringLiteral("etc/systemd/system/sockets.target.wants/cups.socket"));
        Link(QStringLiteral("../init.d/cups"), QStringLiteral("etc/rc2.d/S01cups"));
        if (*policy) {
            WriteFileBytes(Policy(), policy);
            QFile::setPermissions(Policy(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        own_ = ReadFileBytes(Policy(), "none");
        ownPermissions_ = QFileInfo(Policy()).permissions();
    }

    QString Policy() const { return Root(QStringLiteral("usr/sbin/policy-rc.d")); }

    // The machine's own policy is in its place again, as it was, and
    // nothing of the set-up's is left beside it.
    void ExpectOwnPolicy() const
    {
        EXPECT_EQ(ReadFileBytes(Policy(), "none"), own_);
        EXPECT_EQ(QFileInfo(Policy()).permissions(), ownPermissions_);
        EXPECT_EQ(QDir(Root(QStringLiteral("usr/sbin"))).entryList(QDir::Files | QDir::System | QDir::Hidden),
                  own_ == "none" ? QStringList() : QStringList{QStringLiteral("policy-rc.d")});
    }

private:
    QByteArray own_;
    QFile::Permissions ownPermissions_;
};

// The machine's own policy-rc.d, and how it answers a service start: none,
// one that lets services start, and a container's that refuses them.
struct OwnPolicy {
    const char* text;
    const char* answer;
};
void PrintTo(const OwnPolicy& policy, std::ostream* os) { *os << "answer " << policy.answer; }

class TestsSetupTest : public ::testing::TestWithParam<OwnPolicy> {};

// What a server's package does when Debian installs it: it enables its
// services (systemd units wanted by a target, an alias, init scripts with
// start links in the start runlevels and stop links in the others), masks
// one, and enables anew one enabled before.
const QByteArray kEnableServers =
    "for u in ssh smbd nmbd samba-ad-dc cups; do\n"
    "  ln -sf /lib/systemd/system/$u.service $ROOT/etc/systemd/system/multi-user.target.wants/$u.service\n"
    "done\n"
    "ln -s /lib/systemd/system/ssh.service $ROOT/etc/systemd/system/sshd.service\n"
    "ln -s /dev/null $ROOT/etc/systemd/system/nmb.service\n"
    "for l in 2 3 4 5; do ln -s ../init.d/ssh $ROOT/etc/rc$l.d/S01ssh; ln -s ../init.d/smbd $ROOT/etc/rc$l.d/S01smbd; done\n"
    "ln -s ../init.d/ssh $ROOT/etc/rc0.d/K01ssh\n";
// What is left: the services enabled before, the mask, and the init
// scripts with stop links alone, which an upgrade keeps so.
const QStringList kLeft = {"rc0.d/K01ssh",
                           "rc2.d/K01smbd",
                           "rc2.d/K01ssh",
                           "rc2.d/S01cups",
                           "rc3.d/K01smbd",
                           "rc3.d/K01ssh",
                           "rc4.d/K01smbd",
                           "rc4.d/K01ssh",
                           "rc5.d/K01smbd",
                           "rc5.d/K01ssh",
                           "systemd/system/multi-user.target.wants/cups.service",
                           "systemd/system/nmb.service",
                           "systemd/system/sockets.target.wants/cups.socket"};

// The program's packages go in as Debian installs them; the tests' with
// every service start refused, the machine's own policy put back after, and
// exactly the services that install enabled disabled again.
TEST_P(TestsSetupTest, ServersInstalledWithStartsRefusedAndLeftDisabled)
{
    PolicyMachine machine(GetParam().text);
    machine.OnInstall(kEnableServers);
    ASSERT_EQ(machine.RunTestsSetup(), 0) << machine.Output().toStdString();

    const QStringList installs = machine.Installs();
    ASSERT_EQ(installs.size(), 2) << machine.Log().join(u'\n').toStdString();
    EXPECT_TRUE(Packages(installs[0]).contains(QStringLiteral("cups-daemon"))) << installs[0].toStdString();
    EXPECT_TRUE(installs[0].contains(QStringLiteral("| policy %1 |").arg(GetParam().answer))) << installs[0].toStdString();
    EXPECT_TRUE(Packages(installs[1]).contains(QStringLiteral("samba"))) << installs[1].toStdString();
    EXPECT_TRUE(installs[1].contains(QStringLiteral("| policy 101 |"))) << installs[1].toStdString();
    // The cups-pdf printer's package finds no print service to add its queue to.
    const QString server = installs[1].section(QStringLiteral("CUPS_SERVER="), 1);
    EXPECT_TRUE(server != u"unset" && !server.isEmpty() && !QFileInfo::exists(server)) << installs[1].toStdString();

    EXPECT_EQ(machine.Links(), kLeft);
    machine.ExpectOwnPolicy();

    // A second run, with everything installed, changes nothing.
    machine.AllInstalled();
    ASSERT_EQ(machine.RunTestsSetup(), 0) << machine.Output().toStdString();
    EXPECT_EQ(machine.Installs().size(), 2);
    EXPECT_EQ(machine.Links(), kLeft);
    machine.ExpectOwnPolicy();
}

// An install that fails or is interrupted leaves the same: the machine's own
// policy, and the services it enabled disabled. One killed outright leaves
// the set-up's policy in place, and the next run puts the machine's own
// back, even with nothing to install.
TEST_P(TestsSetupTest, FailedInterruptedOrKilledInstallPutsThePolicyBack)
{
    const struct {
        const char* how;
        bool killed;
    } cases[] = {{"exit 100", false},
                 {"kill -TERM $PPID", false},
                 {"kill -INT $PPID $$", false},
                 {"kill -KILL $PPID", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        PolicyMachine machine(GetParam().text);
        const QStringList before = machine.Links();
        machine.OnInstall(
            "ln -s /lib/systemd/system/ssh.service $ROOT/etc/systemd/system/multi-user.target.wants/ssh.service\n"
            + QByteArray(c.how));
        EXPECT_NE(machine.RunTestsSetup(), 0) << machine.Output().toStdString();
        if (c.killed) {
            EXPECT_TRUE(ReadFileBytes(machine.Policy()).contains("exit 101"));
            machine.AllInstalled();
            ASSERT_EQ(machine.RunTestsSetup(), 0) << machine.Output().toStdString();
        } else {
            EXPECT_EQ(machine.Links(), before);
        }
        machine.ExpectOwnPolicy();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Policies, TestsSetupTest,
    ::testing::Values(OwnPolicy{"", "none"}, OwnPolicy{"#!/bin/sh\n# the machine's own: services start\nexit 0\n", "0"},
                      OwnPolicy{"#!/bin/sh\n# a container's: no service starts\nexit 101\n", "101"}));
