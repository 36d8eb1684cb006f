/*
 * Keeps the study index as records of one fixed length laid end to end, so a record is found by
 * its number alone. MakeCurrentStudiesFile collects title, date and time for each file name,
 * encodes the records in memory and writes them in a single save. Encoding and decoding go through
 * the same table of fields, so both follow a change of the layout. ListStudyFiles gives the names
 * in a folder, and StudyRootForShowing gives a folder to begin with.
 */
#include "files/StudyIndex.h"

#include "platform/CodePage1253.h"
#include "platform/SaveFile.h"
#include "shell/FileDateTime.h"
#include "shell/Files.h"
#include "shell/StudyState.h"
#include "shell/StudyTitleFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Offset and width count bytes. The fields follow the 2-byte number without gaps (2 + 120 = 122,
// 122 + 264 = 386, and so on to 508), so a changed width moves every field after it.
struct Field {
    int offset;
    int width;
};
constexpr Field kTitle{2, 120};
constexpr Field kFolder{122, 264};
constexpr Field kName{386, 100};
constexpr Field kDate{486, 12};
constexpr Field kTime{498, 10};

void Put(QByteArray& record, Field field, const QString& text)
{
    // Cut after the conversion, because the width is in bytes. Exactly as many bytes are replaced
    // as are put in, so the record keeps its length and a short text keeps the blanks behind it.
    const QByteArray bytes = platform::ToCp1253(text).left(field.width);
    record.replace(field.offset, bytes.size(), bytes);
}

QString Get(const QByteArray& record, Field field)
{
    return platform::FromCp1253(record.mid(field.offset, field.width)).trimmed();
}

} // namespace

QByteArray EncodeStudyListRecord(const StudyListRecord& record)
{
    QByteArray bytes(kStudyRecordLength, '\0');
    // Blanks fill the text area, bytes 2 to 507; anything beyond it stays zero.
    bytes.replace(kTitle.offset, kTime.offset + kTime.width - kTitle.offset,
                  QByteArray(kTime.offset + kTime.width - kTitle.offset, ' '));
    qToLittleEndian<int16_t>(record.Number, bytes.data());
    Put(bytes, kTitle, record.Title.trimmed());
    Put(bytes, kFolder, record.Folder);
    Put(bytes, kName, record.FileName);
    Put(bytes, kDate, record.Date);
    Put(bytes, kTime, record.Time);
    return bytes;
}

StudyListRecord DecodeStudyListRecord(const QByteArray& bytes)
{
    StudyListRecord record;
    // A read past the end of the index gives too few bytes and so ends up as an empty record.
    if (bytes.size() != kStudyRecordLength)
        return record;
    record.Number = qFromLittleEndian<int16_t>(bytes.constData());
    record.Title = Get(bytes, kTitle);
    record.Folder = Get(bytes, kFolder);
    record.FileName = Get(bytes, kName);
    record.Date = Get(bytes, kDate);
    record.Time = Get(bytes, kTime);
    return record;
}

QString StudyIndexPath() { return ProgramFolderPath() + QStringLiteral("Studies.std"); }

QStringList ListStudyFiles(const QString& folder, const QString& pattern)
{
    // An empty path would make QDir list the current directory.
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files);   // case-insensitive by default, hidden files left out
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

bool MakeCurrentStudiesFile(QString& folder, const QStringList& names, int16_t isSummer,
                            int16_t isWinter, const QString& indexPath, QList<StudyListRecord>* records,
                            QString* error)
{
    // The caller's variable changes too; the closing separator is needed because names are
    // appended directly below.
    folder = AddBackslash(folder);
    if (records)
        records->clear();
    QByteArray index;
    index.reserve(qsizetype(names.size()) * kStudyRecordLength);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        StudyListRecord record;
        record.Number = int16_t(i + 1);
        const QString titlePath = StudyTitleFilePath(folder + name, isSummer, isWinter);
        if (!titlePath.isEmpty())
            record.Title = ReadStudyTitleFile(titlePath).title.trimmed();
        record.Folder = folder;
        record.FileName = name;
        int16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        GetFileDateTime(folder + name, record.Date, record.Time, year, month, day, hour, minute, second);
        index += EncodeStudyListRecord(record);
        // Passing through the encoding cuts the texts as the file does: a title of 130 characters
        // comes back with 120. The records are filled even when the save then fails.
        if (records)
            *records << DecodeStudyListRecord(EncodeStudyListRecord(record));   // as the index holds it
    }
    const platform::SaveResult saved = platform::SaveFile(indexPath, index);
    if (error)
        *error = saved.error;
    return saved.ok;
}

StudyListRecord ReadStudyListRecord(int n, const QString& indexPath)
{
    QFile file(indexPath);
    // Numbers start at 1, so record 3 begins after two record lengths. A bad number or an
    // unreadable index gives an empty record.
    if (n < 1 || !file.open(QIODevice::ReadOnly) || !file.seek(qint64(n - 1) * kStudyRecordLength))
        return {};
    return DecodeStudyListRecord(file.read(kStudyRecordLength));
}

QString StudyRootForShowing()
{
    const QString saved = GetSavedFolder();
    // A remembered folder that has since gone is passed over in favour of the default one, which
    // is created if needed.
    if (!saved.isEmpty() && QFileInfo(saved).isDir())
        return saved;
    const QString fallback = Study.AppPath + QStringLiteral("AIRFiles/");
    QDir().mkpath(fallback);
    return fallback;
}
