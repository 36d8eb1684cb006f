/*
 * Reads the list file into lines that keep their raw bytes beside the entry found in them, and
 * rewrites it from those bytes. Each line is parsed by itself, so a damaged one does not disturb
 * its neighbours. ReadRecentFiles and RemoveRecentEntry both count only understood lines, which is
 * why a position in the first, plus one, is the entry number for the second. Failures come back as
 * text for the caller to show; nothing here opens a window.
 */
#include "files/RecentFiles.h"

#include "platform/FileErrors.h"
#include "platform/SaveFile.h"
#include "shell/Files.h"
#include "shell/TextRecords.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

QString RecentFilesPath() { return ProgramFolderPath() + QStringLiteral("RecentFiles.txt"); }

RecentEntryParts FileData(const QString& entry)
{
    RecentEntryParts parts;
    QString rest = entry;
    // The later of the two kinds of separator ends the folder; -1 means there is none. "C:A.KVK"
    // then skips the first split, gives drive C in the second, and what is left, "A.KVK", becomes
    // the name.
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
    // The line feed goes first, since in a CR LF pair the CR is at the end only after that.
    if (content.endsWith('\n'))
        content.chop(1);
    if (content.endsWith('\r'))
        content.chop(1);
    const QByteArray item = content.trimmed();
    // The size test refuses a lone quote, which would otherwise count as both the opening and the
    // closing one.
    if (item.size() < 2 || !item.startsWith('"') || !item.endsWith('"'))
        return line;
    TextRecordReader reader(item + "\r\n");
    QString entry;
    // Quotes at both ends do not prove a single item: "a","b" has them too. The reader must
    // therefore be at its end after one text, and that text must not be blank.
    if (reader.text(entry) && reader.atEnd() && !entry.trimmed().isEmpty()) {
        line.understood = true;
        line.entry = entry;
    }
    return line;
}

} // namespace

QList<RecentFilesLine> ReadRecentFilesLines(const QString& path, QString* error)
{
    QList<RecentFilesLine> lines;
    // Returns an empty list on every failure, so a caller never gets part of a list. The error
    // pointer may be null.
    const auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return QList<RecentFilesLine>{};
    };
    if (error)
        error->clear();
    const QFileInfo info(path);
    // A link whose target is gone does not "exist" but is still a link. It goes on to the
    // plain-file test and is reported, not taken for a missing list.
    if (!info.exists() && !info.isSymLink())
        return lines;
    // Only a plain file is opened: a FIFO would wait for a writer.
    if (!info.isFile())
        return fail(info.isDir() ? platform::FileErrorText(EISDIR)
                                 : platform::NotARegularFileText());
    QFile file(path);
    // Cleared so that the reason given is not left over from an earlier call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return fail(platform::FileErrorText(file, errno));
    const auto tooLarge = [&] {
        return fail(QStringLiteral("Το αρχείο ξεπερνά τα %1 byte που μπορεί να έχει η Λίστα")
                        .arg(kMaxRecentFilesSize));
    };
    if (file.size() > kMaxRecentFilesSize)
        return tooLarge();
    errno = 0;
    // One byte more than the limit is asked for: a file that grew after the size test, or whose
    // reported size is too small, shows itself by filling it.
    const QByteArray bytes = file.read(kMaxRecentFilesSize + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(platform::FileErrorText(file, errno));
    if (bytes.size() > kMaxRecentFilesSize)
        return tooLarge();
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        // The line feed stays with its line, and a last line without one runs to the end of the
        // file. Joining the bytes of all lines thus gives the file back exactly.
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        lines << ParseRecentFilesLine(bytes.mid(start, next - start));
        start = next;
    }
    return lines;
}

QStringList ReadRecentFiles(const QString& path, QString* error)
{
    QStringList entries;
    for (const RecentFilesLine& line : ReadRecentFilesLines(path, error))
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

bool RemoveRecentEntry(int n, const QString& path, RecentRemovalFailure* failure)
{
    const auto fail = [failure](bool notRead, const QString& cause) {
        if (failure)
            *failure = {notRead, cause};
        return false;
    };
    // A list that was not read whole is never written: its lines would be lost.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return fail(true, platform::FileErrorText(ENOENT));
    // The reader gives no error for a missing file, hence the separate test above; without it a
    // removal would go on to write an empty list.
    QString error;
    const QList<RecentFilesLine> lines = ReadRecentFilesLines(path, &error);
    if (!error.isEmpty())
        return fail(true, error);
    QByteArray kept;
    int entry = 0;
    for (const RecentFilesLine& line : lines) {
        // The order of the test matters: the counter moves only for understood lines. With an
        // entry, a damaged line and another entry, n = 2 drops the third line and keeps the
        // damaged one.
        if (line.understood && ++entry == n)
            continue;
        kept += line.bytes;
    }
    const platform::SaveResult saved = platform::SaveFile(path, kept);
    return saved.ok || fail(false, saved.error);
}

bool RecentEntryUsable(const QString& entry)
{
    const QString extension = entry.right(4).toUpper();
    if (extension != QLatin1String(".KVK") && extension != QLatin1String(".XVK"))
        return false;
    const QFileInfo info(entry);
    // A folder with a fitting name is refused as well.
    return info.isFile();
}
