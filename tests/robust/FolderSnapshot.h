// What a folder holds, to check that a step left it as it was.
#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>

// Every file, link and folder under `folder`, by its path in the folder, with
// its bytes, "-> <target>" for a link, or "<folder>".
inline QMap<QString, QByteArray> FolderSnapshot(const QString& folder)
{
    QMap<QString, QByteArray> found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink())
            found[name] = "-> " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            found[name] = "<folder>";
        else
            found[name] = ReadFileBytes(info.filePath(), "<unreadable>");
    }
    return found;
}
