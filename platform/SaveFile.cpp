/*
 * Replaces a file by renaming a filled temporary over its name. The overload taking a path
 * resolves the target and takes its turn, the one taking a target writes the temporary, and
 * PutInPlace finishes. Up to the rename, a failing step returns its error text with the target's
 * name not yet touched.
 */
#include "platform/SaveFile.h"

#include "platform/FileErrors.h"
#include "platform/SaveTarget.h"
#include "platform/TemporaryBeside.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

SaveResult PutInPlace(TemporaryBeside& temp, const SaveTarget& target)
{
    if (const int code = TakeTargetAttributes(temp.handle(), target); code != 0)
        return {false, FileErrorText(code)};
    if (const int code = SyncFile(temp.handle()); code != 0)
        return {false, FileErrorText(code)};
    // Whole and synced: where the file system renames no file held open, it
    // is closed now, and checked at its name below. The save's turn on the
    // folder keeps the other saves' sweeps off it meanwhile.
    if (InUserSpace(target.folder()))
        temp.LetGo();
    // The rename goes by name, not by handle: had another file taken the temporary's name, that
    // file would land on the target.
    struct stat st {};
    int code = StatAt(target.folder(), temp.name(), st);
    if (code == 0 && FileIdentity::Of(st) != temp.identity())
        code = kOtherFileAtName;
    if (code == 0)
        code = RenameIn(target.folder(), temp.name(), target.held.name);
    // A bare ENOENT is narrowed here: folder removed, or only the temporary gone from it.
    if (code != 0)
        return {false, FileErrorText(CauseForTemporary(target.folder(), temp.name(), code))};
    // The new file is already in place, so nothing from here on can fail the save.
    SyncFolder(target.folder());
    if (temp.keptLeftovers())
        RemoveStaleTemporaries(target.folder(), target.held.name);
    return {true, {}};
}

SaveResult SaveFile(const SaveTarget& target, const QByteArray& contents)
{
    if (!target.ok())
        return {false, target.error};
    TemporaryBeside temp(target.held);
    if (!temp.ok())
        return {false, temp.error()};
    if (const int code = WriteAll(temp.handle(), contents); code != 0)
        return {false, FileErrorText(code)};
    return PutInPlace(temp, target);
}

SaveResult SaveFile(const QString& path, const QByteArray& contents)
{
    SaveTarget target = ResolveSaveTarget(path);
    // Named so that the descriptors stay open until the save returns.
    const std::vector<Descriptor> turn = TakeTurn({&target, 1});
    return SaveFile(target, contents);
}

void RemoveInterruptedSaves(const QString& folder, const QStringList& fileNames)
{
    int error = 0;
    const Descriptor held = HoldFolder(folder, error);
    if (!held.ok())
        return;
    for (const QString& name : fileNames)
        RemoveStaleTemporaries(held.get(), name);
}

} // namespace platform
