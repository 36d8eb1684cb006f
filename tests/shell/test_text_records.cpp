// The record reader's whole numbers: refused as malformed when they hold a
// fraction or leave the range of the type they are read into.
#include "TestSupport.h"
#include "shell/TextRecords.h"

#include <gtest/gtest.h>

TEST(TextRecordReader, WholeNumbersKeepToTheRangeOfTheirType)
{
    struct Case {
        const char* item;
        bool fits16;
        int16_t as16;
        bool fits32;
        int32_t as32;
    };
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
        TextRecordReader reader32(bytes);
        int32_t v32 = 0;
        EXPECT_EQ(reader32.integer32(v32), c.fits32);
        EXPECT_EQ(reader32.status() == TextRecordReader::Status::Malformed, !c.fits32);
        EXPECT_EQ(v32, c.as32);
    }
}
