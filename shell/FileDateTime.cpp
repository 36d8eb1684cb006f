#include "shell/FileDateTime.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cmath>
#include <deque>
#include <initializer_list>

namespace {
struct ClockMarkers {
    std::initializer_list<const char16_t*> afternoon;
    std::initializer_list<const char16_t*> morning;
};

// The markers of the times the file system gives (Greek "μμ"/"πμ") and of the
// texts handed to SplitDateTime (written with micro signs).
const ClockMarkers kFileMarkers{{u"\u03BC\u03BC", u"mm", u"pm"}, {u"\u03C0\u03BC", u"am"}};
const ClockMarkers kTextMarkers{{u"\u00B5\u00B5", u"mm", u"pm"}, {u"p\u00B5", u"am"}};

bool EndsWithAny(const QString& text, std::initializer_list<const char16_t*> markers)
{
    for (const char16_t* marker : markers)
        if (text.endsWith(QString::fromUtf16(marker), Qt::CaseSensitive))
            return true;
    return false;
}

// The number at the start of the text: blanks skipped wherever they stand, an
// optional sign, digits with at most one '.', reading stops at the first other
// character; 0 when no digit was read. Stored as a 16-bit integer the way a
// whole-number variable takes it (halves to even, limited to its range).
int16_t LeadingInt16(const QString& text)
{
    QString number;
    bool point = false;
    bool digit = false;
    for (const QChar c : text) {
        if (c == QChar(' ') || c == QChar('\t') || c == QChar('\n'))
            continue;
        if ((c == QChar('+') || c == QChar('-')) && number.isEmpty()) {
            number.append(c);
        } else if (c >= QChar('0') && c <= QChar('9')) {
            number.append(c);
            digit = true;
        } else if (c == QChar('.') && !point) {
            number.append(c);
            point = true;
        } else {
            break;
        }
    }
    if (!digit)
        return 0;
    const double value = std::nearbyint(number.toDouble());
    if (!(value >= -32768.0))
        return -32768;
    if (value > 32767.0)
        return 32767;
    return static_cast<int16_t>(value);
}

struct DateTimeParts {
    QString dateText;
    QString timeText;
    int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

QString BeforeColon(const QString& text)
{
    const qsizetype colon = text.indexOf(QChar(':'));
    return colon < 0 ? text : text.left(colon);
}

QString AfterColon(const QString& text)
{
    const qsizetype colon = text.indexOf(QChar(':'));
    return colon < 0 ? QString() : text.mid(colon + 1);
}

// Reads "d/M/yyyy H:mm:ss" with an optional clock marker at the end.
DateTimeParts ReadDateTimeText(const QString& text, const ClockMarkers& markers)
{
    DateTimeParts parts;
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(QChar(' '));
    parts.dateText = (blank < 0 ? t : t.left(blank)).trimmed();
    parts.year = LeadingInt16(parts.dateText.right(4));
    const QString dayMonth = parts.dateText.size() > 5 ? parts.dateText.left(parts.dateText.size() - 5)
                                                        : QString();
    const qsizetype slash = dayMonth.indexOf(QChar('/'));
    parts.day = LeadingInt16(slash < 0 ? dayMonth : dayMonth.left(slash));
    parts.month = slash < 0 ? int16_t(0) : LeadingInt16(dayMonth.mid(slash + 1));

    // A date alone (a time of exactly midnight written without its time part).
    parts.timeText = blank < 0 ? QString() : t.mid(blank + 1).trimmed();
    if (parts.timeText.isEmpty()) {
        parts.timeText = QStringLiteral("0:00:00");
        return parts;
    }

    QString rest;
    if (EndsWithAny(t, markers.afternoon)) {
        parts.hour = LeadingInt16(BeforeColon(parts.timeText));
        if (parts.hour >= 1 && parts.hour <= 11)
            parts.hour = int16_t(parts.hour + 12);
        rest = AfterColon(parts.timeText);
        rest = rest.left(std::max<qsizetype>(0, rest.size() - 2)).trimmed();
        parts.timeText = QString::number(parts.hour) + QChar(':') + rest;
    } else if (EndsWithAny(t, markers.morning)) {
        parts.timeText = parts.timeText.left(parts.timeText.size() - 2).trimmed();
        parts.hour = LeadingInt16(BeforeColon(parts.timeText));
        if (parts.hour == 12) {
            parts.hour = 0;
            parts.timeText = QStringLiteral("0") + parts.timeText.mid(BeforeColon(parts.timeText).size());
        }
        rest = AfterColon(parts.timeText);
    } else {
        parts.hour = LeadingInt16(BeforeColon(parts.timeText));
        rest = AfterColon(parts.timeText);
    }
    rest = rest.trimmed();
    parts.minute = LeadingInt16(BeforeColon(rest));
    parts.second = LeadingInt16(AfterColon(rest));
    return parts;
}

// The instants GetFileDateTime read, newest last. In the hour that the change
// back from daylight-saving time repeats, one wall-clock text names two
// instants; SetFileDateTime then puts back the one that was read of the file.
struct ReadInstant {
    QString path;
    QDateTime utc;
};
constexpr size_t kMaxReadInstants = 256;

std::deque<ReadInstant>& ReadInstants()
{
    static std::deque<ReadInstant> instants;
    return instants;
}

void RememberInstant(const QString& path, const QDateTime& utc)
{
    std::deque<ReadInstant>& instants = ReadInstants();
    instants.push_back({path, utc});
    if (instants.size() > kMaxReadInstants)
        instants.pop_front();
}

// The instant last read of `path` whose local date and time are `date` and
// `time`; an invalid one when there is none.
QDateTime ReadInstantOf(const QString& path, QDate date, QTime time)
{
    const std::deque<ReadInstant>& instants = ReadInstants();
    for (auto it = instants.rbegin(); it != instants.rend(); ++it) {
        const QDateTime wall = it->utc.toLocalTime();
        if (it->path == path && wall.date() == date && wall.time() == time)
            return it->utc;
    }
    return {};
}

QString FileKey(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

void Hand(const DateTimeParts& parts, QString& dateText, QString& timeText, int16_t& year,
          int16_t& month, int16_t& day, int16_t& hour, int16_t& minute, int16_t& second)
{
    dateText = parts.dateText;
    timeText = parts.timeText;
    year = parts.year;
    month = parts.month;
    day = parts.day;
    hour = parts.hour;
    minute = parts.minute;
    second = parts.second;
}
} // namespace

void GetFileDateTime(const QString& path, QString& dateText, QString& timeText, int16_t& year,
                     int16_t& month, int16_t& day, int16_t& hour, int16_t& minute, int16_t& second)
{
    const QFileInfo info(path);
    DateTimeParts parts;
    if (!path.isEmpty() && info.exists()) {
        // Whole seconds, as the texts carry them.
        QDateTime utc = info.lastModified().toUTC();
        utc = utc.addMSecs(-utc.time().msec());
        RememberInstant(FileKey(path), utc);
        const QDateTime written = utc.toLocalTime();
        // Day, month and four-digit year in that order, whatever the regional
        // order of the short date: the reader and the stored texts expect it.
        const QString text = written.toString(QStringLiteral("d/M/yyyy")) + QChar(' ') +
                             written.toString(QStringLiteral("H:mm:ss"));
        parts = ReadDateTimeText(text, kFileMarkers);
    }
    Hand(parts, dateText, timeText, year, month, day, hour, minute, second);
}

void SplitDateTime(const QString& path, QString& dateTime, QString& dateText, QString& timeText,
                   int16_t& year, int16_t& month, int16_t& day, int16_t& hour, int16_t& minute,
                   int16_t& second)
{
    const bool hasSlash = dateTime.contains(QChar('/'));
    const bool hasColon = dateTime.contains(QChar(':'));
    if (!hasSlash || !hasColon) {
        QString fileDate, fileTime;
        int16_t y, mo, d, h, mi, s;
        GetFileDateTime(path, fileDate, fileTime, y, mo, d, h, mi, s);
        if (!hasSlash && !dateTime.contains(QChar('-')))
            dateTime = fileDate.trimmed() + QChar(' ') + dateTime;
        if (!hasColon)
            dateTime = dateTime + QChar(' ') + fileTime.trimmed();
    }
    Hand(ReadDateTimeText(dateTime, kTextMarkers), dateText, timeText, year, month, day, hour,
         minute, second);
}

void SetFileDateTime(const QString& path, QString& dateTime)
{
    QString dateText, timeText;
    int16_t year, month, day, hour, minute, second;
    SplitDateTime(path, dateTime, dateText, timeText, year, month, day, hour, minute, second);

    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (year < 1601 || !date.isValid() || !time.isValid())
        return;
    // The offset is that of the date itself, so a date on the other side of a
    // daylight-saving change from today keeps its wall-clock time.
    QDateTime local(date, time, Qt::LocalTime);
    if (!local.isValid())
        return;
    // The wall-clock time read of this file stands for the instant read, also
    // in the hour that a change of clocks repeats.
    if (const QDateTime read = ReadInstantOf(FileKey(path), date, time); read.isValid())
        local = read;

    const QFileInfo info(path);
    // A file without its owner's write permission counts as read-only, also
    // for a user (root) whom the system would let write it.
    if (path.isEmpty() || !info.isFile() || !(info.permissions() & QFileDevice::WriteOwner))
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return;
    // The file system keeps no settable creation time; write and access time.
    file.setFileTime(local, QFileDevice::FileModificationTime);
    file.setFileTime(local, QFileDevice::FileAccessTime);
}
