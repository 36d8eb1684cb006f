/*
 * Runs window events in short rounds with brief sleeps between them, until the time is up or the
 * caller's test says stop.
 */
#include "platform/Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace platform {

void ProcessEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WaitSeconds(double seconds, const std::function<bool()>& stop)
{
    QElapsedTimer timer;
    timer.start();
    ProcessEvents();
    if (!(seconds > 0))   // also refuses NaN
        return;
    // Capped at one day, so that a huge or infinite wait cannot overflow the conversion to whole
    // milliseconds.
    const qint64 limitMs = seconds >= 86400.0 ? qint64(86400000) : qint64(seconds * 1000.0);
    while (timer.elapsed() < limitMs) {
        if (stop && stop())
            return;
        const qint64 left = limitMs - timer.elapsed();
        if (left <= 0)
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, int(qMin<qint64>(left, 10)));
        QThread::msleep(ulong(qMin<qint64>(left, 5)));
    }
}

} // namespace platform
