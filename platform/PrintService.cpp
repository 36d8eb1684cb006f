#include "platform/PrintService.h"

#include <cups/cups.h>

#include <algorithm>
#include <memory>

namespace platform {

namespace {

// How long a connection to the service may take before it counts as not
// answering; a local service answers or refuses at once.
constexpr int kConnectMilliseconds = 10000;

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// A connection of our own to the service the client is set up for (the
// CUPS_SERVER of the environment, the client's configuration, or the local
// service); empty when it does not answer.
Connection Connect()
{
    return Connection(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                   kConnectMilliseconds, nullptr));
}

// The service's name of a queue: an instance of a queue ("queue/instance",
// a set of the user's options) prints on the queue itself.
QByteArray ServiceName(const QString& queue) { return queue.section(QLatin1Char('/'), 0, 0).toUtf8(); }

QueueAnswer AskQueue(http_t* http, const QString& queue)
{
    cups_dest_t* dest = cupsGetNamedDest(http, ServiceName(queue).constData(), nullptr);
    if (!dest)
        return cupsLastError() == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE ? QueueAnswer::NoService
                                                                       : QueueAnswer::Missing;
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const bool refuses = accepting && qstrcmp(accepting, "false") == 0;
    cupsFreeDests(1, dest);
    return refuses ? QueueAnswer::NotAccepting : QueueAnswer::Ready;
}

// The reason of a failed request, from the service's last answer; an answer
// without a Greek text of its own keeps the service's words.
QString RequestRefusal(const QString& shownName, const QString& what)
{
    switch (cupsLastError()) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS: return QueueRefusal(shownName, QueueAnswer::NotAccepting);
    case IPP_STATUS_ERROR_NOT_FOUND: return QueueRefusal(shownName, QueueAnswer::Missing);
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE: return QueueRefusal(shownName, QueueAnswer::NoService);
    case IPP_STATUS_ERROR_FORBIDDEN:
    case IPP_STATUS_ERROR_NOT_AUTHORIZED:
        return QStringLiteral("Η υπηρεσία εκτύπωσης δεν επιτρέπει την εκτύπωση στον εκτυπωτή \"%1\"").arg(shownName);
    case IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED:
        return QStringLiteral("Ο εκτυπωτής \"%1\" δεν δέχεται έγγραφα PDF").arg(shownName);
    default: break;
    }
    return QStringLiteral("%1 για τον εκτυπωτή \"%2\" (Σφάλμα συστήματος: %3)")
        .arg(what, shownName, QString::fromUtf8(cupsLastErrorString()));
}

} // namespace

QueueAnswer AskQueue(const QString& queue)
{
    const Connection http = Connect();
    return http ? AskQueue(http.get(), queue) : QueueAnswer::NoService;
}

QString QueueRefusal(const QString& shownName, QueueAnswer answer)
{
    switch (answer) {
    case QueueAnswer::NotAccepting:
        return QStringLiteral("Ο εκτυπωτής \"%1\" δεν δέχεται εργασίες: η υπηρεσία εκτύπωσης τις απορρίπτει")
            .arg(shownName);
    case QueueAnswer::Missing:
        return QStringLiteral("Ο εκτυπωτής \"%1\" δεν υπάρχει στην υπηρεσία εκτύπωσης").arg(shownName);
    case QueueAnswer::NoService:
        return QStringLiteral("Η υπηρεσία εκτύπωσης δεν απαντά, ο εκτυπωτής \"%1\" δεν είναι προσιτός")
            .arg(shownName);
    case QueueAnswer::Ready: break;
    }
    return {};
}

bool SubmitPrintJob(const PrintJob& job, int* jobId, QString* error)
{
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const Connection http = Connect();
    if (!http)
        return fail(QueueRefusal(job.shownName, QueueAnswer::NoService));
    const QueueAnswer answer = AskQueue(http.get(), job.queue);
    if (answer != QueueAnswer::Ready)
        return fail(QueueRefusal(job.shownName, answer));

    const QByteArray queue = ServiceName(job.queue);
    const QByteArray title = job.title.toUtf8();
    cups_option_t* options = nullptr;
    int count = 0;
    if (!job.media.isEmpty())
        count = cupsAddOption("media", job.media.toUtf8().constData(), count, &options);
    if (job.copies > 1) {
        count = cupsAddOption("copies", QByteArray::number(job.copies).constData(), count, &options);
        count = cupsAddOption("Collate", "True", count, &options);
    }
    // Every job states its orientation, in the service's own attribute: a
    // printer that follows the job rather than the page gets it right. (An
    // option given without a value is a "no" to the service.)
    count = cupsAddIntegerOption("orientation-requested", job.landscape ? IPP_ORIENT_LANDSCAPE : IPP_ORIENT_PORTRAIT,
                                 count, &options);
    const int id = cupsCreateJob(http.get(), queue.constData(), title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (id <= 0)
        return fail(RequestRefusal(job.shownName, QStringLiteral("Η υπηρεσία εκτύπωσης δεν έφτιαξε την εργασία")));

    bool sent = cupsStartDocument(http.get(), queue.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1)
                == HTTP_STATUS_CONTINUE;
    // The document in pieces the connection takes at once.
    constexpr qsizetype kPiece = 64 * 1024;
    for (qsizetype at = 0; sent && at < job.pdf.size(); at += kPiece)
        sent = cupsWriteRequestData(http.get(), job.pdf.constData() + at,
                                    static_cast<size_t>(std::min(kPiece, job.pdf.size() - at)))
               == HTTP_STATUS_CONTINUE;
    // The document is finished also after a failed piece, so that the
    // connection is free for the cancel.
    const ipp_status_t finished = cupsFinishDocument(http.get(), queue.constData());
    if (!sent || finished >= IPP_STATUS_REDIRECTION_OTHER_SITE) {
        const QString why =
            RequestRefusal(job.shownName, QStringLiteral("Η υπηρεσία εκτύπωσης δεν παρέλαβε ολόκληρο το έγγραφο"));
        cupsCancelJob2(http.get(), queue.constData(), id, 0);
        return fail(why);
    }
    if (jobId)
        *jobId = id;
    return true;
}

} // namespace platform
