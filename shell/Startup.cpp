#include "Startup.h"

#include "Entries.h"
#include "Files.h"
#include "FrmPSSW.h"
#include "FrmTitle.h"
#include "Messages.h"
#include "StudyState.h"
#include "TextRecords.h"
#include "platform/CodePage1253.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace {

constexpr qint64 kLogRecordSize = 250;
constexpr int kLogNameWidth = 30;
constexpr int kLogFolderWidth = 200;
constexpr int kLogFileWidth = 20;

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

void RegisterProgramInLog(const QString& programName, const QString& programFile)
{
    const QString folder = AddBackslash(platform::ProgramFolder());
    const QString path = ProgramLogPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile log(path);
    // The log is never read back by the program: when it cannot be opened or
    // written the start-up goes on without it.
    if (!log.open(QIODevice::ReadWrite))
        return;
    const qint64 count = std::llround(double(log.size()) / double(kLogRecordSize));
    const QByteArray tail = Field(folder, kLogFolderWidth) + Field(programFile, kLogFileWidth);
    for (qint64 i = 0; i < count; ++i) {
        if (!log.seek(i * kLogRecordSize))
            return;
        const QByteArray name = log.read(kLogNameWidth);
        if (TrimSpaces(platform::FromCp1253(name)) != programName)
            continue;
        // The name field keeps its bytes (a short last record is padded).
        QByteArray record = name.leftJustified(kLogNameWidth, ' ') + tail;
        log.seek(i * kLogRecordSize);
        log.write(record);
        return;
    }
    if (!log.seek(count * kLogRecordSize))
        return;
    log.write(Field(programName, kLogNameWidth) + tail);
}

void EnsureStudyFolderFile()
{
    const QString folder = Study.AppPath.isEmpty() ? ProgramFolderPath() : Study.AppPath;
    const QString file = folder + QStringLiteral("~quon.psy");
    int16_t exists = 0;
    int32_t len = 0;
    FileExistsLen(file, exists, len);
    if (exists != 0 && len != 0)
        return;   // a file with content is never changed
    TextRecordWriter writer;
    writer.text(folder + QStringLiteral("AIRFiles/")).endRecord();
    writer.save(file);   // an unwritable program folder does not stop the start-up
}

void ShowSeasonChoice()
{
    FrmPSSW dialog;
    platform::ExecModal(dialog);
}

StartupResult RunStartupFlow()
{
    RegisterProgramInLog(kProgramName, kProgramFileName);
    DeleteTempFiles();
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
