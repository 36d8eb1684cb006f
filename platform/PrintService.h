// The system's print service (CUPS), asked directly: whether a queue is there
// and takes jobs, and the sending of one document as one job, with the job's
// number as the proof that the service took it. Qt's own print engine sends
// its jobs without telling whether the service took them; a printout that
// must never be reported as printed when it was not goes through here.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// One document for a print-service queue.
struct PrintJob {
    QString queue;       // the queue's name in the service
    QString shownName;   // the printer's name as the program lists it, for the messages
    QString title;       // the job's title, as the service lists the job
    QByteArray pdf;      // the whole document, a PDF file
    int copies = 1;      // collated when more than one
    QString media;       // the paper, a page-size key such as "A4"
    bool landscape = false;   // the job states landscape, else portrait
};

// What the service answered about a queue.
enum class QueueAnswer { Ready, NotAccepting, Missing, NoService };

// Asks the service about `queue`.
QueueAnswer AskQueue(const QString& queue);

// Why a job for `shownName` cannot be printed, in Greek, for an answer that is
// not Ready.
QString QueueRefusal(const QString& shownName, QueueAnswer answer);

// Sends `job` to its queue: the job is made, the document sent whole, and
// the service's answer checked at each step. True with the job's number in
// `jobId` when the service took it; else false with the reason in `error`
// (naming the printer and the cause), and a job made on the way is cancelled.
bool SubmitPrintJob(const PrintJob& job, int* jobId, QString* error);

} // namespace platform
