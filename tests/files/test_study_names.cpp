// Names and paths of study files: the extension a study path gets, the bare
// study name, the companions of a study, the key filter and the checks of the
// file-name box, and the splitting of the recent-studies entries.
#include "StudyTestSupport.h"
#include "files/RecentFiles.h"
#include "files/StudyFileDialogs.h"
#include "shell/StudyFiles.h"
#include "shell/StudyState.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// A path that already ends in the pattern's extension comes back untouched, whatever the case of
// its letters. Any other path gets the extension in capitals, even from a pattern in small
// letters: "*.wir" gives ".WIR". A different extension is not replaced, the new one goes behind
// it, so Test.txt becomes Test.txt.AIR.
TEST(StudyPaths, ExtensionIsAddedUnlessThePathEndsInItInAnyCase)
{
    struct Case {
        const char* path;
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"/st/Test", "*.AIR", "/st/Test.AIR"},
        {"/st/Test.air", "*.AIR", "/st/Test.air"},
        {"/st/Test.AiR", "*.AIR", "/st/Test.AiR"},
        {"/st/Test.txt", "*.AIR", "/st/Test.txt.AIR"},
        {"/st/Test", "*.wir", "/st/Test.WIR"},
        {"/st.2/ABC", "*.AIR", "/st.2/ABC.AIR"},   // a full stop in the folder does not count
        {"C:\\ST\\ABC", "*.WIR", "C:\\ST\\ABC.WIR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(WithStudyExtension(QString::fromUtf8(c.path), QString::fromUtf8(c.pattern)),
                  QString::fromUtf8(c.expected));
    }
}

// StudyNameFromPath takes no argument: it reads Study.FileName and rewrites both StudyName and
// FileName. The cut goes by length and does not look for a full stop, so ABCDEFG loses DEFG and
// leaves ABC, while ABCD leaves nothing. A path without a folder separator, the empty one
// included, leaves both fields as they were.
TEST(StudyPaths, BareStudyNameCutsTheLastFourCharactersAndTheFolder)
{
    struct Case {
        const char* fileName;
        const char* studyName;   // "keep": StudyName stays as it was
    };
    const Case cases[] = {
        {"C:\\ST\\ABC.AIR", "ABC"},  {"C:\\ABC.WIR", "ABC"},   {"C:\\ST\\ABC.TAS", "ABC"},
        {"C:\\ST\\ABCDEFG", "ABC"},  {"C:\\ST\\ABCD", ""},     {"/home/st/Κτίριο Α.AIR", "Κτίριο Α"},
        {"/ABC.AIR", "ABC"},         {"ABC.AIR", "keep"},      {"", "keep"},
        {"C:\\A", ""},               // shorter than an extension after the folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        // Study is global and the call under test changes it, so each row starts from a reset
        // state.
        ResetStudyState();
        Study.FileName = QString::fromUtf8(c.fileName);
        // A marker that no path in the table could yield. It tells a StudyName left alone from one
        // that was set to an empty name.
        Study.StudyName = QStringLiteral("before");
        StudyNameFromPath();
        const bool keep = QByteArray(c.studyName) == "keep";
        const QString expected = keep ? QStringLiteral("before") : QString::fromUtf8(c.studyName);
        EXPECT_EQ(Study.StudyName, expected);
        // After a cut FileName holds the same bare name as StudyName, so the folder is gone from
        // it; code that still needs the full path has to take it before the call.
        EXPECT_EQ(Study.FileName, keep ? QString::fromUtf8(c.fileName) : expected);
    }
}

// With the winter flag set, .GND, .MDF, .SWC and .WWL are deleted. The study file, its title file
// .TAW, the .SWL file and a .TXT file of the same name must survive.
TEST(StudyPaths, CompanionsFollowTheSeasonAndLeaveTheTitleFile)
{
    TestFolder folder;
    const QString base = folder.file(QStringLiteral("ABC"));
    // All the files share one base name, so a deletion that went by the base name alone would also
    // take files that have to stay.
    for (const char* ext : {".WIR", ".TAW", ".GND", ".MDF", ".SWC", ".SWL", ".WWL", ".TXT"})
        WriteFileBytes(base + QString::fromLatin1(ext), "x");
    DeleteStudyCompanions(base + QStringLiteral(".WIR"), 0, 1);
    for (const char* ext : {".WIR", ".TAW", ".SWL", ".TXT"})
        EXPECT_TRUE(QFile::exists(base + QString::fromLatin1(ext))) << ext;
    for (const char* ext : {".GND", ".MDF", ".SWC", ".WWL"})
        EXPECT_FALSE(QFile::exists(base + QString::fromLatin1(ext))) << ext;
    // With both season flags set the list ends in .SWL and not in .WWL: summer wins, as it does
    // for the path of the title file.
    EXPECT_EQ(StudyCompanionPaths(base + QStringLiteral(".AIR"), 1, 1).last(), base + QStringLiteral(".SWL"));
    DeleteStudyCompanions(base + QStringLiteral(".WIR"), 0, 1);   // missing companions are passed over
}

// The filter refuses the two path separators, the wildcards * and ?, and control characters. Among
// the latter are 127 and 0x85, which a mere test for codes below the blank would let through.
// Letters are not tied to one alphabet: Latin, accented, Greek and Chinese ones pass.
TEST(FileNameBox, KeyFilterLetsEveryNameCharacterThrough)
{
    struct Case {
        QChar c;
        bool passes;
    };
    const Case cases[] = {
        {u'a', true},   {u'Z', true},  {u'7', true},  {u' ', true},  {u'!', true},  {u'&', true},
        {u'-', true},   {u'@', true},  {u'_', true},  {u'~', true},  {u'Α', true},  {u'Ω', true},
        {u'ά', true},   {u'ε', true},  {u'ζ', true},  {u'η', true},  {u'ι', true},  {u'ο', true},
        {u'ρ', true},   {u'τ', true},  {u'ω', true},  {u'ώ', true},  {u'ΐ', true},  {u'ς', true},
        {u'.', true},   {u',', true},  {u'(', true},  {u')', true},  {u'+', true},  {u'#', true},
        {u'é', true},   {QChar(0x4E2D), true},
        {u'/', false},  {u'\\', false}, {u'*', false}, {u'?', false},
        {QChar(0), false}, {QChar(9), false}, {QChar(10), false}, {QChar(13), false}, {QChar(27), false},
        {QChar(127), false}, {QChar(0x85), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.c).toStdString());
        EXPECT_EQ(FileNameCharPasses(c.c), c.passes);
    }
}

// Refused characters are dropped and the rest keep their order, then a run of full stops shrinks
// to one. The first row depends on that order: without its slashes "../../etc/passwd" is
// "....etcpasswd", which gives ".etcpasswd". Shrinking the runs before dropping the slashes would
// leave two full stops.
TEST(FileNameBox, PastedTextKeepsOnlyWhatTheFilterPasses)
{
    struct Case {
        const char* pasted;
        const char* kept;
    };
    const Case cases[] = {
        {"../../etc/passwd", ".etcpasswd"},
        {"C:\\ST\\ABC.AIR", "C:STABC.AIR"},
        {"ΜΕΛΕΤΗ *?1", "ΜΕΛΕΤΗ 1"},
        {"Μελέτη", "Μελέτη"},
        {"Κτίριο.1", "Κτίριο.1"},
        {"a\tb\nc", "abc"},
        {"a...b", "a.b"},
        {"ΚΤΙΡΙΟ_Α-2", "ΚΤΙΡΙΟ_Α-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        EXPECT_EQ(FilterFileNameText(QString::fromUtf8(c.pasted)), QString::fromUtf8(c.kept));
    }
}

// The key filter alone is not enough, since ".", "..", "x..y" and a name of blanks hold only
// characters that it passes. The name is therefore judged as a whole: single full stops inside it
// are fine, two in a row are not.
TEST(FileNameBox, OnlyNamesThatStayInTheFolderAreAccepted)
{
    struct Case {
        const char* name;
        bool safe;
    };
    const Case cases[] = {
        {"ABC", true},        {"ABC.AIR", true},   {"Κτίριο Α", true}, {"a.b.c", true},
        {"", false},          {"   ", false},      {".", false},       {"..", false},
        {"../x", false},      {"a/b", false},      {"a\\b", false},    {"x..y", false},
        {"*.AIR", false},     {"a?c", false},      {"a\nb", false},    {"/etc/passwd", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsSafeStudyFileName(QString::fromUtf8(c.name)), c.safe);
    }
}

// A full stop at either end of a name, with or without blanks around it: a
// name ending in one is refused in a save and an open, a name beginning with
// one (a hidden file) only in a save.
TEST(FileNameBox, FullStopsAtTheEndsAreRefusedWhateverBlanksStandAroundThem)
{
    struct Case {
        const char* name;
        // Whatever an open refuses, a save refuses too, so no row has false followed by true.
        bool refusedInASave, refusedInAnOpen;
    };
    const Case cases[] = {
        {"abc", false, false},       {"a.b", false, false},        {" abc ", false, false},
        {"Κτίριο .1", false, false}, {"a . b", false, false},
        {"abc.", true, true},        {"abc. ", true, true},        {"abc.   ", true, true},
        {" abc . ", true, true},     {"Κτίριο.\u00a0", true, true},
        {".abc", true, false},       {" .abc", true, false},       {"   .abc", true, false},
        {" . abc", true, false},     {"\u00a0.Κτίριο", true, false},
        {" . ", true, true},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);   // two hold a no-break space
        SCOPED_TRACE(c.name);
        // FileNameRefusal answers with the text of the refusal, and an empty text means that the
        // name is accepted. The second argument is true for a save and false for an open.
        EXPECT_EQ(!FileNameRefusal(name, true).isEmpty(), c.refusedInASave);
        EXPECT_EQ(!FileNameRefusal(name, false).isEmpty(), c.refusedInAnOpen);
    }
}

// The drive comes without its colon and the folder without its closing separator, so a file in the
// root of a drive has an empty folder. A path without a drive letter keeps its folder from the
// first slash on.
TEST(RecentFiles, EntriesSplitIntoDriveFolderAndName)
{
    struct Case {
        const char* entry;
        const char* drive;
        const char* folder;
        const char* name;
        const char* line;   // after a removal
    };
    const Case cases[] = {
        {"C:\\KF\\A.KVK", "C", "\\KF", "A.KVK", "A.KVK..........C:\\KF\\"},
        {"C:\\A.KVK", "C", "", "A.KVK", "A.KVK..........C:\\"},
        {"D:\\W\\B.XVK", "D", "\\W", "B.XVK", "B.XVK..........D:\\W\\"},
        {"/home/st/A.KVK", "", "/home/st", "A.KVK", "A.KVK........../home/st/"},
        {"A.KVK", "", "", "A.KVK", "A.KVK........../"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        const RecentEntryParts parts = FileData(QString::fromUtf8(c.entry));
        EXPECT_EQ(parts.drive, QString::fromUtf8(c.drive));
        EXPECT_EQ(parts.folder, QString::fromUtf8(c.folder));
        EXPECT_EQ(parts.name, QString::fromUtf8(c.name));
        // With true the line is the name, ten full stops and the folder, with the colon and the
        // closing separator put back. A bare name gets "/" as its folder.
        EXPECT_EQ(RecentListLine(QString::fromUtf8(c.entry), true), QString::fromUtf8(c.line));
    }
    // The five characters of A.KVK and 59 blanks make a column 64 characters wide, after which the
    // folder begins.
    EXPECT_EQ(RecentListLine(QStringLiteral("C:\\KF\\A.KVK"), false),
              QStringLiteral("A.KVK") + QString(59, u' ') + QStringLiteral("C:\\KF\\"));
    // A name longer than the column still shows whole, followed by a blank.
    const QString longName = QString(80, u'N') + QStringLiteral(".KVK");
    // The name has 84 characters, 20 more than the column, so no padding is left to part it from
    // the drive.
    EXPECT_EQ(RecentListLine(QStringLiteral("C:\\") + longName, false), longName + QStringLiteral(" C:\\"));
}
