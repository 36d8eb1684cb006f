// Every reader of a file, fed files the program wrote and then damaged at
// random (bytes flipped, cut out or put in, line ends, quotes, commas, NULs,
// 0xFF bytes, runs of digits, very long lines, lines repeated, removed or
// swapped, the file cut short inside a line or at a line end, line ends of
// another system, an item replaced by a value at the edge of its type, a
// decimal comma, a byte-order mark), and a number field of a million digits.
// A reader either refuses the file and leaves what it reads into as it was,
// or reads the whole file into sound values; it never crashes (the sanitizers
// watch every run) and never takes long.
//
// The inputs come from a fixed seed, so a failure repeats; the trace names the
// reader and the input number. Raise kInputsPerReader to hunt.
#include "TestSupport.h"

#include "chart/PsyDraw.h"
#include "files/RecentFiles.h"
#include "files/StudyIndex.h"
#include "platform/SaveJournal.h"
#include "platform/SaveTogether.h"
#include "platform/Settings.h"
#include "platform/Sheet.h"
#include "process/ProcessFile.h"
#include "shell/ClientList.h"
#include "shell/Files.h"
#include "shell/Printers.h"
#include "shell/RecordFiles.h"
#include "shell/Startup.h"
#include "shell/StudyFiles.h"
#include "shell/StudyOpen.h"
#include "shell/StudyState.h"
#include "shell/StudyTitleFile.h"
#include "shell/TextRecords.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

namespace {

constexpr int kInputsPerReader = 200;
// A reader that takes this long on a file of a few kilobytes hangs.
constexpr qint64 kHangMs = 5000;

// ------------------------------------------------------------------ damage

QByteArray Damaged(QByteArray b, std::mt19937& rng)
{
    const auto pick = [&rng](qsizetype n) { return n <= 0 ? qsizetype(0) : qsizetype(rng() % quint64(n)); };
    static const QByteArray pieces[] = {"\r", "\n", "\r\n", "\"", ",", QByteArray(1, '\0'), "\xff", "-",
                                        "1E+39", "1E-46", "nan", "inf", "-0", "1.5", "\"\"", " ", "\t",
                                        "32768", "-32769", "2147483648", "\xce\xb1"};
    // Items at the edges of the types a reader takes, or of another form.
    static const QByteArray edges[] = {"", "0", "-1", "1", "32767", "-32768", "65535", "2147483647",
                                       "3.402823E+38", "3.402824E+38", "-3.5E+38", "1E+308", "1E-320", "4.9E-324",
                                       "0x10", "+5", "1,5", "1.5E", ".", "-", "\"\"", "\"x\"", "NaN",
                                       "Infinity", "1.5.2", "1e5", "12345678901234567890"};
    // The start and end of line `n` (counted from 0, wrapping), its line end
    // included; the whole data when it has no line end.
    const auto lineAt = [&b](qsizetype n) {
        const qsizetype lines = b.count('\n');
        if (lines == 0)
            return std::pair<qsizetype, qsizetype>(0, b.size());
        qsizetype start = 0;
        for (n %= lines; n > 0; --n)
            start = b.indexOf('\n', start) + 1;
        return std::pair<qsizetype, qsizetype>(start, b.indexOf('\n', start) + 1);
    };
    const int steps = 1 + int(rng() % 4);
    for (int s = 0; s < steps; ++s) {
        const qsizetype at = pick(b.size() + 1);
        switch (rng() % 17) {
        case 0:   // a bit flipped
            if (!b.isEmpty())
                b[pick(b.size())] ^= char(1 << (rng() % 8));
            break;
        case 1:   // bytes cut out
            b.remove(at, 1 + pick(12));
            break;
        case 2:   // a separator, a quote or an odd byte put in
        case 3:
            b.insert(at, pieces[pick(std::size(pieces))]);
            break;
        case 4:   // a huge run of digits
            b.insert(at, QByteArray(1 + pick(400), '9'));
            break;
        case 5:   // cut short
            b.truncate(pick(b.size() + 1));
            break;
        case 6: {   // a line repeated
            const qsizetype start = b.lastIndexOf('\n', at > 0 ? at - 1 : 0) + 1;
            const qsizetype end = b.indexOf('\n', start);
            const QByteArray line = b.mid(start, end < 0 ? -1 : end - start + 1);
            b.insert(start, line);
            break;
        }
        case 7:   // a very long line
            b.insert(at, QByteArray(2000 + pick(60000), rng() % 2 ? 'A' : ' '));
            break;
        case 8:   // a byte replaced by any byte
            if (!b.isEmpty())
                b[pick(b.size())] = char(rng());
            break;
        case 9:   // a part of the file written twice
            b.insert(at, b.mid(pick(b.size()), 1 + pick(64)));
            break;
        case 10: {   // cut short at a line end: whole records missing
            const qsizetype end = b.lastIndexOf('\n', at > 0 ? at - 1 : 0);
            b.truncate(end < 0 ? 0 : end + 1);
            break;
        }
        case 11: {   // a whole line taken out
            const auto [start, end] = lineAt(qsizetype(rng() % 64));
            b.remove(start, end - start);
            break;
        }
        case 12: {   // two lines swapped
            const auto [s1, e1] = lineAt(qsizetype(rng() % 64));
            const auto [s2, e2] = lineAt(qsizetype(rng() % 64));
            if (e1 <= s2)
                b = b.left(s1) + b.mid(s2, e2 - s2) + b.mid(e1, s2 - e1) + b.mid(s1, e1 - s1) + b.mid(e2);
            break;
        }
        case 13:   // the line ends of another system
            if (rng() % 2)
                b.replace("\r\n", "\n");
            else
                b.replace("\r\n", "\r");
            break;
        case 14: {   // an item (between separators) replaced by a value at an edge
            static const QByteArray separators(",\t\r\n");
            qsizetype start = at;
            while (start > 0 && !separators.contains(b[start - 1]))
                --start;
            qsizetype end = at;
            while (end < b.size() && !separators.contains(b[end]))
                ++end;
            b.replace(start, end - start, edges[pick(std::size(edges))]);
            break;
        }
        case 15: {   // a decimal comma where a point stands
            const qsizetype point = b.indexOf('.', at);
            if (point >= 0)
                b[point] = ',';
            break;
        }
        default:   // a byte-order mark, or blank lines, before everything
            b.prepend(rng() % 2 ? QByteArray("\xef\xbb\xbf") : QByteArray("\r\n\r\n"));
            break;
        }
    }
    return b;
}

// `valid` with its first number (or its start) grown into a field of a
// million digits ending in a letter: a reader that scans such a field again
// for each of its digits takes minutes on it. The file stays below the size
// the readers refuse unread, so the field is read.
QByteArray WithAHugeNumberField(const QByteArray& valid)
{
    qsizetype at = 0;
    while (at < valid.size() && !(valid[at] >= '0' && valid[at] <= '9'))
        ++at;
    return valid.left(at) + QByteArray(1'000'000, '9') + 'x' + valid.mid(at);
}

// Feeds `check` kInputsPerReader damaged copies of `valid` (and `valid` itself
// first, a copy with a huge number field last), each within kHangMs.
void Fuzz(const char* reader, const QByteArray& valid, const std::function<void(const QByteArray&)>& check,
          int inputs = kInputsPerReader)
{
    ASSERT_FALSE(valid.isEmpty()) << reader;
    std::mt19937 rng(20261217u);
    for (int i = 0; i <= inputs + 1 && !testing::Test::HasFailure(); ++i) {
        const QByteArray input = i == 0 ? valid : i > inputs ? WithAHugeNumberField(valid) : Damaged(valid, rng);
        SCOPED_TRACE(testing::Message() << reader << " input " << i << ": "
                                        << input.left(300).toPercentEncoding(" ,.\"").toStdString());
        QElapsedTimer clock;
        clock.start();
        check(input);
        EXPECT_LT(clock.elapsed(), kHangMs);
    }
}

// ------------------------------------------------------------------ studies

// A study with every number of its files set, each to its own value.
StudyState SampleStudy()
{
    ResetStudyState();
    StudyState s = Study;
    float v = 1.25f;
    for (float* f : {&s.OutDB, &s.OutWB, &s.OutRH, &s.RoomDB, &s.RoomWB, &s.RoomRH, &s.SensLoad, &s.LatLoad,
                     &s.FreshAirAmount, &s.FreshAirPercent, &s.FreshAirGiven, &s.SummerAirFlow, &s.GivenCoilOutDB,
                     &s.OutW, &s.OutWgr, &s.OutH, &s.RoomW, &s.RoomWgr, &s.RoomH, &s.MixDB, &s.MixWB, &s.MixRH,
                     &s.MixW, &s.MixWgr, &s.MixH, &s.CoilDB, &s.CoilWB, &s.CoilRH, &s.CoilW, &s.CoilWgr, &s.CoilH,
                     &s.SupplyDB, &s.SupplyWB, &s.SupplyRH, &s.SupplyW, &s.SupplyWgr, &s.SupplyH, &s.ADP, &s.AdpW,
                     &s.AdpWgr, &s.AdpH, &s.ESHF, &s.EshfLine, &s.BF, &s.EshfReached, &s.FinalBF, &s.SupplyFlow,
                     &s.FreshAirFlow, &s.CoilLoad, &s.Reheat, &s.FreshAirSensLoad, &s.FreshAirLatLoad,
                     &s.HumidifierWater, &s.HumidifierWaterKg, &s.NewSupplyDB, &s.NewSupplyWB, &s.NewSupplyRH,
                     &s.NewSupplyH, &s.NewSupplyWgr, &s.NewCoilDB, &s.NewCoilWB, &s.NewCoilRH, &s.NewCoilH,
                     &s.NewCoilWgr, &s.NewReheat, &s.NewAirFlow, &s.NewCoilLoad}) {
        *f = v;
        v = v * 1.37f + 0.5f;
    }
    for (float& f : s.HighRHResults)
        f = (v += 3.5f);
    s.KindMixing = -1;
    s.FreshAirKind = QStringLiteral("PERCENT");
    s.EnglishUnits = -1;
    s.MetricUnits = -1;
    s.HighRHCase = 2;
    s.IsSummer = 1;
    return s;
}

// What the study files hold of a state: two states that give the same bytes
// hold the same study.
QByteArray Fingerprint(const StudyState& s)
{
    return StudyResultsFileBytes(QStringLiteral("AAA_NA"), s.EnglishUnits, s) + ' '
        + QByteArray::number(s.EnglishUnits);
}

// Every number of the study files read is finite.
bool AllFinite(const StudyState& s)
{
    TextRecordReader reader(StudyResultsFileBytes(QStringLiteral("AAA_NA"), 0, s));
    QString text;
    for (int guard = 0; guard < 10000 && !reader.atEnd(); ++guard) {
        double d = 0;
        TextRecordReader copy = reader;
        if (reader.dbl(d)) {
            if (!std::isfinite(d))
                return false;
        } else {
            reader = copy;
            if (!reader.text(text))
                return false;
        }
    }
    return true;
}

class ReaderFuzz : public ::testing::Test {
protected:
    void SetUp() override { ResetStudyState(); }
    TestFolder folder;
    QString Put(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.file(name);
        WriteFileBytes(path, bytes);
        return path;
    }
};

// A refused read leaves the state it reads into exactly as it was; an accepted
// one reads the whole file into finite numbers, and the file the program
// writes from them reads back the same.
TEST_F(ReaderFuzz, StudyRecordFiles)
{
    const StudyState sample = SampleStudy();
    const StudyState before = [] {
        ResetStudyState();
        StudyState s = Study;
        s.OutDB = 99.5f;
        s.FreshAirKind = QStringLiteral("BEFORE");
        return s;
    }();
    for (const auto layout : {ResultsLayout::Current, ResultsLayout::Older}) {
        const QByteArray valid = StudyResultsFileBytes(QStringLiteral("AAA_NA"), -1, sample, layout);
        Fuzz("PSY_RES.TMP", valid, [&](const QByteArray& input) {
            const QString path = Put(QStringLiteral("PSY_RES.TMP"), input);
            StudyState s = before;
            QString kind = QStringLiteral("kept");
            int16_t code = 77;
            const RecordStatus status = ReadStudyResultsFile(layout, kind, code, s, path);
            if (status != RecordStatus::Ok) {
                EXPECT_EQ(Fingerprint(s), Fingerprint(before));
                EXPECT_EQ(kind, QStringLiteral("kept"));
                EXPECT_EQ(code, 77);
                return;
            }
            EXPECT_TRUE(AllFinite(s));
            ASSERT_TRUE(WriteStudyResultsFile(kind, code, s, path, layout));
            StudyState again = before;
            ASSERT_EQ(ReadStudyResultsFile(layout, kind, code, again, path), RecordStatus::Ok);
            EXPECT_EQ(Fingerprint(again), Fingerprint(s));
        });
    }

    ASSERT_TRUE(WriteStudyInputFile(QStringLiteral("NA_PAF"), sample, folder.file(QStringLiteral("seed"))));
    Fuzz("PSY_DAT.TMP", ReadFileBytes(folder.file(QStringLiteral("seed"))), [&](const QByteArray& input) {
        const QString path = Put(QStringLiteral("PSY_DAT.TMP"), input);
        StudyState s = before;
        QString kind = QStringLiteral("kept");
        if (ReadStudyInputFile(kind, s, path) != RecordStatus::Ok) {
            EXPECT_EQ(Fingerprint(s), Fingerprint(before));
            EXPECT_EQ(kind, QStringLiteral("kept"));
            return;
        }
        EXPECT_TRUE(AllFinite(s));
        ASSERT_TRUE(WriteStudyInputFile(kind, s, path));
        StudyState again = before;
        ASSERT_EQ(ReadStudyInputFile(kind, again, path), RecordStatus::Ok);
        EXPECT_EQ(Fingerprint(again), Fingerprint(s));
    });

    ASSERT_TRUE(WriteLoadsFile(12345.5, -250.25, folder.file(QStringLiteral("seed"))));
    Fuzz("SUM_KCALH.tmp", ReadFileBytes(folder.file(QStringLiteral("seed"))), [&](const QByteArray& input) {
        const QString path = Put(QStringLiteral("SUM_KCALH.tmp"), input);
        double sensible = 7, latent = 8;
        if (ReadLoadsFile(sensible, latent, path) != RecordStatus::Ok) {
            EXPECT_EQ(sensible, 7);
            EXPECT_EQ(latent, 8);
            return;
        }
        EXPECT_TRUE(std::isfinite(sensible) && std::isfinite(latent));
    });

    const PSDataSnapshot snapshot{35, 24, 40, 12, 26, 19, 50, 10, 1500, 300};
    ASSERT_TRUE(WritePSDataFile(snapshot, folder.file(QStringLiteral("seed"))));
    Fuzz("PSDATA.TMP", ReadFileBytes(folder.file(QStringLiteral("seed"))), [&](const QByteArray& input) {
        const QString path = Put(QStringLiteral("PSDATA.TMP"), input);
        PSDataSnapshot read{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        const PSDataSnapshot untouched = read;
        if (ReadPSDataFile(read, path) != RecordStatus::Ok) {
            EXPECT_EQ(0, std::memcmp(&read, &untouched, sizeof read));
            return;
        }
        for (const float f : {read.OutDB, read.OutWB, read.OutRH, read.OutAH, read.RoomDB, read.RoomWB, read.RoomRH,
                              read.RoomAH, read.SensLoad, read.LatLoad})
            EXPECT_TRUE(std::isfinite(f));
    });

    // The supply-temperature request: one number.
    Fuzz("PSY_VEE.TMP", "14.5\r\n", [&](const QByteArray& input) {
        TextRecordReader reader(input);
        float requested = 0;
        if (reader.single(requested)) {
            EXPECT_FALSE(std::isnan(requested));
        }
    });
}

// Opening a study reads its file and its title file whole, or refuses them
// and changes nothing: not the program's state, not the work file, not the
// two files.
TEST_F(ReaderFuzz, StudyOpening)
{
    StudyState s = Study;
    s.IsSummer = 1;
    s.MetricUnits = 1;
    s.KindMixing = 1;
    s.FreshAirKind = QStringLiteral("P");
    s.FreshAirGiven = 20;
    s.FreshAirAmount = 1234.5f;
    s.OutDB = 35;
    s.RoomDB = 25;
    s.SensLoad = 10000;
    s.LatLoad = 2000;
    const QString study = folder.file(QStringLiteral("Μελέτη.AIR"));
    const QString title = folder.file(QStringLiteral("Μελέτη.TAS"));
    Study.OutDB = 77;
    Study.StudyTitle = QStringLiteral("before");
    WriteFileBytes(StudyResultsFilePath(), "work file before");
    const QByteArray stateBefore = Fingerprint(Study) + Study.StudyTitle.toUtf8();
    const auto open = [&](const QByteArray& studyBytes, const QByteArray& titleBytes) {
        WriteFileBytes(study, studyBytes);
        WriteFileBytes(title, titleBytes);
        OpenedStudy opened = ReadStudyForOpen(study, QStringLiteral("*.AIR"));
        if (opened.status != OpenedStudy::Status::Ok) {
            EXPECT_EQ(ReadFileBytes(study), studyBytes);
            EXPECT_EQ(ReadFileBytes(title), titleBytes);
            EXPECT_EQ(Fingerprint(Study) + Study.StudyTitle.toUtf8(), stateBefore);
            EXPECT_EQ(ReadFileBytes(StudyResultsFilePath()), "work file before");
            return;
        }
        StudyState taken = Study;
        ASSERT_TRUE(CommitOpenedStudy(opened, taken));
        EXPECT_TRUE(AllFinite(taken));
        EXPECT_FALSE(taken.LoadUnitName.isEmpty());
        // What was opened opens again, also after an older layout was rewritten.
        EXPECT_EQ(ReadStudyForOpen(study, QStringLiteral("*.AIR")).status, OpenedStudy::Status::Ok);
        WriteFileBytes(StudyResultsFilePath(), "work file before");
    };
    for (const auto layout : {ResultsLayout::Current, ResultsLayout::Older}) {
        const QByteArray studyBytes = StudyResultsFileBytes(QStringLiteral("AAA_NA"), 0, s, layout);
        const QByteArray titleBytes = StudyTitleFileBytes(QStringLiteral("Κτίριο γραφείων"), QStringLiteral("WATT"));
        open(studyBytes, titleBytes);
        ASSERT_FALSE(HasFailure()) << "the sample study does not open";
        Fuzz(".AIR", studyBytes, [&](const QByteArray& input) { open(input, titleBytes); },
             kInputsPerReader / 3);
        Fuzz(".TAS with its study", titleBytes, [&](const QByteArray& input) { open(studyBytes, input); },
             kInputsPerReader / 3);
    }

    // A winter study and its title file.
    StudyState w = s;
    w.IsSummer = 0;
    w.IsWinter = 1;
    w.FreshAirKind = QStringLiteral("C");
    const QString winterStudy = folder.file(QStringLiteral("Χειμώνας.WIR"));
    const QString winterTitle = StudyTitleFilePath(winterStudy, 0, 1);
    const QByteArray winterBytes = StudyResultsFileBytes(QStringLiteral("NA_PAF"), 32, w);
    const QByteArray winterTitleBytes = StudyTitleFileBytes(QStringLiteral("Θέρμανση"), QStringLiteral("BTUh"));
    Fuzz(".WIR and .TAW", winterBytes + '\0' + winterTitleBytes, [&](const QByteArray& input) {
        // The two files are the parts before and after the first NUL.
        const qsizetype cut = input.indexOf('\0');
        const QByteArray studyBytes = cut < 0 ? input : input.left(cut);
        const QByteArray titleBytes = cut < 0 ? QByteArray() : input.mid(cut + 1);
        WriteFileBytes(winterStudy, studyBytes);
        WriteFileBytes(winterTitle, titleBytes);
        OpenedStudy opened = ReadStudyForOpen(winterStudy, QStringLiteral("*.WIR"));
        if (opened.status != OpenedStudy::Status::Ok) {
            EXPECT_EQ(ReadFileBytes(winterStudy), studyBytes);
            EXPECT_EQ(ReadFileBytes(winterTitle), titleBytes);
            EXPECT_EQ(Fingerprint(Study) + Study.StudyTitle.toUtf8(), stateBefore);
            return;
        }
        EXPECT_NE(opened.state.IsWinter, 0);
        EXPECT_EQ(opened.state.IsSummer, 0);
        EXPECT_TRUE(AllFinite(opened.state));
        EXPECT_EQ(ReadStudyForOpen(winterStudy, QStringLiteral("*.WIR")).status, OpenedStudy::Status::Ok);
    }, kInputsPerReader / 3);
}

TEST_F(ReaderFuzz, TitleFiles)
{
    // The current layout (title and unit word) and the older one (title alone).
    for (const QByteArray& valid : {StudyTitleFileBytes(QStringLiteral("Κτίριο γραφείων, όροφος 2"), QStringLiteral("WATT")),
                                    QByteArray("\"\xca\xf4\xdf\xf1\xe9\xef, 3\"\r\n")}) {
    Fuzz(".TAS", valid,
         [&](const QByteArray& input) {
             const StudyTitleContents read = ReadStudyTitleFile(Put(QStringLiteral("A.TAS"), input));
             if (read.status == StudyTitleContents::Status::Failed)
                 return;
             // A title read is whole text; a unit word the program does not
             // know is said as such, and the study is refused at its opening.
             EXPECT_FALSE(read.title.contains(u'"'));
             if (read.status == StudyTitleContents::Status::Ok) {
                 EXPECT_TRUE(QStringList({"WATT", "KCAL", "KW", "RT", "BTUh", "BTU"}).contains(read.unitWord))
                     << read.unitWord.toStdString();
             }
         });
    }
}

TEST_F(ReaderFuzz, StudyIndex)
{
    QByteArray valid;
    for (int n = 1; n <= 3; ++n)
        valid += EncodeStudyListRecord({int16_t(n), QStringLiteral("Μελέτη %1").arg(n), folder.path() + u'/',
                                        QStringLiteral("S%1.AIR").arg(n), QStringLiteral("1/2/2026"),
                                        QStringLiteral("9:05:00")});
    Fuzz("Studies.std", valid, [&](const QByteArray& input) {
        const QString path = Put(QStringLiteral("Studies.std"), input);
        for (int n = 0; n <= input.size() / kStudyRecordLength + 1; ++n) {
            const StudyListRecord r = ReadStudyListRecord(n, path);
            EXPECT_LE(r.Title.size(), 120);
            EXPECT_LE(r.FileName.size(), 100);
        }
    }, kInputsPerReader / 3);
}

TEST_F(ReaderFuzz, RecentFilesKeepsEveryLine)
{
    const QByteArray valid = "\"C:\\KF\\A.KVK\"\r\n\"/st/B.XVK\"\r\n\"C:\\Μελέτες\\C.KVK\"\r\n";
    Fuzz("RecentFiles.txt", valid, [&](const QByteArray& input) {
        const QString path = Put(QStringLiteral("RecentFiles.txt"), input);
        const QList<RecentFilesLine> lines = ReadRecentFilesLines(path);
        QByteArray all, withoutFirst;
        bool removed = false;
        for (const RecentFilesLine& line : lines) {
            all += line.bytes;
            if (line.understood && !removed)
                removed = true;
            else
                withoutFirst += line.bytes;
            if (line.understood) {
                EXPECT_FALSE(line.entry.trimmed().isEmpty());
            }
        }
        EXPECT_EQ(all, input);
        ASSERT_TRUE(RemoveRecentEntry(1, path));
        EXPECT_EQ(ReadFileBytes(path), withoutFirst);
    });
}

TEST_F(ReaderFuzz, DesignerAndPrinterLists)
{
    QByteArray clients;
    const QByteArray field = MakePasswordField(QString());
    for (int n = 1; n <= 3; ++n)
        clients += EncodeClientRecord(int16_t(n), QStringLiteral("Μελετητής %1").arg(n), field);
    Fuzz("CLIENTS.QUN", clients, [&](const QByteArray& input) {
        const QString path = Put(kClientListFile, input);
        ClientList list{{QStringLiteral("before")}, "pw"};
        if (!ReadClientList(path, list)) {
            EXPECT_EQ(list.names, QStringList{QStringLiteral("before")});
            EXPECT_EQ(list.passwordField, QByteArray("pw"));
            return;
        }
        EXPECT_EQ(list.names.size(), ClientRecordCount(input.size()));
    });

    QByteArray printers;
    for (int n = 1; n <= 2; ++n)
        printers += EncodePrinterRecord(MakePrinterRecord(int16_t(n), QStringLiteral("Printer %1").arg(n),
                                                          QStringLiteral("winspool,LPT1:")));
    Fuzz("iPrinters.prt", printers, [&](const QByteArray& input) {
        Put(kPrinterListFile, input);
        Study.PrinterRecord = {};
        Study.PrinterRecord.PrinterName = QStringLiteral("before");
        const bool found = FindPrinterRecord(QStringLiteral("Printer 2"));
        if (!found) {
            // Not found: the buffer holds the last whole record of the list.
            PrinterListRecord last;
            last.PrinterName = QStringLiteral("before");
            for (qsizetype at = 0; at + kPrinterRecordSize <= input.size(); at += kPrinterRecordSize)
                ASSERT_TRUE(DecodePrinterRecord(input.mid(at, kPrinterRecordSize), last));
            EXPECT_EQ(Study.PrinterRecord.PrinterName, last.PrinterName);
        } else {
            EXPECT_EQ(Study.PrinterRecord.PrinterName.trimmed(), QStringLiteral("Printer 2"));
        }
    }, kInputsPerReader / 3);
}

TEST_F(ReaderFuzz, StudyFolderFileAndProgramLog)
{
    const QString studies = folder.file(QStringLiteral("Μελέτες"));
    ASSERT_TRUE(QDir().mkpath(studies));
    TextRecordWriter quon;
    quon.text(studies).endRecord();
    Fuzz("~quon.psy", quon.bytes(), [&](const QByteArray& input) {
        Put(kStudyFolderFile, input);
        const QString root = StudyRootForShowing();
        EXPECT_TRUE(root.endsWith(u'/'));
        EXPECT_TRUE(QFileInfo(root).isDir()) << root.toStdString();
    });

    ASSERT_TRUE(RegisterProgramInLog(QStringLiteral("Other"), QStringLiteral("Other.EXE")));
    ASSERT_TRUE(RegisterProgramInLog(kProgramName, kProgramFileName));
    Fuzz("QuonProgs.log", ReadFileBytes(ProgramLogPath()), [&](const QByteArray& input) {
        WriteFileBytes(ProgramLogPath(), input);
        if (!RegisterProgramInLog(kProgramName, kProgramFileName)) {
            EXPECT_EQ(ReadFileBytes(ProgramLogPath()), input);
            return;
        }
        // The log grows by one record at most.
        EXPECT_LE(ReadFileBytes(ProgramLogPath()).size(), input.size() + 1024);
    }, kInputsPerReader / 3);
}

TEST_F(ReaderFuzz, Settings)
{
    platform::SetSettingValue(kDefaultPrinterSetting, QStringLiteral("Alpha,winspool,USB001:"));
    platform::SetSettingValue(kDefaultDesignerNameSetting, QStringLiteral("Μελετητής Α"));
    platform::SetSettingValue(kDesignerListKeySetting, kDefaultDesignerListKey);
    const QString ini = platform::SettingsFilePath();
    platform::SetSettingsFile(folder.file(QStringLiteral("other.ini")));   // writes the first one out
    const QByteArray valid = ReadFileBytes(ini);
    Fuzz("settings", valid, [&](const QByteArray& input) {
        WriteFileBytes(ini, input);
        platform::SetSettingsFile(ini);
        // The values are texts the program checks where it uses them.
        DesignerListKey();
        platform::SettingValue(kDefaultPrinterSetting).toString();
        platform::SettingValue(kDefaultDesignerNameSetting).toString();
        platform::SetSettingsFile(folder.file(QStringLiteral("other.ini")));
    }, kInputsPerReader / 3);
}

// The journal line of a save of today's form as earlier versions wrote it,
// with no folder and no content recorded: the state and three fields a file
// on one line; or, in the first version, the state on a line of its own, then
// a line a file, an empty field for no old file.
QByteArray EarlierJournalForm(const QByteArray& line, bool firstVersion)
{
    const QList<QByteArray> fields = line.trimmed().split('\t');
    QByteArray earlier = fields[0] + (firstVersion ? "\n" : "");
    for (qsizetype i = 2; i + 5 < fields.size(); i += 6) {
        if (firstVersion)
            earlier += fields[i] + '\t' + fields[i + 1] + '\t' + (fields[i + 2] == "-" ? QByteArray() : fields[i + 2]) + '\n';
        else
            earlier += '\t' + fields[i] + '\t' + fields[i + 1] + '\t' + fields[i + 2];
    }
    return firstVersion ? earlier : earlier + '\n';
}

TEST_F(ReaderFuzz, SaveTogetherJournal)
{
    // A journal left by a study save stopped after both new files were whole,
    // in today's form and in those of earlier versions: the start completes
    // it, whatever damage it took, with each file old or new, and says in one
    // box what it could not complete.
    const QString a = folder.file(QStringLiteral("S.AIR")), b = folder.file(QStringLiteral("S.TAS"));
    const QString journal = folder.file(kSaveJournalFile);
    QByteArray validJournal;
    {
        WriteFileBytes(a, "old study");
        WriteFileBytes(b, "old title");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            platform::SetSaveTogetherHook([](platform::SaveTogetherStep s, int) {
                if (s == platform::SaveTogetherStep::Rename)
                    ::_exit(9);
                return true;
            });
            platform::SaveFilesTogether({{a, "new study"}, {b, "new title"}}, journal, IsStudyPairSave);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        validJournal = ReadFileBytes(journal);
    }
    ASSERT_TRUE(validJournal.startsWith("committed\tv2\t")) << validJournal.toStdString();
    const QStringList leftovers = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    QMap<QString, QByteArray> saved;
    for (const QString& name : leftovers)
        saved[name] = ReadFileBytes(folder.file(name));
    // A line of another save after it, which is left alone.
    const QByteArray other = "prepared\t/nowhere/X.AIR\tAb12Cd\t-\t/nowhere/X.TAS\tQw34Er\t-\n";
    const std::pair<const char*, QByteArray> forms[] = {
        {"journal", validJournal + other},
        {"journal of the earlier lines", EarlierJournalForm(validJournal, false) + other},
        {"journal of the first version", EarlierJournalForm(validJournal, true)},
    };
    for (const auto& [name, valid] : forms) {
        Fuzz(name, valid, [&](const QByteArray& input) {
            for (auto it = saved.begin(); it != saved.end(); ++it)
                WriteFileBytes(folder.file(it.key()), it.value());
            WriteFileBytes(journal, input);
            ScriptedMessages boxes{MsgAnswer::OK};
            CompleteInterruptedStudySave();
            const QByteArray study = ReadFileBytes(a), title = ReadFileBytes(b);
            EXPECT_TRUE(study == "old study" || study == "new study") << study.toStdString();
            EXPECT_TRUE(title == "old title" || title == "new title") << title.toStdString();
            EXPECT_LE(boxes.shown.size(), 1u);
            if (!boxes.shown.empty()) {
                // The box shows a line of the journal, never its raw bytes.
                EXPECT_FALSE(std::any_of(boxes.shown[0].text.begin(), boxes.shown[0].text.end(), [](QChar c) {
                    return c != QChar(13) && c.category() == QChar::Other_Control;
                }));
            }
        }, kInputsPerReader / 4);
    }

    // Read on its own: each line read whole or kept as it is, never a save of
    // fewer files or with another path than it records.
    for (const auto& [name, valid] : forms) {
        Fuzz(name, valid, [&](const QByteArray& input) {
            const std::vector<platform::JournalEntry> entries = platform::ReadJournalEntries(input);
            qsizetype lines = 0;
            for (const QByteArray& line : input.split('\n'))
                lines += line.isEmpty() ? 0 : 1;
            EXPECT_TRUE(entries.size() == size_t(lines) || entries.size() == 1u);
            for (const platform::JournalEntry& entry : entries) {
                if (!entry.readable) {
                    EXPECT_TRUE(entry.files.empty());
                    EXPECT_TRUE(input.contains(entry.line));
                    continue;
                }
                ASSERT_FALSE(entry.files.empty());
                EXPECT_TRUE(QStringList({platform::kSavePrepared, platform::kSaveCommitted, platform::kSaveUndoing})
                                .contains(entry.state))
                    << entry.state.toStdString();
                for (const platform::SavedFile& f : entry.files) {
                    EXPECT_TRUE(f.target.startsWith(u'/') && QDir::cleanPath(f.target) == f.target)
                        << f.target.toStdString();
                    EXPECT_FALSE(f.fresh.isEmpty());
                    EXPECT_EQ(f.existed, !f.old.isEmpty());
                }
                if (entry.recorded) {
                    EXPECT_EQ(platform::JournalLine(entry.state, entry.files), entry.line);
                }
            }
        });
    }
}

// Lines whose every field reads but the first, the state: each is damaged,
// not a save in a state of its own. Found by the fuzzing above.
TEST_F(ReaderFuzz, AJournalLineWithoutItsStateWordIsDamaged)
{
    const QByteArray digest(64, 'a');
    const QByteArray files = "\t/s/S.AIR\tAb12Cd\tEf34Gh\t2049:12\t" + digest + '\t' + digest
                             + "\t/s/S.TAS\tQw12Er\t-\t2049:12\t-\t" + digest;
    const QByteArray earlier = "\t/s/S.AIR\tAb12Cd\tEf34Gh\t/s/S.TAS\tQw12Er\t-";
    ASSERT_TRUE(platform::ReadJournalEntries("committed\tv2" + files).front().readable);
    ASSERT_TRUE(platform::ReadJournalEntries("prepared" + earlier).front().readable);
    const QByteArray states[] = {"\xef\xbb\xbf" "committed", "Committed", "committed ", "commited", "",
                                 "undoing\r", QByteArray("prepared\0", 9)};
    for (const QByteArray& state : states) {
        for (const QByteArray& line : {state + "\tv2" + files, state + earlier}) {
            SCOPED_TRACE(line.toPercentEncoding().toStdString());
            const std::vector<platform::JournalEntry> entries = platform::ReadJournalEntries(line + '\n');
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_FALSE(entries[0].readable);
            EXPECT_TRUE(entries[0].files.empty());
            EXPECT_EQ(entries[0].line, line);
        }
    }
}

TEST_F(ReaderFuzz, ProcessFiles)
{
    process::ProcessFile sample;
    sample.UnitWord = QStringLiteral("Metric");
    sample.SeasonWord = QStringLiteral("Summer");
    sample.Title = QStringLiteral("Ψύξη αέρα, αίθουσα 3");
    float v = 1.5f;
    for (float& f : sample.Values)
        f = (v *= 1.3f);
    process::ProcessFile before;
    before.Title = QStringLiteral("before");
    // The current layout, and the older one that ends after the title.
    const QList<QByteArray> lines = process::EncodeProcessFile(sample).split('\n');
    const QByteArray older = lines.mid(0, lines.size() - 3).join('\n') + '\n';
    for (const QByteArray& valid : {process::EncodeProcessFile(sample), older}) {
        Fuzz(".psy", valid, [&](const QByteArray& input) {
        const QString path = Put(QStringLiteral("A.psy"), input);
        process::ProcessFile f = before;
        if (process::ReadProcessFile(path, f) != process::ProcessFileStatus::Ok) {
            EXPECT_EQ(process::EncodeProcessFile(f), process::EncodeProcessFile(before));
            return;
        }
        for (const float x : f.Values)
            EXPECT_TRUE(std::isfinite(x));
        process::ProcessFile again = before;
        ASSERT_EQ(process::DecodeProcessFile(process::EncodeProcessFile(f), again), process::ProcessFileStatus::Ok);
        EXPECT_EQ(process::EncodeProcessFile(again), process::EncodeProcessFile(f));
        });
    }
}

TEST_F(ReaderFuzz, ChartTableAndTemplates)
{
    const QString app = QStringLiteral(VANTORA_APP_DIR);
    const QByteArray table = ReadFileBytes(app + QStringLiteral("/Data.dat"));
    Fuzz("Data.dat", table, [&](const QByteArray& input) {
        PsyDrawModule m;
        if (!LoadDiagramDataFrom(input, m).isEmpty()) {
            EXPECT_FALSE(m.ChartDataSI);
            EXPECT_FALSE(m.ChartDataIP);
            return;
        }
        ASSERT_TRUE(m.ChartDataSI && m.ChartDataIP);
        EXPECT_LE(m.ChartDataSI->MinTemp(), m.ChartDataSI->MaxTemp());
    }, kInputsPerReader / 10);

    for (const QString& name : QDir(app).entryList({QStringLiteral("*.json")})) {
        const QByteArray json = ReadFileBytes(app + u'/' + name);
        Fuzz(qPrintable(name), json, [&](const QByteArray& input) {
            platform::Sheet sheet;
            QString error;
            if (!sheet.OpenText(input, name, &error)) {
                EXPECT_FALSE(error.isEmpty());
            }
        }, kInputsPerReader / 10);
    }
}

} // namespace
