#include "platform/SaveJournal.h"

#include "platform/FileErrors.h"
#include "platform/SaveFile.h"
#include "platform/SaveTarget.h"
#include "platform/TemporaryBeside.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The tag of a line that records folders and contents.
const QByteArray kRecordedForm = "v2";
// A journal is a few lines; anything much larger is not one.
constexpr qint64 kMaxJournalBytes = 1024 * 1024;

bool Matches(const QByteArray& field, const QRegularExpression& pattern)
{
    return pattern.match(QString::fromLatin1(field)).hasMatch();
}

QByteArray JournalPath(const QString& path)
{
    QByteArray bytes = path.toUtf8();
    bytes.replace("%", "%25").replace("\t", "%09").replace("\n", "%0A").replace("\r", "%0D");
    return bytes;
}

bool IsState(const QByteArray& field)
{
    return field == kSavePrepared.toUtf8() || field == kSaveCommitted.toUtf8() || field == kSaveUndoing.toUtf8();
}

// The file of a journal line: an absolute path without "." or ".." parts, and
// the random parts of its temporary files' names ("" for no old file).
bool ReadJournalTarget(const QByteArray& path, const QByteArray& fresh, const QByteArray& old, SavedFile& f)
{
    static const QRegularExpression randomPart(QStringLiteral("^[A-Za-z0-9]{6}$"));
    const QByteArray decoded = QByteArray::fromPercentEncoding(path);
    f.target = QString::fromUtf8(decoded);
    // The system takes a path's bytes up to the first NUL: a path that holds
    // one, or any other control character, or bytes that are no text, could
    // reach a call as another file than the one checked here.
    const bool plainText = f.target.toUtf8() == decoded
                           && std::none_of(decoded.begin(), decoded.end(), [](char c) {
                                  return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
                              });
    if (!plainText || !f.target.startsWith(u'/') || QDir::cleanPath(f.target) != f.target || f.target == QStringLiteral("/")
        || !Matches(fresh, randomPart) || (!old.isEmpty() && !Matches(old, randomPart)))
        return false;
    f.fresh = TemporaryNameOf(NamePart(f.target), QString::fromUtf8(fresh), QStringLiteral("new"));
    if (!old.isEmpty())
        f.old = TemporaryNameOf(NamePart(f.target), QString::fromUtf8(old), QStringLiteral("old"));
    f.existed = !old.isEmpty();
    return true;
}

// A line of today's form: state, tag, then six fields a file.
bool ReadRecordedFiles(const QList<QByteArray>& fields, JournalEntry& entry)
{
    static const QRegularExpression digest(QStringLiteral("^[0-9a-f]{64}$"));
    static const QRegularExpression folder(QStringLiteral("^[0-9]+:[0-9]+$"));
    if (fields.size() < 8 || (fields.size() - 2) % 6 != 0)
        return false;
    for (qsizetype i = 2; i < fields.size(); i += 6) {
        SavedFile f;
        const bool none = fields[i + 2] == "-";
        if (!ReadJournalTarget(fields[i], fields[i + 1], none ? QByteArray() : fields[i + 2], f)
            || !Matches(fields[i + 3], folder) || none != (fields[i + 4] == "-")
            || (!none && !Matches(fields[i + 4], digest)) || !Matches(fields[i + 5], digest))
            return false;
        f.folder = fields[i + 3];
        f.oldDigest = none ? QByteArray() : fields[i + 4];
        f.newDigest = fields[i + 5];
        entry.files.push_back(f);
    }
    entry.recorded = true;
    return true;
}

// A line of an earlier version: state, then three fields a file.
bool ReadUnrecordedFiles(const QList<QByteArray>& fields, JournalEntry& entry)
{
    if (fields.size() < 4 || (fields.size() - 1) % 3 != 0)
        return false;
    for (qsizetype i = 1; i < fields.size(); i += 3) {
        SavedFile f;
        if (fields[i + 2].isEmpty()
            || !ReadJournalTarget(fields[i], fields[i + 1], fields[i + 2] == "-" ? QByteArray() : fields[i + 2], f))
            return false;
        entry.files.push_back(f);
    }
    return true;
}

JournalEntry ReadJournalLine(const QByteArray& line)
{
    JournalEntry entry;
    entry.line = line;
    const QList<QByteArray> fields = line.split('\t');
    entry.state = QString::fromUtf8(fields.front());
    // The state is a field like the others: a line whose first field is no
    // state word (a byte lost or put in before it) is damaged.
    entry.readable = IsState(fields.front())
        && (fields.size() > 1 && fields[1] == kRecordedForm ? ReadRecordedFiles(fields, entry)
                                                            : ReadUnrecordedFiles(fields, entry));
    if (!entry.readable)
        entry.files.clear();
    return entry;
}

// The first version's journal, when `lines` are one whole: the state alone,
// then a line a file (path, new, old or empty), and nothing else.
std::optional<JournalEntry> ReadFirstVersionJournal(const QList<QByteArray>& lines)
{
    if (!IsState(lines.front()))
        return std::nullopt;
    JournalEntry entry;
    entry.state = QString::fromUtf8(lines.front());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[i].split('\t');
        SavedFile f;
        if (fields.size() != 3 || !ReadJournalTarget(fields[0], fields[1], fields[2], f))
            return std::nullopt;
        entry.files.push_back(f);
    }
    if (entry.files.empty())
        return std::nullopt;
    entry.readable = true;
    // Kept, while it is pending, as a line of the later form that records
    // the same: so it stays one save once other saves join it.
    entry.line = entry.state.toUtf8();
    for (const SavedFile& f : entry.files)
        entry.line += '\t' + JournalPath(f.target) + '\t' + f.fresh.right(6).toUtf8() + '\t'
                      + (f.old.isEmpty() ? QByteArray("-") : f.old.right(6).toUtf8());
    return entry;
}

} // namespace

QByteArray ContentDigest(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QByteArray FolderIdentity(int folder)
{
    struct stat st {};
    if (::fstat(folder, &st) != 0)
        return {};
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return {};
    }
    return QByteArray::number(quint64(st.st_dev)) + ':' + QByteArray::number(quint64(st.st_ino));
}

QByteArray JournalLine(const QString& state, const std::vector<SavedFile>& files)
{
    QByteArray line = state.toUtf8() + '\t' + kRecordedForm;
    for (const SavedFile& f : files)
        line += '\t' + JournalPath(f.target) + '\t' + f.fresh.right(6).toUtf8() + '\t'
                + (f.old.isEmpty() ? QByteArray("-") : f.old.right(6).toUtf8()) + '\t' + f.folder + '\t'
                + (f.existed ? f.oldDigest : QByteArray("-")) + '\t' + f.newDigest;
    return line;
}

std::vector<JournalEntry> ReadJournalEntries(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (auto whole = ReadFirstVersionJournal(lines))
        return {*whole};
    // Each line on its own: a damaged one, a lone state word too, is kept as
    // it is and never swallows the lines after it.
    std::vector<JournalEntry> entries;
    for (const QByteArray& line : lines)
        if (!line.isEmpty())
            entries.push_back(ReadJournalLine(line));
    return entries;
}

JournalFound ReadJournal(const SaveTarget& journal, QByteArray& bytes, QString& error)
{
    const auto unreadable = [&](int code) {
        error = QStringLiteral("%1: %2").arg(journal.path, FileErrorText(code));
        return JournalFound::Unreadable;
    };
    if (!journal.ok()) {
        error = QStringLiteral("%1: %2").arg(journal.path, journal.error);
        return JournalFound::Unreadable;
    }
    const Descriptor file = OpenToRead(journal.folder(), journal.held.name);
    if (!file.ok()) {
        const int code = errno;
        if (code == ENOENT)
            return JournalFound::None;
        if (code == ELOOP || code == ENXIO)
            return JournalFound::NotAFile;
        return unreadable(code);
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return JournalFound::NotAFile;
    const int code = st.st_size > kMaxJournalBytes ? EFBIG : ReadAll(file.get(), kMaxJournalBytes, bytes);
    return code != 0 ? unreadable(code) : JournalFound::Read;
}

bool WriteJournal(const SaveTarget& journal, const QByteArray& bytes, QString& error)
{
    SaveResult saved{true, {}};
    if (!bytes.isEmpty())
        saved = SaveFile(journal, bytes);
    else if (!journal.ok())
        saved = {false, journal.error};
    else if (const int code = RemoveIn(journal.folder(), journal.held.name); code != 0 && code != ENOENT)
        saved = {false, FileErrorText(code)};
    if (!saved.ok)
        error = QStringLiteral("%1: %2").arg(journal.path, saved.error);
    return saved.ok;
}

} // namespace platform
