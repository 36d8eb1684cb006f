#include "TextRecords.h"

#include "platform/CodePage1253.h"
#include "platform/SaveFile.h"

#include <QFile>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// The shortest form of up to `digits` significant digits, always with the
// point as decimal separator whatever the process locale (Qt applies the
// user's locale at start, and a Greek one would put a comma here, which is the
// item separator of these files). Exponents keep two digits at least, as
// "1E-05" and "1.5E+07".
QByteArray formatG(double value, int digits)
{
    if (value == 0.0)
        return "0";
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    if (ec != std::errc())
        return "0";
    QByteArray s(buf, end - buf);
    return s.toUpper();
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

QByteArray FormatRecordSingle(float value) { return formatG(static_cast<double>(value), 7); }
QByteArray FormatRecordDouble(double value) { return formatG(value, 15); }

void TextRecordWriter::separate()
{
    if (recordOpen_)
        data_ += ',';
    recordOpen_ = true;
}

TextRecordWriter& TextRecordWriter::text(const QString& value)
{
    // A quoted item ends at the next double quote, so a text holding one
    // would not read back.
    if (value.contains(QLatin1Char('"')))
        valid_ = false;
    separate();
    data_ += '"';
    data_ += platform::ToCp1253(value);
    data_ += '"';
    return *this;
}

TextRecordWriter& TextRecordWriter::integer(int32_t value)
{
    separate();
    data_ += QByteArray::number(value);
    return *this;
}

TextRecordWriter& TextRecordWriter::single(float value)
{
    separate();
    data_ += FormatRecordSingle(value);
    return *this;
}

TextRecordWriter& TextRecordWriter::dbl(double value)
{
    separate();
    data_ += FormatRecordDouble(value);
    return *this;
}

TextRecordWriter& TextRecordWriter::endRecord()
{
    data_ += "\r\n";
    recordOpen_ = false;
    return *this;
}

QByteArray TextRecordWriter::bytes() const
{
    return recordOpen_ ? data_ + "\r\n" : data_;
}

bool TextRecordWriter::save(const QString& path, QString* error) const
{
    if (!valid_) {
        if (error)
            *error = QStringLiteral("Ένα κείμενο περιέχει διπλά εισαγωγικά (\")");
        return false;
    }
    const platform::SaveResult saved = platform::SaveFile(path, bytes());
    if (error)
        *error = saved.error;
    return saved.ok;
}

TextRecordReader TextRecordReader::fromFile(const QString& path, qint64 maxSize)
{
    TextRecordReader r;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        r.status_ = Status::CannotOpen;
        return r;
    }
    if (file.size() > maxSize) {   // refused unread
        r.status_ = Status::Malformed;
        return r;
    }
    // One byte more than allowed is read, so that a file whose size is not
    // known beforehand (a device, a pipe) is refused as well.
    const QByteArray bytes = file.read(maxSize + 1);
    if (bytes.size() > maxSize) {
        r.status_ = Status::Malformed;
        return r;
    }
    if (file.error() != QFileDevice::NoError) {
        r.status_ = Status::CannotOpen;
        return r;
    }
    if (!EndsWithItsLineEnd(bytes)) {
        r.status_ = Status::Malformed;
        return r;
    }
    r.data_ = bytes;
    return r;
}

bool TextRecordReader::EndsWithItsLineEnd(const QByteArray& bytes)
{
    qsizetype end = bytes.size();
    while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\t'))
        --end;
    return end == 0 || bytes[end - 1] == '\n';
}

bool TextRecordReader::atEnd()
{
    while (pos_ < data_.size() && isBlank(data_[pos_]))
        ++pos_;
    return pos_ >= data_.size();
}

// Takes the next item: blanks and line ends before it are skipped; the item
// ends at a comma, a line end or the end of the data.
bool TextRecordReader::nextToken(QByteArray& token, bool& quoted)
{
    if (status_ != Status::Ok)
        return false;
    if (atEnd()) {
        status_ = Status::EndOfFile;
        return false;
    }
    token.clear();
    quoted = data_[pos_] == '"';
    if (quoted) {
        const qsizetype close = data_.indexOf('"', pos_ + 1);
        if (close < 0) {
            status_ = Status::Malformed;
            return false;
        }
        token = data_.mid(pos_ + 1, close - pos_ - 1);
        pos_ = close + 1;
        while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t'))
            ++pos_;
        if (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n') {
            status_ = Status::Malformed;
            return false;
        }
    } else {
        const qsizetype start = pos_;
        while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n')
            ++pos_;
        token = data_.mid(start, pos_ - start).trimmed();
    }
    if (pos_ < data_.size() && data_[pos_] == ',')
        ++pos_;
    return true;
}

bool TextRecordReader::text(QString& out)
{
    QByteArray token;
    bool quoted = false;
    if (!nextToken(token, quoted))
        return false;
    // An unquoted text with a quote in it is a broken quoted item.
    if (!quoted && token.contains('"')) {
        status_ = Status::Malformed;
        return false;
    }
    out = platform::FromCp1253(token);
    return true;
}

bool TextRecordReader::number(double& out)
{
    QByteArray token;
    bool quoted = false;
    if (!nextToken(token, quoted))
        return false;
    if (quoted || token.isEmpty()) {
        status_ = Status::Malformed;
        return false;
    }
    // Accepts ".5", "-3", "1E-05", "1.5E+07"; "D" exponents as "E".
    token.replace('D', 'E').replace('d', 'e');
    bool ok = false;
    const double v = token.toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        status_ = Status::Malformed;
        return false;
    }
    out = v;
    return true;
}

template <typename Int>
bool TextRecordReader::wholeNumber(Int& out)
{
    double v = 0;
    if (!number(v))
        return false;
    if (v != std::trunc(v) || v < static_cast<double>(std::numeric_limits<Int>::min()) ||
        v > static_cast<double>(std::numeric_limits<Int>::max())) {
        status_ = Status::Malformed;
        return false;
    }
    out = static_cast<Int>(v);
    return true;
}

bool TextRecordReader::integer(int16_t& out) { return wholeNumber(out); }

bool TextRecordReader::integer32(int32_t& out) { return wholeNumber(out); }

bool TextRecordReader::single(float& out)
{
    double v = 0;
    if (!number(v))
        return false;
    if (std::fabs(v) > 3.4028234663852886e38) {
        status_ = Status::Malformed;
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool TextRecordReader::dbl(double& out) { return number(out); }
