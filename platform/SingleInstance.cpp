#include "platform/SingleInstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

namespace platform {
namespace {
std::unique_ptr<QLockFile> g_lock;
QString g_lockFolder;

QString LockFolder()
{
    if (!g_lockFolder.isEmpty())
        return g_lockFolder;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        folder = QDir::tempPath();
    return folder;
}
} // namespace

QString SingleInstanceLockPath(const QString& name)
{
    QString fileName = name;
    fileName.replace(QChar('/'), QChar('_'));   // the name never leaves the lock folder
    if (fileName.isEmpty() || fileName == QStringLiteral(".") || fileName == QStringLiteral(".."))
        fileName = QStringLiteral("Vantora");
    return LockFolder() + QChar('/') + fileName + QStringLiteral(".lock");
}

bool AcquireSingleInstanceLock(const QString& name)
{
    if (g_lock)
        return true;
    auto lock = std::make_unique<QLockFile>(SingleInstanceLockPath(name));
    // A lock is never stale while its process runs; a lock left by a process
    // that has gone (a crash) is detected by QLockFile and taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    g_lock = std::move(lock);
    return true;
}

void ReleaseSingleInstanceLock() { g_lock.reset(); }

void SetLockFolder(const QString& folder) { g_lockFolder = folder; }

} // namespace platform
