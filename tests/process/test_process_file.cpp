// The process file: its bytes, both layouts, and refusal of damaged files.
#include "process/ProcessFile.h"

#include "FileSizeLimit.h"
#include "TestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace process;

namespace {

// The process the tests of this file share: a cooling one with the loads in watts, the initial
// state given by its wet bulb (flag 0) and the final one by its relative humidity (flag -1). The
// two flags differ so that a default of -1 for both cannot pass for values read. The latent load
// is negative to cover the sign.
ProcessFile KnownProcess()
{
    ProcessFile f;
    f.MetricFlag = -1;
    f.UnitWord = QStringLiteral("Metric");
    f.LoadInKcal = 0;
    f.LoadInWatt = -1;
    f.LoadInKW = 0;
    f.SeasonWord = SeasonWord(26.7f, 12.8f);
    const float values[] = {1700, 26.7f, 19.44f, 51.01f, 11.15f, 17.46f, 12.8f, 10, 70.78f, 6.48f, 11.24f,
                            7907.66f, -6509.75f};
    // Values is indexed from kFlow = 1 and the array from 0, hence the shift: values[0], 1700,
    // goes to Values[kFlow].
    for (int i = kFlow; i <= kLat; ++i) f.Values[i] = values[i - 1];
    f.Title = QStringLiteral("Κλιματισμός αίθουσας");
    f.InRHEntered = 0;
    f.OutRHEntered = -1;
    return f;
}

} // namespace

TEST(ProcessFile, BytesOfAKnownProcess)
{
    // 22 lines, each ended by CR LF: the unit flag and word, three load flags, the season, 13
    // values, the title and the two humidity flags. Numbers have a decimal point and only the
    // digits they need (26.7f as 26.7, 10 as 10); the Greek title is one byte a letter in code
    // page 1253.
    const QByteArray expected =
        "-1\r\n\"Metric\"\r\n0\r\n-1\r\n0\r\n\"Summer\"\r\n1700\r\n26.7\r\n19.44\r\n51.01\r\n11.15\r\n"
        "17.46\r\n12.8\r\n10\r\n70.78\r\n6.48\r\n11.24\r\n7907.66\r\n-6509.75\r\n"
        "\"\xca\xeb\xe9\xec\xe1\xf4\xe9\xf3\xec\xfc\xf2 \xe1\xdf\xe8\xef\xf5\xf3\xe1\xf2\"\r\n0\r\n-1\r\n";
    EXPECT_EQ(EncodeProcessFile(KnownProcess()), expected);
    // Equal dry bulbs count as summer; only air that is warmed gives winter.
    EXPECT_EQ(SeasonWord(20, 20), QStringLiteral("Summer"));
    EXPECT_EQ(SeasonWord(20, 20.5f), QStringLiteral("Winter"));
}

TEST(ProcessFile, RoundTripAndTheOlderLayout)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("a.psy"));
    const ProcessFile saved = KnownProcess();
    ASSERT_TRUE(SaveProcessFile(path, saved));
    ProcessFile read;
    ASSERT_EQ(ReadProcessFile(path, read), ProcessFileStatus::Ok);
    EXPECT_EQ(read.Values, saved.Values);
    EXPECT_EQ(read.Title, saved.Title);
    EXPECT_EQ(read.LoadInWatt, -1);
    EXPECT_EQ(read.InRHEntered, 0);
    EXPECT_EQ(read.OutRHEntered, -1);

    // The older layout ends after the title: both humidities given by their
    // relative humidity.
    QByteArray older = EncodeProcessFile(saved);
    older.chop(QByteArray("0\r\n-1\r\n").size());
    ProcessFile fromOlder;
    // Set to 0 first, so that the -1 expected below can only come from the decoding.
    fromOlder.InRHEntered = fromOlder.OutRHEntered = 0;
    ASSERT_EQ(DecodeProcessFile(older, fromOlder), ProcessFileStatus::Ok);
    EXPECT_EQ(fromOlder.InRHEntered, -1);
    EXPECT_EQ(fromOlder.OutRHEntered, -1);
    EXPECT_EQ(fromOlder.Values, saved.Values);
}

TEST(ProcessFile, AFileEndingBeforeEitherHumidityFlagHasBothGivenByRelativeHumidity)
{
    const QByteArray good = EncodeProcessFile(KnownProcess());
    // Both cuts below search for this ending from the back, so they rely on the file closing with
    // these two flags.
    ASSERT_TRUE(good.endsWith("0\r\n-1\r\n"));
    // 20 lines (the older layout) and 21 lines alike.
    for (const QByteArray& bytes : {good.left(good.lastIndexOf("0\r\n-1\r\n")), good.left(good.lastIndexOf("-1\r\n"))}) {
        SCOPED_TRACE(bytes.count('\n'));
        ProcessFile f;
        f.InRHEntered = f.OutRHEntered = 0;
        ASSERT_EQ(DecodeProcessFile(bytes, f), ProcessFileStatus::Ok);
        EXPECT_EQ(f.InRHEntered, -1);
        EXPECT_EQ(f.OutRHEntered, -1);
        EXPECT_EQ(f.Values, KnownProcess().Values);
        EXPECT_EQ(f.Title, KnownProcess().Title);
    }
}

TEST(ProcessFile, AFileCutAnywhereIsRefusedOrReadWhole)
{
    const ProcessFile known = KnownProcess();
    const QByteArray whole = EncodeProcessFile(known);
    // The whole file is left out on purpose: it keeps its first flag of 0 and would fail the check
    // for -1 below.
    for (qsizetype size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(testing::Message() << "cut to " << size << " bytes");
        const QByteArray cut = whole.left(size);
        ProcessFile f;
        if (DecodeProcessFile(cut, f) != ProcessFileStatus::Ok)
            continue;
        // Read: only where a shorter file of its own ends, after the title or
        // after the first flag, and then every value as written.
        EXPECT_TRUE(cut.endsWith("\r\n"));
        EXPECT_GE(cut.count('\n'), 20);
        EXPECT_EQ(f.Values, known.Values);
        EXPECT_EQ(f.Title, known.Title);
        EXPECT_EQ(f.InRHEntered, -1);
        EXPECT_EQ(f.OutRHEntered, -1);
    }
}

TEST(ProcessFile, DamagedFilesAreRefusedWhole)
{
    const QByteArray good = EncodeProcessFile(KnownProcess());
    // Splitting at LF leaves the CR on every item, so the replacements below carry their own; the
    // empty last item restores the final line end when joined.
    auto lines = [&] { return good.split('\n'); };
    auto join = [](const QList<QByteArray>& l) { return l.join('\n'); };
    struct Case { const char* what; QByteArray bytes; };
    QList<QByteArray> l;
    std::vector<Case> cases;
    cases.push_back({"empty", QByteArray()});
    cases.push_back({"cut in the values", good.left(good.indexOf("12.8"))});
    l = lines(); l[0] = "5\r"; cases.push_back({"unknown unit flag", join(l)});
    l = lines(); l[3] = "7\r"; cases.push_back({"unknown load flag", join(l)});
    // Item 8 is the ninth line, the initial wet bulb of 19.44.
    l = lines(); l[8] = "abc\r"; cases.push_back({"a value that is no number", join(l)});
    // A single ends near 3.4E+38, so this number is well formed but does not fit.
    l = lines(); l[8] = "1E+99\r"; cases.push_back({"a value beyond a single", join(l)});
    l = lines(); l[20] = "3\r"; cases.push_back({"unknown entered flag", join(l)});
    cases.push_back({"one item too many", good + "0\r\n"});
    // Only the final CR LF is gone: the flag still reads -1, but a line without its end may have
    // been cut.
    cases.push_back({"cut inside its last line", good.chopped(2)});
    cases.push_back({"a title without its closing quote", good.left(good.indexOf("\xca") + 3)});
    for (const Case& c : cases) {
        ProcessFile f;
        // A marker: a refused file must leave the caller's process as it was.
        f.Title = QStringLiteral("kept");
        EXPECT_EQ(DecodeProcessFile(c.bytes, f), ProcessFileStatus::Damaged) << c.what;
        EXPECT_EQ(f.Title, QStringLiteral("kept")) << c.what;
    }
    ProcessFile f;
    EXPECT_EQ(ReadProcessFile(QStringLiteral("/nonexistent/a.psy"), f), ProcessFileStatus::CannotOpen);
}

TEST(ProcessFile, AFailedSaveLeavesNothingBehind)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("kept.psy"));
    WriteFileBytes(path, "old");
    // A folder cannot be written as a file: the old one stays as it was.
    EXPECT_FALSE(SaveProcessFile(folder.path(), KnownProcess()));
    EXPECT_FALSE(SaveProcessFile(folder.file(QStringLiteral("missing/a.psy")), KnownProcess()));
    EXPECT_EQ(ReadFileBytes(path), QByteArray("old"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would show.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.psy")});
}

TEST(ProcessFile, AFullDiskKeepsTheOldFile)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("full.psy"));
    // Run once over an existing file and once with none there.
    ExpectFullDiskKeepsTheOldFile(path, "-1\r\n\"Metric\"\r\n", [&] { return SaveProcessFile(path, KnownProcess()); });
    ExpectFullDiskKeepsTheOldFile(path, {}, [&] { return SaveProcessFile(path, KnownProcess()); }, /*oldMissing=*/true);
}
