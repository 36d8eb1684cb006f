#include "Files.h"

#include "StudyState.h"
#include "TextRecords.h"
#include "platform/Folders.h"
#include "platform/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <limits>

namespace {

bool HasWildcards(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// The file name as a name filter in which only * and ? are wildcards.
QString NameFilter(const QString& name)
{
    QString filter;
    for (const QChar c : name) {
        if (c == u'[')
            filter += QStringLiteral("[[]");
        else if (c == u']')
            filter += QStringLiteral("[]]");
        else
            filter += c;
    }
    return filter;
}

} // namespace

QString AddBackslash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

QString ProgramFolderPath()
{
    Study.AppPath = AddBackslash(platform::ProgramFolder());
    return Study.AppPath;
}

void FileExists(const QString& path, int16_t& exists)
{
    exists = 0;
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (path.isEmpty() || name.isEmpty())
        return;
    // Plain files only: hidden files, folders and special files are not found.
    // Names match with their case, as the files are then opened by that name.
    const QDir folder(info.path());
    const QStringList found = folder.entryList({NameFilter(name)}, QDir::Files | QDir::CaseSensitive);
    if (!found.isEmpty())
        exists = -1;
}

void FileExistsLen(const QString& path, int16_t& exists, int32_t& len)
{
    exists = 0;
    len = 0;
    FileExists(path, exists);
    if (exists == 0)
        return;
    // The length of a pattern cannot be read, nor one beyond 32 bits.
    const QFileInfo info(path);
    if (HasWildcards(info.fileName()) || info.size() > std::numeric_limits<int32_t>::max()) {
        exists = 0;
        return;
    }
    len = int32_t(info.size());
}

QString GetSavedFolder()
{
    const QString file = ProgramFolderPath() + kStudyFolderFile;
    int16_t exists = 0;
    int32_t len = 0;
    FileExistsLen(file, exists, len);
    if (exists == 0 || len == 0)
        return QString();
    TextRecordReader reader = TextRecordReader::fromFile(file);
    QString folder;
    if (!reader.text(folder))
        return QString();
    const QString saved = AddBackslash(folder);
    return QDir::isAbsolutePath(saved) && !saved.contains(QChar(0)) ? saved : QString();
}

const QStringList& WorkFileNames()
{
    static const QStringList names = {
        QStringLiteral("PRNFILE.@@@"),   QStringLiteral("PSY_SPA.TMP"),
        QStringLiteral("PSY_DAT.TMP"),   QStringLiteral("PSY_RES.TMP"),
        QStringLiteral("PSY_VEE.TMP"),   QStringLiteral("VANTORA.TMP"),
        QStringLiteral("SUM_KCALH.tmp"), QStringLiteral("PSDATA.TMP"),
        QStringLiteral("RESULTS.@@@"),   QStringLiteral("RS.DRL"),
        QStringLiteral("RS.RND"),        QStringLiteral("Ownerships.own"),
        QStringLiteral("~UNDO.UDO"),
    };
    return names;
}

void DeleteTempFiles()
{
    const QString folder = ProgramFolderPath();
    for (const QString& name : WorkFileNames())
        QFile::remove(folder + name);   // a file that cannot go is skipped
}

void Pause(float seconds)
{
    platform::WaitSeconds(static_cast<double>(seconds));
}

QString FitFileName(const QString& name, const QString& ending)
{
    const qsizetype start = name.lastIndexOf(u'/') + 1;
    const qsizetype room = kMaxFileNameBytes - QFile::encodeName(ending).size();
    QString part = name.mid(start);
    qsizetype bytes = QFile::encodeName(part).size();
    // Characters as the reader sees them: a surrogate pair, or a letter with
    // its combining accents, is kept or dropped whole.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, part);
    characters.toEnd();
    while (bytes > room && !part.isEmpty()) {
        const qsizetype previous = std::max<qsizetype>(characters.toPreviousBoundary(), 0);
        bytes -= QFile::encodeName(part.mid(previous)).size();
        part.truncate(previous);
    }
    return name.left(start) + part + ending;
}
