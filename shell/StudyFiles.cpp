/*
 * Derives the names of a study's files from its path, and saves files together through a journal
 * in the program folder. Path handling works on the last four characters as the extension, without
 * checking that a dot is there. Saving and the start-up recovery share one journal path and one
 * test, IsStudyPairSave, so what a stopped save leaves is looked for and judged by the same rule.
 * What recovery cannot settle is turned into message lines and shown.
 */
#include "shell/StudyFiles.h"

#include "platform/SaveTogether.h"
#include "platform/MessageBox.h"
#include "shell/Files.h"
#include "shell/Messages.h"
#include "shell/StudyTitleFile.h"

#include <QFile>

namespace {

// A missing separator counts as -1, so the larger index is the last separator of either sort, or
// -1 when the path has neither.
qsizetype LastSeparator(const QString& path)
{
    return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
}

} // namespace

QString WithStudyExtension(const QString& path, const QString& pattern)
{
    // A pattern such as "*.air" gives ".AIR". A path shorter than four characters is compared
    // whole, cannot match and gets the extension.
    const QString extension = pattern.right(4).toUpper();
    if (path.right(4).toUpper() == extension)
        return path;
    return path + extension;
}

QString BareStudyName(const QString& path, const QString& whenNone)
{
    if (path.isEmpty() || LastSeparator(path) < 0)
        return whenNone;
    // "C:/S/Test.AIR" is cut to "C:/S/Test" and gives "Test". The floor of 0 matters for paths
    // under four characters, because left() with a negative count returns the whole string.
    const QString cut = path.left(std::max<qsizetype>(0, path.size() - 4));
    // Searched again because the cut can take the separator away: "ab/cde" becomes "ab", which is
    // returned as it is.
    const qsizetype separator = LastSeparator(cut);
    return separator < 0 ? cut : cut.mid(separator + 1);
}

void StudyNameFromPath(StudyState& s)
{
    // Without this test BareStudyName would return its empty default and wipe both names. It also
    // makes a second call harmless, as FileName then has no folder left.
    if (s.FileName.isEmpty() || LastSeparator(s.FileName) < 0)
        return;
    s.StudyName = BareStudyName(s.FileName);
    s.FileName = s.StudyName;
}

QStringList StudyCompanionPaths(const QString& studyPath, int16_t isSummer, int16_t isWinter)
{
    // Four characters or fewer leave no name before the extension; the base would be empty, and
    // DeleteStudyCompanions would go after files called just ".GND" or ".MDF" in the current
    // folder.
    if (studyPath.size() <= 4)
        return {};
    const QString base = studyPath.left(studyPath.size() - 4);
    QStringList paths = {base + QStringLiteral(".GND"), base + QStringLiteral(".MDF"),
                         base + QStringLiteral(".SWC")};
    // Summer wins when both marks are set; with neither, the list stays at the three common files.
    if (isSummer != 0)
        paths << base + QStringLiteral(".SWL");
    else if (isWinter != 0)
        paths << base + QStringLiteral(".WWL");
    return paths;
}

void DeleteStudyCompanions(const QString& studyPath, int16_t isSummer, int16_t isWinter)
{
    for (const QString& path : StudyCompanionPaths(studyPath, isSummer, isWinter))
        QFile::remove(path);
}

platform::SaveTogetherResult SaveFilesTogetherWithOutcome(const std::vector<std::pair<QString, QByteArray>>& files)
{
    // The journal path and the test must stay the same as in CompleteInterruptedStudySave, which
    // reads this journal at the next start.
    return platform::SaveFilesTogether(files, ProgramFolderPath() + kSaveJournalFile, IsStudyPairSave);
}

bool SaveFilesTogether(const std::vector<std::pair<QString, QByteArray>>& files)
{
    return SaveFilesTogetherWithOutcome(files).ok;
}

bool IsStudyPairSave(const QStringList& targets)
{
    if (targets.size() != 2)
        return false;
    const QString extension = targets[0].right(4).toUpper();
    const int16_t summer = extension == QStringLiteral(".AIR") ? 1 : 0;
    const int16_t winter = extension == QStringLiteral(".WIR") ? 1 : 0;
    // The title path is rebuilt from the first target and compared exactly, case included, so a
    // pair in reverse order or with a differently spelled title path is not accepted.
    return (summer != 0 || winter != 0) && targets[1] == StudyTitleFilePath(targets[0], summer, winter);
}

namespace {

// At most this many pending saves are listed, so that the box fits the screen.
constexpr size_t kPendingSavesShown = 4;
// A damaged journal line is shown up to this many characters.
constexpr qsizetype kDamagedLineShown = 160;

QString ShownLine(const QString& line)
{
    QString shown;
    // Tabs become two spaces and other unprintable characters "?", so a damaged line cannot upset
    // the message box. A line of 200 characters shows its first 160 and then " ...".
    for (const QChar c : line.left(kDamagedLineShown))
        shown += c == u'\t' ? QStringLiteral("  ") : c.isPrint() ? QString(c) : QStringLiteral("?");
    return line.size() > kDamagedLineShown ? shown + QStringLiteral(" ...") : shown;
}

QString PendingReason(const platform::PendingSave& save)
{
    using Why = platform::PendingSave::Why;
    switch (save.why) {
    case Why::Damaged:
        return QStringLiteral("η εγγραφή της αποθήκευσης είναι κατεστραμμένη");
    case Why::NotOwnSave:
        return QStringLiteral("τα Αρχεία αυτά δεν είναι Μελέτη με το Αρχείο Τίτλου της");
    case Why::NotOwnTemporary:
        return save.error + QStringLiteral("  (δεν είναι Αρχείο που έγραψε το Πρόγραμμα)");
    case Why::Unreachable:
        return save.error + QStringLiteral("  (ο Φάκελος ή τα Αρχεία της Μελέτης δεν βρέθηκαν)");
    case Why::Changed:
        return save.error + QStringLiteral("  (η Μελέτη άλλαξε από τότε, και η αποθήκευση δεν εφαρμόζεται σε αυτήν)");
    case Why::Failed:
        // A plain failure needs no added explanation and falls through to the bare error text
        // below.
        break;
    }
    return save.error;
}

} // namespace

QStringList PendingStudySavesText(const std::vector<platform::PendingSave>& pending, const QString& journalPath)
{
    QStringList lines = {QStringLiteral("... ΔΕΝ ήταν δυνατό να ολοκληρωθεί αποθήκευση Μελέτης που είχε διακοπεί ...")};
    for (size_t i = 0; i < pending.size() && i < kPendingSavesShown; ++i) {
        const platform::PendingSave& save = pending[i];
        lines << QString();
        // With no files to name, the journal line itself is shown so that the user still sees
        // which entry is meant.
        if (save.files.empty())
            lines << QStringLiteral("Εγγραφή : ") + ShownLine(save.line);
        for (const platform::PendingSave::File& file : save.files) {
            // A file of a committed save of the program's own whose new content
            // is no longer beside it has taken it.
            lines << (save.committed && save.why == platform::PendingSave::Why::Failed && file.newFile.isEmpty()
                          ? file.path + QStringLiteral("  :  το ΝΕΟ Αρχείο, αυτής της αποθήκευσης")
                          : file.path);
            if (!file.newFile.isEmpty())
                lines << QStringLiteral("     (το ΝΕΟ Αρχείο περιμένει ως : ") + file.newFile + u')';
            if (!file.oldCopy.isEmpty())
                lines << QStringLiteral("     (το Αρχείο που υπήρχε φυλάχτηκε ως : ") + file.oldCopy + u')';
        }
        lines << QStringLiteral("Αιτία : ") + PendingReason(save);
    }
    // Six pending saves give four listed ones and a line that counts the other 2.
    if (pending.size() > kPendingSavesShown)
        lines << QString() << QStringLiteral("... και άλλες %1 ...").arg(pending.size() - kPendingSavesShown);
    lines << QString() << QStringLiteral("... Τα Αρχεία αυτά αφέθηκαν όπως είναι ...")
          << QStringLiteral("Η εκκρεμότητα κρατιέται στο : ") + journalPath
          << QStringLiteral("... και ξαναδοκιμάζεται σε κάθε εκκίνηση ...");
    return lines;
}

void CompleteInterruptedStudySave()
{
    const QString journal = ProgramFolderPath() + kSaveJournalFile;
    // This call does the settling and returns only the saves still pending, so an empty list lets
    // the start go on without a message.
    const std::vector<platform::PendingSave> pending = platform::CompleteInterruptedSaveTogether(journal, IsStudyPairSave);
    if (pending.empty())
        return;
    DoubleBeep();
    platform::ShowMessageBox(MessageText(PendingStudySavesText(pending, journal)), platform::MsgButtons::OK,
                             platform::MsgIcon::Critical, kWarningTitle);
}
