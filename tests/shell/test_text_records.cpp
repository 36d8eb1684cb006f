// The record reader's whole numbers: refused as malformed when they hold a
// fraction or leave the range of the type they are read into.
#include "TestSupport.h"
#include "shell/TextRecords.h"

#include <gtest/gtest.h>

// Runs the record reader and writer over tables of short inputs and checks the value read, the
// status and the file left on disk. A refused item must set Malformed and leave the target as it
// started, so callers can't pick up a clipped or half-read value. The writer's cases go through a
// real file: a refused save leaves the old content, an accepted one is read back with `fromFile`.
// Each case builds its own reader, since status belongs to the reader.
TEST(TextRecordReader, WholeNumbersKeepToTheRangeOfTheirType)
{
    struct Case {
        const char* item;
        bool fits16;
        int16_t as16;
        bool fits32;
        int32_t as32;
    };
    // Rounding must not bring an item into range: 32767.4 is refused for both widths, though
    // 32767.0 passes. An exponent is fine when the value is whole, so 1E+02 gives 100 and 1E-05 is
    // refused.
    const Case cases[] = {
        {"32767", true, 32767, true, 32767},
        {"32767.4", false, 0, false, 0},
        {"32767.0", true, 32767, true, 32767},
        {"32768", false, 0, true, 32768},
        {"-32768", true, -32768, true, -32768},
        {"-32768.4", false, 0, false, 0},
        {"-32769", false, 0, true, -32769},
        {"2147483647", false, 0, true, 2147483647},
        {"2147483648", false, 0, false, 0},
        {"-2147483648", false, 0, true, -2147483647 - 1},
        {"-2147483649", false, 0, false, 0},
        {"2.6", false, 0, false, 0},
        {"0.5", false, 0, false, 0},
        {"1E-05", false, 0, false, 0},
        {"1E+02", true, 100, true, 100},
        {"-0", true, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QByteArray bytes = QByteArray(c.item) + "\r\n";
        TextRecordReader reader16(bytes);
        int16_t v16 = 0;
        EXPECT_EQ(reader16.integer(v16), c.fits16);
        EXPECT_EQ(reader16.status() == TextRecordReader::Status::Malformed, !c.fits16);
        EXPECT_EQ(v16, c.as16);
        // A second reader on the same bytes keeps the widths apart: 32768 must be malformed at 16
        // bits and still read at 32.
        TextRecordReader reader32(bytes);
        int32_t v32 = 0;
        EXPECT_EQ(reader32.integer32(v32), c.fits32);
        EXPECT_EQ(reader32.status() == TextRecordReader::Status::Malformed, !c.fits32);
        EXPECT_EQ(v32, c.as32);
    }
}

TEST(TextRecordWriter, TextsReadBackWholeOrAreNeverSaved)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("PSY_VEE.TMP"));
    const struct {
        QString text;
        bool storable;
    } cases[] = {
        {QString(), true},
        {QStringLiteral("ΨΥΞΗ ΚΑΙ ΑΕΡΑΣ"), true},
        {QStringLiteral("a,b , c"), true},
        {QStringLiteral("/home/μελέτες/ABC.AIR"), true},
        {QStringLiteral("a\"b"), false},
        {QStringLiteral("\""), false},
        {QStringLiteral("\"quoted\""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Rewritten for each case, so a refused save can be told from one that emptied or replaced
        // the file.
        WriteFileBytes(path, "\"old\"\r\n");
        TextRecordWriter writer;
        // The 7 after the text shows where the text ended: if "a,b , c" were split at its commas,
        // the integer would not be read as 7.
        writer.text(c.text).integer(7).endRecord();
        EXPECT_EQ(writer.valid(), c.storable);
        QString reason;
        EXPECT_EQ(writer.save(path, &reason), c.storable);
        if (!c.storable) {
            EXPECT_FALSE(reason.isEmpty());
            EXPECT_EQ(ReadFileBytes(path), "\"old\"\r\n");
            continue;
        }
        TextRecordReader reader = TextRecordReader::fromFile(path);
        QString back;
        int16_t seven = 0;
        EXPECT_TRUE(reader.text(back) && reader.integer(seven) && reader.atEnd());
        EXPECT_EQ(back, c.text);
        EXPECT_EQ(seven, 7);
    }
}

TEST(TextRecordReader, TextsWithAStrayQuoteAreMalformed)
{
    // A quote may only open and close a whole item. Refused are quotes inside or after a bare
    // text, characters after the closing quote, and a quote never closed.
    const struct {
        const char* bytes;
        bool ok;
        const char* text;
    } cases[] = {
        {"abc,1", true, "abc"},
        {"\"a,b\",1", true, "a,b"},
        {"ab\"c,1", false, ""},
        {"abc\",1", false, ""},
        {"\"ab\"c,1", false, ""},
        {"\"abc,1", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        TextRecordReader reader{QByteArray(c.bytes)};
        QString text;
        EXPECT_EQ(reader.text(text), c.ok);
        EXPECT_EQ(reader.status() == TextRecordReader::Status::Malformed, !c.ok);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
}

TEST(TextRecordReader, FilesFarLargerThanARecordFileAreRefusedUnread)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("PSY_DAT.TMP"));
    // A good record padded with blanks: read up to the limit, refused past it.
    const QByteArray record = "\"AAA_NA\",1\r\n";
    for (const qint64 size : {kMaxRecordFileSize, kMaxRecordFileSize + 1, qint64(2) * 1024 * 1024}) {
        SCOPED_TRACE(size);
        // The record takes 12 bytes and blanks fill the rest, so only the size differs between
        // cases.
        WriteFileBytes(path, record + QByteArray(size - record.size(), ' '));
        TextRecordReader reader = TextRecordReader::fromFile(path);
        QString kind;
        int16_t units = 0;
        const bool read = reader.text(kind) && reader.integer(units);
        EXPECT_EQ(read, size <= kMaxRecordFileSize);
        EXPECT_EQ(reader.status() == TextRecordReader::Status::Malformed, size > kMaxRecordFileSize);
    }
    // A device without end is refused as well, after the limit.
    TextRecordReader endless = TextRecordReader::fromFile(QStringLiteral("/dev/zero"));
    // The device reports no useful size, so the limit must also hold while reading. The status is
    // already set when `fromFile` returns, before an item is asked for.
    EXPECT_EQ(endless.status(), TextRecordReader::Status::Malformed);
}
