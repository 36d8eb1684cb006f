// A network folder of the test's own, mounted as a desktop mounts an office
// share, by a file system in user space: an SSH server (sshd) mounted with
// sshfs, or a Samba server (smbd) mounted with smbnetfs. The server's
// configuration, keys, password database, state and shared folder lie in a
// temporary folder, it listens on a free port of 127.0.0.1 alone, and it
// serves the share as another user (nobody), as a remote account does. The
// mount, its client and the server go when the object goes, also after a
// failed test; a test process that dies takes its servers with it (the
// mounts are made with auto_unmount, so the kernel drops them too). Every
// local user may use the mount (allow_other), as the share's server alone
// decides what each may do there.
#pragma once

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

class PrivateShare {
public:
    enum class Kind { Ssh, Samba };

    explicit PrivateShare(Kind kind) : kind_(kind) {}
    PrivateShare(const PrivateShare&) = delete;
    PrivateShare& operator=(const PrivateShare&) = delete;
    ~PrivateShare() { Stop(); }

    static const char* Name(Kind kind) { return kind == Kind::Ssh ? "sshfs" : "smbnetfs"; }

    // The programs the share needs that this machine lacks; empty when it
    // has them all. scripts/setup-tests.sh installs them.
    static QStringList MissingPrograms(Kind kind)
    {
        const QStringList programs = kind == Kind::Ssh
                                         ? QStringList{"sshd", "sshfs", "ssh-keygen", "fusermount3"}
                                         : QStringList{"smbd", "smbpasswd", "smbnetfs", "fusermount"};
        const QStringList where = {"/usr/sbin", "/usr/bin", "/sbin", "/bin"};
        QStringList missing;
        for (const QString& p : programs)
            if (QStandardPaths::findExecutable(p, where).isEmpty())
                missing << p;
        if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
            missing << QStringLiteral("/dev/fuse");
        return missing;
    }

    // Starts the server and mounts its share; the reason when it cannot.
    QString Start()
    {
        if (!dir_.isValid())
            return QStringLiteral("no temporary folder");
        if (::geteuid() != 0)
            return QStringLiteral("the servers serve the share as the user nobody, which needs root");
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            return QStringLiteral("no user nobody");
        // The server's user walks through the folder to the share.
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        const QDir root(dir_.path());
        for (const char* sub : {"share", "mnt", "log"})
            root.mkpath(QString::fromLatin1(sub));
        if (::chown(QFile::encodeName(ServerFolder()).constData(), nobody->pw_uid, nobody->pw_gid) != 0)
            return QStringLiteral("cannot give the share to nobody");
        port_ = FreePort();
        if (port_ == 0)
            return QStringLiteral("no free port on 127.0.0.1");
        const QString why = kind_ == Kind::Ssh ? StartSsh() : StartSamba();
        if (!why.isEmpty())
            return why + QStringLiteral("\n") + Log();
        const QDeadlineTimer deadline(30000);
        while (!Mounted()) {
            if (deadline.hasExpired() || client_.state() != QProcess::Running)
                return QStringLiteral("the share was not mounted\n") + Log();
            QThread::msleep(50);
        }
        return {};
    }

    // Mounts the share again at `mountPoint` (an empty folder), by a client of
    // its own started as `client`, as a second machine mounts the office
    // share: a lock taken through one mount is not seen through the other.
    // The share's folder as that mount shows it, or empty with the reason in
    // `why`. Killing the client's process group cuts that machine's
    // connection; EndSecondMount then takes what is left of the mount away,
    // and the share can be mounted there again.
    QString SecondMount(QProcess& client, const QString& mountPoint, QString* why)
    {
        const QString d = dir_.path();
        if (kind_ == Kind::Ssh) {
            Launch(client, QStringLiteral("sshfs"),
                     {QStringLiteral("-f"), QStringLiteral("-p"), QString::number(port_), QStringLiteral("-o"),
                      QStringLiteral("IdentityFile=%1/user_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,"
                                     "BatchMode=yes,auto_unmount,allow_other")
                          .arg(d),
                      QStringLiteral("nobody@127.0.0.1:") + ServerFolder(), mountPoint});
        } else {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), dir_.filePath(QStringLiteral("home")));
            Launch(client, QStringLiteral("smbnetfs"),
                     {mountPoint, QStringLiteral("-f"), QStringLiteral("-o"),
                      QStringLiteral("config=%1/home/.smb/smbnetfs.conf,auto_unmount,allow_other").arg(d)},
                     environment);
        }
        const QString folder =
            kind_ == Kind::Ssh ? mountPoint : mountPoint + QStringLiteral("/127.0.0.1:%1/share").arg(port_);
        const QDeadlineTimer deadline(30000);
        while (!IsFuse(mountPoint) || !QFileInfo(folder).isDir()) {
            if (deadline.hasExpired() || client.state() != QProcess::Running) {
                *why = QStringLiteral("the share was not mounted again at %1\n").arg(mountPoint) + Log();
                return {};
            }
            QThread::msleep(50);
        }
        return folder;
    }
    void EndSecondMount(QProcess& client, const QString& mountPoint)
    {
        if (client.state() != QProcess::NotRunning)
            Run(kind_ == Kind::Ssh ? QStringLiteral("fusermount3") : QStringLiteral("fusermount"),
                {QStringLiteral("-u"), mountPoint});
        EndGroup(client);
        // A mount whose client died answers "not connected" until it goes.
        const auto attached = [&] {
            struct statfs fs{};
            return ::statfs(QFile::encodeName(mountPoint).constData(), &fs) != 0 ? errno == ENOTCONN
                                                                                 : fs.f_type == 0x65735546;
        };
        for (int i = 0; i < 100 && attached(); ++i) {
            Run(QStringLiteral("umount"), {QStringLiteral("-l"), mountPoint});
            QThread::msleep(50);
        }
    }

    // The share as the mount shows it.
    QString Folder() const
    {
        const QString mount = dir_.filePath(QStringLiteral("mnt"));
        return kind_ == Kind::Ssh ? mount : mount + QStringLiteral("/127.0.0.1:%1/share").arg(port_);
    }
    // The same folder on the server's side.
    QString ServerFolder() const { return dir_.filePath(QStringLiteral("share")); }

    // The server's and the client's logs, for a failure's message.
    QString Log()
    {
        QString text = QStringLiteral("--- the client %1\n").arg(client_.state() == QProcess::Running ? "runs" : "has ended");
        for (const QString& name : QDir(dir_.filePath(QStringLiteral("log"))).entryList(QDir::Files))
            text += QStringLiteral("--- %1\n").arg(name)
                    + QString::fromLocal8Bit(ReadFileBytes(dir_.filePath(QStringLiteral("log/") + name)).right(4000));
        return text;
    }

    // The same share mounted again, by a client of its own at a mount point
    // of its own, as a second machine mounts it: the share's folder there, or
    // "" with the reason in `why`. It goes with the share.
    QString MountAgain(QString* why)
    {
        const QString mount = dir_.filePath(QStringLiteral("mnt-again"));
        QDir().mkpath(mount);
        if (kind_ == Kind::Ssh) {
            Launch(again_, QStringLiteral("sshfs"),
                   {QStringLiteral("-f"), QStringLiteral("-p"), QString::number(port_), QStringLiteral("-o"),
                    QStringLiteral("IdentityFile=%1/user_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,"
                                   "BatchMode=yes,auto_unmount,allow_other")
                        .arg(dir_.path()),
                    QStringLiteral("nobody@127.0.0.1:") + ServerFolder(), mount});
        } else {
            // A home of its own, with the first client's configuration.
            const QString home = dir_.filePath(QStringLiteral("home-again"));
            QDir().mkpath(home + QStringLiteral("/.smb"));
            for (const char* file : {"/.smb/smb.conf", "/.smb/smbnetfs.conf"})
                WriteFileBytes(home + QString::fromLatin1(file),
                               ReadFileBytes(dir_.filePath(QStringLiteral("home")) + QString::fromLatin1(file)));
            const QString conf = home + QStringLiteral("/.smb/smbnetfs.conf");
            ::chmod(QFile::encodeName(conf).constData(), 0600);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), home);
            Launch(again_, QStringLiteral("smbnetfs"),
                   {mount, QStringLiteral("-f"), QStringLiteral("-o"),
                    QStringLiteral("config=%1,auto_unmount,allow_other").arg(conf)},
                   environment);
        }
        const QString folder = kind_ == Kind::Ssh ? mount : mount + QStringLiteral("/127.0.0.1:%1/share").arg(port_);
        const QDeadlineTimer deadline(30000);
        while (!(IsFuse(mount) && QFileInfo(folder).isDir())) {
            if (deadline.hasExpired() || again_.state() != QProcess::Running) {
                *why = QStringLiteral("the share was not mounted again\n") + Log();
                return {};
            }
            QThread::msleep(50);
        }
        return folder;
    }

    void Stop()
    {
        const QString mount = dir_.filePath(QStringLiteral("mnt"));
        if (client_.state() != QProcess::NotRunning) {
            Run(kind_ == Kind::Ssh ? QStringLiteral("fusermount3") : QStringLiteral("fusermount"),
                {QStringLiteral("-u"), mount});
            if (IsFuse(mount))
                Run(QStringLiteral("umount"), {QStringLiteral("-l"), mount});
        }
        if (again_.state() != QProcess::NotRunning) {
            const QString again = dir_.filePath(QStringLiteral("mnt-again"));
            Run(kind_ == Kind::Ssh ? QStringLiteral("fusermount3") : QStringLiteral("fusermount"),
                {QStringLiteral("-u"), again});
            if (IsFuse(again))
                Run(QStringLiteral("umount"), {QStringLiteral("-l"), again});
        }
        EndGroup(again_);
        EndGroup(client_);
        EndGroup(server_);
    }

private:
    static quint16 FreePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        quint16 port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
            && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }

    static bool IsFuse(const QString& path)
    {
        struct statfs fs{};
        return ::statfs(QFile::encodeName(path).constData(), &fs) == 0 && fs.f_type == 0x65735546;
    }
    bool Mounted() const { return IsFuse(dir_.filePath(QStringLiteral("mnt"))) && QFileInfo(Folder()).isDir(); }

    // Runs a command to its end; its output, or why it failed, in `failure`.
    bool Run(const QString& program, const QStringList& arguments, QString* failure = nullptr,
             const QByteArray& input = {})
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (!input.isEmpty()) {
            process.write(input);
            process.closeWriteChannel();
        }
        const bool ok = process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit
                        && process.exitCode() == 0;
        if (!ok && failure)
            *failure = program + u' ' + arguments.join(u' ') + QStringLiteral(": ") + process.errorString()
                       + u' ' + QString::fromLocal8Bit(process.readAll());
        return ok;
    }

    // Starts a server or a client in a process group of its own, so that it
    // ends with every process it started; it ends with the test, too. Its
    // output goes to a file of the log folder: a pipe nobody reads would
    // stop it once full.
    void Launch(QProcess& process, const QString& program, const QStringList& arguments,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
    {
        process.setProgram(program);
        process.setArguments(arguments);
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(dir_.filePath(QStringLiteral("log/%1.out").arg(QFileInfo(program).fileName())));
        process.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        });
        process.start();
        process.waitForStarted(10000);
    }

    static void EndGroup(QProcess& process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        const pid_t group = pid_t(process.processId());
        ::kill(-group, SIGTERM);
        if (!process.waitForFinished(5000))
            ::kill(-group, SIGKILL);
        process.waitForFinished(5000);
        // What the leader leaves of its group (per-connection servers).
        for (int i = 0; i < 50 && ::kill(-group, 0) == 0; ++i) {
            ::kill(-group, i < 20 ? SIGTERM : SIGKILL);
            QThread::msleep(50);
        }
    }

    QString StartSsh()
    {
        const QString d = dir_.path();
        QString failure;
        for (const char* key : {"host_key", "user_key"})
            if (!Run(QStringLiteral("ssh-keygen"),
                     {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                      QString(), QStringLiteral("-f"), dir_.filePath(QString::fromLatin1(key))},
                     &failure))
                return failure;
        QFile::copy(dir_.filePath(QStringLiteral("user_key.pub")), dir_.filePath(QStringLiteral("authorized_keys")));
        ::chmod(QFile::encodeName(dir_.filePath(QStringLiteral("authorized_keys"))).constData(), 0644);
        WriteFileBytes(dir_.filePath(QStringLiteral("sshd_config")),
                       QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host_key\nPidFile %2/sshd.pid\n"
                                      "AuthorizedKeysFile %2/authorized_keys\nStrictModes no\nUsePAM no\n"
                                      "PasswordAuthentication no\nKbdInteractiveAuthentication no\n"
                                      "AllowUsers nobody\nSubsystem sftp internal-sftp\n"
                                      "ForceCommand internal-sftp\n")
                           .arg(port_)
                           .arg(d)
                           .toUtf8());
        // sshd's own empty folder for its unprivileged part, which a machine
        // whose sshd never ran lacks.
        QDir().mkpath(QStringLiteral("/run/sshd"));
        Launch(server_, QStringLiteral("/usr/sbin/sshd"),
               {QStringLiteral("-D"), QStringLiteral("-f"), dir_.filePath(QStringLiteral("sshd_config")),
                QStringLiteral("-E"), dir_.filePath(QStringLiteral("log/sshd.log"))});
        if (!WaitForPort())
            return QStringLiteral("sshd did not answer");
        Launch(client_, QStringLiteral("sshfs"),
               {QStringLiteral("-f"), QStringLiteral("-p"), QString::number(port_), QStringLiteral("-o"),
                QStringLiteral("IdentityFile=%1/user_key,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,"
                               "BatchMode=yes,auto_unmount,allow_other")
                    .arg(d),
                QStringLiteral("nobody@127.0.0.1:") + ServerFolder(), dir_.filePath(QStringLiteral("mnt"))});
        return {};
    }

    QString StartSamba()
    {
        const QDir root(dir_.path());
        for (const char* sub : {"lock", "state", "cache", "private", "pid", "ncalrpc", "home/.smb"})
            root.mkpath(QString::fromLatin1(sub));
        const QString conf = dir_.filePath(QStringLiteral("smb.conf"));
        WriteFileBytes(conf, QStringLiteral("[global]\n"
                                            "smb ports = %1\n"
                                            "interfaces = 127.0.0.1\n"
                                            "bind interfaces only = yes\n"
                                            "disable netbios = yes\n"
                                            "server role = standalone server\n"
                                            "lock directory = %2/lock\n"
                                            "state directory = %2/state\n"
                                            "cache directory = %2/cache\n"
                                            "private dir = %2/private\n"
                                            "pid directory = %2/pid\n"
                                            "ncalrpc dir = %2/ncalrpc\n"
                                            "log file = %2/log/smbd.log\n"
                                            "passdb backend = tdbsam:%2/private/passdb.tdb\n"
                                            "load printers = no\n"
                                            "printing = bsd\n"
                                            "printcap name = /dev/null\n"
                                            "disable spoolss = yes\n"
                                            "[share]\n"
                                            "path = %2/share\n"
                                            "read only = no\n"
                                            "force user = nobody\n")
                                 .arg(port_)
                                 .arg(dir_.path())
                                 .toUtf8());
        // The share's account: nobody, in the server's own password database.
        QString failure;
        if (!Run(QStringLiteral("smbpasswd"),
                 {QStringLiteral("-c"), conf, QStringLiteral("-s"), QStringLiteral("-a"), QStringLiteral("nobody")},
                 &failure, QByteArrayLiteral("Share-52\nShare-52\n")))
            return failure;
        Launch(server_, QStringLiteral("/usr/sbin/smbd"),
               {QStringLiteral("--foreground"), QStringLiteral("--no-process-group"), QStringLiteral("-s"), conf});
        if (!WaitForPort())
            return QStringLiteral("smbd did not answer");
        // The client's configuration lies in a home of its own; it takes its
        // password only from a file its owner alone may read. The client
        // library takes no port from its configuration: the port goes in the
        // host's name on the mount (Folder).
        const QString home = dir_.filePath(QStringLiteral("home"));
        WriteFileBytes(home + QStringLiteral("/.smb/smb.conf"), "[global]\nclient min protocol = SMB2\n");
        const QString clientConf = home + QStringLiteral("/.smb/smbnetfs.conf");
        WriteFileBytes(clientConf, QStringLiteral("smb_query_browsers \"false\"\n"
                                                  "use_libsecret \"false\"\n"
                                                  "local_charset \"UTF-8\"\n"
                                                  "auth \"nobody\" \"Share-52\"\n"
                                                  "log_file \"%1/log/smbnetfs.log\"\n")
                                       .arg(dir_.path())
                                       .toUtf8());
        ::chmod(QFile::encodeName(clientConf).constData(), 0600);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        Launch(client_, QStringLiteral("smbnetfs"),
               {dir_.filePath(QStringLiteral("mnt")), QStringLiteral("-f"), QStringLiteral("-o"),
                QStringLiteral("config=%1,auto_unmount,allow_other").arg(clientConf)},
               environment);
        return {};
    }

    // Waits until the server takes connections on its port.
    bool WaitForPort()
    {
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && server_.state() == QProcess::Running) {
            const int s = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(port_);
            const bool up = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            ::close(s);
            if (up)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    Kind kind_;
    QTemporaryDir dir_;
    quint16 port_ = 0;
    QProcess server_, client_;
    QProcess again_;   // the client of MountAgain
};

inline void PrintTo(PrivateShare::Kind kind, std::ostream* os) { *os << PrivateShare::Name(kind); }
