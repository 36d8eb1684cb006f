// The chart's property table: the file layout, the row cursor, the checks on
// a damaged file, and the generated numbers against the psychrometric kernel.
#include "ChartFixture.h"
#include "chart/ChartTable.h"
#include "chart/PsyDraw.h"
#include "psychro/Psychro.h"
#include "psychro/Units.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

void PutDouble(QByteArray& out, double v)
{
    char b[8];
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    qToLittleEndian(bits, b);
    out.append(b, 8);
}

void PutLong(QByteArray& out, int32_t v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// A set of rows first..last whose values tell where they come from: row T has
// saturation humidity 30 + T + 100 * set and wet-bulb intercept T + 50.
QByteArray MakeSet(double slope, int32_t first, int32_t last, int set)
{
    QByteArray out;
    PutDouble(out, slope);
    PutLong(out, first);
    PutLong(out, last);
    for (int32_t t = first; t <= last; ++t) {
        PutDouble(out, t + 50.0);
        PutDouble(out, 0);
        PutDouble(out, t + 50.0);
        for (int i = 0; i <= 10; ++i)
            PutDouble(out, (30.0 + t + 100 * set) * i / 10.0);
        PutDouble(out, t * 2.0);
    }
    return out;
}

double ReadDoubleAt(const QByteArray& b, qsizetype at)
{
    const quint64 bits = qFromLittleEndian<quint64>(b.constData() + at);
    double v;
    std::memcpy(&v, &bits, 8);
    return v;
}

} // namespace

TEST(ChartTable, LayoutOfTheGeneratedFile)
{
    const QByteArray bytes = GeneratedTable();
    // Metric -23..65 °C (89 rows), then inch-pound -10..150 °F (161 rows).
    ASSERT_EQ(bytes.size(), SetBytes(89) + SetBytes(161));
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 8), -23);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 12), 65);
    const qsizetype second = SetBytes(89);
    EXPECT_EQ(second, 16 + 120 * 89);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + second + 8), -10);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + second + 12), 150);

    PsyDrawModule m = LoadedModule();
    // Field offsets in a row: TempX0 at 16, AbsHum(i) at 24 + 8 i, Enth at 112.
    const qsizetype row20 = 16 + 120 * (20 - -23);
    clsDataPoint& p = m.ChartDataSI->Point(20);
    EXPECT_EQ(ReadDoubleAt(bytes, row20 + 16), p.TempX0());
    EXPECT_EQ(ReadDoubleAt(bytes, row20 + 24 + 8 * 5), p.AbsHum(5));
    EXPECT_EQ(ReadDoubleAt(bytes, row20 + 112), p.Enth());
    EXPECT_EQ(ReadDoubleAt(bytes, second), m.ChartDataIP->TempVsAbsHum());
}

TEST(ChartTable, SecondSetBeginsBehindTheFirst)
{
    // A first set of -20..60 holds 81 rows; the second begins at byte 9736.
    const QByteArray first = MakeSet(-1.0, -20, 60, 0);
    ASSERT_EQ(first.size(), 9736);
    PsyDrawModule m;
    ASSERT_TRUE(LoadDiagramDataFrom(first + MakeSet(-2.0, 0, 3, 1), m).isEmpty());
    EXPECT_EQ(m.ChartDataSI->MinTemp(), -20);
    EXPECT_EQ(m.ChartDataSI->MaxTemp(), 60);
    EXPECT_EQ(m.ChartDataIP->TempVsAbsHum(), -2.0);
    EXPECT_EQ(m.ChartDataIP->Point(2).AbsHum(10), 132.0);
    EXPECT_EQ(m.ChartDataSI->Point(60).AbsHum(10), 90.0);
    EXPECT_EQ(m.ChartLightColor, RGB(192, 192, 192));
    EXPECT_EQ(m.ChartDarkColor, RGB(128, 128, 128));
}

TEST(ChartTable, OneCursorPerSetAndCheckedAccess)
{
    PsyDrawModule m;
    ASSERT_TRUE(LoadDiagramDataFrom(MakeSet(-1.0, -20, 60, 0) + MakeSet(-2.0, 0, 3, 1), m).isEmpty());
    clsDataPoints& set = *m.ChartDataSI;
    clsDataPoint& a = set.Point(5);
    clsDataPoint& b = set.Point(7);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.Index(), 7);
    EXPECT_EQ(a.Enth(), 14.0);

    EXPECT_THROW(set.Point(7).AbsHum(11), std::out_of_range);
    EXPECT_THROW(set.Point(7).AbsHum(-1), std::out_of_range);
    EXPECT_THROW(set.Point(61).TempX0(), std::out_of_range);
    EXPECT_THROW(set.Point(-21).SetEnth(1), std::out_of_range);
    EXPECT_NO_THROW(set.Point(60).AbsHum(10));

    // Loading again gives new sets: what was set before is gone.
    set.Point(10).SetP2Temp(999);
    ASSERT_TRUE(LoadDiagramDataFrom(MakeSet(-1.0, -20, 60, 0) + MakeSet(-2.0, 0, 3, 1), m).isEmpty());
    EXPECT_EQ(m.ChartDataSI->Point(10).P2Temp(), 60.0);
}

TEST(ChartTable, DamagedFilesAreRefusedWithAReason)
{
    const QByteArray good = MakeSet(-1.0, -20, 60, 0) + MakeSet(-2.0, 0, 3, 1);
    QByteArray nan = good;
    {
        const double v = std::nan("");
        std::memcpy(nan.data() + 16 + 120 * 3 + 24 + 80, &v, 8);
    }
    QByteArray huge;
    PutDouble(huge, -1.0);
    PutLong(huge, -30000);
    PutLong(huge, 30000);
    huge += QByteArray(240, '\0');
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"header only", good.left(10)},
        {"short by one byte", good.left(good.size() - 1)},
        {"one byte too many", good + QByteArray(1, '\0')},
        {"second set missing", MakeSet(-1.0, -20, 60, 0)},
        {"lowest above highest", MakeSet(-1.0, 60, -20, 0) + MakeSet(-2.0, 0, 3, 1)},
        {"wet-bulb slope not negative", MakeSet(0.5, -20, 60, 0) + MakeSet(-2.0, 0, 3, 1)},
        {"a value that is no number", nan},
        {"headers announcing far more rows", huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PsyDrawModule m = LoadedModule();
        const QString reason = LoadDiagramDataFrom(c.bytes, m);
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(m.ChartDataSI, nullptr);
        EXPECT_EQ(m.ChartDataIP, nullptr);
        EXPECT_FALSE(m.ChartReady);
    }
}

TEST(ChartTable, MissingFileIsRefused)
{
    TestFolder folder;
    PsyDrawModule m;
    EXPECT_FALSE(LoadDiagramData(m).isEmpty());
    EXPECT_EQ(m.ChartDataSI, nullptr);
    WriteFileBytes(folder.file(kChartTableFile), GeneratedTable());
    EXPECT_TRUE(LoadDiagramData(m).isEmpty());
    EXPECT_TRUE(ChartTableCovers(m, 0, -13, 65));
    EXPECT_TRUE(ChartTableCovers(m, 1, 9, 149));
    EXPECT_FALSE(ChartTableCovers(m, 0, -13, 66));
    EXPECT_FALSE(ChartTableCovers(m, 1, -11, 100));
}

// The inch-pound set against the kernel: saturation humidities from the
// saturation table, each relative humidity a fraction of its vapour pressure,
// the enthalpy of saturated air, and straight wet-bulb lines.
TEST(ChartTable, InchPoundSetIsTheKernelsMoistAir)
{
    PsyDrawModule m = LoadedModule();
    clsDataPoints& ip = *m.ChartDataIP;
    const double k = ip.TempVsAbsHum();
    for (int t = -10; t <= 150; ++t) {
        SCOPED_TRACE(t);
        clsDataPoint& row = ip.Point(static_cast<int16_t>(t));
        const float ps = psychro::kSaturation[static_cast<size_t>(t + 10)];
        EXPECT_NEAR(row.AbsHum(10), 7000.0 * psychro::HumidityRatio(ps), 1e-9);
        EXPECT_NEAR(row.AbsHum(5), 7000.0 * psychro::HumidityRatio(0.5f * ps), 1e-3);
        EXPECT_EQ(row.AbsHum(0), 0.0);
        EXPECT_NEAR(row.Enth(), psychro::Enthalpy(static_cast<float>(t), psychro::HumidityRatio(ps)), 1e-9);
        EXPECT_NEAR(row.TempX0(), t - row.AbsHum(10) * k, 1e-9);
        for (int16_t i = 1; i <= 10; ++i)
            EXPECT_GT(row.AbsHum(i), row.AbsHum(i - 1));
    }
}

// The metric set is the same air in °C, g/kg and the program's kJ/kg.
TEST(ChartTable, MetricSetMatchesTheInchPoundSet)
{
    PsyDrawModule m = LoadedModule();
    clsDataPoints& si = *m.ChartDataSI;
    clsDataPoints& ip = *m.ChartDataIP;
    EXPECT_NEAR(si.TempVsAbsHum(), ip.TempVsAbsHum() * 5 / 9 * 7, 1e-12);
    // 20 °C is 68 °F, 40 °C is 104 °F: whole degrees of both sets.
    for (const auto& [c, f] : {std::pair{20, 68}, std::pair{40, 104}, std::pair{-5, 23}}) {
        SCOPED_TRACE(c);
        const double satF = ip.Point(static_cast<int16_t>(f)).AbsHum(10);
        const double enthF = ip.Point(static_cast<int16_t>(f)).Enth();
        clsDataPoint& row = si.Point(static_cast<int16_t>(c));
        EXPECT_NEAR(row.AbsHum(10), satF / 7.0, 1e-9);
        EXPECT_NEAR(row.Enth(), enthF * psychro::kKcalkgPerBtulb * psychro::kKjPerKcal, 1e-6);
    }
    // Saturated air at 20 °C holds 14.7 g/kg.
    EXPECT_NEAR(si.Point(20).AbsHum(10), 14.7, 0.05);
}

// The chart's straight wet-bulb lines stay close to Carrier's equation over
// the design range: a state drawn by its wet bulb lands within 2 % of the
// humidity the calculation gives it (states of at least 20 grains per pound).
TEST(ChartTable, WetBulbLinesFollowCarrier)
{
    PsyDrawModule m = LoadedModule();
    clsDataPoints& ip = *m.ChartDataIP;
    for (int wb = 40; wb <= 85; wb += 5) {
        for (int depression : {0, 5, 10, 20, 30}) {
            SCOPED_TRACE(testing::Message() << wb << " " << depression);
            const float db = static_cast<float>(wb + depression);
            const float ps = psychro::kSaturation[static_cast<size_t>(wb + 10)];
            const double carrier = 7000.0 * psychro::HumidityRatio(psychro::Carrier(db, static_cast<float>(wb), ps));
            clsDataPoint& row = ip.Point(static_cast<int16_t>(wb));
            const double x0 = row.TempX0(), sat = row.AbsHum(10);
            const double chart = (x0 - db) * sat / (x0 - wb);
            if (carrier >= 20) {
                EXPECT_NEAR(chart, carrier, 0.02 * carrier);
            }
        }
    }
}
