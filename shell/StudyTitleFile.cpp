/*
 * Builds, writes, reads and upgrades the small file that keeps a study's title and load-unit word.
 * Writing passes the title through StorableTitle into the record writer and hands the bytes to
 * SaveFilesTogether. Reading turns the records back into two texts and a status, and leaves both
 * texts empty when the status is Failed.
 */
#include "shell/StudyTitleFile.h"

#include "platform/CodePage1253.h"
#include "shell/FileDateTime.h"
#include "shell/LoadUnits.h"
#include "shell/StudyFiles.h"
#include "shell/StudyState.h"
#include "shell/TextRecords.h"

namespace {
// The unit word that a title file of the older layout stands for.
const QString kOlderLayoutUnitWord = QStringLiteral("KCAL");
} // namespace

QString StudyTitleFilePath(const QString& studyPath, int16_t isSummer, int16_t isWinter)
{
    // Trimming catches "Escape" with blanks around it; its six characters would otherwise pass the
    // length test and give "Es.TAS".
    if (studyPath.trimmed() == kEscapePath || studyPath.size() <= 4)
        return {};
    QString extension;
    // Summer wins if both flags are set.
    if (isSummer != 0)
        extension = QStringLiteral(".TAS");
    else if (isWinter != 0)
        extension = QStringLiteral(".TAW");
    else
        return {};
    return studyPath.left(studyPath.size() - 4) + extension;
}

QString LoadUnitWordFromFlags(const StudyState& s)
{
    if (s.LoadUnitWatt != 0) return QStringLiteral("WATT");
    if (s.LoadUnitKcal != 0) return QStringLiteral("KCAL");
    if (s.LoadUnitKW != 0) return QStringLiteral("KW");
    if (s.LoadUnitRT != 0) return QStringLiteral("RT");
    if (s.LoadUnitBtuh != 0) return QStringLiteral("BTUh");
    // With MetricUnits non-zero this flag is passed over and the stored name is used.
    if (s.LoadUnitBtu != 0 && s.MetricUnits == 0) return QStringLiteral("BTU");
    return s.LoadUnitName;
}

QString StorableTitle(const QString& title)
{
    QString stored;
    stored.reserve(title.size());
    for (const QChar c : title) {
        if (c == QLatin1Char('"'))
            continue;
        // Each control character becomes its own blank, so a CR LF pair leaves two.
        stored += c.category() == QChar::Other_Control ? QLatin1Char(' ') : c;
    }
    return stored;
}

bool TitleCharRefused(QChar c) { return c == QLatin1Char('"') || platform::Cp1253Code(c) < 0; }

QString TitleBoxText(const QString& title)
{
    QString kept = StorableTitle(title);
    // The quotes are already gone here, so this drops just the characters code page 1253 lacks.
    kept.removeIf(TitleCharRefused);
    return kept;
}

QByteArray StudyTitleFileBytes(const QString& title, const QString& unitWord)
{
    TextRecordWriter writer;
    writer.text(StorableTitle(title)).endRecord().text(unitWord).endRecord();
    return writer.bytes();
}

bool WriteStudyTitleFile(const QString& path, const QString& title, const QString& unitWord)
{
    return SaveFilesTogether({{path, StudyTitleFileBytes(title, unitWord)}});
}

StudyTitleContents ReadStudyTitleFile(const QString& path)
{
    StudyTitleContents result;
    TextRecordReader reader = TextRecordReader::fromFile(path);
    QString title;
    if (!reader.text(title))
        return result;
    QString unitWord;
    if (reader.text(unitWord)) {
        // A third item leaves the status Failed and drops the title already read.
        if (!reader.atEnd())
            return result;
        result.status = LoadUnitPosition(unitWord) != 0 ? StudyTitleContents::Status::Ok
                                                        : StudyTitleContents::Status::UnknownUnitWord;
    } else if (reader.status() == TextRecordReader::Status::EndOfFile) {
        unitWord = kOlderLayoutUnitWord;
        result.status = StudyTitleContents::Status::OlderLayout;
    } else {
        // The second item failed for a reason other than the end of the file, so it is not taken
        // for the older layout.
        return result;
    }
    result.title = title;
    result.unitWord = unitWord;
    return result;
}

bool UpgradeStudyTitleFile(const QString& path, const QString& title)
{
    QString dateText, timeText;
    int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Read before the write, which replaces the file and its date.
    GetFileDateTime(path, dateText, timeText, year, month, day, hour, minute, second);
    if (!WriteStudyTitleFile(path, title, kOlderLayoutUnitWord))
        return false;
    // With no date read there is nothing to restore; the result reports the write alone.
    if (!dateText.isEmpty()) {
        QString dateTime = dateText + QLatin1Char(' ') + timeText;
        SetFileDateTime(path, dateTime);
    }
    return true;
}
