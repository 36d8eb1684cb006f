// The chart's property table of moist air by whole degree (Data.dat in the
// program folder): two sets back to back, metric (°C, g/kg, kJ/kg) then
// inch-pound (°F, gr/lb, Btu/lb). A set is the slope of the wet-bulb lines
// (Double), the lowest and highest temperature (32-bit), then one 120-byte row
// of 15 Doubles per whole degree; little-endian, no header, no padding.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// One row of the table, for the whole degree T.
struct DataRow {
    double P2Temp = 0;     // lower end of the wet-bulb line of T as drawn: dry bulb
    double P2AbsHum = 0;   // ... and humidity
    double TempX0 = 0;     // chart x where the wet-bulb line of T reaches zero humidity
    std::array<double, 11> AbsHum{};   // humidity at dry bulb T and i * 10 % (10: saturation)
    double Enth = 0;       // enthalpy of saturated air at T
};
static_assert(sizeof(DataRow) == 120, "a table row is 15 doubles");

inline constexpr qsizetype kSetHeaderBytes = 16;
inline constexpr qsizetype kRowBytes = 120;
// Bytes of a set of n rows.
constexpr qsizetype SetBytes(qsizetype rows) { return kSetHeaderBytes + kRowBytes * rows; }

class clsDataPoints;

// The cursor on one row of a set. Each property first checks that the current
// row lies within the set and (for AbsHum) that the index lies within 0 to
// 10, else throws std::out_of_range.
class clsDataPoint {
public:
    double AbsHum(int16_t i) const { return row().AbsHum[checkedIndex(i)]; }
    void SetAbsHum(int16_t i, double v) { row().AbsHum[checkedIndex(i)] = v; }
    double Enth() const { return row().Enth; }
    void SetEnth(double v) { row().Enth = v; }
    double P2AbsHum() const { return row().P2AbsHum; }
    void SetP2AbsHum(double v) { row().P2AbsHum = v; }
    double P2Temp() const { return row().P2Temp; }
    void SetP2Temp(double v) { row().P2Temp = v; }
    double TempX0() const { return row().TempX0; }
    void SetTempX0(double v) { row().TempX0 = v; }
    int16_t Index() const { return current_; }

private:
    friend class clsDataPoints;
    void SetIndex(int16_t t) { current_ = t; }
    DataRow& row();
    const DataRow& row() const;
    static size_t checkedIndex(int16_t i);

    std::vector<DataRow> rows_;
    int16_t current_ = 0;
    int32_t minTemp_ = 0;
};

// One loaded set.
class clsDataPoints {
public:
    int32_t MinTemp() const { return minTemp_; }
    int32_t MaxTemp() const { return maxTemp_; }
    double TempVsAbsHum() const { return tempVsAbsHum_; }
    // Moves the set's one cursor to row t (not checked here) and returns it.
    clsDataPoint& Point(int16_t t)
    {
        cursor_.SetIndex(t);
        return cursor_;
    }
    // Reads one set from `bytes` at `offset` and moves `offset` behind it.
    // False, with the reason in `error`, when the bytes do not hold a whole,
    // sound set.
    bool LoadData(const QByteArray& bytes, qsizetype& offset, QString& error);

private:
    double tempVsAbsHum_ = 0;
    int32_t minTemp_ = 0;
    int32_t maxTemp_ = 0;
    clsDataPoint cursor_;
};

// The file name of the table in the program folder.
inline const QString kChartTableFile = QStringLiteral("Data.dat");

// Reads both sets from the bytes of a whole table file. False, with the
// reason in `error`, when the size is not what the headers announce or a set
// is not sound (lowest above highest temperature, values that are not finite,
// a wet-bulb slope that is not negative, wet-bulb lines that do not run down
// to the right).
bool ReadChartTable(const QByteArray& bytes, std::shared_ptr<clsDataPoints>& metric,
                    std::shared_ptr<clsDataPoints>& inchPound, QString& error);
