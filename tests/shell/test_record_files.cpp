// The study record files: their exact bytes, the round trip, the older layout
// of the results file and the refusal of short or garbled files.
#include "shell/RecordFiles.h"

#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "shell/StudyState.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {

// An English summer study after a calculation without reheat.
void FillEnglishStudy(StudyState& s)
{
    s.EnglishUnits = 1;
    s.MetricUnits = 0;
    s.IsSummer = 1;
    s.OutDB = 95;
    s.OutWB = 75;
    s.OutRH = 39.75f;
    s.RoomDB = 78;
    s.RoomWB = 65;
    s.RoomRH = 49.84f;
    s.MixDB = 81.6f;
    s.MixWB = 67.3f;
    s.MixH = 31.65f;
    s.CoilDB = 58.5f;
    s.CoilWB = 57;
    s.CoilH = 24.32f;
    // kNotComputed marks a result that has no value yet. The files hold it as the ordinary number
    // -100000, so it has to survive writing and reading like any other.
    s.SupplyDB = s.SupplyWB = s.SupplyH = kNotComputed;
    s.SensLoad = 100000;
    s.LatLoad = 20000;
    s.FreshAirAmount = 1000;
    s.FreshAirPercent = 0;
    s.SupplyFlow = 4743;
    s.CoilLoad = 154623;
    s.FreshAirSensLoad = 18360;
    s.FreshAirLatLoad = 18345.3f;
    s.Reheat = 0;
    s.KindMixing = 1;
    s.FreshAirKind = "C";
    s.GivenCoilOutDB = 0.5f;
    s.SummerAirFlow = 0;
    s.FreshAirFlow = 1000;
    s.NewSupplyDB = s.NewSupplyWB = s.NewSupplyH = s.NewSupplyWgr = kNotComputed;
    // This value and the next two are picked for their spelling in the file: 1E-05, 1.5E+07 and
    // -0.25 cover both signs of the exponent and a negative fraction.
    s.NewCoilDB = 1e-5f;
    s.NewCoilWB = 1.5e7f;
    s.NewCoilH = -0.25f;
    s.NewCoilWgr = 66.3f;
    s.NewAirFlow = 12;
    s.HighRHCase = 0;
    // The loop fills entries 1 to 26 and leaves entry 0 alone. Multiples of 3 get 0 and the others
    // kNotComputed, so a reading shifted by one item would show; entry 26 is kNotComputed, as 26 %
    // 3 is 2.
    for (size_t i = 1; i <= 26; ++i)
        s.HighRHResults[i] = i % 3 == 0 ? 0.0f : kNotComputed;
}

class RecordFilesTest : public ::testing::Test {
protected:
    // The readers and path functions work on the shared Study and the test's folder unless told
    // otherwise, so values from an earlier test must be gone first.
    void SetUp() override { ResetStudyState(); }
    TestFolder folder;
};

} // namespace

TEST_F(RecordFilesTest, InputFileHasTheRecordLayoutAndReadsBack)
{
    StudyState s;
    FillEnglishStudy(s);
    // An empty text must still be written as a pair of quotes. Left out, it would shorten its
    // record by one item.
    s.FreshAirKind = "";
    ASSERT_TRUE(WriteStudyInputFile("AAA_NA", s));
    EXPECT_EQ(StudyInputFilePath(), folder.file("PSY_DAT.TMP"));
    // Texts stand in quotes and numbers do not, items are parted by commas, and every record ends
    // with CR LF, the last one too. Whole numbers have no decimal point, so 95 is not written as
    // 95.0.
    const QByteArray expected = "\"AAA_NA\",1\r\n"
                                "95,75,39.75\r\n"
                                "78,65,49.84\r\n"
                                "100000,20000\r\n"
                                "1000,0\r\n"
                                "0,1,0,-100000,0\r\n"
                                "1,0,0,0,\"\"\r\n"
                                "1000\r\n";
    EXPECT_EQ(ReadFileBytes(StudyInputFilePath()), expected);

    QString kind;
    // Set to another text first, so that the empty text below must have come from the file.
    Study.FreshAirKind = "P";
    ASSERT_EQ(ReadStudyInputFile(kind), RecordStatus::Ok);
    EXPECT_EQ(kind, "AAA_NA");
    EXPECT_EQ(Study.EnglishUnits, 1);
    EXPECT_EQ(Study.OutRH, 39.75f);
    EXPECT_EQ(Study.SupplyDB, kNotComputed);
    EXPECT_EQ(Study.KindMixing, 1);
    EXPECT_TRUE(Study.FreshAirKind.isEmpty()) << "an empty text reads back empty";
    // Writing what was read gives the same bytes only if every item of the file came back into the
    // right field.
    ASSERT_TRUE(WriteStudyInputFile(kind, Study, folder.file("again.tmp")));
    EXPECT_EQ(ReadFileBytes(folder.file("again.tmp")), expected);
}

TEST_F(RecordFilesTest, ResultsFileRoundTripsByteForByte)
{
    struct Case {
        const char* what;
        // The code is kept apart from the study fields: it is passed to the writer and handed back
        // by the reader. 1 stands for English units, 0 for metric and 32 for metric with Btu/h.
        int16_t unitCode;
        bool metric;
    } cases[] = {{"English, supply not computed", 1, false},
                 {"metric, supply zeroed by the conversion", 0, true},
                 {"metric with Btu/h", 32, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StudyState s;
        FillEnglishStudy(s);
        if (c.metric) {
            s.MetricUnits = c.unitCode == 32 ? 32 : 1;
            s.SupplyDB = s.SupplyWB = s.SupplyH = 0.0f;
        }
        ASSERT_TRUE(WriteStudyResultsFile("AAA_NA", c.unitCode, s));
        const QByteArray first = ReadFileBytes(StudyResultsFilePath());

        QString kind;
        // -1 is none of the codes in the table, so the comparison below cannot pass by chance.
        int16_t code = -1;
        // Study is cleared between writing and reading, so the values compared below can only come
        // from the file.
        ResetStudyState();
        ASSERT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code), RecordStatus::Ok);
        EXPECT_EQ(code, c.unitCode);
        EXPECT_EQ(Study.SupplyDB, s.SupplyDB);
        EXPECT_EQ(Study.NewCoilDB, 1e-5f);
        EXPECT_EQ(Study.NewCoilWB, 1.5e7f);
        EXPECT_EQ(Study.HighRHResults[26], s.HighRHResults[26]);
        EXPECT_EQ(Study.GivenCoilOutDB, 0.5f);
        ASSERT_TRUE(WriteStudyResultsFile(kind, code, Study, folder.file("copy.AIR")));
        // Equal bytes also show that the short decimal forms lose nothing: each one reads back to
        // the same float and is then written the same way.
        EXPECT_EQ(ReadFileBytes(folder.file("copy.AIR")), first);
    }
    // Small and large numbers in their shortest forms.
    const QByteArray bytes = ReadFileBytes(StudyResultsFilePath());
    EXPECT_TRUE(bytes.contains(",1E-05,1.5E+07,") || bytes.contains("1E-05,1.5E+07,")) << bytes.constData();
    EXPECT_TRUE(bytes.contains(",-0.25,66.3,")) << bytes.constData();
}

TEST_F(RecordFilesTest, OlderLayoutIsRecognisedReadAndRewritten)
{
    StudyState s;
    FillEnglishStudy(s);
    const QString older = folder.file("old.AIR");
    ASSERT_TRUE(WriteStudyResultsFile("AA_100", 1, s, older, ResultsLayout::Older));

    QString kind;
    int16_t code = 0;
    // A marker for the failed reading below: the file holds 95 here, so 12 remains only if nothing
    // was stored.
    Study.OutDB = 12.0f;
    // Its shifted items put -100000 where the current layout reads an integer:
    // still recognised as the older layout, not as an unreadable study.
    EXPECT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code, Study, older),
              RecordStatus::EndOfFile);
    EXPECT_EQ(Study.OutDB, 12.0f) << "a failed reading changes nothing";

    // Set to 7 to show that items the older layout lacks become 0 and do not keep what Study held
    // before.
    Study.NewCoilDB = 7.0f;
    ASSERT_EQ(ReadStudyResultsFile(ResultsLayout::Older, kind, code, Study, older), RecordStatus::Ok);
    EXPECT_EQ(kind, "AA_100");
    EXPECT_EQ(Study.OutDB, 95.0f);
    EXPECT_EQ(Study.NewAirFlow, 12.0f);
    EXPECT_EQ(Study.HighRHResults[1], kNotComputed);
    EXPECT_EQ(Study.NewCoilDB, 0.0f);
    EXPECT_EQ(Study.NewCoilWgr, 0.0f);

    const QString rewritten = folder.file("new.AIR");
    ASSERT_TRUE(WriteStudyResultsFile(kind, code, Study, rewritten));
    const QList<QByteArray> oldLines = ReadFileBytes(older).split('\n');
    const QList<QByteArray> newLines = ReadFileBytes(rewritten).split('\n');
    ASSERT_EQ(oldLines.size(), newLines.size());
    // Index 12 is record 13. It gains the coil values missing from the older layout, and each
    // added item brings one more comma.
    EXPECT_EQ(newLines[12].count(',') - oldLines[12].count(','), 5) << "record 13 grows by five items";
    for (int i = 0; i < oldLines.size(); ++i) {
        if (i != 12) {
            EXPECT_EQ(oldLines[i], newLines[i]) << "record " << i + 1;
        }
    }

    // A current file read with the older layout leaves items over: refused.
    EXPECT_EQ(ReadStudyResultsFile(ResultsLayout::Older, kind, code, Study, rewritten),
              RecordStatus::Malformed);
}

TEST_F(RecordFilesTest, ShortOrGarbledFilesAreReportedAndLeaveTheStateAlone)
{
    StudyState s;
    FillEnglishStudy(s);
    ASSERT_TRUE(WriteStudyResultsFile("AAA_NA", 1, s));
    const QByteArray good = ReadFileBytes(StudyResultsFilePath());
    const int lastComma = good.lastIndexOf(',');

    // EndOfFile is expected for an empty file and for the one cut in record 5, Malformed for the
    // other kinds of damage. Dropping just the final CR LF is enough for Malformed, although every
    // item is still there: a cut number such as 12 for 125 would otherwise pass for a whole one.
    struct Case {
        const char* what;
        QByteArray bytes;
        RecordStatus status;
    } cases[] = {
        {"empty", QByteArray(), RecordStatus::EndOfFile},
        {"cut in record 5", good.left(good.indexOf("58.5")), RecordStatus::EndOfFile},
        // A file that stops inside a record was cut short, whatever it still holds.
        {"last item missing", good.left(lastComma), RecordStatus::Malformed},
        {"cut inside the last item", good.chopped(3), RecordStatus::Malformed},
        {"last line end missing", good.chopped(2), RecordStatus::Malformed},
        {"text unterminated", "\"AAA_NA,1\r\n", RecordStatus::Malformed},
        {"letters for a number", QByteArray(good).replace("81.6", "8x.6"), RecordStatus::Malformed},
        {"text where a number goes", QByteArray(good).replace("39.75", "\"39.75\""), RecordStatus::Malformed},
        {"empty item", QByteArray(good).replace("95,75", "95,,75"), RecordStatus::Malformed},
        {"more than the layout", good + "1,2\r\n", RecordStatus::Malformed},
        {"integer out of range", QByteArray(good).replace("\"C\"\r\n", "\"C\"\r\n").replace("1,0,0,0,\"C\"", "1,0,99999,0,\"C\""),
         RecordStatus::Malformed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(StudyResultsFilePath(), c.bytes);
        ResetStudyState();
        // OutDB stands near the start of the file, ahead of most of the damage. A reader that
        // stored items as it went would have changed it by the time it met the error, so the
        // reader has to check the whole file before it touches the state, the kind or the code.
        Study.OutDB = 1.25f;
        Study.HighRHResults[26] = 2.5f;
        QString kind = "before";
        int16_t code = 7;
        EXPECT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code), c.status);
        EXPECT_EQ(Study.OutDB, 1.25f);
        EXPECT_EQ(Study.HighRHResults[26], 2.5f);
        EXPECT_EQ(kind, "before");
        EXPECT_EQ(code, 7);
    }

    QString kind;
    int16_t code = 0;
    // A file that is not there has a status of its own, so callers can tell it from a damaged one.
    EXPECT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code, Study, folder.file("none.AIR")),
              RecordStatus::CannotOpen);
    EXPECT_EQ(ReadStudyInputFile(kind, Study, folder.file("none.TMP")), RecordStatus::CannotOpen);
}

// A number field of a million characters, in a damaged or hostile study, is
// read or refused at once: a number that its zeros only lengthen is read,
// one that is no number or none a study can hold is refused as any damaged
// file is, and a file far larger than a study is refused unread.
TEST_F(RecordFilesTest, AHugeNumberFieldIsReadOrRefusedAtOnce)
{
    StudyState s;
    FillEnglishStudy(s);
    ASSERT_TRUE(WriteStudyResultsFile("AAA_NA", 1, s));
    const QByteArray good = ReadFileBytes(StudyResultsFilePath());
    // Without this text the replacement below would change nothing, and the cases would quietly
    // test the undamaged file.
    ASSERT_TRUE(good.contains("95,75,"));
    const auto withOutdoorDB = [&](const QByteArray& field) { return QByteArray(good).replace("95,75,", field + ",75,"); };
    const QByteArray million(1'000'000, '9');
    // Length alone does not decide. A million zeros before 95 still make 95, and a million
    // decimals still make a number, while a million nines before the point exceed what a float can
    // hold. The last case is 16,777,216 digits long and is refused for its size.
    const struct {
        const char* what;
        QByteArray bytes;
        RecordStatus status;
    } cases[] = {
        {"zeros before the number", withOutdoorDB(QByteArray(1'000'000, '0') + "95"), RecordStatus::Ok},
        {"digits then a letter", withOutdoorDB(million + 'x'), RecordStatus::Malformed},
        {"digits beyond any number", withOutdoorDB(million), RecordStatus::Malformed},
        {"a decimal of a million digits", withOutdoorDB("95." + million), RecordStatus::Ok},
        {"16 M digits", withOutdoorDB(QByteArray(16 << 20, '9')), RecordStatus::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(StudyResultsFilePath(), c.bytes);
        ResetStudyState();
        Study.OutDB = 1.25f;
        QString kind = "before";
        int16_t code = 7;
        QElapsedTimer clock;
        // Started after the file is written, so the two seconds cover the reading alone.
        clock.start();
        EXPECT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code), c.status);
        EXPECT_LT(clock.elapsed(), 2000);
        if (c.status == RecordStatus::Ok) {
            // 95 followed by a million nines after the point is nearer to 96 than to any other
            // float, so it reads as 96.
            EXPECT_EQ(Study.OutDB, c.bytes.contains("95.") ? 96.0f : 95.0f);
            EXPECT_EQ(kind, "AAA_NA");
        } else {
            EXPECT_EQ(Study.OutDB, 1.25f);
            EXPECT_EQ(kind, "before");
            EXPECT_EQ(code, 7);
        }
    }
}

TEST_F(RecordFilesTest, NumbersKeepThePointUnderALocaleWithADecimalComma)
{
    CommaLocale locale;
    if (!locale.active())
        GTEST_SKIP() << "no locale with a decimal comma can be made here";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 12.5);
    // Shows that the C library really writes a comma now; otherwise the checks below would pass
    // without testing anything.
    ASSERT_STREQ(probe, "12,5") << "the comma locale is in force";

    StudyState s;
    FillEnglishStudy(s);
    ASSERT_TRUE(WriteStudyInputFile("AAA_NA", s));
    const QByteArray bytes = ReadFileBytes(StudyInputFilePath());
    // A decimal comma would do more than look different: 39,75 would count as two items and shift
    // the rest of the record.
    EXPECT_TRUE(bytes.startsWith("\"AAA_NA\",1\r\n95,75,39.75\r\n78,65,49.84\r\n")) << bytes.constData();
    ASSERT_TRUE(WriteStudyResultsFile("AAA_NA", 1, s));
    EXPECT_TRUE(ReadFileBytes(StudyResultsFilePath()).contains(",1E-05,1.5E+07,0,-0.25,66.3,"));

    QString kind;
    int16_t code = 0;
    // Read under the same locale, because a number reader that follows it would stop at the point
    // in 39.75.
    ASSERT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code), RecordStatus::Ok);
    EXPECT_EQ(Study.OutRH, 39.75f);
    EXPECT_EQ(Study.NewCoilDB, 1e-5f);
}

TEST_F(RecordFilesTest, ReadersAcceptOtherNumberSpellings)
{
    // Accepted here though the writers never produce it: blanks around items, no digit before the
    // point, an exponent on a whole number, and a line end without CR. The two items are 0.5 and
    // -3 times 100.
    WriteFileBytes(LoadsFilePath(), "  .5 , -3E+02\n");
    double sensible = 1, latent = 1;
    ASSERT_EQ(ReadLoadsFile(sensible, latent), RecordStatus::Ok);
    EXPECT_EQ(sensible, 0.5);
    EXPECT_EQ(latent, -300.0);
}

TEST_F(RecordFilesTest, LoadsAndDesignSnapshotFiles)
{
    // The loads are doubles, and 0.1 has no exact binary form; the file still gets the shortest
    // text that reads back as the same value.
    ASSERT_TRUE(WriteLoadsFile(25000.5, 0.1));
    EXPECT_EQ(LoadsFilePath(), folder.file("SUM_KCALH.tmp"));
    EXPECT_EQ(ReadFileBytes(LoadsFilePath()), QByteArray("25000.5,0.1\r\n"));
    double sensible = 0, latent = 0;
    ASSERT_EQ(ReadLoadsFile(sensible, latent), RecordStatus::Ok);
    EXPECT_EQ(sensible, 25000.5);
    EXPECT_EQ(latent, 0.1);

    // The line is complete but holds one item where two are needed. As the file is not cut inside
    // a record, the status is EndOfFile and not Malformed.
    WriteFileBytes(LoadsFilePath(), "25000.5\r\n");
    EXPECT_EQ(ReadLoadsFile(sensible, latent), RecordStatus::EndOfFile);

    PSDataSnapshot snap;
    snap.OutDB = 35;
    snap.OutWB = 23.9f;
    snap.OutRH = 40;
    snap.OutAH = 14.1f;
    snap.RoomDB = 26;
    snap.RoomWB = 18.3f;
    snap.RoomRH = 50;
    snap.RoomAH = 10.4f;
    snap.SensLoad = 25000;
    snap.LatLoad = 5000;
    ASSERT_TRUE(WritePSDataFile(snap));
    EXPECT_EQ(PSDataFilePath(), folder.file("PSDATA.TMP"));
    // Three records: the outdoor values, the room values in the same order, then the two loads.
    EXPECT_EQ(ReadFileBytes(PSDataFilePath()),
              QByteArray("35,23.9,40,14.1\r\n26,18.3,50,10.4\r\n25000,5000\r\n"));
    PSDataSnapshot back;
    ASSERT_EQ(ReadPSDataFile(back), RecordStatus::Ok);
    EXPECT_EQ(back.RoomAH, 10.4f);
}

TEST_F(RecordFilesTest, WritersReportAFolderThatCannotBeWritten)
{
    StudyState s;
    // The writers do not create a missing folder. They report the failure by returning false, and
    // the check at the end shows that nothing was left behind.
    const QString missing = folder.file("no-such-folder/PSY_RES.TMP");
    EXPECT_FALSE(WriteStudyResultsFile("AAA_NA", 0, s, missing));
    EXPECT_FALSE(WriteStudyInputFile("AAA_NA", s, folder.file("no-such-folder/PSY_DAT.TMP")));
    EXPECT_FALSE(WriteLoadsFile(1, 2, folder.file("no-such-folder/SUM_KCALH.tmp")));
    EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(RecordFilesTest, AFullDiskKeepsEveryOldRecordFile)
{
    StudyState s;
    FillEnglishStudy(s);
    PSDataSnapshot snapshot;
    snapshot.OutDB = 35;
    // The save functions hold references to s and snapshot, so both are declared before the table
    // and outlive it.
    const struct {
        const char* name;
        QString path;
        std::function<bool()> save;
    } files[] = {
        {"PSY_DAT.TMP", StudyInputFilePath(), [&] { return WriteStudyInputFile("AAA_NA", s); }},
        {"PSY_RES.TMP", StudyResultsFilePath(),
         [&] { return WriteStudyResultsFile("AAA_NA", 1, s); }},
        {"SUM_KCALH.tmp", LoadsFilePath(), [] { return WriteLoadsFile(1000.5, 200); }},
        {"PSDATA.TMP", PSDataFilePath(), [&] { return WritePSDataFile(snapshot); }},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        // The old content differs from what each save would write, so a file that was overwritten
        // or emptied could not pass for the old one.
        ExpectFullDiskKeepsTheOldFile(f.path, "\"AA_100\",0\r\n", f.save);
    }
}

TEST_F(RecordFilesTest, AResultsFileOfTwoMegabytesIsRefusedAsDamaged)
{
    StudyState s;
    FillEnglishStudy(s);
    ASSERT_TRUE(WriteStudyResultsFile("AAA_NA", 1, s));
    // The study itself, padded with blanks: read whole it would pass.
    QByteArray bytes = ReadFileBytes(StudyResultsFilePath());
    // Brings the file to exactly 2,097,152 bytes. Files of a little over a million bytes are still
    // read in the huge number test, so the size limit has to lie between the two.
    bytes += QByteArray(2 * 1024 * 1024 - bytes.size(), ' ');
    WriteFileBytes(StudyResultsFilePath(), bytes);
    // A separate state is passed in, so the last check can compare it with a newly made StudyState
    // and show that it was not touched.
    StudyState state;
    QString kind = QStringLiteral("kept");
    int16_t code = 99;
    EXPECT_EQ(ReadStudyResultsFile(ResultsLayout::Current, kind, code, state), RecordStatus::Malformed);
    EXPECT_EQ(kind, QStringLiteral("kept"));
    EXPECT_EQ(code, 99);
    EXPECT_EQ(state.OutDB, StudyState{}.OutDB);
}
