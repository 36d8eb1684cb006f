#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform {

SaveResult SaveFile(const QString& path, const QByteArray& contents)
{
    QSaveFile file(path);
    // Unbuffered, so that every write reaches the file here and is checked:
    // with Qt's own buffer the last part is written by commit(), which renames
    // the temporary file over the old one even when that write failed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    const auto fail = [&file](const QString& reason) {
        file.cancelWriting();
        return SaveResult{false, reason};
    };
    // A write that stops short (the disk filled up, a file-size limit) is
    // tried again for the rest, which then gives the system's reason. Each
    // round writes at least one byte, so there are at most as many rounds as
    // bytes.
    qint64 written = 0;
    while (written < contents.size()) {
        const qint64 n = file.write(contents.constData() + written, contents.size() - written);
        if (n <= 0)
            return fail(file.errorString());
        written += n;
    }
    // commit() syncs too but ignores the outcome; a file system that reports
    // a full disk only when the data goes out must not pass as success.
    if (::fsync(file.handle()) != 0 && errno != EINVAL && errno != EROFS)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!file.commit())
        return {false, file.errorString()};
    return {true, {}};
}

void RemoveInterruptedSaves(const QString& folder, const QStringList& fileNames)
{
    static const QRegularExpression suffix(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDir dir(folder);
    for (const QString& name : fileNames) {
        const QStringList found = dir.entryList({name + QStringLiteral(".??????")},
                                                QDir::Files | QDir::Hidden | QDir::System
                                                    | QDir::CaseSensitive);
        for (const QString& leftover : found)
            if (leftover.startsWith(name) && suffix.match(leftover.mid(name.size())).hasMatch())
                QFile::remove(dir.filePath(leftover));
    }
}

} // namespace platform
