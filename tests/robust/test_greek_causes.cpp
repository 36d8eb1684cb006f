// Every cause a failure message gives is Greek: the file errors of every
// system error number and of every kind of file failure, each way a template
// can be damaged, a print and a workbook that fail, a recent-studies list
// that cannot be read, a study or record file that cannot be saved. A cause
// may name a file, a folder, a printer, a cell or a size, in whatever letters
// these have; once those are taken out, no run of two or more Latin words
// (an English sentence) may remain.
#include "TestSupport.h"

#include "files/RecentFiles.h"
#include "platform/FileErrors.h"
#include "platform/PrintService.h"
#include "platform/Printers.h"
#include "platform/Sheet.h"
#include "platform/TemporaryBeside.h"
#include "results/SaveStudy.h"
#include "shell/SheetPrinting.h"
#include "shell/StudyState.h"
#include "shell/TextRecords.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

namespace {

// The first run of two or more Latin words in `text` once the names it may
// hold (`names`, and whatever it quotes) are taken out; empty when none is left.
QString LatinSentence(QString text, QStringList names = {})
{
    // Longer names go first because one name may hold another. With "<folder>/Study.pdf" and
    // "<folder>" both listed, taking the folder out first would leave "/Study.pdf", which the full
    // path no longer matches, and "Study.pdf" would then count as two Latin words.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& name : std::as_const(names))
        text.remove(name);
    // Quoted text goes after the names, pairing straight double quotes from the left. What stood
    // on both sides of a quote becomes adjacent, so Latin words around it can still form a run.
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    text.remove(quoted);
    // Words are joined by anything that is not a letter of some alphabet: spaces, digits,
    // punctuation, line breaks. A Greek word between two Latin ones breaks the run, so single
    // terms such as PDF may stand among Greek words.
    static const QRegularExpression run(QStringLiteral("[A-Za-z]+(?:[^\\p{L}]+[A-Za-z]+)+"));
    // Without a match captured() gives a null string, which compares equal to the QString() the
    // tests expect.
    return run.match(text).captured();
}

} // namespace

// The other tests pass when LatinSentence finds nothing, so this one shows that it does find a
// sentence when there is one.
TEST(GreekCauses, TheCheckFindsAnEnglishSentenceButNotANameOrAQuote)
{
    // With no names given the path joins the sentence: "tmp", "x" and "Is" have only punctuation
    // and spaces between them. The leading slash is left out because a run starts at a letter.
    EXPECT_EQ(LatinSentence(QStringLiteral("/tmp/x: Is a directory")), QStringLiteral("tmp/x: Is a directory"));
    EXPECT_EQ(LatinSentence(QStringLiteral("/tmp/x: Is a directory"), {QStringLiteral("/tmp/x")}),
              QStringLiteral("Is a directory"));
    EXPECT_EQ(LatinSentence(QStringLiteral("Ο εκτυπωτής \"Office Laser\" ανέφερε σφάλμα")), QString());
    // PDF and MB are each a lone Latin word with Greek words between them, and the digit 4 is no
    // word, so no run of two forms.
    EXPECT_EQ(LatinSentence(QStringLiteral("Το έγγραφο PDF δεν δημιουργήθηκε (4 MB)")), QString());
}

// Every error number a file call of the program can give has its Greek text,
// with no Latin letter at all; so has every kind of failure a file records
// without one, whatever Qt's own English text for it.
TEST(GreekCauses, EveryFileErrorIsToldInGreek)
{
    // ENOMEDIUM and EUCLEAN are Linux error names, so this list needs a Linux errno.h to compile.
    const int codes[] = {ENOSPC, EDQUOT,  EACCES,    EPERM,     EROFS,  ENOENT,  EFBIG,     ENOTDIR,
                         EISDIR, ENAMETOOLONG, EIO,  EMFILE,    ENFILE, ELOOP,   EBUSY,     ETXTBSY,
                         ENXIO,  ENODEV,  ENOMEDIUM, ESTALE,    ENOTCONN, ETIMEDOUT, EEXIST, EXDEV,
                         ENOTEMPTY, EMLINK, EILSEQ,  EOVERFLOW, EINVAL, EOPNOTSUPP, ENOSYS, EAGAIN,
                         EINTR,  ENOLCK,  EPIPE,     EUCLEAN,   EBADF,  ENOMEM,  EFAULT};
    // Stricter than LatinSentence: a single Latin letter fails. Greek capitals that look like
    // Latin ones have code points of their own and do not match.
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    for (const int code : codes) {
        const QString text = platform::FileErrorText(code);
        // An empty text holds no Latin letter and would pass the next check, so it is ruled out
        // first.
        EXPECT_FALSE(text.isEmpty()) << code;
        EXPECT_FALSE(text.contains(latin)) << code << ": " << text.toStdString();
    }

    TestFolder folder;
    const QString name = folder.file(QStringLiteral("Λίστα.txt"));
    // The loop relies on the FileError values being consecutive, from NoError to CopyError, and
    // asks for a text for NoError too. The name given ends in ".txt", so a text that repeated it
    // would fail the Latin check.
    for (int kind = QFileDevice::NoError; kind <= QFileDevice::CopyError; ++kind) {
        const QString text = platform::FileErrorText(QFileDevice::FileError(kind), name);
        EXPECT_FALSE(text.isEmpty()) << kind;
        EXPECT_FALSE(text.contains(latin)) << kind << ": " << text.toStdString();
    }
    // A folder opened as a file fails without an error number.
    QFile folderAsFile(folder.path());
    // Cleared so that a number left by an earlier call is not passed on below. With errno still 0
    // the text has to be worked out from the file object, and must equal the one for EISDIR.
    errno = 0;
    ASSERT_FALSE(folderAsFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(platform::FileErrorText(folderAsFile, errno), platform::FileErrorText(EISDIR));
}

// Each way a template can be damaged, and a template file that cannot be
// read, is refused with a Greek cause.
TEST(GreekCauses, EveryDamagedTemplateIsToldInGreek)
{
    // 65 texts, each in a size of its own.
    QByteArray fonts = R"({"cells": [{"at": "A1", "text": "ab", "size": 5})";
    // The sizes run 5, 5.2, 5.3 and so on up to 11.5 for i = 65. QByteArray::number keeps six
    // significant digits, so the rounding error of i * 0.1 does not show and the 65 sizes stay
    // distinct.
    for (int i = 2; i <= 65; ++i)
        fonts += ", {\"at\": \"A" + QByteArray::number(i) + "\", \"text\": \"ab\", \"size\": " +
                 QByteArray::number(5 + i * 0.1) + "}";
    fonts += "]}";
    // Some values need working out. The fourth margin, 900, is named as margin 4, counted from
    // one. A1:CV100 is 100 columns by 100 rows, 10000 cells, and AX101 is column 50, row 101.
    // A1:B2 and B2:C3 share the cell B2. In the ink case each of the 40 repeated boxes ends in a
    // comma, and a last box without one keeps the JSON well formed, so that the refusal is not one
    // for bad syntax.
    const struct {
        const char* name;
        const char* says;   // shows that it was refused for this
        QByteArray json;
    } cases[] = {
        {"not JSON", "κατεστραμμένο στον χαρακτήρα", "{ not json"},
        {"no object", "αντικείμενο JSON", "[1, 2]"},
        {"page size", "μέγεθος σελίδας", R"({"page": {"size": "A0"}})"},
        {"margin count", "τέσσερις τιμές", R"({"page": {"margins": [1, 2]}})"},
        {"margin value", "περιθώριο 4", R"({"page": {"margins": [1, 2, 3, 900]}})"},
        {"font size", "μέγεθος γραμματοσειράς", R"({"font": {"size": 0}})"},
        {"column", "στήλη", R"({"columns": {"1": 5}})"},
        {"row", "γραμμή", R"({"rows": {"x": 5}})"},
        {"style key", "Στυλ \"s\"", R"({"styles": {"s": {"align": "middle"}}})"},
        {"unknown style", "άγνωστο στυλ", R"({"cells": [{"at": "A1", "style": "none"}]})"},
        {"cell style key", "άκυρη τιμή του \"border\"", R"({"cells": [{"at": "A1", "border": "heavy"}]})"},
        {"cell address", "διεύθυνση κελιού", R"({"cells": [{"at": "A0", "text": "x"}]})"},
        {"cell range", "περιοχή κελιών", R"({"cells": [{"range": "C3:A1"}]})"},
        {"too many cells", "γεμίζει περισσότερα", R"({"cells": [{"range": "A1:CV100"}]})"},
        {"merge", "Άκυρη συγχώνευση", R"({"merges": ["A1:"]})"},
        {"merge overlap", "επικαλύπτει", R"({"merges": ["A1:B2", "B2:C3"]})"},
        {"box", "πλαίσιο", R"({"boxes": [{"range": "A1:B2", "weight": "heavy"}]})"},
        {"drawing text style", "Κείμενο σχεδίου", R"({"drawings": [{"text": "Τίτλος", "rect": [1, 1, 2, 2], "valign": "left"}]})"},
        {"drawing kind", "άγνωστου είδους", R"({"drawings": [{"circle": [1, 1, 2, 2]}]})"},
        {"drawing positions", "τέσσερις θέσεις", R"({"drawings": [{"line": [1, 1, 2]}]})"},
        {"drawing position", "θέση σχεδίου", R"({"drawings": [{"line": [1, 1, 2, 2000]}]})"},
        {"drawing colour", "χρώμα", R"({"drawings": [{"line": [1, 1, 2, 2], "color": "nocolour"}]})"},
        {"reach", "φτάνει", R"({"cells": [{"at": "AX101", "text": "x"}]})"},
        {"sheet size", "στιγμές σε κάθε πλευρά", R"({"drawings": [{"box": [1, 1, 2, 1000]}]})"},
        {"characters", "χαρακτήρες", R"({"cells": [{"at": "A1", "text": ")" + QByteArray(50001, 'x') + R"(", "size": 1}]})"},
        {"fonts", "γραμματοσειρές", fonts},
        {"ink", "επιφάνειά", R"({"drawings": [)" + QByteArray("{\"box\": [1, 1, 9, 50], \"width\": 19},").repeated(40) +
                    R"({"box": [1, 1, 2, 2]}]})"},
    };
    // The origin heads each cause and has to be taken out before the check, since "T.json" is
    // itself two Latin words joined by a dot.
    const QString origin = QStringLiteral("T.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new sheet for each case, so nothing of a refused template reaches the next one.
        platform::Sheet sheet;
        QString why;
        ASSERT_FALSE(sheet.OpenText(c.json, origin, &why));
        ASSERT_TRUE(why.startsWith(origin + QStringLiteral(": "))) << why.toStdString();
        // A template refused for some other reason fails here, so a case cannot pass on the wrong
        // check.
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << why.toStdString();
        EXPECT_EQ(LatinSentence(why, {origin}), QString()) << why.toStdString();
    }

    // Three files that cannot be opened as templates: one never created, one of 4194305 bytes (4
    // MiB and one more), and a folder under a file's name, which even root cannot read as a file.
    TestFolder folder;
    const QString missing = folder.file(QStringLiteral("VK_PS_MS.json"));
    const QString large = folder.file(QStringLiteral("Large.json"));
    WriteFileBytes(large, QByteArray(4 * 1024 * 1024 + 1, ' '));
    const QString unreadable = folder.file(QStringLiteral("Folder.json"));
    ASSERT_TRUE(QDir().mkdir(unreadable));
    for (const QString& path : {missing, large, unreadable}) {
        platform::Sheet sheet;
        QString why;
        ASSERT_FALSE(sheet.Open(path, &why));
        EXPECT_EQ(LatinSentence(why, {path}), QString()) << why.toStdString();
    }
}

// The messages of failed outputs and saves: each failure is driven as the
// program meets it, and the message shown (or the cause it will show) checked.
TEST(GreekCauses, FailedPrintsWorkbooksListsAndSavesAreToldInGreek)
{
    // The cases below run in the order listed and share this folder, the sheet and the scripted
    // message boxes, which their lambdas hold by reference.
    TestFolder folder;
    ScriptedMessages messages;
    platform::Sheet sheet;
    ASSERT_TRUE(sheet.OpenText(R"({"cells": [{"at": "A1", "text": "Μελέτη"}]})", QStringLiteral("T.json")));
    const QString missingFolder = folder.file(QStringLiteral("missing"));
    // The folder has another one inside it, so a plain rmdir could not clear it out of the
    // workbook's way.
    const QString takenByFolder = folder.file(QStringLiteral("Study_PSS.xlsx"));
    ASSERT_TRUE(QDir().mkpath(takenByFolder + QStringLiteral("/inside")));
    // Several cases put something different at this one path: a folder, a FIFO, an oversized file,
    // then nothing. Each has to clear it again, or the next would meet the wrong failure.
    const QString list = folder.file(QStringLiteral("RecentFiles.txt"));
    // Why the list cannot be read; it is gone after.
    const auto readList = [&] {
        // QFile::remove also takes away a FIFO but not a folder, which is why the folder case does
        // its own rmdir.
        QString why;
        ReadRecentFilesLines(list, &why);
        QFile::remove(list);
        return why;
    };

    // Each case gives the text the user reads, and the names it may hold.
    const struct {
        const char* name;
        // The lambdas use EXPECT and not ASSERT, because ASSERT returns without a value and would
        // not compile in a function that returns a QString.
        std::function<QString()> fail;
        QStringList names;
    } cases[] = {
        {"a printer that is not installed",
         [&] {
             // OutputSheet tells its failure in a message box, so the answer is scripted before
             // the call and the text read from the box afterwards. The calls to sheet.Print hand
             // the cause back through a pointer instead.
             messages.answers = {MsgAnswer::OK};
             int16_t copies = 1;
             EXPECT_FALSE(OutputSheet(sheet, kPrintOut, QStringLiteral("Office Laser 5"), copies,
                                      QStringLiteral("Study"), nullptr));
             return messages.LastText();
         },
         {QStringLiteral("Office Laser 5")}},
        {"a print-service queue that refuses, is gone, or a service that does not answer",
         [&] {
             // The three refusals are joined by spaces and checked as one text, so Latin words
             // that met across a join would count as a run too.
             QStringList why;
             for (const platform::QueueAnswer answer : {platform::QueueAnswer::NotAccepting,
                                                        platform::QueueAnswer::Missing, platform::QueueAnswer::NoService})
                 why << platform::QueueRefusal(QStringLiteral("Office Laser 5"), answer);
             return why.join(QLatin1Char(' '));
         },
         {QStringLiteral("Office Laser 5")}},
        {"a PDF file with no name",
         [&] {
             QString why;
             EXPECT_FALSE(sheet.Print(platform::kPdfPrinterName, 1, &why, QString()));
             return why;
         },
         {}},
        {"a PDF file in a missing folder",
         [&] {
             QString why;
             EXPECT_FALSE(sheet.Print(platform::kPdfPrinterName, 1, &why, missingFolder + QStringLiteral("/Study.pdf")));
             return why;
         },
         {missingFolder + QStringLiteral("/Study.pdf"), missingFolder}},
        {"a workbook in a missing folder",
         [&] {
             messages.answers = {MsgAnswer::OK};
             EXPECT_FALSE(SaveSheetWorkbook(sheet, missingFolder + QStringLiteral("/Study_PSS.xlsx")));
             return messages.LastText();
         },
         {missingFolder + QStringLiteral("/Study_PSS.xlsx"), missingFolder}},
        {"a workbook whose name a folder holds",
         [&] {
             messages.answers = {MsgAnswer::OK};
             EXPECT_FALSE(SaveSheetWorkbook(sheet, takenByFolder));
             return messages.LastText();
         },
         {takenByFolder, folder.path()}},
        {"a recent list that is a folder",
         [&] {
             EXPECT_TRUE(QDir().mkdir(list));
             RecentRemovalFailure failure;
             EXPECT_FALSE(RemoveRecentEntry(1, list, &failure));
             // Frees the path for the next case. It succeeds only on an empty folder that is still
             // there, so it also shows that the failed removal left the folder in place.
             EXPECT_TRUE(QDir().rmdir(list));
             return failure.cause;
         },
         {}},
        {"a recent list that is no plain file",
         [&] {
             // Opening a FIFO to read normally waits for a writer, and none comes here. The reader
             // must give its cause without such a wait, or the test would hang.
             EXPECT_EQ(::mkfifo(QFile::encodeName(list).constData(), 0600), 0);
             return readList();
         },
         {}},
        {"a recent list larger than a list can be",
         [&] {
             // One byte over 1 MiB, 1048577 line ends.
             WriteFileBytes(list, QByteArray(1024 * 1024 + 1, '\n'));
             return readList();
         },
         {}},
        {"a recent list that is not there",
         [&] {
             RecentRemovalFailure failure;
             EXPECT_FALSE(RemoveRecentEntry(1, list, &failure));
             return failure.cause;
         },
         {}},
        {"a study of no season",
         [&] {
             // IsSummer is not set here, while the later save cases set it to 1 so that they get
             // past the question of the season and meet their own failure.
             StudyState s;
             const QString study = folder.file(QStringLiteral("Study.AIR"));
             platform::SaveTogetherResult outcome;
             EXPECT_FALSE(WriteStudyFiles(study, ResultsWindowState{}, s, &outcome));
             return FailedStudySaveText(study, outcome).join(QChar(13));
         },
         {folder.file(QStringLiteral("Study.AIR"))}},
        {"a record text holding a double quote",
         [&] {
             // No names are listed, so the cause must not repeat this text as it stands: with "b"
             // taken out as a quote, the a and the c would still make a run.
             TextRecordWriter writer;
             writer.text(QStringLiteral("a \"b\" c")).endRecord();
             QString why;
             EXPECT_FALSE(writer.save(folder.file(QStringLiteral("R.TMP")), &why));
             return why;
         },
         {}},
        {"a study save that finds no free name for a temporary",
         [&] {
             const QString study = folder.file(QStringLiteral("Busy.AIR"));
             // The source gives the same letters on every call, and the file written next already
             // holds the name they make, so no try can find a free one.
             platform::SetTemporaryNameSource([] { return QStringLiteral("AAAAAA"); });
             WriteFileBytes(folder.file(QStringLiteral(".Busy.AIR.new-AAAAAA")), "another save's");
             platform::SaveTogetherResult outcome;
             StudyState s;
             s.IsSummer = 1;
             WriteStudyFiles(study, ResultsWindowState{}, s, &outcome);
             // The name source outlives this lambda. Left in place, it would give the fixed name
             // to the saves of the cases that follow.
             platform::SetTemporaryNameSource({});
             EXPECT_TRUE(outcome.error.contains(platform::NoFreeTemporaryNameText())) << outcome.error.toStdString();
             return FailedStudySaveText(study, outcome).join(QChar(13));
         },
         {folder.file(QStringLiteral("Busy.AIR"))}},
        {"a title file that is a link to its own study",
         [&] {
             const QString study = folder.file(QStringLiteral("Linked.AIR"));
             // The study must exist before the link is made, so that the title file's name leads
             // to a real file and both names stand for the same one.
             WriteFileBytes(study, "old");
             EXPECT_TRUE(QFile::link(study, folder.file(QStringLiteral("Linked.TAS"))));
             platform::SaveTogetherResult outcome;
             StudyState s;
             s.IsSummer = 1;
             EXPECT_FALSE(WriteStudyFiles(study, ResultsWindowState{}, s, &outcome));
             EXPECT_TRUE(outcome.error.contains(platform::SameFileText(study))) << outcome.error.toStdString();
             return FailedStudySaveText(study, outcome).join(QChar(13));
         },
         {folder.file(QStringLiteral("Linked.AIR")), folder.file(QStringLiteral("Linked.TAS"))}},
        {"a link another user planted in a folder all may write",
         [&] {
             // Mode 01777 is that of /tmp: all may write, and the sticky bit keeps users from
             // removing each other's entries. It is set with chmod because the umask would cut the
             // mode of a folder as it is made.
             const QString shared = folder.file(QStringLiteral("shared"));
             const QString link = shared + QStringLiteral("/Planted.pdf");
             EXPECT_TRUE(QDir().mkpath(shared));
             ::chmod(QFile::encodeName(shared).constData(), 01777);
             EXPECT_TRUE(QFile::link(folder.file(QStringLiteral("Target.pdf")), link));
             // Only root can give the link another owner; the text is the same.
             if (::geteuid() != 0)
                 return platform::ForeignLinkText(link);
             // lchown changes the owner of the link itself; chown would follow it to Target.pdf,
             // which does not exist.
             EXPECT_EQ(::lchown(QFile::encodeName(link).constData(), 4321, 4321), 0);
             QString why;
             EXPECT_FALSE(sheet.Print(platform::kPdfPrinterName, 1, &why, link));
             EXPECT_TRUE(why.contains(platform::ForeignLinkText(link))) << why.toStdString();
             return why;
         },
         {folder.file(QStringLiteral("shared/Planted.pdf"))}},
        {"a file the user made read-only",
         [&] {
             // Root may write to a file of mode 0444, so when the tests run as root the refusal
             // has to come from looking at the mode, not from a failed open.
             const QString locked = folder.file(QStringLiteral("Locked.pdf"));
             WriteFileBytes(locked, "old");
             ::chmod(QFile::encodeName(locked).constData(), 0444);
             QString why;
             EXPECT_FALSE(sheet.Print(platform::kPdfPrinterName, 1, &why, locked));
             EXPECT_TRUE(why.contains(platform::ReadOnlyFileText())) << why.toStdString();
             return why;
         },
         {folder.file(QStringLiteral("Locked.pdf"))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the boxes of earlier cases, so that a case whose failure shows no box is not
        // judged by an old one.
        messages.shown.clear();
        const QString text = c.fail();
        // An empty text would pass the Latin check. ASSERT ends the whole test here, so the cases
        // after it do not run.
        ASSERT_FALSE(text.isEmpty());
        EXPECT_EQ(LatinSentence(text, c.names), QString()) << text.toStdString();
    }
}
