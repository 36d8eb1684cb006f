// The text record format of the program's small files: one record per line
// (CR LF), items separated by commas, texts in double quotes, numbers with the
// point as decimal separator in their shortest form (7 significant digits for a
// single, 15 for a double). Files are in code page 1253.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

class TextRecordWriter {
public:
    TextRecordWriter& text(const QString& value);
    TextRecordWriter& integer(int32_t value);
    TextRecordWriter& single(float value);
    TextRecordWriter& dbl(double value);
    // Ends the current record (line).
    TextRecordWriter& endRecord();

    // The records, the last one ended with its line end too.
    QByteArray bytes() const;
    // False once a text was given that the reader could not take back whole
    // (one holding a double quote): such records are never saved.
    bool valid() const { return valid_; }
    // Writes the records to `path` in one go, through a temporary file in the
    // same folder that is renamed over the old file. False when it fails (the
    // old file then stays byte for byte as it was), with the reason in `error`.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    void separate();
    QByteArray data_;
    bool recordOpen_ = false;
    bool valid_ = true;
};

// Record files are a few hundred bytes; a file far larger than that is no
// record file of this program and is refused unread.
inline constexpr qint64 kMaxRecordFileSize = 1024 * 1024;

// Formats a number as the record writer does ("12.5", "-100000", "1E-05").
QByteArray FormatRecordSingle(float value);
QByteArray FormatRecordDouble(double value);

class TextRecordReader {
public:
    enum class Status { Ok, EndOfFile, Malformed, CannotOpen };

    TextRecordReader() = default;
    explicit TextRecordReader(const QByteArray& bytes) : data_(bytes) {}
    // Reads the whole file; status() is CannotOpen when it cannot be read,
    // Malformed when it is larger than `maxSize` (it is then not read), and
    // Malformed when it stops inside a record (see EndsWithItsLineEnd): every
    // record the program writes ends with its line end, so such a file was cut
    // short, and its last item may be a shorter number than the one written.
    static TextRecordReader fromFile(const QString& path, qint64 maxSize = kMaxRecordFileSize);

    // Whether the records of `bytes` end with a line end, blanks after it
    // aside (a file of blanks only, or an empty one, holds no record to cut).
    static bool EndsWithItsLineEnd(const QByteArray& bytes);

    // Each read takes the next item whatever line it stands on. Once a read
    // fails the reader stays failed and every later read fails too.
    bool text(QString& out);
    bool integer(int16_t& out);
    bool integer32(int32_t& out);
    bool single(float& out);
    bool dbl(double& out);

    Status status() const { return status_; }
    bool ok() const { return status_ == Status::Ok; }
    // True when every item of the file has been read (only blanks remain).
    bool atEnd();

private:
    bool nextToken(QByteArray& token, bool& quoted);
    bool number(double& out);
    // A whole number within Int's range; a fraction or a number outside the
    // range makes the record malformed.
    template <typename Int>
    bool wholeNumber(Int& out);
    QByteArray data_;
    qsizetype pos_ = 0;
    Status status_ = Status::Ok;
};
