#include "platform/SaveFile.h"

#include "platform/FileErrors.h"
#include "platform/SaveTarget.h"
#include "platform/TemporaryBeside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace platform {

SaveResult PutInPlace(const TemporaryBeside& temp, const SaveTarget& target)
{
    if (const int code = TakeTargetAttributes(temp.handle(), target); code != 0)
        return {false, FileErrorText(code)};
    if (const int code = SyncFile(temp.handle()); code != 0)
        return {false, FileErrorText(code)};
    if (std::rename(QFile::encodeName(temp.path()).constData(), QFile::encodeName(target.path).constData()) != 0)
        return {false, FileErrorText(errno)};
    SyncFolder(QFileInfo(target.path).absolutePath());
    return {true, {}};
}

SaveResult SaveFile(const QString& path, const QByteArray& contents)
{
    const SaveTarget target = ResolveSaveTarget(path);
    if (!target.ok())
        return {false, target.error};
    const TemporaryBeside temp(target.path);
    if (!temp.ok())
        return {false, temp.error()};
    if (const int code = WriteAll(temp.handle(), contents); code != 0)
        return {false, FileErrorText(code)};
    return PutInPlace(temp, target);
}

void RemoveInterruptedSaves(const QString& folder, const QStringList& fileNames)
{
    for (const QString& name : fileNames)
        RemoveStaleTemporaries(QDir(folder).filePath(name));
}

} // namespace platform
