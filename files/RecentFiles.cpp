#include "files/RecentFiles.h"

#include "platform/SaveFile.h"
#include "shell/Files.h"
#include "shell/TextRecords.h"

#include <QFile>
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

namespace {

// The list of the load program is a few kilobytes; far larger is no list.
constexpr qint64 kMaxRecentFilesSize = 1024 * 1024;

RecentFilesLine ParseRecentFilesLine(const QByteArray& bytes)
{
    RecentFilesLine line;
    line.bytes = bytes;
    QByteArray content = bytes;
    if (content.endsWith('\n'))
        content.chop(1);
    if (content.endsWith('\r'))
        content.chop(1);
    const QByteArray item = content.trimmed();
    if (item.size() < 2 || !item.startsWith('"') || !item.endsWith('"'))
        return line;
    TextRecordReader reader(item + "\r\n");
    QString entry;
    if (reader.text(entry) && reader.atEnd() && !entry.trimmed().isEmpty()) {
        line.understood = true;
        line.entry = entry;
    }
    return line;
}

} // namespace

QList<RecentFilesLine> ReadRecentFilesLines(const QString& path)
{
    QList<RecentFilesLine> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRecentFilesSize)
        return lines;
    const QByteArray bytes = file.read(kMaxRecentFilesSize + 1);
    if (bytes.size() > kMaxRecentFilesSize || file.error() != QFileDevice::NoError)
        return lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        lines << ParseRecentFilesLine(bytes.mid(start, next - start));
        start = next;
    }
    return lines;
}

QStringList ReadRecentFiles(const QString& path)
{
    QStringList entries;
    for (const RecentFilesLine& line : ReadRecentFilesLines(path))
        if (line.understood)
            entries << line.entry;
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
    const QFileInfo info(path);
    if (info.exists() && info.size() > kMaxRecentFilesSize)
        return false;   // not read, so never rewritten
    QByteArray kept;
    int entry = 0;
    for (const RecentFilesLine& line : ReadRecentFilesLines(path)) {
        if (line.understood && ++entry == n)
            continue;
        kept += line.bytes;
    }
    return platform::SaveFile(path, kept).ok;
}

bool RecentEntryUsable(const QString& entry)
{
    const QString extension = entry.right(4).toUpper();
    if (extension != QLatin1String(".KVK") && extension != QLatin1String(".XVK"))
        return false;
    const QFileInfo info(entry);
    return info.isFile();
}
