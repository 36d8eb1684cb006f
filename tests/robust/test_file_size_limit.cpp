// The program itself under a file-size limit (ulimit -f), which by default
// ends a process that writes past it: the program lives on, so that its
// saves fail and say why instead of losing the unsaved study.
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(FileSizeLimit, TheProgramIsNotEndedByAWritePastTheLimit)
{
    // A program folder of its own: a copy of the program, which writes its
    // work files and lists beside itself as it starts.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString program = folder.filePath(QStringLiteral("Vantora"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTORA_APP_DIR "/Vantora"), program));
    const QByteArray home = QFile::encodeName(folder.filePath(QStringLiteral("home")));
    const QByteArray path = QFile::encodeName(program);

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // As a shell with "ulimit -f 0" starts it: the signal at its default.
        std::signal(SIGXFSZ, SIG_DFL);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        ::setenv("HOME", home.constData(), 1);
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(path.constData(), path.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // It starts, writes (and fails to), and waits at its first window.
    int status = 0;
    pid_t ended = 0;
    QElapsedTimer clock;
    clock.start();
    while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 && clock.elapsed() < 4000)
        ::usleep(20000);
    if (ended == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "ended by the file-size limit";
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 127) << "not started";
    // The program did write at its start: its lock stands in its folder.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Vantora.lock"))));
}

} // namespace
