#include "platform/SingleInstance.h"

#include "platform/FileErrors.h"
#include "platform/Folders.h"
#include "platform/SaveFolder.h"
#include "platform/SaveTarget.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

// The lock file on a share holds one record of this size, always rewritten
// whole and in place: a reader on another machine sees a size changed by
// another client only a moment later, and the content as it is at every open.
constexpr qsizetype kRecordSize = 512;
const QByteArray kRecordHead = QByteArrayLiteral("Vantora lock\n");
// A lock file that is no record yet (new, or left by an older program) may be
// one another machine has just written, whose size this client has not seen:
// it is read again after this long.
constexpr int kSettleMs = 1500;
// How often a lock file or a claim that stands still is read again.
constexpr int kPollMs = 200;

InstanceLockTiming g_timing;
bool g_everyFolderShared = false;

int g_fd = -1;         // the lock file
int g_folderFd = -1;   // the program folder itself
QString g_path;
QString g_name;        // the lock file's name in the folder
bool g_acrossMachines = false;
bool g_held = false;        // taken, not only locked here while it is judged
quint64 g_generation = 0;   // of this process's record
bool g_created = false;   // this process made the lock file: it gets its mode when it holds a record
QByteArray g_token;       // this process's mark in the lock file
bool g_recordOurs = false;   // the lock file holds this process's record

// The thread that keeps the record fresh.
std::thread* g_fresh = nullptr;
int g_stop[2] = {-1, -1};   // written to end it
std::atomic<bool> g_lost{false};

QString SystemError(int code) { return FileErrorText(code); }

// Takes an exclusive lock on `fd` without waiting. When it cannot, `fd` is
// closed, and `lock` says whether another process holds it or why not.
bool LockNow(int fd, InstanceLock& lock)
{
    int locked;
    do
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0)
        return true;
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK)
        lock.status = InstanceLock::Status::HeldByAnother;
    else
        lock.error = SystemError(code);
    return false;
}

// This machine as a record names it.
struct Machine {
    QByteArray host, id, boot;
};
QByteArray OneLine(QByteArray text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return text.left(200);
}
const Machine& ThisMachine()
{
    static const Machine machine = {OneLine(QSysInfo::machineHostName().toUtf8()), OneLine(QSysInfo::machineUniqueId()),
                                    OneLine(QSysInfo::bootUniqueId())};
    return machine;
}

// A record as written: the holder, then how fresh it is.
QByteArray Padded(QByteArray text)
{
    text = text.left(kRecordSize - 1);
    text.append(kRecordSize - 1 - text.size(), ' ');
    return text + '\n';
}
QByteArray HolderPart(const QByteArray& token, quint64 generation)
{
    const Machine& m = ThisMachine();
    return kRecordHead + "machine=" + m.host + "\nmachine-id=" + m.id + "\nboot=" + m.boot
           + "\nprocess=" + QByteArray::number(qint64(::getpid())) + "\ntoken=" + token
           + "\ngeneration=" + QByteArray::number(generation) + '\n';
}
QByteArray Record(const QByteArray& holder, unsigned long long beat)
{
    char fresh[96];
    std::snprintf(fresh, sizeof fresh, "beat=%020llu\ntime=%020lld\n", beat, static_cast<long long>(std::time(nullptr)));
    return Padded(holder + fresh);
}
QByteArray FreeRecord(quint64 generation)
{
    return Padded(kRecordHead + "free\ngeneration=" + QByteArray::number(generation) + '\n');
}

// What a lock file holds.
struct Holder {
    enum class Kind { None, Free, Named } kind = Kind::None;
    QByteArray host, id, boot, token;
    qint64 pid = 0, time = 0;
    quint64 generation = 0;   // how many times the lock file was taken
};
Holder Parse(const QByteArray& bytes)
{
    Holder h;
    if (bytes.size() != kRecordSize || !bytes.startsWith(kRecordHead))
        return h;
    QByteArray beat;
    for (const QByteArray& line : bytes.mid(kRecordHead.size()).split('\n')) {
        if (line == "free")
            h.kind = Holder::Kind::Free;
        const qsizetype at = line.indexOf('=');
        const QByteArray key = line.left(at), value = line.mid(at + 1);
        if (key == "machine")
            h.host = value;
        else if (key == "machine-id")
            h.id = value;
        else if (key == "boot")
            h.boot = value;
        else if (key == "process")
            h.pid = value.toLongLong();
        else if (key == "token")
            h.token = value;
        else if (key == "beat")
            beat = value;
        else if (key == "time")
            h.time = value.toLongLong();
        else if (key == "generation")
            h.generation = value.toULongLong();
    }
    if (h.kind == Holder::Kind::None && !h.host.isEmpty() && !h.token.isEmpty() && h.pid > 0 && !beat.isEmpty())
        h.kind = Holder::Kind::Named;
    return h;
}
bool OfThisMachine(const Holder& h) { return h.host == ThisMachine().host && h.id == ThisMachine().id; }
// A holder of this machine that has surely ended: the machine started anew
// since, or no such process runs.
bool EndedHere(const Holder& h)
{
    if (!OfThisMachine(h))
        return false;
    if (!h.boot.isEmpty() && !ThisMachine().boot.isEmpty() && h.boot != ThisMachine().boot)
        return true;
    return ::kill(pid_t(h.pid), 0) != 0 && errno == ESRCH;
}

// The lock file as it stands now, read through a new open (a client on a
// share shows what another machine wrote only at an open). 0, ENOENT, or why
// it cannot be read.
int ReadLockFile(QByteArray& bytes)
{
    bytes.clear();
    const Descriptor file = OpenToRead(g_folderFd, g_name);
    if (!file.ok())
        return errno;
    // One far longer than a record is none: what was read of it is enough.
    const int error = ReadAll(file.get(), 4 * kRecordSize, bytes);
    return error == EFBIG ? 0 : error;
}

int WriteRecord(const QByteArray& record)
{
    qsizetype written = 0;
    while (written < record.size()) {
        const ssize_t n = ::pwrite(g_fd, record.constData() + written, size_t(record.size() - written), written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        written += n;
    }
    return 0;
}

// The claim: a folder beside the lock file, which one machine at a time makes
// (a share makes a folder or refuses at once, where an exclusive open of a
// file is not exclusive on every share), holding a file named by the
// claimant's token. It is named by the generation of the lock file it was
// made for, which every taking of the lock advances: a client that keeps a
// folder it saw for a while after it went (sshfs does, for 20 s) never
// mistakes an old claim for the one it makes. A claim that stands unchanged,
// its lock file too, for as long as a lock is stale was left by a process
// that ended while it claimed: it is moved aside and removed, or put back
// where it turns out to be a newer one.
QString ClaimName(quint64 generation) { return g_name + QStringLiteral(".claim-") + QString::number(generation); }

QStringList ClaimContent(const QString& name)
{
    const Descriptor folder(::openat(g_folderFd, QFile::encodeName(name).constData(),
                                     O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    QStringList names = folder.ok() ? NamesIn(folder.get()) : QStringList{QStringLiteral("-")};
    names.sort();
    return names;
}

void RemoveClaim(const QString& name, const QStringList& content)
{
    for (const QString& entry : content)
        RemoveIn(g_folderFd, name + u'/' + entry);
    RemoveIn(g_folderFd, name, AT_REMOVEDIR);
}

void BreakClaim(const QString& claim, const QStringList& judged)
{
    const QString aside = claim + QStringLiteral(".gone-") + QString::fromLatin1(g_token);
    if (RenameIn(g_folderFd, claim, aside) != 0)
        return;   // another start moved it first
    const QStringList moved = ClaimContent(aside);
    struct stat st {};
    if (moved != judged && StatAt(g_folderFd, claim, st) == ENOENT && RenameIn(g_folderFd, aside, claim) == 0)
        return;
    RemoveClaim(aside, moved);
}

// Claims the lock file `seen` of generation `generation`: 0 once this process
// holds the claim, ESTALE when the lock file changed meanwhile (another
// machine took it, or its holder came back), or why it cannot.
int TakeClaim(quint64 generation, const QByteArray& seen)
{
    const QString claim = ClaimName(generation);
    const QByteArray native = QFile::encodeName(claim);
    QStringList judged;
    QElapsedTimer total, unchanged;
    total.start();
    while (total.elapsed() < 3 * qint64(g_timing.staleMs) + 10000) {
        if (::mkdirat(g_folderFd, native.constData(), 0700) == 0) {
            const Descriptor mark(::openat(g_folderFd, (native + '/' + g_token).constData(),
                                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            return 0;
        }
        if (errno != EEXIST)
            return errno;
        QByteArray now;
        if (ReadLockFile(now) != 0 || now != seen)
            return ESTALE;
        const QStringList content = ClaimContent(claim);
        if (!unchanged.isValid() || content != judged) {
            judged = content;
            unchanged.start();
        } else if (unchanged.elapsed() >= g_timing.staleMs) {
            BreakClaim(claim, judged);
            unchanged.invalidate();
        }
        QThread::msleep(50);
    }
    return ETIMEDOUT;
}

void ReleaseClaim(quint64 generation)
{
    RemoveClaim(ClaimName(generation), {QString::fromLatin1(g_token)});
}

// Keeps the record fresh until told to stop; stops too once the lock file
// names another holder (another machine took it over as stale).
void KeepFresh(int fd, int folder, QString name, QByteArray holder, QByteArray token, int stop, int everyMs)
{
    for (unsigned long long beat = 2;; ++beat) {
        pollfd p{stop, POLLIN, 0};
        if (::poll(&p, 1, everyMs) != 0)
            return;
        QByteArray now;
        const Descriptor file = OpenToRead(folder, name);
        if (file.ok() && ReadAll(file.get(), 4 * kRecordSize, now) == 0) {
            const Holder h = Parse(now);
            if (h.kind != Holder::Kind::None && h.token != token) {
                g_lost = true;
                return;
            }
        }
        const QByteArray record = Record(holder, beat);
        (void)!::pwrite(fd, record.constData(), size_t(record.size()), 0);
    }
}

void StopKeepingFresh()
{
    if (!g_fresh)
        return;
    (void)!::write(g_stop[1], "s", 1);
    g_fresh->join();
    delete g_fresh;
    g_fresh = nullptr;
    ::close(g_stop[0]);
    ::close(g_stop[1]);
    g_stop[0] = g_stop[1] = -1;
}

// A child forked from the holder shares its locks but not its thread: it
// neither keeps the record fresh nor gives it back.
void ForgetInChild()
{
    g_fresh = nullptr;   // that thread is not in this process
    if (g_stop[0] >= 0) {
        ::close(g_stop[0]);
        ::close(g_stop[1]);
    }
    g_stop[0] = g_stop[1] = -1;
    g_recordOurs = false;
}

// A lock file this process made, its own alone until then, gets what any
// new file gets in the folder once it holds what it should. 0, or errno.
int GiveMode()
{
    if (!g_created)
        return 0;
    g_created = false;
    SaveTarget made;
    made.held.folder = Descriptor(::dup(g_folderFd));
    made.held.name = g_name;
    return TakeTargetAttributes(g_fd, made);
}

// Another holds it: this process gives back what it locked here, but for a
// stale lock, which the caller may still take over.
InstanceLock HeldBy(InstanceLock lock, const Holder& h, InstanceLock::Status status)
{
    if (status != InstanceLock::Status::Stale)
        ReleaseSingleInstanceLock();
    lock.status = status;
    lock.machine = QString::fromUtf8(h.host);
    lock.thisMachine = OfThisMachine(h);
    lock.lastFresh = h.time;
    return lock;
}

// The lock file is taken, under the claim of `generation`: this process's
// record goes in, of the next generation, and is kept fresh.
InstanceLock TakeLockFile(InstanceLock lock, quint64 generation)
{
    const QByteArray holder = HolderPart(g_token, generation + 1);
    int error = WriteRecord(Record(holder, 1));
    if (error == 0)
        error = SyncFile(g_fd);
    if (error == 0)
        error = GiveMode();
    ReleaseClaim(generation);
    if (error != 0) {
        lock.status = InstanceLock::Status::Failed;
        lock.error = SystemError(error);
        ReleaseSingleInstanceLock();
        return lock;
    }
    g_generation = generation + 1;
    g_recordOurs = true;
    g_held = true;
    g_lost = false;
    if (::pipe2(g_stop, O_CLOEXEC) == 0)
        g_fresh = new std::thread(KeepFresh, g_fd, g_folderFd, g_name, holder, g_token, g_stop[0], g_timing.freshMs);
    lock.status = InstanceLock::Status::Held;
    return lock;
}

InstanceLock Failure(InstanceLock lock, int error)
{
    ReleaseSingleInstanceLock();
    lock.status = InstanceLock::Status::Failed;
    lock.error = SystemError(error);
    return lock;
}

// Takes the lock file across machines. `agreed`: a record the user agreed to
// take over as stale.
InstanceLock Claim(InstanceLock lock, const QByteArray& agreed)
{
    const bool inUserSpace = InUserSpace(g_folderFd);
    for (int round = 0; round < 50; ++round) {
        QByteArray seen;
        int error = ReadLockFile(seen);
        // A lock file that is no record may be one whose new size this
        // client does not show yet.
        const bool settle = inUserSpace && Parse(seen).kind == Holder::Kind::None;
        if (error == 0 && settle) {
            QThread::msleep(kSettleMs);
            error = ReadLockFile(seen);
        }
        if (error != 0)
            return Failure(lock, error);
        const Holder holder = Parse(seen);
        if (holder.kind != Holder::Kind::Named || EndedHere(holder) || (!agreed.isEmpty() && seen == agreed)) {
            // Free: taken under the claim, as long as it stays as it was seen.
            error = TakeClaim(holder.generation, seen);
            if (error == ESTALE)
                continue;
            if (error != 0)
                return Failure(lock, error);
            QByteArray now;
            if (settle)
                QThread::msleep(kSettleMs);
            if (ReadLockFile(now) == 0 && now == seen)
                return TakeLockFile(lock, holder.generation);
            ReleaseClaim(holder.generation);
            continue;
        }
        if (!agreed.isEmpty())
            return HeldBy(lock, holder, InstanceLock::Status::HeldByAnother);
        // A holder that lives rewrites its record every few seconds.
        QElapsedTimer watched;
        watched.start();
        QByteArray now = seen;
        while (now == seen && watched.elapsed() < g_timing.staleMs) {
            QThread::msleep(kPollMs);
            if (ReadLockFile(now) != 0)
                now.clear();
        }
        if (now == seen) {
            lock = HeldBy(lock, holder, InstanceLock::Status::Stale);
            lock.record = seen;
            return lock;
        }
        if (const Holder changed = Parse(now); changed.kind == Holder::Kind::Named)
            return HeldBy(lock, changed, InstanceLock::Status::HeldByAnother);
        // Given back meanwhile: taken again.
    }
    return Failure(lock, EBUSY);
}

} // namespace

QString SingleInstanceLockPath(const QString& name)
{
    QString fileName = name;
    fileName.replace(QChar('/'), QChar('_'));   // the name never leaves the program folder
    if (fileName.isEmpty() || fileName == QStringLiteral(".") || fileName == QStringLiteral(".."))
        fileName = QStringLiteral("Vantora");
    return ProgramFolder() + QChar('/') + fileName + QStringLiteral(".lock");
}

InstanceLock AcquireSingleInstanceLock(const QString& name)
{
    static const bool forkHandled = ::pthread_atfork(nullptr, nullptr, ForgetInChild) == 0;
    (void)forkHandled;
    InstanceLock lock;
    lock.path = SingleInstanceLockPath(name);
    if (g_held && g_path == lock.path) {
        lock.status = InstanceLock::Status::Held;
        return lock;
    }
    ReleaseSingleInstanceLock();
    // The program folder itself is locked first: a lock file deleted or
    // replaced while the program runs would let a second start lock a new
    // file, but the folder stays the one folder, whatever name it is reached
    // by.
    const int folder = ::open(QFile::encodeName(ProgramFolder()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        lock.error = SystemError(errno);
        return lock;
    }
    if (!LockNow(folder, lock))
        return lock;
    // The lock file too, which an older program on the same folder locks.
    // Never through a link, never blocking on a special file. A new one is
    // this process's alone until it holds its record. Read access is enough
    // for flock, so on a local disk a lock file left read-only still serves.
    const QString fileName = NamePart(lock.path);
    const QByteArray native = QFile::encodeName(fileName);
    constexpr int kOpen = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    bool created = false, writable = true;
    int fd = ::openat(folder, native.constData(), O_RDWR | O_CREAT | O_EXCL | kOpen, 0600);
    int code = errno;
    if (fd >= 0) {
        created = true;
    } else if (code == EEXIST || code == EPERM) {
        // (A share may refuse an exclusive open of a file that exists with
        // EPERM.)
        fd = ::openat(folder, native.constData(), O_RDWR | kOpen);
        if (fd < 0 && errno != ENOENT)
            code = errno;
        if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            fd = ::openat(folder, native.constData(), O_RDONLY | kOpen);
            writable = false;
            code = errno;
        }
    }
    if (fd < 0) {
        lock.error = SystemError(code);
        ::close(folder);
        return lock;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // Something else stands at the lock's name: a folder, a pipe, a device.
        lock.error = SystemError(S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
        ::close(fd);
        ::close(folder);
        return lock;
    }
    if (!LockNow(fd, lock)) {
        ::close(folder);
        return lock;
    }
    g_fd = fd;
    g_folderFd = folder;
    g_path = lock.path;
    g_name = fileName;
    g_created = created;
    g_acrossMachines = g_everyFolderShared || InUserSpace(folder);
    if (!g_acrossMachines) {
        if (const int error = GiveMode(); error != 0) {
            ReleaseSingleInstanceLock();
            lock.error = SystemError(error);
            return lock;
        }
        g_held = true;
        lock.status = InstanceLock::Status::Held;
        return lock;
    }
    if (!writable) {
        // There the lock file is what tells the other machines.
        ReleaseSingleInstanceLock();
        lock.error = SystemError(EACCES);
        return lock;
    }
    g_token = QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0')
              + QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0');
    return Claim(lock, {});
}

InstanceLock TakeOverSingleInstanceLock(const InstanceLock& stale)
{
    InstanceLock lock;
    lock.path = stale.path;
    if (stale.status != InstanceLock::Status::Stale || g_held || g_fd < 0 || g_path != stale.path
        || !g_acrossMachines) {
        lock.error = SystemError(EINVAL);
        return lock;
    }
    return Claim(lock, stale.record);
}

void ReleaseSingleInstanceLock()
{
    StopKeepingFresh();
    if (g_recordOurs && !g_lost) {
        // The other machines see at once that the program was left; a record
        // another machine put there meanwhile stays.
        QByteArray now;
        if (ReadLockFile(now) == 0 && Parse(now).token == g_token)
            WriteRecord(FreeRecord(g_generation));
    }
    g_recordOurs = false;
    // Closing the only descriptors gives the locks back.
    if (g_fd >= 0)
        ::close(g_fd);
    if (g_folderFd >= 0)
        ::close(g_folderFd);
    g_fd = -1;
    g_folderFd = -1;
    g_path.clear();
    g_name.clear();
    g_acrossMachines = false;
    g_created = false;
    g_held = false;
}

InstanceLockTiming SingleInstanceTiming() { return g_timing; }
void SetSingleInstanceTiming(const InstanceLockTiming& timing) { g_timing = timing; }
void SetEveryFolderShared(bool shared) { g_everyFolderShared = shared; }

} // namespace platform
