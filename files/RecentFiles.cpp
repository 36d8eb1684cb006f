#include "files/RecentFiles.h"

#include "shell/Files.h"
#include "shell/TextRecords.h"

#include <QFileInfo>

QString RecentFilesPath() { return ProgramFolderPath() + QStringLiteral("RecentFiles.txt"); }

RecentEntryParts FileData(const QString& entry)
{
    RecentEntryParts parts;
    QString rest = entry;
    const qsizetype last = std::max(entry.lastIndexOf(u'\\'), entry.lastIndexOf(u'/'));
    if (last > 0) {
        parts.separator = entry.at(last);
        parts.name = entry.mid(last + 1);
        rest = entry.left(last);
    }
    if (rest.size() >= 2 && rest.at(1) == u':') {
        parts.drive = rest.left(1);
        rest = rest.mid(2);
    }
    if (parts.name.isEmpty() && !rest.endsWith(u'\\') && !rest.endsWith(u'/'))
        parts.name = rest;
    else
        parts.folder = rest;
    return parts;
}

QStringList ReadRecentFiles(const QString& path)
{
    QStringList entries;
    TextRecordReader reader = TextRecordReader::fromFile(path);
    QString entry;
    while (reader.text(entry))
        entries << entry;
    return entries;
}

QString RecentListLine(const QString& entry, bool afterRemoval)
{
    const RecentEntryParts parts = FileData(entry);
    QString line = parts.name;
    if (afterRemoval)
        line += QStringLiteral("..........");
    else
        line = line.size() < 64 ? line.leftJustified(64, u' ') : line + u' ';
    if (!parts.drive.isEmpty())
        line += parts.drive + u':';
    return line + parts.folder + parts.separator;
}

bool RemoveRecentEntry(int n, const QString& path)
{
    const QStringList entries = ReadRecentFiles(path);
    TextRecordWriter writer;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i + 1 != n)
            writer.text(entries[i]).endRecord();
    }
    return writer.save(path);
}

bool RecentEntryUsable(const QString& entry)
{
    const QString extension = entry.right(4).toUpper();
    if (extension != QLatin1String(".KVK") && extension != QLatin1String(".XVK"))
        return false;
    const QFileInfo info(entry);
    return info.isFile();
}
