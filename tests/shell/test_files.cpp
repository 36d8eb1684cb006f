// The program folder's files: paths, tests for a file, the study folder, the
// deletion of the work files and the short wait.
#include "TestSupport.h"
#include "shell/Files.h"
#include "shell/StudyState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class ProgramFolderFiles : public ::testing::Test {
protected:
    void SetUp() override { ResetStudyState(); }
    TestFolder folder;
};

TEST(AddBackslash, AddsOneSlash)
{
    EXPECT_EQ(AddBackslash(QString()), QStringLiteral("/"));
    EXPECT_EQ(AddBackslash(QStringLiteral("/opt/v/")), QStringLiteral("/opt/v/"));
    EXPECT_EQ(AddBackslash(QStringLiteral("/opt/v")), QStringLiteral("/opt/v/"));
}

// A name made from another fits the system's 255 bytes: the name's part is
// shortened at its end on whole characters (never inside a letter's bytes, a
// surrogate pair or a letter with its accent); its folder and the ending stay.
TEST(FitFileName, ShortensTheNameOnWholeCharactersAndKeepsTheEnding)
{
    const QString greek251 = GreekNameOfBytes(251);
    const QString folder = QStringLiteral("/srv/") + QString(200, u'Φ') + QStringLiteral("/Μελέτες/");
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");   // a surrogate pair, four bytes
    const QString accented = QString::fromUtf8("\xCE\xB1\xCC\x81");   // α and a combining acute
    const struct {
        QString name, ending, expected;
    } cases[] = {
        {QStringLiteral("Μελέτη"), QStringLiteral("_PSS.xlsx"), QStringLiteral("Μελέτη_PSS.xlsx")},
        {GreekNameOfBytes(246), QStringLiteral("_PSS.xlsx"), GreekNameOfBytes(246) + QStringLiteral("_PSS.xlsx")},
        {greek251, QStringLiteral("_S_RN.pdf"), GreekNameOfBytes(245) + QStringLiteral("_S_RN.pdf")},
        {greek251, QStringLiteral(".pdf"), greek251 + QStringLiteral(".pdf")},
        {folder + greek251, QStringLiteral("_PSW.xlsx"), folder + GreekNameOfBytes(245) + QStringLiteral("_PSW.xlsx")},
        {QString(246, u'a') + smile + smile, QStringLiteral(".pdf"), QString(246, u'a') + smile + QStringLiteral(".pdf")},
        {QString(248, u'a') + accented, QStringLiteral(".pdf"), QString(248, u'a') + QStringLiteral(".pdf")},
        {QString(300, u'a'), QStringLiteral(".xlsx"), QString(250, u'a') + QStringLiteral(".xlsx")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.right(12).toStdString() + c.ending.toStdString());
        const QString fitted = FitFileName(c.name, c.ending);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_LE(NameBytes(fitted), kMaxFileNameBytes);
    }
}

TEST_F(ProgramFolderFiles, FileExistsAndLength)
{
    WriteFileBytes(folder.file("data.txt"), "12345");
    WriteFileBytes(folder.file("EMPTY.TMP"), "");
    WriteFileBytes(folder.file(".hidden"), "x");
    WriteFileBytes(folder.file("a[1].txt"), "abc");
    ASSERT_TRUE(QDir(folder.path()).mkpath("sub"));
    WriteFileBytes(folder.file("sub/inner.dat"), "1");

    struct Case {
        const char* name;
        int16_t exists;
        int16_t existsLen;
        int32_t len;
    };
    const Case cases[] = {
        {"data.txt", -1, -1, 5},   {"EMPTY.TMP", -1, -1, 0}, {"*.txt", -1, 0, 0},
        {"d?ta.txt", -1, 0, 0},    {".hidden", 0, 0, 0},     {"sub", 0, 0, 0},
        {"missing.txt", 0, 0, 0},  {"DATA.TXT", 0, 0, 0},    {"*.zzz", 0, 0, 0},
        {"a[1].txt", -1, -1, 3},   {"sub/inner.dat", -1, -1, 1}, {"nofolder/data.txt", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const QString path = folder.file(QString::fromLatin1(c.name));
        int16_t exists = 7;
        FileExists(path, exists);
        EXPECT_EQ(exists, c.exists) << c.name;
        int16_t existsLen = 7;
        int32_t len = 99;
        FileExistsLen(path, existsLen, len);
        EXPECT_EQ(existsLen, c.existsLen) << c.name;
        EXPECT_EQ(len, c.len) << c.name;
    }
    int16_t exists = 7;
    FileExists(QString(), exists);
    EXPECT_EQ(exists, 0);
}

TEST_F(ProgramFolderFiles, GetSavedFolder)
{
    struct Case {
        const char* what;
        const char* content;   // nullptr: no file
        const char* expected;
    };
    const Case cases[] = {
        {"missing", nullptr, ""},
        {"empty", "", ""},
        {"empty item", "\"\"\r\n", "/"},
        {"ending in /", "\"/home/u/Studies/\"\r\n", "/home/u/Studies/"},
        {"without /", "\"/home/u/Studies\"\r\n", "/home/u/Studies/"},
        {"only blanks", "   \r\n", ""},
        // No folder of this system: saves would go where the program started.
        {"relative", "\"Studies/A\"\r\n", ""},
        {"a Windows path", "\"C:\\KF\\\"\r\n", ""},
    };
    for (const Case& c : cases) {
        QFile::remove(folder.file("~quon.psy"));
        if (c.content)
            WriteFileBytes(folder.file("~quon.psy"), c.content);
        Study.AppPath.clear();
        EXPECT_EQ(GetSavedFolder(), QString::fromLatin1(c.expected)) << c.what;
        EXPECT_EQ(Study.AppPath, folder.path() + "/") << c.what;
    }
    WriteFileBytes(folder.file("~quon.psy"), QByteArray("\"/tmp\0/x\"\r\n", 11));
    EXPECT_EQ(GetSavedFolder(), QString()) << "a folder holding a NUL";
    // Greek folder names are kept in code page 1253.
    WriteFileBytes(folder.file("~quon.psy"), "\"/\xcc\xe5\xeb\xdd\xf4\xe5\xf2\"\r\n");
    EXPECT_EQ(GetSavedFolder(), QStringLiteral("/Μελέτες/"));
    // A folder in place of the file is not read.
    QFile::remove(folder.file("~quon.psy"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("~quon.psy"));
    EXPECT_EQ(GetSavedFolder(), QString());
}

TEST_F(ProgramFolderFiles, DeleteTempFilesGoesOnPastAFileItCannotDelete)
{
    for (const QString& name : WorkFileNames())
        WriteFileBytes(folder.file(name), "work");
    WriteFileBytes(folder.file("keep.AIR"), "study");
    // A work-file name taken by a folder with content cannot be deleted.
    QFile::remove(folder.file("PSY_DAT.TMP"));
    ASSERT_TRUE(QDir(folder.path()).mkpath("PSY_DAT.TMP/inside"));

    DeleteTempFiles();

    EXPECT_EQ(Study.AppPath, folder.path() + "/");
    for (const QString& name : WorkFileNames()) {
        if (name == "PSY_DAT.TMP")
            continue;
        EXPECT_FALSE(QFile::exists(folder.file(name))) << name.toStdString();
    }
    EXPECT_TRUE(QDir(folder.file("PSY_DAT.TMP/inside")).exists());
    EXPECT_TRUE(QFile::exists(folder.file("keep.AIR")));
    EXPECT_TRUE(WorkFileNames().contains("SUM_KCALH.tmp"));   // the one lower-case name

    // Nothing to delete: nothing happens.
    DeleteTempFiles();
    EXPECT_TRUE(QFile::exists(folder.file("keep.AIR")));
}

TEST(Pause, RunsEventsAndWaitsTheRequestedTime)
{
    bool ran = false;
    QTimer::singleShot(0, [&ran] { ran = true; });
    Pause(0.0f);
    EXPECT_TRUE(ran);

    QElapsedTimer timer;
    timer.start();
    Pause(0.05f);
    EXPECT_GE(timer.elapsed(), 50);
}

} // namespace
