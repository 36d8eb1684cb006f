// The program folder's lock file as another machine leaves it on a share: a
// record naming that machine and its process, kept fresh or not.
#pragma once

#include "TestSupport.h"

#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QFileInfo>
#include <atomic>
#include <ctime>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

// A record as the program writes it, naming `machine` and its process `pid`,
// made fresh at `time` (seconds since 1970) for the `beat`th time.
inline QByteArray LockRecord(const QByteArray& machine, qint64 pid, qint64 beat, qint64 time,
                             const QByteArray& machineId = "0123456789abcdef0123456789abcdef",
                             const QByteArray& boot = "01234567-89ab-cdef-0123-456789abcdef",
                             const QByteArray& token = "00000000000000000000000000000042")
{
    QByteArray text = "Vantora lock\nmachine=" + machine + "\nmachine-id=" + machineId + "\nboot=" + boot
                      + "\nprocess=" + QByteArray::number(pid) + "\ntoken=" + token + "\nbeat="
                      + QByteArray::number(beat).rightJustified(20, '0') + "\ntime="
                      + QByteArray::number(time).rightJustified(20, '0') + '\n';
    text.append(511 - text.size(), ' ');
    return text + '\n';
}

// Writes a record in place, as the holder keeps it fresh.
inline void WriteInPlace(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd >= 0) {
        (void)!::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0);
        ::close(fd);
    }
}

// Another machine's program holding the lock file at `path`: its record made
// fresh every `everyMs` while the object lives.
class OtherMachineHolding {
public:
    OtherMachineHolding(const QString& path, const QByteArray& machine, int everyMs)
        : thread_([this, path, machine, everyMs] {
              for (qint64 beat = 1; !stop_; ++beat) {
                  WriteInPlace(path, LockRecord(machine, 4242, beat, std::time(nullptr)));
                  for (int waited = 0; waited < everyMs && !stop_; waited += 10)
                      ::usleep(10000);
              }
          })
    {
        // Until its first record is whole: a start that came between the
        // file's creation and its write would find an empty lock file.
        while (QFileInfo(path).size() < 512)
            ::usleep(1000);
    }
    ~OtherMachineHolding()
    {
        stop_ = true;
        thread_.join();
    }
    OtherMachineHolding(const OtherMachineHolding&) = delete;
    OtherMachineHolding& operator=(const OtherMachineHolding&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Every folder treated as a share whose locks do not reach other machines,
// with the lock kept fresh every `freshMs` and stale after `staleMs`, for as
// long as the object lives.
class LockAsOnAShare {
public:
    LockAsOnAShare(int freshMs, int staleMs) : saved_(platform::SingleInstanceTiming())
    {
        platform::SetEveryFolderShared(true);
        platform::SetSingleInstanceTiming({freshMs, staleMs});
    }
    ~LockAsOnAShare()
    {
        platform::ReleaseSingleInstanceLock();
        platform::SetEveryFolderShared(false);
        platform::SetSingleInstanceTiming(saved_);
    }
    LockAsOnAShare(const LockAsOnAShare&) = delete;
    LockAsOnAShare& operator=(const LockAsOnAShare&) = delete;

private:
    platform::InstanceLockTiming saved_;
};
