// A file's date and time as texts: reading, setting and the clock markers.
#include "TestSupport.h"

#include "shell/FileDateTime.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <ctime>
#include <cstdlib>

namespace {

// Checks the reading, completing and setting of a file's date and time as texts against the write
// time the disk really holds. Stamp gives a scratch file a known write time through Qt, Get and
// Split collect the results of the code under test in one Parts, and Modified shows what
// SetFileDateTime did to the file. The marker cases need no file, since their texts already hold
// both a date and a time. The last tests run the same fixture in a time zone with daylight saving,
// where the order of reading, rewriting and setting matters.
struct Parts {
    QString date, time;
    // The -1 marks a number that was never written: a missing file must give year 0, which differs
    // from this start value.
    int16_t year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
};

Parts Get(const QString& path)
{
    Parts p;
    GetFileDateTime(path, p.date, p.time, p.year, p.month, p.day, p.hour, p.minute, p.second);
    return p;
}

// The text goes in by reference because SplitDateTime adds a missing date or time to it.
Parts Split(const QString& path, QString& text)
{
    Parts p;
    SplitDateTime(path, text, p.date, p.time, p.year, p.month, p.day, p.hour, p.minute, p.second);
    return p;
}

// A new QFileInfo for each call, because one object may keep the times it has already read.
QDateTime Modified(const QString& path) { return QFileInfo(path).lastModified(); }

class FileDateTime : public ::testing::Test {
protected:
    FileDateTime() : path(folder.file("Job1.AIR")) { WriteFileBytes(path, "study"); }
    // Sets the file's write time directly, bypassing the code under test.
    void Stamp(const QDateTime& when)
    {
        QFile f(path);
        // ReadWrite keeps the file's content, and setFileTime needs an open file. A failed ASSERT
        // leaves Stamp only; the calling test runs on.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // Must stand before path: members are built in the order of declaration, and path is made from
    // folder.
    TestFolder folder;
    QString path;
};

TEST(SplitDateTime, ClockMarkersOfTheText)
{
    const struct {
        const char* text;
        // The time text expected back. A known marker is taken off and the hour rewritten for 24
        // hours, while an unknown one stays in the text and leaves the hour as it was.
        const char* time;
        int hour, minute, second;
    } cases[] = {
        {"17/12/2026 3:05:09 µµ", "15:05:09", 15, 5, 9},
        {"17/12/2026 12:30:00 µµ", "12:30:00", 12, 30, 0},
        {"17/12/2026 12:30:00 pµ", "0:30:00", 0, 30, 0},
        {"17/12/2026 11:59:58 pm", "23:59:58", 23, 59, 58},
        {"17/12/2026 9:15:00 am", "9:15:00", 9, 15, 0},
        {"17/12/2026 3:05:09 mm", "15:05:09", 15, 5, 9},
        {"17/12/2026 15:05:09", "15:05:09", 15, 5, 9},
        // Capitals are no markers: the time is read as a 24-hour time.
        {"17/12/2026 3:05:09 PM", "3:05:09 PM", 3, 5, 9},
        {"17/12/2026 3:05:09 AM", "3:05:09 AM", 3, 5, 9},
        // The Greek letters are the markers of the file system's texts only.
        {"17/12/2026 3:05:09 μμ", "3:05:09 μμ", 3, 5, 9},
    };
    // An afternoon marker adds 12 except at 12 itself: 3:05:09 gives 15, 12:30:00 stays 12. The
    // morning marker turns 12:30:00 into 0:30:00. The µ of the markers is the micro sign, another
    // character than the Greek μ of the last row.
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        const Parts p = Split(QString(), text);
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << "a complete text is kept";
        EXPECT_EQ(p.date, QStringLiteral("17/12/2026")) << c.text;
        EXPECT_EQ(p.time, QString::fromUtf8(c.time)) << c.text;
        EXPECT_EQ((std::array<int, 6>{p.year, p.month, p.day, p.hour, p.minute, p.second}),
                  (std::array<int, 6>{2026, 12, 17, c.hour, c.minute, c.second}))
            << c.text;
    }
}

TEST_F(FileDateTime, GetReadsDayMonthYearAndTheTwentyFourHourClock)
{
    const struct {
        QDateTime when;
        const char* date;
        const char* time;
    } cases[] = {
        {QDateTime(QDate(2024, 7, 5), QTime(15, 5, 9)), "5/7/2024", "15:05:09"},
        {QDateTime(QDate(2023, 12, 25), QTime(0, 0, 0)), "25/12/2023", "0:00:00"},
        {QDateTime(QDate(2001, 1, 31), QTime(23, 59, 59)), "31/1/2001", "23:59:59"},
    };
    // Day, month and hour carry no leading zero, minutes and seconds do: midnight is 0:00:00. The
    // date 5/7/2024 is 5 July, so a swap of day and month would show.
    for (const auto& c : cases) {
        Stamp(c.when);
        const Parts p = Get(path);
        EXPECT_EQ(p.date, QString::fromUtf8(c.date));
        EXPECT_EQ(p.time, QString::fromUtf8(c.time));
        EXPECT_EQ((std::array<int, 6>{p.year, p.month, p.day, p.hour, p.minute, p.second}),
                  (std::array<int, 6>{c.when.date().year(), c.when.date().month(), c.when.date().day(),
                                      c.when.time().hour(), c.when.time().minute(),
                                      c.when.time().second()}))
            << c.date;
    }
}

TEST_F(FileDateTime, AMissingDateOrTimeIsCompletedFromTheFile)
{
    Stamp(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    const struct {
        const char* given;
        const char* completed;
        // Day and hour tell which half came from where: "1/2/2020" keeps its day 1 and takes hour
        // 14 from the file, "10:11:12" keeps hour 10 and takes day 5.
        int day, hour;
    } cases[] = {
        {"1/2/2020", "1/2/2020 14:07:09", 1, 14},
        {"10:11:12", "5/3/2024 10:11:12", 5, 10},
        {"3:05:09 µµ", "5/3/2024 3:05:09 µµ", 5, 15},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.given);
        const Parts p = Split(path, text);
        // The completed text keeps the marker as given, though the hour read from it is already
        // 15.
        EXPECT_EQ(text, QString::fromUtf8(c.completed));
        EXPECT_EQ(p.day, c.day) << c.given;
        EXPECT_EQ(p.hour, c.hour) << c.given;
    }

    // Setting completes the text in the same way: the date moves to 1 February 2020 and the file's
    // own 14:07:09 stays.
    QString dateOnly = "1/2/2020";
    SetFileDateTime(path, dateOnly);
    EXPECT_EQ(Modified(path), QDateTime(QDate(2020, 2, 1), QTime(14, 7, 9)));
}

TEST_F(FileDateTime, SetThenGetGivesBackTheSameTexts)
{
    Stamp(QDateTime(QDate(2022, 11, 3), QTime(8, 4, 2)));
    const Parts before = Get(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::Append));   // the rewrite of the study file
    f.write("more");
    // Closing writes out the buffered bytes, which renews the write time, so it must come before
    // the time is set back.
    f.close();
    // Proves that the rewrite moved the date; without it the comparisons below would also hold if
    // SetFileDateTime did nothing.
    ASSERT_NE(Get(path).date, before.date);

    QString text = before.date + " " + before.time;
    SetFileDateTime(path, text);
    const Parts after = Get(path);
    EXPECT_EQ(after.date, before.date);
    EXPECT_EQ(after.time, before.time);
    EXPECT_EQ(QFileInfo(path).lastRead(), Modified(path)) << "the access time is set too";
}

TEST_F(FileDateTime, InvalidTextsMissingAndReadOnlyFilesChangeNothing)
{
    const QDateTime stamped(QDate(2022, 11, 3), QTime(8, 4, 2));
    Stamp(stamped);
    // The day comes first, so 3/13/2024 has month 13 and must not be taken as 13 March. The others
    // hold a day, hour, minute, year or separator that is not accepted.
    const char* invalid[] = {"3/13/2024 10:00:00", "30/2/2024 10:00:00", "5/3/2024 24:00:00",
                             "5/3/2024 10:61:00", "0/0/0000 0:00:00", "5-3-2024 10:00:00",
                             "5/3/1500 10:00:00"};
    for (const char* text : invalid) {
        QString t = QString::fromUtf8(text);
        SetFileDateTime(path, t);
        EXPECT_EQ(Modified(path), stamped) << text;
    }

    QString valid = "5/3/2024 10:00:00";
    const QString missing = folder.file("Missing.AIR");
    SetFileDateTime(missing, valid);
    EXPECT_FALSE(QFileInfo::exists(missing));
    const Parts none = Get(missing);
    EXPECT_TRUE(none.date.isEmpty());
    EXPECT_EQ(none.year, 0);

    // On POSIX systems the owner may set the times of a file without write permission, so the
    // system alone would not refuse this.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    SetFileDateTime(path, valid);
    EXPECT_EQ(Modified(path), stamped) << "a read-only file was changed";
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A time zone with daylight saving (two hours east, three in summer), set for
// the test through TZ and restored afterwards.
class DaylightSaving : public FileDateTime {
protected:
    // The old value is taken before the body replaces it. An unset TZ and an empty one both read
    // as empty, so hadTz tells them apart for the destructor.
    DaylightSaving() : saved(qgetenv("TZ")), hadTz(qEnvironmentVariableIsSet("TZ"))
    {
        // The sign counts westwards, so -2 lies east of UTC. Summer time runs from 3:00 on the
        // last Sunday of March to 4:00 on the last Sunday of October.
        qputenv("TZ", "EET-2EEST,M3.5.0/3,M10.5.0/4");
        // Makes the C library take up the changed TZ; the destructor needs the same call after
        // restoring it.
        tzset();
    }
    ~DaylightSaving() override
    {
        if (hadTz)
            qputenv("TZ", saved);
        else
            qunsetenv("TZ");
        tzset();
    }
    QByteArray saved;
    bool hadTz;
};

TEST_F(DaylightSaving, EachDateKeepsItsOwnOffset)
{
    const struct {
        const char* text;
        QDateTime utc;
    } cases[] = {
        {"15/7/2024 12:00:00", QDateTime(QDate(2024, 7, 15), QTime(9, 0), Qt::UTC)},
        {"15/1/2024 12:00:00", QDateTime(QDate(2024, 1, 15), QTime(10, 0), Qt::UTC)},
        {"27/10/2024 2:30:00", QDateTime(QDate(2024, 10, 26), QTime(23, 30), Qt::UTC)},
    };
    // The offset must be that of the date in the text, not of the day the test runs: noon is 9:00
    // UTC in July but 10:00 in January. At 2:30 on 27 October summer time still holds, so UTC is
    // 23:30 of the day before.
    for (const auto& c : cases) {
        QString text = c.text;
        SetFileDateTime(path, text);
        EXPECT_EQ(Modified(path).toUTC(), c.utc) << c.text;
        const Parts p = Get(path);
        EXPECT_EQ(p.date + " " + p.time, QString::fromUtf8(c.text));
    }
}

// The hour 3:00-4:00 of 27 October 2024 comes twice; the text read names both
// instants, and the rewrite of the file must get back the one it had.
TEST_F(DaylightSaving, TheRepeatedHourKeepsTheInstantRead)
{
    const QDateTime instants[] = {
        QDateTime(QDate(2024, 10, 27), QTime(0, 30, 5), Qt::UTC),   // 3:30:05 summer time
        QDateTime(QDate(2024, 10, 27), QTime(1, 30, 5), Qt::UTC),   // 3:30:05 winter time
    };
    for (const QDateTime& instant : instants) {
        SCOPED_TRACE(instant.toString(Qt::ISODate).toStdString());
        Stamp(instant);
        // Must come before the rewrite. Both instants give the same text and the rewrite replaces
        // the write time, so only this reading can tell which of the two the file had.
        const Parts before = Get(path);
        ASSERT_EQ(before.date + " " + before.time, QStringLiteral("27/10/2024 3:30:05"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));   // the rewrite of the study file
        f.write("more");
        f.close();

        QString text = before.date + " " + before.time;
        SetFileDateTime(path, text);
        EXPECT_EQ(Modified(path).toUTC(), instant);
    }
}

} // namespace
