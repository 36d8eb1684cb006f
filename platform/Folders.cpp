/*
 * Each folder is the one that was set, or else the one Qt reports, asked anew at every call.
 * Setting an empty text brings the default back.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace platform {
namespace {
QString g_programFolder;
QString g_userDataFolder;

// Callers can thus append "/" and a name: "/opt/app/" becomes "/opt/app". The root keeps its "/".
QString WithoutTrailingSeparator(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    QString clean = QDir::cleanPath(folder);
    return clean;   // cleanPath drops a trailing '/', except for the root itself
}
} // namespace

QString ProgramFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return WithoutTrailingSeparator(QCoreApplication::applicationDirPath());
}

void SetProgramFolder(const QString& folder) { g_programFolder = WithoutTrailingSeparator(folder); }

QString UserDataFolder()
{
    if (!g_userDataFolder.isEmpty())
        return g_userDataFolder;
    return WithoutTrailingSeparator(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

void SetUserDataFolder(const QString& folder) { g_userDataFolder = WithoutTrailingSeparator(folder); }

} // namespace platform
