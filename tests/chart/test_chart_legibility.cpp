// The chart drawn for real into images, read where winter studies lie: the
// cold corner is no black block at any size, no label overlaps another or is
// crossed by a line, and the heating legs are red. The screenshots of the
// winter corner and of whole winter charts are left in the build folder.
#include "ChartFixture.h"

#include <QPainter>
#include <cmath>
#include <map>

namespace {

ChartPoint P(double db, double wb) { return {db, wb, 0, {}, {}, {}}; }

// A winter study with a cold outdoor point in the corner of the chart.
ChartProcessRecord ColdWinter(bool fahrenheit)
{
    ChartProcessRecord r;
    r.Kind = 3;
    r.N = P(-8, -9);
    r.M = P(10, 4.5);
    r.T = P(30, 13.5);
    r.S = P(30, 16.5);
    r.X = P(21, 13);
    r.ADP = P(0, 0);
    if (fahrenheit)
        for (ChartPoint* p : {&r.N, &r.M, &r.T, &r.S, &r.X, &r.ADP}) {
            p->DryBulb = p->DryBulb * 9 / 5 + 32;
            p->WetBulb = p->WetBulb * 9 / 5 + 32;
        }
    return r;
}

// A summer study with reheat.
ChartProcessRecord SummerWithReheat()
{
    ChartProcessRecord r;
    r.Kind = 2;
    r.N = P(35, 24);
    r.M = P(28, 20.1);
    r.T = P(13, 12.2);
    r.S = P(19, 14.9);
    r.X = P(25, 18.5);
    r.ADP = P(11.5, 11.5);
    return r;
}

struct Case {
    const char* name;
    ChartProcessRecord record;
    int32_t units, tmin, tmax, hmax;
    int width, height;
};

const Case kCharts[] = {
    {"summer metric 1200x800", SummerWithReheat(), 0, -13, 54, 60, 1200, 800},
    {"winter metric 1200x800", ColdWinter(false), 0, -13, 65, 60, 1200, 800},
    {"winter metric 800x600", ColdWinter(false), 0, -13, 65, 60, 800, 600},
    {"winter metric 1366x700", ColdWinter(false), 0, -13, 65, 60, 1366, 700},
    {"winter metric 1600x930", ColdWinter(false), 0, -13, 65, 60, 1600, 930},
    {"winter inch-pound 1200x800", ColdWinter(true), 1, 9, 149, 420, 1200, 800},
    {"winter inch-pound 800x600", ColdWinter(true), 1, 9, 149, 420, 800, 600},
};

bool Dark(QRgb c)
{
    // The grid's black and grey, not the red or blue of the process.
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    return std::max({r, g, b}) < 170 && std::abs(r - g) < 40 && std::abs(g - b) < 40;
}

// The box of a printed text moved a pixel inwards on every side.
QPolygonF Inner(const QPolygonF& box)
{
    const QPointF centre = box.boundingRect().center();
    QPolygonF inner;
    for (const QPointF& p : box) {
        const QLineF toCentre(p, centre);
        inner << toCentre.pointAt(std::min(0.45, 1.5 / std::max(1.0, toCentre.length())));
    }
    return inner;
}

} // namespace

// In the cold corner, between the zero-humidity line and the saturation
// curve, no column of the chart holds a run of more than three dark pixels
// (lines a few pixels apart at least), and the grid leaves most of it white.
TEST(ChartLegibility, ColdCornerIsNoBlackBlock)
{
    for (const Case& c : kCharts) {
        if (c.record.Kind != 3)
            continue;
        SCOPED_TRACE(c.name);
        PsyDrawModule m = LoadedModule();
        SetDiagramProcess(c.record, m);
        DrawnChart chart(m, c.width, c.height, c.units, c.tmin, c.tmax, c.hmax);
        ASSERT_TRUE(chart.drawn);
        clsDataPoints& d = *m.ChartData;
        const double span = c.units ? 15 : 8;   // degrees
        int dark = 0, all = 0, longest = 0;
        const int x0 = static_cast<int>(std::ceil(chart.target->PixelX(c.tmin))) + 2;
        const int x1 = static_cast<int>(chart.target->PixelX(c.tmin + span));
        for (int x = x0; x <= x1; ++x) {
            const double t = c.tmin + (x - chart.target->PixelX(c.tmin)) / (chart.target->PixelX(c.tmin + 1) - chart.target->PixelX(c.tmin));
            const auto i = static_cast<int16_t>(std::floor(t));
            const double f = t - i;
            const double sat = (1 - f) * d.Point(i).AbsHum(10) + f * d.Point(static_cast<int16_t>(i + 1)).AbsHum(10);
            const int top = static_cast<int>(chart.target->PixelY(sat)) + 3;
            const int bottom = static_cast<int>(chart.target->PixelY(0)) - 2;
            int run = 0;
            for (int y = top; y <= bottom; ++y) {
                const bool isDark = Dark(chart.image.pixel(x, y));
                run = isDark ? run + 1 : 0;
                longest = std::max(longest, run);
                dark += isDark;
                ++all;
            }
        }
        ASSERT_GT(all, 200);
        // The saturation curve itself runs on through the corner (seen with
        // the process away from it).
        PsyDrawModule summer = LoadedModule();
        ChartProcessRecord away = SummerWithReheat();
        if (c.units)
            for (ChartPoint* p : {&away.N, &away.M, &away.T, &away.S, &away.X, &away.ADP}) {
                p->DryBulb = p->DryBulb * 9 / 5 + 32;
                p->WetBulb = p->WetBulb * 9 / 5 + 32;
            }
        SetDiagramProcess(away, summer);
        DrawnChart bare(summer, c.width, c.height, c.units, c.tmin, c.tmax, c.hmax);
        for (int32_t t = c.tmin + 1; t <= c.tmin + span; ++t) {
            const QPoint at = bare.Pixel(t, d.Point(static_cast<int16_t>(t)).AbsHum(10));
            bool drawn = false;
            for (int dy = -1; dy <= 1; ++dy)
                drawn = drawn || Dark(bare.image.pixel(at.x(), at.y() + dy));
            EXPECT_TRUE(drawn) << t;
        }
        EXPECT_LE(longest, 3);
        EXPECT_LT(dark, all * 0.4) << dark << " of " << all;
    }
}

// No two texts of the chart overlap, and none is crossed by a line: where a
// text stands, every pixel of its box off its own glyphs is the background.
TEST(ChartLegibility, LabelsNeitherOverlapNorAreCrossed)
{
    for (const Case& c : kCharts) {
        SCOPED_TRACE(c.name);
        PsyDrawModule m = LoadedModule();
        SetDiagramProcess(c.record, m);
        DrawnChart chart(m, c.width, c.height, c.units, c.tmin, c.tmax, c.hmax);
        ASSERT_TRUE(chart.drawn);
        const std::vector<PrintedText>& texts = chart.target->PrintedTexts();
        ASSERT_GT(texts.size(), 60u);
        for (size_t i = 0; i < texts.size(); ++i)
            for (size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(Inner(texts[i].box).intersects(Inner(texts[j].box)))
                    << texts[i].text.toStdString() << " / " << texts[j].text.toStdString();

        const QColor back = ToQColor(chart.target->BackColor);
        for (const PrintedText& t : texts) {
            // The text alone on the background; its glyphs grown by a pixel.
            QImage alone(chart.image.size(), QImage::Format_RGB32);
            alone.fill(back);
            {
                QPainter p(&alone);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                p.setFont(t.font);
                p.setPen(Qt::black);
                p.translate(t.at);
                p.rotate(-t.angle);
                p.drawText(QPointF(0, QFontMetricsF(t.font).ascent()), t.text);
            }
            const QRect area = Inner(t.box).boundingRect().toAlignedRect() & chart.image.rect();
            const QPolygonF inner = Inner(t.box);
            int crossed = 0;
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (!inner.containsPoint(QPointF(x + 0.5, y + 0.5), Qt::OddEvenFill))
                        continue;
                    bool glyph = false;
                    for (int dy = -1; dy <= 1 && !glyph; ++dy)
                        for (int dx = -1; dx <= 1 && !glyph; ++dx) {
                            const QPoint q(x + dx, y + dy);
                            glyph = alone.rect().contains(q) && alone.pixel(q) != back.rgb();
                        }
                    if (!glyph && Dark(chart.image.pixel(x, y)))
                        ++crossed;
                }
            EXPECT_EQ(crossed, 0) << "\"" << t.text.toStdString() << "\" at " << t.at.x() << "," << t.at.y();
        }
    }
}

// The relative-humidity curves where winter outdoor air lies, on the
// maximised chart window of 1366 x 768 and 1600 x 1000 screens (with and
// without the title bar and panel) and on smaller charts: the saturation and
// 50 % curves run to the cold edge; the others join them in nested steps,
// never more than six at one dry bulb; wherever curves are drawn, no two
// neighbours (the zero-humidity line counted) lie closer than the least gap.
TEST(ChartLegibility, HumidityCurvesThinOutTowardsTheColdEdge)
{
    struct Size { int32_t units, tmin, tmax, hmax; int width, height; };
    const Size sizes[] = {{0, -13, 65, 60, 1366, 700},  {0, -13, 65, 60, 1366, 768}, {0, -13, 65, 60, 1600, 930},
                          {0, -13, 65, 60, 1600, 1000}, {0, -13, 54, 60, 800, 600},  {1, 9, 149, 420, 1200, 800}};
    for (const Size& z : sizes) {
        SCOPED_TRACE(testing::Message() << z.width << "x" << z.height << (z.units ? " inch-pound" : " metric"));
        PsyDrawModule m = LoadedModule();
        SetDiagramProcess(ColdWinter(z.units != 0), m);
        DrawnChart chart(m, z.width, z.height, z.units, z.tmin, z.tmax, z.hmax);
        ASSERT_TRUE(chart.drawn);
        const std::array<double, 11>& start = m.RhCurveStart;
        EXPECT_EQ(start[10], z.tmin);
        EXPECT_EQ(start[5], z.tmin);
        // Nested: a curve kept further into the cold is never one that
        // begins later than a curve beside it needs.
        EXPECT_LE(start[5], start[2]);
        EXPECT_EQ(start[2], start[8]);
        for (int i : {1, 3, 4, 6, 7, 9}) {
            EXPECT_LE(start[2], start[i]) << i;
            EXPECT_LT(start[i], z.units ? 45 : 7) << i;   // all nine where winter outdoor air still lies
        }
        std::map<double, int> beginning;
        for (int i = 1; i <= 9; ++i)
            if (start[i] > z.tmin)
                ++beginning[start[i]];
        for (const auto& [x, count] : beginning)
            EXPECT_LE(count, 6) << "at " << x;

        clsDataPoints& d = *m.ChartData;
        auto humidity = [&](int i, double x) {
            const auto t = static_cast<int16_t>(std::min<double>(std::floor(x), z.tmax - 1));
            const double f = x - t;
            return (1 - f) * d.Point(t).AbsHum(static_cast<int16_t>(i)) + f * d.Point(static_cast<int16_t>(t + 1)).AbsHum(static_cast<int16_t>(i));
        };
        std::vector<double> xs;
        for (int32_t t = z.tmin; t < z.tmax; ++t)
            xs.push_back(t);
        for (int i = 1; i <= 9; ++i)
            if (start[i] < z.tmax)
                xs.push_back(start[i]);
        for (double x : xs) {
            double below = chart.target->PixelY(0);
            for (int i = 1; i <= 10; ++i) {
                if (start[i] > x + 1e-9)
                    continue;
                const double y = chart.target->PixelY(humidity(i, x));
                if (y < chart.target->PixelY(z.hmax))
                    break;   // above the top edge
                EXPECT_GE(below - y, kMinCurveGapPx - 1e-6) << i * 10 << " % at " << x;
                below = y;
            }
        }
    }
}

// Cooling legs blue, heating legs red: a summer study's reheat leg (T to S)
// heats the air.
TEST(ChartLegibility, ReheatLegIsDrawnInTheHeatingColour)
{
    PsyDrawModule m = LoadedModule();
    SetDiagramProcess(SummerWithReheat(), m);
    DrawnChart chart(m, 1200, 800, 0, -13, 54, 60);
    ASSERT_TRUE(chart.drawn);
    const ChartProcessRecord& p = m.ChartProcess;
    auto along = [&](const ChartPoint& a, const ChartPoint& b, double f) {
        return chart.image.pixel(chart.Pixel(a.DryBulb + f * (b.DryBulb - a.DryBulb), a.AbsHum + f * (b.AbsHum - a.AbsHum)));
    };
    for (double f : {0.25, 0.75}) {
        const QRgb reheat = along(p.T, p.S, f);
        EXPECT_GT(qRed(reheat), 180) << f;
        EXPECT_LT(qBlue(reheat), 90) << f;
        const QRgb cooling = along(p.M, p.T, f);
        EXPECT_GT(qBlue(cooling), 180) << f;
        EXPECT_LT(qRed(cooling), 90) << f;
    }
    // The arrowhead on the middle of the reheat leg too.
    const QRgb arrow = along(p.T, p.S, 0.5);
    EXPECT_GT(qRed(arrow), 180);
}

TEST(ChartLegibility, WinterScreenshots)
{
    for (const Case& c : kCharts) {
        if (c.record.Kind != 3)
            continue;
        PsyDrawModule m = LoadedModule();
        SetDiagramProcess(c.record, m);
        QImage image(c.width, c.height, QImage::Format_RGB32);
        image.fill(ToQColor(RGB(255, 255, 240)));
        ChartTarget target(image);
        target.BackColor = RGB(255, 255, 240);
        target.Tag = QStringLiteral("11");
        ASSERT_TRUE(DrawDiagram(target, 0, c.units, c.tmin, c.tmax, c.hmax, m)) << c.name;
        target.Flush();
        const QString name = QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-'));
        SaveScreenshot(image, QStringLiteral("winter-chart-%1.png").arg(name));
        // The cold corner, twice the size.
        const int w = c.width * 2 / 5, h = c.height * 2 / 5;
        SaveScreenshot(image.copy(0, c.height - h, w, h).scaled(2 * w, 2 * h),
                       QStringLiteral("winter-corner-%1.png").arg(name));
        // The winter outdoor points, four times the size: from the cold edge
        // some twenty degrees on, up to the saturation humidity there.
        const double span = c.units ? 36 : 20;
        const int left = static_cast<int>(target.PixelX(c.tmin)) - 4;
        const int right = static_cast<int>(target.PixelX(c.tmin + span));
        const int top = static_cast<int>(target.PixelY(m.ChartData->Point(static_cast<int16_t>(c.tmin + span)).AbsHum(10))) - 4;
        const int bottom = static_cast<int>(target.PixelY(0)) + 4;
        SaveScreenshot(image.copy(left, top, right - left, bottom - top).scaled(4 * (right - left), 4 * (bottom - top)),
                       QStringLiteral("winter-outdoor-%1.png").arg(name));
    }
}
