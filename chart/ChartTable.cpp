/*
 * Decodes the chart's table from raw bytes into a metric and an inch-pound set, and finds rows by
 * whole degree. ReadChartTable loads the sets one after the other, a shared offset carrying the
 * position between them. Each set has a single cursor, whose accessors all pass through the range
 * check in row().
 */
#include "ChartTable.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <stdexcept>

// Reuses the const overload's range check; casting the const away is valid because this object is
// itself not const.
DataRow& clsDataPoint::row() { return const_cast<DataRow&>(std::as_const(*this).row()); }

const DataRow& clsDataPoint::row() const
{
    // The difference is taken in 64 bits so that it cannot overflow. With a lowest degree of -20,
    // degree 35 is row 55; a set not yet loaded has no rows, so every degree throws.
    const int64_t i = static_cast<int64_t>(current_) - minTemp_;
    if (i < 0 || i >= static_cast<int64_t>(rows_.size()))
        throw std::out_of_range("table row out of range");
    return rows_[static_cast<size_t>(i)];
}

size_t clsDataPoint::checkedIndex(int16_t i)
{
    if (i < 0 || i > 10)
        throw std::out_of_range("humidity index out of range");
    return static_cast<size_t>(i);
}

namespace {

// Copying the bits avoids an unaligned read, and the conversion gives the same value on a
// big-endian machine.
double ReadDouble(const char* p)
{
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

} // namespace

bool clsDataPoints::LoadData(const QByteArray& bytes, qsizetype& offset, QString& error)
{
    if (offset < 0 || bytes.size() - offset < kSetHeaderBytes) {
        error = QStringLiteral("λείπει η κεφαλίδα ενός συνόλου τιμών");
        return false;
    }
    const char* p = bytes.constData() + offset;
    const double slope = ReadDouble(p);
    const int32_t minTemp = qFromLittleEndian<qint32>(p + 8);
    const int32_t maxTemp = qFromLittleEndian<qint32>(p + 12);
    // The cursor keeps its degree in 16 bits, so both limits must fit there.
    if (minTemp > maxTemp || minTemp < INT16_MIN || maxTemp > INT16_MAX) {
        error = QStringLiteral("η περιοχή θερμοκρασιών ενός συνόλου τιμών είναι άκυρη");
        return false;
    }
    const qsizetype rows = static_cast<qsizetype>(maxTemp) - minTemp + 1;
    // Checked before the rows are allocated, so a header announcing too many rows reserves no
    // memory. With 250 bytes left, 250 / 120 = 2, and a set of 3 rows is refused.
    if ((bytes.size() - offset - kSetHeaderBytes) / kRowBytes < rows) {
        error = QStringLiteral("το αρχείο είναι μικρότερο από όσο δηλώνουν οι κεφαλίδες του");
        return false;
    }
    std::vector<DataRow> data(static_cast<size_t>(rows));
    const char* r = p + kSetHeaderBytes;
    for (DataRow& row : data) {
        // The members of DataRow stand in file order; reordering them would misread the table.
        double* fields = &row.P2Temp;
        for (int f = 0; f < 15; ++f, r += 8)
            fields[f] = ReadDouble(r);
    }
    if (!std::isfinite(slope) || slope >= 0) {
        error = QStringLiteral("η κλίση των γραμμών υγρού θερμομέτρου είναι άκυρη");
        return false;
    }
    for (size_t i = 0; i < data.size(); ++i) {
        const DataRow& row = data[i];
        const double* fields = &row.P2Temp;
        for (int f = 0; f < 15; ++f) {
            if (!std::isfinite(fields[f])) {
                error = QStringLiteral("ο πίνακας περιέχει άκυρες τιμές");
                return false;
            }
        }
        const double t = static_cast<double>(minTemp) + static_cast<double>(i);
        if (!(row.AbsHum[10] > 0) || !(row.TempX0 > t)) {
            error = QStringLiteral("ο πίνακας περιέχει άκυρες τιμές");
            return false;
        }
    }
    // Nothing is stored until every check has passed, so a failed load leaves the set and the
    // offset as they were.
    tempVsAbsHum_ = slope;
    minTemp_ = minTemp;
    maxTemp_ = maxTemp;
    cursor_.rows_ = std::move(data);
    cursor_.minTemp_ = minTemp;
    cursor_.current_ = static_cast<int16_t>(minTemp);
    offset += SetBytes(rows);
    return true;
}

bool ReadChartTable(const QByteArray& bytes, std::shared_ptr<clsDataPoints>& metric,
                    std::shared_ptr<clsDataPoints>& inchPound, QString& error)
{
    auto si = std::make_shared<clsDataPoints>();
    auto ip = std::make_shared<clsDataPoints>();
    qsizetype offset = 0;
    if (!si->LoadData(bytes, offset, error) || !ip->LoadData(bytes, offset, error))
        return false;
    // The two sets must use up the file exactly: with 3 rows each, 2 * (16 + 360) = 752 bytes, and
    // one byte more is refused.
    if (offset != bytes.size()) {
        error = QStringLiteral("το μέγεθος του αρχείου δεν είναι αυτό που δηλώνουν οι κεφαλίδες του");
        return false;
    }
    // The caller's pointers change only on success, so tables loaded earlier survive a bad file.
    metric = std::move(si);
    inchPound = std::move(ip);
    return true;
}
