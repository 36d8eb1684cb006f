// The chart drawing: range rules, the process drawn where its states lie,
// clipping at the frame, vertical legs, the read-out at known points, and the
// screenshots of the chart in both unit systems.
#include "ChartFixture.h"
#include "chart/ChartReadout.h"
#include "psychro/Psychro.h"
#include "psychro/Units.h"
#include "shell/Numbers.h"
#include "StudyTestSupport.h"

#include <cmath>

namespace {

// Pixels are compared with these values exactly, alpha included. Kinds 1 and 2 are expected in
// blue, Kind 3 in red.
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kRed = 0xffe00000;

// A state given by dry and wet bulb. Its humidity stays zero here, so tests that need it must read
// the point from the module's ChartProcess after the drawing.
ChartPoint P(double db, double wb) { return {db, wb, 0, {}, {}, {}}; }

// A summer study with mixing and reheat (metric).
ChartProcessRecord MixingWithReheat()
{
    ChartProcessRecord r;
    r.Kind = 2;
    r.N = P(35, 24);
    r.M = P(28, 20.1);
    r.T = P(13, 12.2);
    r.S = P(17, 13.9);
    r.X = P(25, 18.5);
    r.ADP = P(11.5, 11.5);
    return r;
}

// A 100 % fresh-air study without reheat: the mixing point is the outdoor air
// and the supply point the coil leaving point.
ChartProcessRecord FreshAir100()
{
    ChartProcessRecord r;
    r.Kind = 1;
    // Shared states give two legs without length, N to M and T to S, which the drawing has to cope
    // with.
    r.N = r.M = P(35, 24);
    r.T = r.S = P(14, 13.5);
    r.X = P(25, 18.5);
    r.ADP = P(12, 12);
    return r;
}

// A winter study: heating, then humidifying at constant dry bulb.
ChartProcessRecord WinterHeating()
{
    ChartProcessRecord r;
    r.Kind = 3;
    r.N = P(0, -2);
    r.M = P(14, 8.5);
    r.T = P(32, 15);
    // S keeps T's dry bulb of 32, which makes this leg vertical; the arrowhead test asserts that
    // equality before it relies on it.
    r.S = P(32, 18.5);
    r.X = P(20, 13);
    // A Kind 3 process has no ADP point to check, so DrawnPoints leaves this value out.
    r.ADP = P(0, 0);
    return r;
}

// The same process in °F (the chart's inch-pound units).
ChartProcessRecord InFahrenheit(ChartProcessRecord r)
{
    // The record was passed by value, so the caller's metric one stays as it was. ADP is converted
    // even where it is not drawn. For example, 35 °C becomes 95 °F.
    for (ChartPoint* p : {&r.N, &r.M, &r.T, &r.S, &r.X, &r.ADP}) {
        p->DryBulb = psychro::FahrenheitFromCelsius(p->DryBulb);
        p->WetBulb = psychro::FahrenheitFromCelsius(p->WetBulb);
    }
    return r;
}

// Lists the points to look for on the chart: Kind 1 leaves out S, which equals T there, Kind 2 has
// all six, and Kind 3 leaves out ADP. The pointers lead into the record passed in, so it must
// outlive the list and must not be a temporary.
std::vector<const ChartPoint*> DrawnPoints(const ChartProcessRecord& r)
{
    std::vector<const ChartPoint*> points = {&r.N, &r.M, &r.T, &r.X};
    if (r.Kind > 1)
        points.push_back(&r.S);
    if (r.Kind < 3)
        points.push_back(&r.ADP);
    return points;
}

} // namespace

TEST(DrawDiagram, EachProcessPointLandsOnThePixelOfItsState)
{
    const struct {
        const char* name;
        ChartProcessRecord record;
        int32_t units, tmin, tmax, hmax;
        QRgb colour;
    } cases[] = {
        {"mixing with reheat", MixingWithReheat(), 0, -13, 54, 60, kBlue},
        {"100 % fresh air", FreshAir100(), 0, -13, 54, 60, kBlue},
        {"winter heating", WinterHeating(), 0, -13, 65, 60, kRed},
        {"mixing with reheat, °F", InFahrenheit(MixingWithReheat()), 1, 9, 129, 420, kBlue},
        {"winter heating, °F", InFahrenheit(WinterHeating()), 1, 9, 149, 420, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drawing writes its range and state into the module, so a new one per case keeps the
        // cases independent.
        PsyDrawModule m = LoadedModule();
        SetDiagramProcess(c.record, m);
        DrawnChart chart(m, 1200, 800, c.units, c.tmin, c.tmax, c.hmax);
        ASSERT_TRUE(chart.drawn);
        // The points are taken from the module and not from the case, whose humidities are still
        // zero.
        const ChartProcessRecord& drawn = m.ChartProcess;
        for (const ChartPoint* p : DrawnPoints(drawn)) {
            SCOPED_TRACE(p->DryBulb);
            EXPECT_EQ(chart.At(p->DryBulb, p->AbsHum), c.colour);
            // The state read back under that point: its own dry bulb, and its
            // wet bulb within the wet-bulb search's tolerance (0.005 inHg).
            const ChartReadoutValues v = ReadOutValues(m, static_cast<float>(p->DryBulb), static_cast<float>(p->AbsHum));
            ASSERT_TRUE(v.WetBulb.has_value());
            EXPECT_NEAR(*v.WetBulb, p->WetBulb, 0.1);
        }
        // Humidities lie under the saturation curve and above zero.
        for (const ChartPoint* p : DrawnPoints(drawn)) {
            EXPECT_GT(p->AbsHum, 0);
            const ChartReadoutValues v = ReadOutValues(m, static_cast<float>(p->DryBulb), static_cast<float>(p->AbsHum));
            // Relative humidity is optional and may be absent for a state. The small allowance is
            // for states on the curve itself, such as an ADP with dry and wet bulb both 11.5,
            // where rounding can pass 100.
            if (v.RelHum) {
                EXPECT_LE(*v.RelHum, 100.0 + 1e-3);
            }
        }
    }
}

// The chart places a state at the humidity the calculations give it
// (Carrier's equation), and reads back there the moist air's enthalpy.
TEST(DrawDiagram, ProcessStatesAgreeWithThePsychrometricKernel)
{
    PsyDrawModule m = LoadedModule();
    // The kernel calculates in °F, so the process is converted first and the chart drawn in
    // inch-pound units; the states then need no further conversion.
    const ChartProcessRecord record = InFahrenheit(MixingWithReheat());
    SetDiagramProcess(record, m);
    DrawnChart chart(m, 1200, 800, 1, 9, 129, 420);
    ASSERT_TRUE(chart.drawn);
    for (const ChartPoint* p : DrawnPoints(m.ChartProcess)) {
        SCOPED_TRACE(p->DryBulb);
        const float db = static_cast<float>(p->DryBulb), wb = static_cast<float>(p->WetBulb);
        // The saturation pressure at the wet bulb goes into Carrier's equation, which gives the
        // vapour pressure at the dry bulb, and from that comes the humidity in pounds per pound.
        // The factor 7000 below turns it into the chart's grains per pound.
        const float w = psychro::HumidityRatio(psychro::Carrier(db, wb, psychro::FindSatPressure(wb)));
        EXPECT_NEAR(p->AbsHum, 7000.0 * w, 1e-3);
        const ChartReadoutValues v = ReadOutValues(m, db, static_cast<float>(p->AbsHum));
        EXPECT_NEAR(v.Enthalpy, psychro::Enthalpy(db, w), 1e-3);
    }
}

// A requested range is used when its minimum lies below its maximum; otherwise the stored one is
// kept, and if that is empty too, the whole table is taken. The result is cut to the table, so
// -40..90 becomes -23..65. A humidity limit of zero gives 50 or 350 by unit system, and 1000 is
// cut to the table's top of 204.
TEST(DrawDiagram, RangeAndHumidityLimit)
{
    const struct {
        const char* name;
        int32_t units, storedMin, storedMax, tmin, tmax, hmax;
        int32_t wantMin, wantMax, wantHumMax;
    } cases[] = {
        {"requested range", 0, 0, 0, -13, 54, 60, -13, 54, 60},
        {"none requested, stored kept", 0, -5, 40, 0, 0, 0, -5, 40, 50},
        {"none requested, none stored", 0, 0, 0, 0, 0, 0, -23, 65, 50},
        {"reversed request, stored kept", 0, 0, 30, 40, 10, 0, 0, 30, 50},
        {"beyond the table", 0, 0, 0, -40, 90, 0, -23, 65, 50},
        {"humidity above the table's top", 0, 0, 0, -13, 54, 1000, -13, 54, 204},
        {"inch-pound default humidity", 1, 0, 0, 9, 129, 0, 9, 129, 350},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PsyDrawModule m = LoadedModule();
        SetDiagramProcess(MixingWithReheat(), m);
        // The stored limits must be set before the chart is built, because the drawing reads them
        // and then replaces them with the range it used.
        m.ChartTmin = c.storedMin;
        m.ChartTmax = c.storedMax;
        DrawnChart chart(m, 1000, 700, c.units, c.tmin, c.tmax, c.hmax);
        EXPECT_EQ(m.ChartTmin, c.wantMin);
        EXPECT_EQ(m.ChartTmax, c.wantMax);
        EXPECT_EQ(m.ChartHumMax, c.wantHumMax);
        EXPECT_EQ(m.ChartXmax, c.units ? 1476 : 204);   // saturation at the table's top, rounded
        EXPECT_EQ(m.ChartTempUnit, c.units ? "F" : "C");
        EXPECT_EQ(m.ChartHumUnit, c.units ? "Grain/Lb" : "gr/Kg");
        EXPECT_EQ(m.ChartEnthUnit, c.units ? "Btu/Lb" : "KJ/Kg");
    }
}

TEST(DrawDiagram, WetBulbLinesEndAtTheRightEdge)
{
    PsyDrawModule m = LoadedModule();
    DrawnChart chart(m, 1000, 700, 0, -13, 54, 60);
    ASSERT_TRUE(chart.drawn);
    for (int16_t t : {-13, 10, 30, 54}) {
        clsDataPoint& row = m.ChartData->Point(t);
        const double x0 = row.TempX0(), sat = row.AbsHum(10);
        // A wet-bulb line runs from (t, sat) down to (x0, 0). If x0 lies within the range, it ends
        // on the bottom edge. Otherwise it is cut at 54, where similar triangles give the height.
        // For t = 54 both differences are equal, so the end is the saturation point itself.
        if (x0 <= 54) {
            EXPECT_EQ(row.P2Temp(), x0);
            EXPECT_EQ(row.P2AbsHum(), 0);
        } else {
            EXPECT_EQ(row.P2Temp(), 54);
            EXPECT_NEAR(row.P2AbsHum(), (x0 - 54) * sat / (x0 - t), 1e-9);
        }
    }
    // The frame: the bottom edge in the fore colour, the right edge up to the top.
    EXPECT_EQ(chart.At(20, 0), 0xff000000);
    EXPECT_EQ(chart.At(54, 30), 0xff000000);
}

// A supply point beyond the chart's range (a winter study drawn on the
// summer range, or a state far off any chart) is cut at the frame: nothing of
// the process lies beyond it.
TEST(DrawDiagram, ProcessOutsideTheFrameIsClipped)
{
    // The four cases are a dry bulb a little past the edge at 54, one far past it, a dry bulb in
    // range with an absurd wet bulb, and a state that is no number at all.
    const std::pair<double, double> supplies[] = {{62, 27}, {1e6, 30}, {40, 1e6}, {std::nan(""), std::nan("")}};
    for (const auto& [db, wb] : supplies) {
        SCOPED_TRACE(testing::Message() << db << " " << wb);
        PsyDrawModule m = LoadedModule();
        ChartProcessRecord r = WinterHeating();
        // Only S is replaced. The other states stay in range, so part of the process must still
        // appear.
        r.S = P(db, wb);
        SetDiagramProcess(r, m);
        DrawnChart chart(m, 1200, 800, 0, -13, 54, 60);
        ASSERT_TRUE(chart.drawn);
        const QPoint edge = chart.Pixel(54, 0);
        // Columns more than one pixel right of the frame count as beyond. The colour test is a
        // threshold rather than equality with kRed, so blended shades of the line are caught as
        // well.
        int beyond = 0, inside = 0;
        for (int y = 0; y < chart.image.height(); ++y) {
            for (int x = 0; x < chart.image.width(); ++x) {
                const bool red = qRed(chart.image.pixel(x, y)) > 150 && qGreen(chart.image.pixel(x, y)) < 100;
                (x > edge.x() + 1 ? beyond : inside) += red;
            }
        }
        EXPECT_EQ(beyond, 0);
        // Without this lower bound a chart that left the process out altogether would pass the
        // clipping check.
        EXPECT_GT(inside, 100);
    }
}

// A leg between two states of equal dry bulb gets its arrowhead like any other.
TEST(DrawDiagram, VerticalLegHasItsArrowhead)
{
    // T and S share their dry bulb: the humidifier leg runs straight up.
    PsyDrawModule m = LoadedModule();
    const ChartProcessRecord vertical = WinterHeating();
    ASSERT_EQ(vertical.T.DryBulb, vertical.S.DryBulb);
    SetDiagramProcess(vertical, m);
    DrawnChart chart(m, 1200, 800, 0, -13, 65, 60);
    ASSERT_TRUE(chart.drawn);
    const ChartProcessRecord& d = m.ChartProcess;
    const QPoint t = chart.Pixel(d.T.DryBulb, d.T.AbsHum);
    const QPoint s = chart.Pixel(d.S.DryBulb, d.S.AbsHum);
    // The arrowhead is looked for halfway along the leg, in the eleven rows around this one.
    const int mid = (t.y() + s.y()) / 2;
    // Red pixels across the leg, row by row: the line alone is two pixels
    // wide; around the middle the arrowhead widens it.
    auto width = [&](int y) {
        // Counts exact red in the 21 columns centred on T's column. S has the same column, so the
        // window fits the whole leg.
        int red = 0;
        for (int x = t.x() - 10; x <= t.x() + 10; ++x)
            red += chart.image.pixel(x, y) == kRed;
        return red;
    };
    int widest = 0;
    for (int y = mid - 5; y <= mid + 5; ++y)
        widest = std::max(widest, width(y));
    EXPECT_GE(widest, 5);
    // A control row near the quarter point, where the line runs alone. Image rows grow downwards
    // and T is the lower end, so adding 3 moves away from the arrowhead. With T at row 500 and S
    // at row 400, mid would be 450 and this row 478.
    EXPECT_LE(width((t.y() + mid) / 2 + 3), 3);
}

TEST(DrawDiagram, TooSmallTargetDrawsNothing)
{
    PsyDrawModule m = LoadedModule();
    // The table is loaded here, so the size alone is the reason for the refusal. Below it is the
    // other way round: 800 by 600 is large enough, but no table is loaded.
    DrawnChart tiny(m, 90, 60, 0, -13, 54, 60);
    EXPECT_FALSE(tiny.drawn);
    EXPECT_FALSE(m.ChartReady);

    PsyDrawModule none;
    DrawnChart unloaded(none, 800, 600, 0, -13, 54, 60);
    EXPECT_FALSE(unloaded.drawn);
}

TEST(DrawDiagram, UnitCaptionsOnlyForTheChartWindow)
{
    for (const QString& name : {kChartWindowName, QStringLiteral("Printer")}) {
        PsyDrawModule m = LoadedModule();
        QImage image(900, 600, QImage::Format_RGB32);
        ChartTarget target(image);
        target.Name = name;
        // Declared inside the loop, so it starts empty for both names and stays empty if the
        // callback is not called. The callback holds it by reference, so it has to live until
        // DrawDiagram has returned.
        QStringList captions;
        target.SetUnitCaptions = [&](const QString& d, const QString& w, const QString& h, const QString& e) {
            captions = {d, w, h, e};
        };
        ASSERT_TRUE(DrawDiagram(target, 0, 1, 9, 129, 420, m));
        if (name == kChartWindowName)
            EXPECT_EQ(captions, QStringList({"Θερμοκρασία Ξηρού Θεμομέτρου, °F", "Θερμοκρασία Υγρού Θερμομέτρου, °F",
                                             "Απόλυτη Υγρασία, Grain/Lb", "Ενθαλπία, Btu/Lb"}));
        else
            EXPECT_TRUE(captions.isEmpty());
    }
}

// ---------------------------------------------------------------- read-out

TEST(ChartReadout, KnownPoints)
{
    // The expected texts use a decimal comma, as in "20,0".
    UseGreekSeparators();
    PsyDrawModule m = LoadedModule();
    DrawnChart chart(m, 1200, 800, 0, -13, 54, 60);
    ASSERT_TRUE(chart.drawn);
    clsDataPoints& d = *m.ChartData;
    // The value is copied out at once because the set has a single row cursor; asking for row 30
    // in the table below moves it away from row 20.
    const float sat20 = static_cast<float>(d.Point(20).AbsHum(10));
    // A null humidity text means that it is not compared. The edges lie in °F: -23.5 °C is -10.3
    // °F, just under the first row at -10, and 60 °C is 140 °F, past the summer limit of 130 but
    // within the winter limit of 150. AbsHum(5) belongs to half the saturation pressure, hence
    // 50%.
    const struct {
        const char* name;
        bool winter;
        float x, y;
        const char *db, *wb, *w, *rh;
    } cases[] = {
        {"on the saturation curve", false, 20, sat20, "20,0", "20,0", "14,7", "100%"},
        {"just above saturation", false, 20, sat20 + 0.05f, "20,0", "---", nullptr, "---"},
        {"zero humidity", false, 10, 0, "10,0", "0,6", "0,0", "---"},
        {"left of the kernel's table (-10 °F)", false, -23.5f, 0.2f, "-23,5", "---", "0,2", "---"},
        {"below zero humidity", false, 20, -1, "20,0", "---", "-1,0", "---"},
        {"beyond the summer table (130 °F)", false, 60, 10, "60,0", "---", "10,0", "---"},
        {"within the winter table (150 °F)", true, 60, 10, "60,0", "27,7", "10,0", "8%"},
        {"half saturated at 30 °C", false, 30, static_cast<float>(d.Point(30).AbsHum(5)), "30,0", "22,0", nullptr, "50%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Switches the upper temperature limit of the read-out. The same point at 60 °C and 10
        // g/kg gives dashes in summer, and a wet bulb of 27.7 with 8% in winter.
        m.WinterStudy = c.winter;
        const ChartReadoutTexts t = ReadOutTexts(ReadOutValues(m, c.x, c.y));
        EXPECT_EQ(t.TempD, QString::fromUtf8(c.db));
        EXPECT_EQ(t.TempW, QString::fromUtf8(c.wb));
        if (c.w) {
            EXPECT_EQ(t.AbsHum, QString::fromUtf8(c.w));
        }
        EXPECT_EQ(t.RelHum, QString::fromUtf8(c.rh));
        EXPECT_FALSE(t.Enth.isEmpty());
    }
}

// Along the saturation curve the read-out enthalpy is the table's enthalpy of
// saturated air (the moist air's own, which the results show).
TEST(ChartReadout, EnthalpyOnTheSaturationCurve)
{
    for (int32_t units : {0, 1}) {
        PsyDrawModule m = LoadedModule();
        DrawnChart chart(m, 1200, 800, units, units ? 9 : -13, units ? 129 : 54, units ? 420 : 60);
        ASSERT_TRUE(chart.drawn);
        clsDataPoints& d = *m.ChartData;
        // The two limits are nearly the same temperature, as 38 °C is 100.4 °F. In steps of 3 from
        // the chart's minimum, the metric run goes from -13 to exactly 38 and the inch-pound run
        // from 9 to 99.
        const int32_t top = static_cast<int32_t>(std::floor(units ? 100 : 38));
        for (int32_t t = m.ChartTmin; t <= top; t += 3) {
            SCOPED_TRACE(testing::Message() << units << " " << t);
            const double enth = d.Point(static_cast<int16_t>(t)).Enth();
            const double sat = d.Point(static_cast<int16_t>(t)).AbsHum(10);
            const ChartReadoutValues v = ReadOutValues(m, static_cast<float>(t), static_cast<float>(sat));
            EXPECT_NEAR(v.Enthalpy, enth, 0.005);
        }
    }
}

TEST(ChartReadout, PixelToChartAndBack)
{
    PsyDrawModule m = LoadedModule();
    DrawnChart chart(m, 1200, 800, 1, 9, 129, 420);
    ASSERT_TRUE(chart.drawn);
    const ChartTarget& t = *chart.target;
    // Two of the pixels are opposite corners of the 1200 by 800 image, (0, 0) and (1199, 799). The
    // chart values are narrowed to float, so Pixel must absorb that rounding to return exactly the
    // starting pixel.
    for (const QPoint px : {QPoint(0, 0), QPoint(300, 200), QPoint(1199, 799), QPoint(640, 512)}) {
        const float x = static_cast<float>(t.ScaleLeft() + px.x() * t.ScaleWidth() / 1200);
        const float y = static_cast<float>(t.ScaleTop() + px.y() * t.ScaleHeight() / 800);
        EXPECT_EQ(chart.Pixel(x, y), px);
    }
}

// ---------------------------------------------------------------- screenshots

TEST(ChartScreenshots, BothUnitSystemsAndWinter)
{
    const struct {
        const char* file;
        ChartProcessRecord record;
        int32_t units, tmin, tmax, hmax;
    } shots[] = {
        {"chart-metric.png", MixingWithReheat(), 0, -13, 54, 60},
        {"chart-english.png", InFahrenheit(MixingWithReheat()), 1, 9, 129, 420},
        {"chart-winter-metric.png", WinterHeating(), 0, -13, 65, 60},
        {"chart-fresh-air-small.png", FreshAir100(), 0, -13, 54, 60},
    };
    // The pictures are saved for looking at and are not compared with stored ones; what can fail
    // here is the drawing itself.
    for (const auto& s : shots) {
        PsyDrawModule m = LoadedModule();
        SetDiagramProcess(s.record, m);
        // The file name chooses the size: a name containing "small" gives 800 by 600, the others
        // 1200 by 800.
        const bool small = QString::fromLatin1(s.file).contains("small");
        QImage image(small ? 800 : 1200, small ? 600 : 800, QImage::Format_RGB32);
        image.fill(ToQColor(RGB(255, 255, 240)));
        ChartTarget target(image);
        // The same colour as the fill above, so the areas the drawing clears match the rest of the
        // picture.
        target.BackColor = RGB(255, 255, 240);
        target.Tag = QStringLiteral("11");
        ASSERT_TRUE(DrawDiagram(target, 0, s.units, s.tmin, s.tmax, s.hmax, m)) << s.file;
        target.Flush();
        SaveScreenshot(image, QString::fromLatin1(s.file));
    }
}
