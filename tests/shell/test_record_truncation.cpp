// Record files cut short at every byte: each shorter file is refused, or read
// whole as a file of its own (the older layouts end where a current file's
// record does), never read with a shorter number in its last item.
#include "TestSupport.h"
#include "platform/CodePage1253.h"
#include "shell/Files.h"
#include "shell/RecordFiles.h"
#include "shell/StudyOpen.h"
#include "shell/StudyState.h"
#include "shell/StudyTitleFile.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A study whose every number needs all its digits.
StudyState PreciseStudy()
{
    StudyState s;
    s.IsSummer = 1;
    s.MetricUnits = 1;
    s.KindMixing = 1;
    s.FreshAirKind = QStringLiteral("C");
    float v = 12.34568f;
    for (float* f : {&s.OutDB, &s.OutWB, &s.OutRH, &s.RoomDB, &s.RoomWB, &s.RoomRH, &s.MixDB, &s.MixWB, &s.MixH,
                     &s.CoilDB, &s.CoilWB, &s.CoilH, &s.SupplyDB, &s.SupplyWB, &s.SupplyH, &s.SensLoad, &s.LatLoad,
                     &s.FreshAirAmount, &s.SupplyFlow, &s.CoilLoad, &s.FreshAirSensLoad, &s.FreshAirLatLoad,
                     &s.Reheat, &s.GivenCoilOutDB, &s.FreshAirFlow, &s.NewSupplyDB, &s.NewCoilDB, &s.NewCoilLoad}) {
        *f = v;
        v += 1.111111f;
    }
    for (size_t i = 1; i <= 26; ++i)
        s.HighRHResults[i] = 0.1234567f * float(i);
    return s;
}

class RecordTruncation : public ::testing::Test {
protected:
    void SetUp() override { ResetStudyState(); }
    TestFolder folder;
};

TEST_F(RecordTruncation, WorkFilesCutAnywhereAreRefused)
{
    const StudyState s = PreciseStudy();
    struct File {
        const char* name;
        std::function<bool()> write;
        std::function<RecordStatus()> read;
        QString path;
    };
    const File files[] = {
        {"PSY_DAT.TMP", [&] { return WriteStudyInputFile("AAA_NA", s); },
         [] { QString kind; StudyState r; return ReadStudyInputFile(kind, r); }, StudyInputFilePath()},
        {"PSY_RES.TMP", [&] { return WriteStudyResultsFile("AAA_NA", 0, s); },
         [] { QString kind; int16_t code = 0; StudyState r; return ReadStudyResultsFile(ResultsLayout::Current, kind, code, r); },
         StudyResultsFilePath()},
        {"SUM_KCALH.tmp", [] { return WriteLoadsFile(12345.6789012345, 2345.67890123456); },
         [] { double a = 0, b = 0; return ReadLoadsFile(a, b); }, LoadsFilePath()},
        {"PSDATA.TMP", [] { PSDataSnapshot p{12.34568f, 1, 2, 3, 4, 5, 6, 7, 8, 9.876543f}; return WritePSDataFile(p); },
         [] { PSDataSnapshot p; return ReadPSDataFile(p); }, PSDataFilePath()},
    };
    for (const File& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.write());
        const QByteArray whole = ReadFileBytes(f.path);
        ASSERT_TRUE(whole.endsWith("\r\n"));
        ASSERT_EQ(f.read(), RecordStatus::Ok);
        for (qsizetype size = 0; size < whole.size(); ++size) {
            WriteFileBytes(f.path, whole.left(size));
            EXPECT_NE(f.read(), RecordStatus::Ok) << "cut to " << size << " bytes";
        }
    }
}

TEST_F(RecordTruncation, AStudyOrItsTitleCutAnywhereIsNotOpened)
{
    const StudyState s = PreciseStudy();
    const QString study = folder.file(QStringLiteral("CUT.AIR"));
    const QString title = folder.file(QStringLiteral("CUT.TAS"));
    ASSERT_TRUE(WriteStudyTitleFile(title, QStringLiteral("Κτίριο Α"), QStringLiteral("WATT")));
    for (const ResultsLayout layout : {ResultsLayout::Current, ResultsLayout::Older}) {
        SCOPED_TRACE(layout == ResultsLayout::Current ? "current layout" : "older layout");
        ASSERT_TRUE(WriteStudyResultsFile("AAA_NA", 0, s, study, layout));
        const QByteArray whole = ReadFileBytes(study);
        ASSERT_EQ(ReadStudyForOpen(study, QStringLiteral("*.AIR")).status, OpenedStudy::Status::Ok);
        for (qsizetype size = 0; size < whole.size(); ++size) {
            WriteFileBytes(study, whole.left(size));
            EXPECT_NE(ReadStudyForOpen(study, QStringLiteral("*.AIR")).status, OpenedStudy::Status::Ok)
                << "cut to " << size << " bytes";
        }
        WriteFileBytes(study, whole);
    }

    // The title file, cut anywhere, is refused and left as it was. Cut
    // exactly after its first record it is what a title file of the older
    // layout holds: taken as one (for kcal/h) beside a study of the older
    // layout only, never beside one of the current layout, where its unit
    // word ("WATT") was lost.
    const QByteArray whole = ReadFileBytes(title);
    const qsizetype firstRecord = whole.indexOf("\r\n") + 2;
    for (const ResultsLayout layout : {ResultsLayout::Current, ResultsLayout::Older}) {
        SCOPED_TRACE(layout == ResultsLayout::Current ? "current layout" : "older layout");
        for (qsizetype size = 0; size < whole.size(); ++size) {
            ASSERT_TRUE(WriteStudyResultsFile("AAA_NA", 0, s, study, layout));
            WriteFileBytes(title, whole.left(size));
            const OpenedStudy opened = ReadStudyForOpen(study, QStringLiteral("*.AIR"));
            if (size == firstRecord && layout == ResultsLayout::Older) {
                EXPECT_EQ(opened.status, OpenedStudy::Status::Ok);
                EXPECT_EQ(opened.title, QStringLiteral("Κτίριο Α"));
                EXPECT_EQ(opened.unitWord, QStringLiteral("KCAL"));
                EXPECT_EQ(ReadFileBytes(title), whole.left(size) + "\"KCAL\"\r\n");
            } else {
                EXPECT_EQ(opened.status, OpenedStudy::Status::TitleFileRefused) << "cut to " << size << " bytes";
                EXPECT_EQ(ReadFileBytes(title), whole.left(size));
            }
        }
    }
}

TEST_F(RecordTruncation, TheStudyFolderFileCutAnywhereGivesNoFolder)
{
    const QString path = ProgramFolderPath() + kStudyFolderFile;
    const QByteArray whole = "\"" + platform::ToCp1253(QStringLiteral("/home/μηχανικός/Μελέτες/")) + "\"\r\n";
    WriteFileBytes(path, whole);
    ASSERT_EQ(GetSavedFolder(), QStringLiteral("/home/μηχανικός/Μελέτες/"));
    for (qsizetype size = 0; size < whole.size(); ++size) {
        WriteFileBytes(path, whole.left(size));
        EXPECT_EQ(GetSavedFolder(), QString()) << "cut to " << size << " bytes";
    }
}

// The work file of an opened study holds the study that was read, also when
// the study file changed or was cut between the reading and the taking over.
TEST_F(RecordTruncation, AnOpenedStudyIsTakenOverAsItWasRead)
{
    const StudyState s = PreciseStudy();
    const QString study = folder.file(QStringLiteral("OPEN.AIR"));
    ASSERT_TRUE(WriteStudyTitleFile(folder.file(QStringLiteral("OPEN.TAS")), QStringLiteral("Α"),
                                    QStringLiteral("WATT")));
    ASSERT_TRUE(WriteStudyResultsFile("AAA_NA", 0, s, study));
    const QByteArray whole = ReadFileBytes(study);
    StudyState other = s;
    other.OutDB = 40.5f;
    ASSERT_TRUE(WriteStudyResultsFile("AAA_NA", 0, other, folder.file(QStringLiteral("OTHER.AIR"))));
    for (const QByteArray& changed : {whole.left(whole.size() - 3), ReadFileBytes(folder.file("OTHER.AIR"))}) {
        WriteFileBytes(study, whole);
        OpenedStudy opened = ReadStudyForOpen(study, QStringLiteral("*.AIR"));
        ASSERT_EQ(opened.status, OpenedStudy::Status::Ok);
        WriteFileBytes(study, changed);
        StudyState taken;
        ASSERT_TRUE(CommitOpenedStudy(opened, taken));
        EXPECT_EQ(taken.OutDB, s.OutDB);
        EXPECT_EQ(ReadFileBytes(StudyResultsFilePath()), whole) << "changed to " << changed.size() << " bytes";
    }
}

} // namespace
