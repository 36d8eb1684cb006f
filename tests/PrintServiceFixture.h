// A print service of the test's own: a cupsd whose configuration, spool,
// logs and socket lie in a temporary folder, listening on that socket alone,
// with queues made by lpadmin; the test process's print client is pointed at
// it through CUPS_SERVER, and the service is stopped at the end.
#pragma once

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cups/cups.h>

#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>

class PrivatePrintService {
public:
    struct Job {
        int id = 0;
        QString queue, title;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
    };

    PrivatePrintService() = default;
    PrivatePrintService(const PrivatePrintService&) = delete;
    PrivatePrintService& operator=(const PrivatePrintService&) = delete;
    ~PrivatePrintService() { Stop(); }

    QString Folder() const { return dir_.path(); }
    QString Socket() const { return dir_.filePath(QStringLiteral("cups.sock")); }
    // Where the file queues write.
    QString OutputFolder() const { return dir_.filePath(QStringLiteral("out")); }

    // Writes the configuration and starts the service; the client of this
    // process asks it from now on. Fails the test when it does not answer.
    void Start()
    {
        ASSERT_TRUE(dir_.isValid());
        const QDir root(dir_.path());
        for (const char* sub : {"spool", "cache", "state", "log", "out"})
            ASSERT_TRUE(root.mkpath(QString::fromLatin1(sub)));
        // The filters run as the service's own user: they pass through the
        // folder, write their temporary files and the file queues' output.
        ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
        ASSERT_TRUE(root.mkpath(QStringLiteral("tmp")));
        ASSERT_EQ(::chmod(QFile::encodeName(root.filePath(QStringLiteral("tmp"))).constData(), 01777), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(OutputFolder()).constData(), 0777), 0);
        WriteFileBytes(root.filePath(QStringLiteral("cupsd.conf")),
                       QStringLiteral("Listen %1\n"
                                      "LogLevel debug\n"
                                      "ErrorPolicy abort-job\n"
                                      "Browsing No\n"
                                      "WebInterface No\n"
                                      "DefaultAuthType None\n"
                                      "MaxJobs 0\n"
                                      "PreserveJobHistory Yes\n"
                                      "PreserveJobFiles Yes\n"
                                      "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow from all\n</Limit>\n</Policy>\n"
                                      "<Location />\nOrder allow,deny\nAllow from all\n</Location>\n")
                           .arg(Socket())
                           .toUtf8());
        WriteFileBytes(root.filePath(QStringLiteral("cups-files.conf")),
                       QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                                      "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                      "PageLog %1/log/page_log\nFileDevice Yes\n"
                                      "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\n")
                           .arg(dir_.path())
                           .toUtf8());
        // The client of this process: this service, no default of the user.
        savedServer_ = qgetenv("CUPS_SERVER");
        qputenv("CUPS_SERVER", Socket().toUtf8());
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        cupsSetServer(nullptr);
        clientSet_ = true;
        Resume();
    }

    // Starts the service again after Halt, on the queues it had.
    void Resume()
    {
        daemon_.setProgram(QStringLiteral("/usr/sbin/cupsd"));
        daemon_.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), dir_.filePath(QStringLiteral("cupsd.conf")),
                              QStringLiteral("-s"), dir_.filePath(QStringLiteral("cups-files.conf"))});
        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        // A test that dies takes its service with it.
        daemon_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        daemon_.start();
        ASSERT_TRUE(daemon_.waitForStarted(10000)) << daemon_.errorString().toStdString();
        const QDeadlineTimer deadline(20000);
        while (!Answers()) {
            ASSERT_FALSE(deadline.hasExpired()) << "the print service did not answer: "
                                                << daemon_.readAll().toStdString() << Log().toStdString();
            ASSERT_EQ(daemon_.state(), QProcess::Running) << daemon_.readAll().toStdString();
            QThread::msleep(50);
        }
    }

    // Stops the service, as a machine whose print service is down.
    void Halt()
    {
        if (daemon_.state() == QProcess::NotRunning)
            return;
        daemon_.terminate();
        if (!daemon_.waitForFinished(10000)) {
            daemon_.kill();
            daemon_.waitForFinished(5000);
        }
        QFile::remove(Socket());
    }

    void Stop()
    {
        Halt();
        if (!clientSet_)
            return;
        clientSet_ = false;
        if (savedServer_.isEmpty())
            qunsetenv("CUPS_SERVER");
        else
            qputenv("CUPS_SERVER", savedServer_);
        cupsSetServer(nullptr);
    }

    bool Answers()
    {
        http_t* http = httpConnect2(Socket().toUtf8().constData(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                    1000, nullptr);
        if (!http)
            return false;
        httpClose(http);
        return true;
    }

    // Runs a client command of the service (lpadmin, cupsreject, lpstat):
    // its output, and a failure of the test when it fails.
    QString Run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), Socket());
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool finished = process.waitForFinished(30000);
        const QString output = QString::fromUtf8(process.readAll());
        EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            << program.toStdString() << " " << arguments.join(' ').toStdString() << ": " << output.toStdString();
        return output;
    }

    // A queue: `device` its device URI, `ppd` its PPD file (or, starting
    // with "drv:", a driver of the service's own).
    void AddQueue(const QString& name, const QString& device, const QString& ppd)
    {
        Run(QStringLiteral("/usr/sbin/lpadmin"),
            {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), device,
             ppd.startsWith(QLatin1String("drv:")) ? QStringLiteral("-m") : QStringLiteral("-P"), ppd});
    }

    // The jobs of `queue` the service holds, finished or not.
    QList<Job> Jobs(const QString& queue)
    {
        QList<Job> list;
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        for (int i = 0; i < count; ++i)
            list.append({jobs[i].id, QString::fromUtf8(jobs[i].dest), QString::fromUtf8(jobs[i].title),
                         jobs[i].state});
        cupsFreeJobs(count, jobs);
        return list;
    }

    // Waits until every job of `queue` has ended (bounded); its jobs.
    QList<Job> FinishedJobs(const QString& queue)
    {
        const QDeadlineTimer deadline(30000);
        for (;;) {
            const QList<Job> jobs = Jobs(queue);
            const bool busy = std::any_of(jobs.begin(), jobs.end(),
                                          [](const Job& j) { return j.state < IPP_JSTATE_CANCELED; });
            if (!busy || deadline.hasExpired())
                return jobs;
            QThread::msleep(50);
        }
    }

    // The attributes of the job `id` as the service holds them, by name, each
    // as its text (an enumeration by its keyword: "orientation-requested"
    // reads "landscape"); asked with Get-Job-Attributes.
    QMap<QString, QString> JobAttributes(int id)
    {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                     QStringLiteral("ipp://localhost/jobs/%1").arg(id).toUtf8().constData());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        EXPECT_LT(cupsLastError(), IPP_STATUS_REDIRECTION_OTHER_SITE) << cupsLastErrorString();
        QMap<QString, QString> attributes;
        for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
            if (ippGetGroupTag(a) != IPP_TAG_JOB || !ippGetName(a))
                continue;
            char text[4096];
            ippAttributeString(a, text, sizeof text);
            attributes.insert(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(text));
        }
        ippDelete(response);
        return attributes;
    }

    // Makes `queue` the service's default printer, as the user's desktop does.
    void SetDefault(const QString& queue) { Run(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), queue}); }

    // The document of the job `id` as the service received it.
    QByteArray Document(int id) const
    {
        return ReadFileBytes(dir_.filePath(QStringLiteral("spool/d%1-001").arg(id, 5, 10, QLatin1Char('0'))));
    }

    QString Log() const { return QString::fromUtf8(ReadFileBytes(dir_.filePath(QStringLiteral("log/error_log")))); }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QByteArray savedServer_;
    bool clientSet_ = false;
};
