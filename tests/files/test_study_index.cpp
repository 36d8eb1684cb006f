// The study index Studies.std built from a folder of studies, the listing of
// the study files, and the study folder of a dialog's showing.
#include "StudyTestSupport.h"
#include "files/StudyIndex.h"
#include "shell/StudyState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Gives a file a known modification time, since the index records that time as text and the
// expected bytes are fixed in advance.
void SetModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

// One expected record, laid out byte by byte.
QByteArray Record(int16_t n, const QByteArray& title, const QByteArray& folder, const QByteArray& name,
                  const QByteArray& date, const QByteArray& time)
{
    // Offsets within the 526 bytes: number at 0, title at 2 (120 wide), folder at 122 (264), file
    // name at 386 (100), date at 486 (12), time at 498 (10). The last 18 bytes stay zero.
    QByteArray r(526, '\0');
    // The number is stored low byte first, so record 1 begins with the bytes 01 00.
    r[0] = char(n & 0xFF);
    r[1] = char((n >> 8) & 0xFF);
    // Text fields are padded with spaces. Each later replace swaps a stretch for one of equal
    // length, so the record keeps its size, provided the text fits its field.
    r.replace(2, 506, QByteArray(506, ' '));
    r.replace(2, title.size(), title);
    r.replace(122, folder.size(), folder);
    r.replace(386, name.size(), name);
    r.replace(486, date.size(), date);
    r.replace(498, time.size(), time);
    return r;
}

class StudyIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetStudyState();
        // The season decides which title files the index reads, so it is set after the reset.
        Study.IsSummer = 1;
        studies = folder.file(QStringLiteral("st")) + QLatin1Char('/');
        ASSERT_TRUE(QDir().mkpath(studies));
    }
    TestFolder folder;
    QString studies;
};

} // namespace

TEST_F(StudyIndexTest, IndexHoldsOneRecordPerStudyFileInTheOrderOfTheListing)
{
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    // Made out of order and with one name in small letters. D.WIR and E.TAS must be left out of a
    // summer listing.
    for (const char* name : {"B.AIR", "A.AIR", "c.air", "D.WIR", "E.TAS"}) {
        WriteFileBytes(studies + QString::fromLatin1(name), "study");
        SetModified(studies + QString::fromLatin1(name), when);
    }
    WriteFileBytes(studies + QStringLiteral("A.TAS"), "\"\xD8\xD5\xCE\xC7\"\r\n\"KCAL\"\r\n");   // ΨΥΞΗ
    WriteFileBytes(studies + QStringLiteral("B.TAS"), "\"" + QByteArray(130, 'T') + "\"\r\n");   // older layout
    // c.air has no title file: it is listed with an empty title.
    QDir().mkpath(studies + QStringLiteral("F.AIR"));   // a folder is no study

    const QStringList names = ListStudyFiles(studies, QStringLiteral("*.AIR"));
    ASSERT_EQ(names, QStringList({"A.AIR", "B.AIR", "c.air"}));
    // Passed by reference: the call adds the missing slash, and the next check sees it.
    QString listed = folder.file(QStringLiteral("st"));   // without its "/"
    ASSERT_TRUE(MakeCurrentStudiesFile(listed, names, Study.IsSummer, Study.IsWinter));
    EXPECT_EQ(listed, studies);

    const QByteArray dir = studies.toUtf8();   // the temporary folder's path is plain ASCII
    // The date has day before month without leading zeros, the time has two digits throughout:
    // 14:07:09. The title of 130 letters is cut to the 120 its field holds.
    const QByteArray expected = Record(1, "\xD8\xD5\xCE\xC7", dir, "A.AIR", "5/3/2024", "14:07:09") +
                                Record(2, QByteArray(120, 'T'), dir, "B.AIR", "5/3/2024", "14:07:09") +
                                Record(3, "", dir, "c.air", "5/3/2024", "14:07:09");
    EXPECT_EQ(ReadFileBytes(StudyIndexPath()), expected);

    // Records are counted from 1, so number 2 starts at byte 526. A number outside the index gives
    // a record whose Number is 0.
    const StudyListRecord second = ReadStudyListRecord(2);
    EXPECT_EQ(second.Number, 2);
    EXPECT_EQ(second.Title, QString(120, u'T'));
    EXPECT_EQ(second.FileName, QStringLiteral("B.AIR"));
    EXPECT_EQ(ReadStudyListRecord(4).Number, 0);   // past the end
    EXPECT_EQ(ReadStudyListRecord(0).Number, 0);
}

TEST_F(StudyIndexTest, EmptyFolderGivesAnEmptyIndexAndWinterListsItsOwnFiles)
{
    // An index left from another folder, one record long; building an empty index must wipe it.
    WriteFileBytes(folder.file(QStringLiteral("Studies.std")), QByteArray(526, 'x'));
    QString listed = studies;
    ASSERT_TRUE(MakeCurrentStudiesFile(listed, {}, 1, 0));
    // The fallback "missing" tells an index that exists and is empty from one that is not there.
    EXPECT_EQ(ReadFileBytes(StudyIndexPath(), "missing"), QByteArray());

    WriteFileBytes(studies + QStringLiteral("W.WIR"), "study");
    WriteFileBytes(studies + QStringLiteral("W.TAW"), "\"Winter\"\r\n\"WATT\"\r\n");
    // A summer title with the same base name, so that reading the wrong extension would show
    // "Summer" below.
    WriteFileBytes(studies + QStringLiteral("W.TAS"), "\"Summer\"\r\n\"WATT\"\r\n");
    const QStringList names = ListStudyFiles(studies, QStringLiteral("*.WIR"));
    ASSERT_EQ(names, QStringList{"W.WIR"});
    ASSERT_TRUE(MakeCurrentStudiesFile(listed, names, 0, 1));
    EXPECT_EQ(ReadStudyListRecord(1).Title, QStringLiteral("Winter"));
}

TEST_F(StudyIndexTest, LongNamesAreCutInTheIndexOnly)
{
    // With its extension the name has 124 characters. The index field keeps the first 100, which
    // are N's alone, while the file on disk keeps its full name.
    const QString name = QString(120, u'N') + QStringLiteral(".AIR");
    WriteFileBytes(studies + name, "study");
    QString listed = studies;
    ASSERT_TRUE(MakeCurrentStudiesFile(listed, ListStudyFiles(studies, QStringLiteral("*.AIR")), 1, 0));
    EXPECT_EQ(ReadFileBytes(StudyIndexPath()).size(), 526);
    EXPECT_EQ(ReadStudyListRecord(1).FileName, QString(100, u'N'));
}

TEST_F(StudyIndexTest, StudyFolderFallsBackForTheShowingWithoutRewritingTheSetting)
{
    const QString quon = folder.file(QStringLiteral("~quon.psy"));
    // A folder that exists is taken as it is.
    WriteFileBytes(quon, "\"" + studies.toUtf8() + "\"\r\n");
    EXPECT_EQ(StudyRootForShowing(), studies);

    // A folder that does not: the program folder's AIRFiles/, made when
    // missing, and the setting stays as the user left it.
    const QByteArray missing = "\"" + folder.file(QStringLiteral("gone")).toUtf8() + "\"\r\n";
    WriteFileBytes(quon, missing);
    const QString fallback = folder.file(QStringLiteral("AIRFiles/"));
    EXPECT_FALSE(QDir(fallback).exists());
    EXPECT_EQ(StudyRootForShowing(), fallback);
    EXPECT_TRUE(QDir(fallback).exists());
    EXPECT_EQ(ReadFileBytes(quon), missing);

    // Without any setting file the answer is the same fallback folder, which by now exists.
    QFile::remove(quon);
    EXPECT_EQ(StudyRootForShowing(), fallback);
}
