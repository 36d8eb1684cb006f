/*
 * Opens a file with the desktop's viewer after checking that one is installed. The check first
 * asks xdg-mime for the default application and tests its .desktop entry; if that gives nothing
 * usable, the entries of all applications folders are searched. The replaceable opener and probe
 * are process-wide and unguarded by a lock.
 */
#include "platform/Documents.h"

#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {
namespace {

DocumentOpener g_opener;
ViewerProbe g_probe;

// The most time the question to xdg-mime may take.
constexpr int kQueryMilliseconds = 3000;
// A .desktop file longer than this is none we read.
constexpr qint64 kMaxDesktopFileSize = 256 * 1024;

// The value of `key` in the [Desktop Entry] group of a .desktop file's text.
QString EntryValue(const QStringList& lines, const QString& key)
{
    // Keys count only inside the main group; an Exec under an action group further down must not
    // be taken for the application's own.
    bool inEntry = false;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        // After the key only blanks may precede the '=', so a longer key with the same beginning
        // does not match. The value starts after the first '=' and keeps later ones: "Exec=env A=1
        // view" gives "env A=1 view".
        if (inEntry && line.startsWith(key) && line.mid(key.size()).trimmed().startsWith(QLatin1Char('=')))
            return line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
    }
    return {};
}

// Whether the program a .desktop file starts is there.
bool ProgramOfEntryExists(const QStringList& lines)
{
    QString program = EntryValue(lines, QStringLiteral("TryExec"));
    if (program.isEmpty()) {
        // Splitting as a command line keeps a quoted path with blanks together as the first word;
        // arguments such as %f are dropped.
        const QStringList words = QProcess::splitCommand(EntryValue(lines, QStringLiteral("Exec")));
        if (words.isEmpty())
            return false;
        program = words.first();
    }
    // A program given with a path is tested at that path; a bare name is looked up in PATH.
    if (program.contains(QLatin1Char('/')))
        return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

QStringList ReadEntryLines(const QString& path)
{
    QFile file(path);
    // An oversized or unreadable file gives no lines, hence no Type, so EntryIsUsable turns it
    // down.
    if (file.size() > kMaxDesktopFileSize || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

bool EntryIsUsable(const QStringList& lines)
{
    if (EntryValue(lines, QStringLiteral("Type")) != QLatin1String("Application"))
        return false;
    if (EntryValue(lines, QStringLiteral("Hidden")).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return false;
    return ProgramOfEntryExists(lines);
}

// The desktop's default application for `mimeType`, as xdg-mime names it
// (a .desktop file name), or an empty text.
QString DefaultApplicationOf(const QString& mimeType)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess query;
    query.setProcessChannelMode(QProcess::SeparateChannels);
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType});
    // Also false when the process could not start. After a timeout the kill is followed by a
    // second bounded wait, so the process can be reaped before the QProcess is destroyed.
    if (!query.waitForFinished(kQueryMilliseconds)) {
        query.kill();
        query.waitForFinished(kQueryMilliseconds);
        return {};
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return {};
    const QString name = QString::fromUtf8(query.readAllStandardOutput()).trimmed();
    // Only a bare file name is accepted, since it is then located beneath the applications
    // folders.
    return name.endsWith(QLatin1String(".desktop")) && !name.contains(QLatin1Char('/')) ? name : QString();
}

bool DesktopHasViewerFor(const QString& mimeType)
{
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    const QString application = DefaultApplicationOf(mimeType);
    if (!application.isEmpty()) {
        const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, application);
        if (!path.isEmpty() && EntryIsUsable(ReadEntryLines(path)))
            return true;
    }
    return DesktopEntryOffers(folders, mimeType);
}

} // namespace

bool DesktopEntryOffers(const QStringList& applicationFolders, const QString& mimeType)
{
    for (const QString& folder : applicationFolders) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QStringList lines = ReadEntryLines(it.next());
            const QStringList types =
                EntryValue(lines, QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            // The list is compared item by item, so "application/pdf" does not match a longer type
            // that contains it.
            if (types.contains(mimeType) && EntryIsUsable(lines))
                return true;
        }
    }
    return false;
}

bool HasViewerFor(const QString& mimeType)
{
    return g_probe ? g_probe(mimeType) : DesktopHasViewerFor(mimeType);
}

bool OpenDocument(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    const QString absolute = info.absoluteFilePath();
    // A replaced opener decides alone: neither the viewer probe nor the desktop is asked. The file
    // must still exist.
    if (g_opener)
        return g_opener(absolute);
    // The desktop's opener reports success as soon as it starts, viewer or
    // none; so the viewer is looked for first.
    if (!HasViewerFor(QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name()))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

void SetDocumentOpener(DocumentOpener opener) { g_opener = std::move(opener); }

void SetViewerProbe(ViewerProbe probe) { g_probe = std::move(probe); }

} // namespace platform
