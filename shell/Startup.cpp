#include "Startup.h"

#include "ClientList.h"
#include "Entries.h"
#include "Files.h"
#include "FrmPSSW.h"
#include "FrmTitle.h"
#include "Messages.h"
#include "Printers.h"
#include "StudyFiles.h"
#include "StudyState.h"
#include "TextRecords.h"
#include "platform/CodePage1253.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/SaveFile.h"
#include "platform/SingleInstance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 kLogRecordSize = 250;
constexpr int kLogNameWidth = 30;
constexpr int kLogFolderWidth = 200;
constexpr int kLogFileWidth = 20;
// One record a program: a log far longer than that is left alone unread.
constexpr qint64 kMaxLogRecords = 32767;

// A text in code page 1253, cut or padded with spaces to `width` bytes.
QByteArray Field(const QString& text, int width)
{
    QByteArray bytes = platform::ToCp1253(text).left(width);
    bytes.append(width - bytes.size(), ' ');
    return bytes;
}

// Blanks removed at both ends (spaces only, as the record pads with spaces).
QString TrimSpaces(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == u' ')
        ++begin;
    while (end > begin && text.at(end - 1) == u' ')
        --end;
    return text.mid(begin, end - begin);
}

// The season choice is asked again after each No to the exit question; after
// this many rounds without an answer the program ends as on a Yes.
constexpr int kMaxSeasonRounds = 10000;

} // namespace

bool HoldProgramFolderLock()
{
    platform::InstanceLock lock = platform::AcquireSingleInstanceLock(kProgramName);
    const QString title = QStringLiteral("Π Ρ Ο Σ Ο Χ Η");
    if (lock.status == platform::InstanceLock::Status::Stale) {
        // A machine that stopped without giving the program folder back: its
        // lock is taken over only when the user says so.
        const QString last = lock.lastFresh > 0
                                 ? QDateTime::fromSecsSinceEpoch(lock.lastFresh).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                 : QStringLiteral("-");
        const auto answer = platform::ShowMessageBox(
            MessageText({QStringLiteral("... Ο Κατάλογος του Προγράμματος είναι κλειδωμένος από τον υπολογιστή < %1 > ...")
                             .arg(lock.machine),
                         QStringLiteral("Το πρόγραμμα < Vantora > εκεί δεν ανανεώνει πια το κλείδωμα (τελευταία φορά : %1) :")
                             .arg(last),
                         QStringLiteral("φαίνεται ότι σταμάτησε χωρίς να αφήσει τον Κατάλογο."),
                         QStringLiteral("Απαντήστε < Ναι > μόνον αν το πρόγραμμα δεν τρέχει πια σε εκείνον τον υπολογιστή."),
                         QStringLiteral("... Να πάρει το κλείδωμα αυτός ο υπολογιστής ?? ...")}),
            platform::MsgButtons::YesNo, platform::MsgIcon::Question, title, 2);
        if (answer != platform::MsgAnswer::Yes) {
            platform::ReleaseSingleInstanceLock();
            return false;
        }
        lock = platform::TakeOverSingleInstanceLock(lock);
    }
    if (lock.status == platform::InstanceLock::Status::Held)
        return true;
    if (lock.status == platform::InstanceLock::Status::HeldByAnother) {
        platform::ShowMessageBox(
            lock.machine.isEmpty() || lock.thisMachine
                ? QStringLiteral("Το πρόγραμμα < Vantora > τρέχει ήδη και δεν μπορείτε να το τρέξετε σε πολλαπλά παράθυρα!")
                : MessageText({QStringLiteral("Το πρόγραμμα < Vantora > τρέχει ήδη στον υπολογιστή < %1 > από τον ίδιο "
                                              "Κατάλογο Προγράμματος :")
                                   .arg(lock.machine),
                               platform::ProgramFolder(),
                               QStringLiteral("... Δεν μπορείτε να το τρέξετε ταυτόχρονα από δύο υπολογιστές ...")}),
            platform::MsgButtons::OK, platform::MsgIcon::Critical, title);
        return false;
    }
    DoubleBeep();
    platform::ShowMessageBox(
        MessageText({QStringLiteral("... Το πρόγραμμα < Vantora > ΔΕΝ μπορεί να ξεκινήσει ..."),
                     QStringLiteral("Ο Κατάλογος του Προγράμματος δεν δέχεται το Αρχείο κλειδώματος :"), lock.path,
                     QStringLiteral("Αιτία : ") + lock.error,
                     QStringLiteral("... Ο Κατάλογος του Προγράμματος πρέπει να επιτρέπει την εγγραφή ...")}),
        platform::MsgButtons::OK, platform::MsgIcon::Critical, title);
    return false;
}

bool Main()
{
    auto* title = new FrmTitle;
    if (title->InstanceRefused) {
        delete title;
        return false;
    }
    title->setAttribute(Qt::WA_DeleteOnClose);
    title->show();
    return true;
}

QString ProgramLogPath()
{
    return AddBackslash(platform::UserDataFolder()) + QStringLiteral("QuonProgs.log");
}

bool RegisterProgramInLog(const QString& programName, const QString& programFile)
{
    const QString folder = AddBackslash(platform::ProgramFolder());
    const QString path = ProgramLogPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The log is never read back by the program: when it cannot be read or
    // written the start-up goes on without it, and the log stays as it was.
    QByteArray log;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxLogRecords * kLogRecordSize)
            return false;
        log = file.readAll();
        if (file.error() != QFileDevice::NoError || log.size() != file.size())
            return false;
    }
    const qint64 count = std::llround(double(log.size()) / double(kLogRecordSize));
    const QByteArray tail = Field(folder, kLogFolderWidth) + Field(programFile, kLogFileWidth);
    // This program's record is updated where it stands (its name field keeps
    // its bytes, a short last record padded), or a new one goes after the
    // last whole record.
    qint64 at = count;
    QByteArray record = Field(programName, kLogNameWidth) + tail;
    for (qint64 i = 0; i < count; ++i) {
        const QByteArray name = log.mid(i * kLogRecordSize, kLogNameWidth);
        if (TrimSpaces(platform::FromCp1253(name)) == programName) {
            at = i;
            record = name.leftJustified(kLogNameWidth, ' ') + tail;
            break;
        }
    }
    const qint64 offset = at * kLogRecordSize;
    if (log.size() < offset)
        log.append(offset - log.size(), '\0');
    log.replace(offset, std::min<qint64>(kLogRecordSize, log.size() - offset), record);
    return platform::SaveFile(path, log).ok;
}

bool EnsureStudyFolderFile()
{
    const QString folder = Study.AppPath.isEmpty() ? ProgramFolderPath() : Study.AppPath;
    const QString file = folder + kStudyFolderFile;
    int16_t exists = 0;
    int32_t len = 0;
    FileExistsLen(file, exists, len);
    if (exists != 0 && len != 0)
        return true;   // a file with content is never changed
    TextRecordWriter writer;
    writer.text(folder + QStringLiteral("AIRFiles/")).endRecord();
    return writer.save(file);
}

void ShowSeasonChoice()
{
    FrmPSSW dialog;
    platform::ExecModal(dialog);
}

StartupResult RunStartupFlow()
{
    // The recovery and the clearing below run only under the lock.
    if (!HoldProgramFolderLock())
        return StartupResult::ProgramEnds;
    RegisterProgramInLog(kProgramName, kProgramFileName);
    CompleteInterruptedStudySave();
    DeleteTempFiles();
    platform::RemoveInterruptedSaves(
        ProgramFolderPath(),
        WorkFileNames() + QStringList{kStudyFolderFile, kClientListFile, kPrinterListFile, kSaveJournalFile,
                                      QStringLiteral("Studies.std"), QStringLiteral("RecentFiles.txt")});
    platform::RemoveInterruptedSaves(QFileInfo(ProgramLogPath()).absolutePath(),
                                     {QFileInfo(ProgramLogPath()).fileName()});
    for (int round = 0; round < kMaxSeasonRounds; ++round) {
        ShowSeasonChoice();
        if (Study.IsSummer == -1 || Study.IsWinter == -1) {
            Study.IndependentStudy = -1;
            Study.DataFormActive = -1;
            if (Study.IsSummer != 0)
                CallEntry(Entries.StudyWindow(Season::Summer).Show);
            else if (Study.IsWinter != 0)
                CallEntry(Entries.StudyWindow(Season::Winter).Show);
            return StartupResult::StudyWindowOpened;
        }
        const QString text =
            MessageText({QStringLiteral("... Έχετε επιλέξει την έξοδο από το Πρόγραμμα ..."),
                         QStringLiteral("       ... Είστε Σίγουρος για αυτό ?? ...        "),
                         QString()});
        const auto answer = platform::ShowMessageBox(text, platform::MsgButtons::YesNo,
                                                     platform::MsgIcon::Critical,
                                                     QStringLiteral("...!! ΠΡΟΣΟΧΗ !!..."), 2);
        if (answer == platform::MsgAnswer::Yes)
            break;
        Study.Answer = QStringLiteral("NO");
        Study.Answer.clear();
    }
    Study.Answer = QStringLiteral("YES");
    return StartupResult::ProgramEnds;
}
