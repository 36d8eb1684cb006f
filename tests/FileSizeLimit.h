// Saving onto a disk that fills up: the save runs in a child process whose
// files may grow only to a given size, so that every write past it fails
// (EFBIG, as on a full file system), whether it falls in the first or the last
// part of the file.
#pragma once

#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// What a save run under a limit gave: its result, or that the child died.
enum class LimitedSave { Succeeded, Failed, ChildDied };

// Runs `save` in a child process in which no file may grow beyond `limit`
// bytes. The child writes nothing else (its output would be cut by the limit
// too) and ends with _exit, so no handler of the parent runs twice.
inline LimitedSave SaveUnderFileSizeLimit(qint64 limit, const std::function<bool()>& save)
{
    const pid_t pid = ::fork();
    if (pid < 0)
        return LimitedSave::ChildDied;
    if (pid == 0) {
        std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails instead of killing
        const rlimit cap{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        if (::setrlimit(RLIMIT_FSIZE, &cap) != 0)
            ::_exit(3);
        ::_exit(save() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return LimitedSave::ChildDied;
    switch (WEXITSTATUS(status)) {
    case 0: return LimitedSave::Succeeded;
    case 1: return LimitedSave::Failed;
    default: return LimitedSave::ChildDied;
    }
}

// Qt writes a file out in parts of this size.
inline constexpr qint64 kQtWriteBufferSize = 16384;

// Sizes at which a save of `size` bytes runs out of room: at once, in its
// first byte, in the middle, at its last byte, and around each part boundary
// of Qt's buffer with the last part included.
inline std::set<qint64> FailingLimits(qint64 size)
{
    std::set<qint64> limits{0, 1, size / 2, size - 1};
    for (qint64 edge = kQtWriteBufferSize; edge < size; edge += kQtWriteBufferSize)
        limits.insert({edge - 1, edge, edge + 1});
    limits.insert(size - kQtWriteBufferSize / 2);
    std::erase_if(limits, [size](qint64 l) { return l < 0 || l >= size; });
    return limits;
}

// Saves with `save` (which writes `path`) once freely to learn the new
// content, then, with `oldBytes` in place each time, under every failing limit:
// each save must report the failure and leave `oldBytes` exactly, with nothing
// else left in the folder; with room for the whole content it succeeds (or
// with `roomEnough`, for a save that writes a larger file beside, such as the
// journal of a study saved with its title file). An empty `oldBytes` with
// `oldMissing` stands for a file that did not exist.
inline void ExpectFullDiskKeepsTheOldFile(const QString& path, const QByteArray& oldBytes,
                                          const std::function<bool()>& save,
                                          bool oldMissing = false, qint64 roomEnough = 0)
{
    const auto putOld = [&] {
        QFile::remove(path);
        if (!oldMissing)
            WriteFileBytes(path, oldBytes);
    };
    const QDir folder = QFileInfo(path).dir();
    putOld();
    ASSERT_TRUE(save()) << "the save fails even with room enough";
    const QByteArray wanted = ReadFileBytes(path);
    ASSERT_FALSE(wanted.isEmpty());
    ASSERT_NE(wanted, oldBytes) << "the save must change the file to show a loss";
    putOld();
    const QStringList before = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);

    for (const qint64 limit : FailingLimits(wanted.size())) {
        SCOPED_TRACE(testing::Message() << "room for " << limit << " of " << wanted.size() << " bytes");
        putOld();
        EXPECT_EQ(SaveUnderFileSizeLimit(limit, save), LimitedSave::Failed);
        if (oldMissing)
            EXPECT_FALSE(QFileInfo::exists(path));
        else
            EXPECT_EQ(ReadFileBytes(path), oldBytes);
        EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden | QDir::System), before);
    }
    putOld();
    EXPECT_EQ(SaveUnderFileSizeLimit(std::max(roomEnough, qint64(wanted.size())), save), LimitedSave::Succeeded);
    EXPECT_EQ(ReadFileBytes(path), wanted);
}
