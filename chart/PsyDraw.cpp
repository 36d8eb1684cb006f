#include "PsyDraw.h"

#include "chart/ChartReadout.h"
#include "chart/DrawSurface.h"
#include "chart/TextInAngle.h"
#include "platform/Folders.h"

#include <QFile>
#include <QLineF>
#include <QPolygonF>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

PsyDrawModule PsyDraw;

namespace {

// The largest table file read; the real one is some 30 KB.
constexpr qint64 kMaxTableBytes = 1 << 20;
// The most ticks the enthalpy scale draws.
constexpr int kMaxEnthalpyTicks = 10000;

// The least distance in pixels between two wet-bulb lines and between two
// labels of the chart: where they would come closer, lines and labels are
// thinned to round values.
constexpr double kMinLineGapPx = 4;
constexpr double kMinLabelGapPx = 6;
// The round steps, in degrees, at which thinned wet-bulb lines and labels are kept.
constexpr int32_t kRoundSteps[] = {1, 2, 5, 10, 20, 50};

// Whether t is a whole multiple of step (negative t too).
bool MultipleOf(int32_t t, int32_t step) { return t % step == 0; }

// Whether the segment from a to b runs through (or inside) the polygon.
bool Crosses(const QLineF& segment, const QPolygonF& polygon)
{
    if (polygon.containsPoint(segment.p1(), Qt::OddEvenFill) || polygon.containsPoint(segment.p2(), Qt::OddEvenFill))
        return true;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QLineF edge(polygon[i], polygon[(i + 1) % polygon.size()]);
        if (segment.intersects(edge) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

QString Zeros(const QString& like) { return QString(like.size(), QLatin1Char('0')); }
double Atn1() { return std::atan(1.0); }

} // namespace

// ------------------------------------------------------------------ table

QString LoadDiagramDataFrom(const QByteArray& bytes, PsyDrawModule& m)
{
    m.ChartDataSI.reset();
    m.ChartDataIP.reset();
    m.ChartData.reset();
    m.ChartReady = false;
    QString error;
    if (!ReadChartTable(bytes, m.ChartDataSI, m.ChartDataIP, error)) {
        m.ChartDataSI.reset();
        m.ChartDataIP.reset();
        return error;
    }
    m.ChartLightColor = RGB(192, 192, 192);
    m.ChartDarkColor = RGB(128, 128, 128);
    return {};
}

QString LoadDiagramData(PsyDrawModule& m)
{
    QFile file(platform::ProgramFolder() + QLatin1Char('/') + kChartTableFile);
    if (!file.open(QIODevice::ReadOnly)) {
        LoadDiagramDataFrom({}, m);
        return QStringLiteral("το αρχείο δεν βρέθηκε ή δεν ανοίγει");
    }
    if (file.size() > kMaxTableBytes) {
        LoadDiagramDataFrom({}, m);
        return QStringLiteral("το αρχείο είναι μεγαλύτερο από όσο δηλώνουν οι κεφαλίδες του");
    }
    return LoadDiagramDataFrom(file.readAll(), m);
}

bool ChartTableCovers(const PsyDrawModule& m, int32_t units, int32_t tmin, int32_t tmax)
{
    const clsDataPoints* set = units != 0 ? m.ChartDataIP.get() : m.ChartDataSI.get();
    return set && set->MinTemp() <= tmin && tmax <= set->MaxTemp();
}

void SetDiagramProcess(const ChartProcessRecord& record, PsyDrawModule& m) { m.ChartProcess = record; }

// ------------------------------------------------------------------ steps

int32_t GetScaleStep(double v)
{
    QString step = QStringLiteral("1");
    // Ten digits are the most a 32-bit step holds.
    while (v > 1 && step.size() < 10) {
        if (step.front() == QLatin1Char('1')) {
            step[0] = QLatin1Char('2');
            v /= 2;
        } else if (step.front() == QLatin1Char('2')) {
            step[0] = QLatin1Char('5');
            v /= 2.5;
        } else {
            step[0] = QLatin1Char('0');
            step.prepend(QLatin1Char('1'));
            v /= 2;
        }
    }
    return step.toInt();
}

int32_t MinorScaleStep(int32_t major)
{
    if (major <= 1)
        return 1;
    const QChar first = QString::number(major).front();
    if (first == QLatin1Char('5'))
        return major / 5;
    return major / 2;
}

int32_t OverlaySizeUnit(int32_t width) { return static_cast<int32_t>(RoundEven(width * 0.002)); }

// ------------------------------------------------------------------ the drawing

namespace {

// The drawing of one chart: the module, the surface, the table and the
// drawing quantities shared by every step.
class ChartDrawing {
public:
    ChartDrawing(PsyDrawModule& m, ifcDrawItem& s) : m_(m), s_(s), t_(s.Obj()), data_(*m.ChartData) {}

    bool Draw(int32_t tmin, int32_t tmax, int32_t hmax, int32_t defaultHumMax);

private:
    double sat(int32_t t) { return data_.Point(static_cast<int16_t>(t)).AbsHum(10); }
    double rh(int i, int32_t t) { return data_.Point(static_cast<int16_t>(t)).AbsHum(static_cast<int16_t>(i)); }
    double k() const { return data_.TempVsAbsHum(); }
    double tw(const QString& text) const { return s_.TextWidth(text); }
    void PrintAt(const QString& text, double x, double y)
    {
        s_.SetCurrentX(x);
        s_.SetCurrentY(y);
        t_.Print(text);
    }

    void SetRange(int32_t tmin, int32_t tmax, int32_t hmax, int32_t defaultHumMax);
    void WetBulbEnds();
    bool CoordinateSystem();
    bool TopCrossing();
    void TemperatureAxis();
    void HumidityAxis();
    void ThinWetBulbLines();
    bool LineShown(int32_t t) const { return lineShown_[static_cast<size_t>(t - tmin_)] != 0; }
    void DryAndWetBulbLines();
    void EnthalpyScale();
    void WetBulbLabels();
    // The label of the relative-humidity curve of i * 10 %: its text, width
    // and top-left corner.
    struct RhLabel {
        QString text;
        double width = 0, x = 0, y = 0;
    };
    RhLabel RelativeHumidityLabel(int i);
    std::array<double, 11> CurveStarts();
    void Curves();
    void WetBulbTitle();
    void PrintEnthalpyLabels(const std::vector<QPolygonF>& keepClear);
    // The box of a text printed at (x, y) (its top-left corner) at an angle,
    // in pixels of the target.
    QPolygonF TextBox(const QString& text, double x, double y, double angle) const;
    QPointF Pixel(double x, double y) const { return {t_.PixelX(x), t_.PixelY(y)}; }
    bool ClearOfTexts(const QPolygonF& box, const std::vector<QLineF>& lines) const;
    void Overlay();
    void ProcessHumidity(ChartPoint& p);
    void Label(const QString& text, const ChartPoint& p, int placement);
    void Arrowhead(double x0, double y0, double x1, double y1);

    PsyDrawModule& m_;
    ifcDrawItem& s_;
    ChartTarget& t_;
    clsDataPoints& data_;

    int32_t tmin_ = 0, tmax_ = 0;
    double hmax_ = 0;
    double W_ = 0, H_ = 0;
    double th_ = 0, dx_ = 0, dy_ = 0, r_ = 0, thy_ = 0, sx_ = 0, p3x_ = 0, p3y_ = 0, xR_ = 0;
    double tsatTop_ = 0;
    double labelStepWidth_ = 0;   // the widest temperature label in degrees
    double w7_ = 0, dy0_ = 0;
    // Wet-bulb labels: the last one printed, for the title's pointer.
    double prevTop_ = 0, prevX_ = 0, lastW_ = 0;
    int32_t sz_ = 0;
    // The whole degrees whose wet-bulb line is drawn (index t - tmin_).
    std::vector<char> lineShown_;
    // The labels of the enthalpy scale, printed last, clear of the wet-bulb title.
    struct PendingText {
        QString text;
        double x = 0, y = 0;
    };
    std::vector<PendingText> enthalpyLabels_;
    double enthalpyAngle_ = 0;
};

bool ChartDrawing::Draw(int32_t tmin, int32_t tmax, int32_t hmax, int32_t defaultHumMax)
{
    SetRange(tmin, tmax, hmax, defaultHumMax);
    if (tmax_ <= tmin_ || hmax_ <= 0)
        return false;
    WetBulbEnds();
    if (!CoordinateSystem() || !TopCrossing())
        return false;
    ThinWetBulbLines();
    TemperatureAxis();
    HumidityAxis();
    s_.PrintRotatedText(90, QStringLiteral("Απόλυτη Υγρασία σε ") + m_.ChartHumUnit, xR_ + sx_ / 2, 0);
    DryAndWetBulbLines();
    EnthalpyScale();
    WetBulbLabels();
    Curves();
    WetBulbTitle();
    // Bottom and right edges.
    s_.LineFrom(false, tmin_, 0, false, tmax_, 0, kForeColor, 0);
    s_.LineTo(true, 0, hmax_, kForeColor, 0);
    Overlay();
    return true;
}

void ChartDrawing::SetRange(int32_t tmin, int32_t tmax, int32_t hmax, int32_t defaultHumMax)
{
    if (!(tmin == 0 && tmax == 0) && tmax > tmin) {
        m_.ChartTmin = tmin;
        m_.ChartTmax = tmax;
    } else if (!(m_.ChartTmax > m_.ChartTmin)) {
        m_.ChartTmin = data_.MinTemp();
        m_.ChartTmax = data_.MaxTemp();
    }
    m_.ChartTmin = std::max(m_.ChartTmin, data_.MinTemp());
    m_.ChartTmax = std::min(m_.ChartTmax, data_.MaxTemp());
    m_.ChartXmax = static_cast<int32_t>(RoundEven(sat(data_.MaxTemp())));
    m_.ChartHumMax = hmax > 0 ? std::min(hmax, m_.ChartXmax) : defaultHumMax;
    tmin_ = m_.ChartTmin;
    tmax_ = m_.ChartTmax;
    hmax_ = m_.ChartHumMax;
}

void ChartDrawing::WetBulbEnds()
{
    for (int32_t t = tmin_; t <= tmax_; ++t) {
        clsDataPoint& row = data_.Point(static_cast<int16_t>(t));
        const double x0 = row.TempX0();
        const double s = row.AbsHum(10);
        if (x0 <= tmax_) {
            row.SetP2AbsHum(0);
            row.SetP2Temp(x0);
        } else {
            row.SetP2AbsHum((x0 - tmax_) * s / (x0 - t));
            row.SetP2Temp(tmax_);
        }
    }
}

bool ChartDrawing::CoordinateSystem()
{
    W_ = RoundEven(s_.ScaleWidth());
    H_ = RoundEven(s_.ScaleHeight());
    const double wT = RoundEven(std::max(tw(Zeros(QString::number(tmin_)) + QLatin1Char(' ')),
                                         tw(Zeros(QString::number(tmax_)) + QLatin1Char(' '))));
    const double w11 = RoundEven(tw(QStringLiteral("00000000000")));
    const double wX = RoundEven(tw(Zeros(QString::number(m_.ChartHumMax)) + QLatin1Char(' ')));
    th_ = RoundEven(s_.TextHeight(QStringLiteral("0")));
    const double ws = tw(QStringLiteral(" "));
    const double across = (W_ - w11 - wX) - ws - 1.4 * th_;
    const double down = H_ - 5 * th_ * 1.3;
    if (!(across > 0) || !(down > 0) || !(th_ > 0))
        return false;
    dx_ = (tmax_ - tmin_) / across;
    dy_ = hmax_ / down;
    r_ = dx_ / dy_;
    thy_ = th_ * dy_;
    sx_ = tw(QStringLiteral(" ")) * dx_;
    p3x_ = 3 * dx_;
    p3y_ = 3 * dy_;
    s_.SetScaleWidth(W_ * dx_);
    s_.SetScaleHeight(-H_ * dy_);
    s_.SetScaleLeft(tmin_ - w11 * dx_);
    s_.SetScaleTop(-s_.ScaleHeight() - 2 * thy_ * 1.3);
    xR_ = tmax_ + wX * dx_;
    labelStepWidth_ = wT * dx_;
    return true;
}

bool ChartDrawing::TopCrossing()
{
    for (int32_t t = tmin_ + 1; t <= tmax_; ++t) {
        const double s = sat(t);
        if (s > hmax_) {
            const double below = sat(t - 1);
            tsatTop_ = t - (s - hmax_) / (s - below);
            return sat(tmin_) < hmax_;
        }
    }
    // The saturation curve leaves through the right edge: the enthalpy scale,
    // laid from the curve's bottom to its top crossing, has no upper end.
    return false;
}

void ChartDrawing::TemperatureAxis()
{
    int32_t step = 1;
    double width = labelStepWidth_;
    while (width > 1 && step < (1 << 20)) {
        step *= 2;
        width /= 2;
    }
    for (int32_t t = tmin_; t <= tmax_ - 1; t += step) {
        const QString text = QString::number(t);
        PrintAt(text, t - tw(text) / 2, -0.2 * thy_);
    }
    PrintAt(QStringLiteral("Θερμοκρασία Ξηρού Θερμομέτρου σε °") + m_.ChartTempUnit, tmin_, -1.2 * thy_);
}

void ChartDrawing::HumidityAxis()
{
    const int32_t step = GetScaleStep(thy_);
    int32_t tc = tmin_;
    for (int32_t h = 0; h <= hmax_; h += step) {
        const QString text = QString::number(h);
        PrintAt(text, xR_ - tw(text), h + thy_ - p3x_);
        if (tc >= tmax_)
            continue;
        double x1 = tmin_ - 1;
        double a = sat(tc);
        while (true) {
            const double b = sat(tc + 1);
            if (a >= h) {
                x1 = tmin_;
                break;
            }
            if (b > h) {
                x1 = tc + (h - a) / (b - a);
                break;
            }
            ++tc;
            if (tc == tmax_) {
                x1 = tmin_ - 1;
                break;
            }
            a = b;
        }
        if (x1 >= tmin_ && h > 0)
            s_.LineFrom(false, x1, h, false, tmax_, h, m_.ChartLightColor, 0);
    }
}

// The wet-bulb lines are parallel: two of them lie apart, across the lines,
// by the pixels between their zero-humidity ends times the sine of their
// angle on screen. A line is drawn where it keeps kMinLineGapPx from the
// line drawn before it and its degree is a multiple of the least round step
// that keeps that distance there; so where the lines crowd (the cold end of
// the chart) every second, fifth or tenth one is drawn.
void ChartDrawing::ThinWetBulbLines()
{
    const double kx = 1 / std::abs(dx_), ky = 1 / std::abs(dy_);
    const double sine = ky / std::hypot(k() * kx, ky);
    auto x0 = [&](int32_t t) {
        return data_.Point(static_cast<int16_t>(std::clamp(t, data_.MinTemp(), data_.MaxTemp()))).TempX0();
    };
    auto gap = [&](int32_t a, int32_t b) { return std::abs(x0(b) - x0(a)) * kx * sine; };
    lineShown_.assign(static_cast<size_t>(tmax_ - tmin_ + 1), 0);
    bool any = false;
    int32_t last = tmin_;
    for (int32_t t = tmin_; t <= tmax_ - 1; ++t) {
        int32_t step = 1;
        for (int32_t candidate : kRoundSteps) {
            step = candidate;
            if (gap(t, t + candidate) >= kMinLineGapPx)
                break;
        }
        if (!MultipleOf(t, step) || (any && gap(last, t) < kMinLineGapPx))
            continue;
        lineShown_[static_cast<size_t>(t - tmin_)] = 1;
        last = t;
        any = true;
    }
}

void ChartDrawing::DryAndWetBulbLines()
{
    double lastY = 0;
    for (int32_t t = tmin_; t <= tmax_ - 1; ++t) {
        const double s = sat(t);
        clsDataPoint& row = data_.Point(static_cast<int16_t>(t));
        const double p2t = row.P2Temp(), p2w = row.P2AbsHum(), x0 = row.TempX0();
        if (s <= hmax_) {
            s_.LineFrom(false, t, 0, true, 0, s, m_.ChartLightColor, 0);
            if (s > lastY && LineShown(t)) {
                lastY = s_.CurrentY() + 1 / k() + thy_ / 3;
                s_.LineTo(false, p2t, p2w, m_.ChartDarkColor, 0);
            }
        } else {
            s_.LineFrom(false, t, 0, false, t, hmax_, m_.ChartLightColor, 0);
            const double x = t + (x0 - t) * (s - hmax_) / s;
            s_.SetCurrentX(x);
            s_.SetCurrentY(hmax_);
            if (x < tmax_ && LineShown(t))
                s_.LineTo(false, p2t, p2w, m_.ChartDarkColor, 0);
        }
    }
}

void ChartDrawing::EnthalpyScale()
{
    const double satMin = sat(tmin_);
    m_.EnthScaleSlope = (tsatTop_ - tmin_) / (hmax_ - satMin);
    const double a = std::atan(r_ / m_.EnthScaleSlope);
    const double ca = std::cos(a), sa = std::sin(a);
    m_.EnthTickSlope = (1 / std::tan(a + 2 * Atn1())) * r_;
    enthalpyAngle_ = a * 45 / Atn1();
    s_.SetTextAngle(enthalpyAngle_);

    const int32_t iT = static_cast<int32_t>(std::floor(tsatTop_));
    const double f = tsatTop_ - iT;
    const double enthMin = data_.Point(static_cast<int16_t>(tmin_)).Enth();
    const double e0 = data_.Point(static_cast<int16_t>(iT)).Enth();
    const double e1 = data_.Point(static_cast<int16_t>(iT + 1)).Enth();
    const double etop = (1 - f) * e0 + f * e1;
    m_.EnthScalePerX = (etop - enthMin) / (tsatTop_ - tmin_);

    const QString widest = Zeros(QString::number(RoundEven(e1))) + QLatin1Char(' ');
    const int32_t major = GetScaleStep(tw(widest) * ca * m_.EnthScalePerX);
    const int32_t minor = MinorScaleStep(major);

    w7_ = tw(QStringLiteral("0000000"));
    dy0_ = -w7_ / k();
    m_.EnthScaleZeroX = tsatTop_ - w7_ - etop / m_.EnthScalePerX;
    s_.LineFrom(false, tmin_ - w7_, satMin + dy0_, false, tsatTop_ - w7_, hmax_ + dy0_, kForeColor, 0);
    s_.LineTo(false, tsatTop_, hmax_, m_.ChartDarkColor, 0);
    m_.EnthScaleX0 = (tmin_ - w7_) - (satMin + dy0_) * m_.EnthScaleSlope;

    PrintAt(QStringLiteral("Ενθαλπία σε ") + m_.ChartEnthUnit, tmin_,
            (tmin_ - m_.EnthScaleX0) / m_.EnthScaleSlope + 4 * thy_ / ca);

    double n = (std::floor(enthMin) + 1) / minor;
    if (n != std::floor(n))
        n = std::floor(n) + 1;
    auto e = static_cast<int64_t>(RoundEven(n * minor));
    double x = e / m_.EnthScalePerX + m_.EnthScaleZeroX;
    double y = (x - m_.EnthScaleX0) / m_.EnthScaleSlope;
    const double o26 = -(thy_ * 2.6 * sa) * r_;
    const double o15 = thy_ * 1.5 * sa * r_;
    const double ex = minor / m_.EnthScalePerX;
    for (int i = 0; hmax_ + dy0_ > y && i < kMaxEnthalpyTicks; ++i) {
        double tick;
        if (e % major == 0) {
            const QString text = QString::number(e);
            const double hw = -tw(text) / 2;
            enthalpyLabels_.push_back({text, x + o26 + hw * ca, o26 / m_.EnthTickSlope + y + hw * sa / r_});
            tick = -o15;
        } else {
            tick = -o15 * 0.6;
        }
        s_.LineFrom(false, x, y, true, tick, tick / m_.EnthTickSlope, kForeColor, 0);
        x += ex;
        y += ex / m_.EnthScaleSlope;
        e += minor;
    }
    s_.SetTextAngle(0);
}

void ChartDrawing::WetBulbLabels()
{
    prevTop_ = -hmax_;
    prevX_ = tmin_ - 10;
    lastW_ = 0;
    const double dyl = -2 * dy_;
    // The saturation curve's label sits under the top edge, centred where the
    // curve meets it: a wet-bulb label reaching into that row left of it
    // would be printed under it.
    const double rhRowBottom = hmax_ - p3y_ - thy_;
    const double rhLabelLeft = tsatTop_ - tw(QStringLiteral("100%")) / 2 - sx_;
    // The box of the label of a degree (chart units) and the pixels between two boxes.
    struct Box {
        double left, right, bottom, top;
    };
    auto boxOf = [&](int32_t t) {
        const double s0 = sat(std::min(t, tmax_));
        const double wl = tw(QString::number(t));
        const double off = (thy_ / 2 + dyl) * k() + wl / 2;
        return Box{t + off - wl, t + off, s0 + dyl, s0 + thy_ + dyl};
    };
    auto apart = [&](const Box& a, const Box& b) {
        const double across = std::max(a.left - b.right, b.left - a.right) / std::abs(dx_);
        const double up = std::max(a.bottom - b.top, b.bottom - a.top) / std::abs(dy_);
        return std::max(across, up);
    };
    // The saturation humidity between whole degrees.
    auto satAt = [&](double x) {
        const double lo = std::clamp(std::floor(x), static_cast<double>(tmin_), static_cast<double>(tmax_ - 1));
        const auto i = static_cast<int32_t>(lo);
        return sat(i) + (x - lo) * (sat(i + 1) - sat(i));
    };
    struct Shown {
        int32_t t;
        double left, bottom;
        QString text;
    };
    std::vector<Shown> shown;
    double lastY = 0;
    bool printed = false;
    Box prev{};
    for (int32_t t = tmin_; t <= tmax_ - 1; ++t) {
        const double s0 = sat(t);
        if (s0 <= lastY || !LineShown(t))
            continue;
        lastY = s0 + 1 / k() + thy_ / 3;
        if (s0 >= hmax_)
            break;
        const QString text = QString::number(t);
        const double wl = tw(text);
        const double off = (thy_ / 2 + dyl) * k() + wl / 2;
        const Box box = boxOf(t);
        // Labels are kept at the round degrees of the least step that keeps
        // them kMinLabelGapPx apart here, and never come closer than that to
        // the label printed before.
        int32_t step = 1;
        for (int32_t candidate : kRoundSteps) {
            step = candidate;
            if (apart(box, boxOf(t + candidate)) >= kMinLabelGapPx)
                break;
        }
        const bool suppressed = !MultipleOf(t, step) || (printed && apart(prev, box) < kMinLabelGapPx) ||
                                (s0 + thy_ + dyl > rhRowBottom && t + off > rhLabelLeft);
        const double d = ((t - m_.EnthScaleX0) - s0 * m_.EnthScaleSlope) / (std::abs(m_.EnthScaleSlope / k()) + 1);
        s_.LineFrom(false, t, s0, false, t - d, s0 - d / k(), m_.ChartDarkColor, 0);
        if (suppressed)
            continue;
        // Where the saturation curve is nearly flat it would clip the label's
        // lower right corner: the label stands a pixel above the curve there.
        const double bottom = std::max(s0 + dyl, satAt(t + off) + std::abs(dy_));
        shown.push_back({t, t + off - wl, bottom, text});
        prevX_ = t + off;
        prevTop_ = bottom + thy_;
        lastW_ = wl;
        prev = box;
        printed = true;
    }
    // The labels over every guide line, each on its own background.
    for (const Shown& l : shown) {
        const double wl = tw(l.text);
        s_.LineFrom(false, l.left + wl, l.bottom - dyl, true, -wl, thy_ + dyl, t_.BackColor, 2);
        s_.SetCurrentX(l.left);
        s_.SetCurrentY(l.bottom + thy_);
        t_.Print(l.text);
    }
}

ChartDrawing::RhLabel ChartDrawing::RelativeHumidityLabel(int i)
{
    RhLabel label;
    label.text = QString::number(i * 10) + QLatin1Char('%');
    label.width = tw(label.text);
    // Where the curve meets the top edge, if it does.
    bool crossed = false;
    double crossX = 0;
    for (int32_t t = tmin_ + 1; t <= tmax_ && !crossed; ++t) {
        const double y = rh(i, t);
        if (y > hmax_) {
            const double y0 = rh(i, t - 1);
            crossX = (t - 1) + (hmax_ - y0) / (y - y0);
            crossed = true;
        }
    }
    const double rightmost = std::floor(tmax_ - label.width / 2 - p3y_);
    label.x = crossX - label.width / 2;
    label.y = hmax_ - p3y_;
    if (!crossed || !(rightmost >= label.x)) {
        const auto tl = static_cast<int32_t>(rightmost);
        label.x = tl - label.width / 2;
        label.y = rh(i, std::clamp(tl, tmin_, tmax_)) + thy_ / 2;
    }
    return label;
}

// Where the air holds little water (the cold end) the relative-humidity
// curves crowd together; like the wet-bulb lines they thin out there in
// nested steps, so that no two curves drawn beside each other (the
// zero-humidity line and the saturation curve counted) come closer than
// kMinCurveGapPx: the saturation and 50 % curves run to the cold edge, the
// 20 % and 80 % curves join them where all five lie that far apart, and the
// others where all eleven do. So no curve starts where all the others do.
// Returns the dry bulb where each curve (index i: i * 10 %) begins: ChartTmin,
// a point between two whole degrees, or infinity when it is not drawn.
std::array<double, 11> ChartDrawing::CurveStarts()
{
    const double needed = kMinCurveGapPx * std::abs(dy_);
    // The least gap between neighbours of the curves `set` at the degree t.
    auto gap = [&](const std::vector<int>& set, int32_t t) {
        double least = std::numeric_limits<double>::infinity(), below = 0;
        for (int i : set) {
            const double y = rh(i, t);
            least = std::min(least, y - below);
            below = y;
        }
        return least;
    };
    // Between two whole degrees the least gap is at least the straight line
    // between its values there (each gap runs straight, their least bends
    // down), so the point found on that line keeps the gap.
    auto levelStart = [&](const std::vector<int>& set) {
        if (gap(set, tmin_) >= needed)
            return static_cast<double>(tmin_);
        for (int32_t t = tmin_ + 1; t <= tmax_; ++t) {
            const double a = gap(set, t - 1), b = gap(set, t);
            if (b >= needed)
                return (t - 1) + (needed - a) / (b - a);
        }
        return std::numeric_limits<double>::infinity();
    };
    std::array<double, 11> start;
    start.fill(std::numeric_limits<double>::infinity());
    start[10] = tmin_;
    double level = tmin_;
    for (const std::vector<int>& set : {std::vector<int>{5, 10}, std::vector<int>{2, 5, 8, 10},
                                        std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}) {
        level = std::max(level, levelStart(set));
        for (int i : set)
            start[static_cast<size_t>(i)] = std::min(start[static_cast<size_t>(i)], level);
    }
    return start;
}

void ChartDrawing::Curves()
{
    // Where the curves crowd under the top edge their labels would cover one
    // another: the saturation curve keeps its label, and each drier curve's
    // label is printed only where it stays clear of the labels kept so far.
    std::array<RhLabel, 11> labels;
    std::array<bool, 11> shown{};
    for (int i = 10; i >= 1; --i) {
        labels[i] = RelativeHumidityLabel(i);
        const RhLabel& l = labels[i];
        shown[i] = true;
        for (int j = i + 1; j <= 10; ++j) {
            const RhLabel& o = labels[j];
            if (shown[j] && l.x < o.x + o.width + sx_ / 2 && o.x < l.x + l.width + sx_ / 2 && l.y - thy_ < o.y &&
                o.y - thy_ < l.y)
                shown[i] = false;
        }
    }

    m_.RhCurveStart = CurveStarts();
    s_.LineFrom(false, tmin_, 0, false, tmin_, sat(tmin_), kForeColor, 0);
    for (int i = 1; i <= 10; ++i) {
        const double first = m_.RhCurveStart[static_cast<size_t>(i)];
        if (!(first < tmax_))
            continue;
        // The curve begins between two whole degrees where its gap is reached.
        const auto below = static_cast<int32_t>(std::floor(first));
        const double f = first - below;
        s_.PointSet(first, (1 - f) * rh(i, below) + f * rh(i, std::min(below + 1, tmax_)), kForeColor);
        for (int32_t t = below + 1; t <= tmax_; ++t) {
            double x = t;
            double y = rh(i, t);
            const bool crossed = y > hmax_;
            if (crossed) {
                const double y0 = s_.CurrentY();
                x = (t - 1) + (hmax_ - y0) / (y - y0);
                y = hmax_;
            }
            s_.LineTo(false, x, y, kForeColor, 0);
            if (crossed) {
                s_.LineTo(false, tmax_, hmax_, kForeColor, 0);
                break;
            }
        }
        const bool whole = first == tmin_;
        if (!shown[i])
            continue;
        const RhLabel& l = labels[i];
        if (!whole && l.x < first)
            continue;   // the curve begins right of where its label would stand
        s_.LineFrom(false, l.x + l.width, l.y - thy_, true, -l.width, thy_, t_.BackColor, 2);
        t_.Print(l.text);
    }
}

QPolygonF ChartDrawing::TextBox(const QString& text, double x, double y, double angle) const
{
    QTransform turn;
    turn.translate(std::round(t_.PixelX(x)), std::round(t_.PixelY(y)));
    turn.rotate(-angle);
    const double w = std::abs(t_.XToPixels(tw(text)));
    const double h = std::abs(t_.YToPixels(s_.TextHeight(text)));
    return turn.map(QPolygonF(QRectF(0, 0, w, h)));
}

bool ChartDrawing::ClearOfTexts(const QPolygonF& box, const std::vector<QLineF>& lines) const
{
    const QRectF frame(0, 0, t_.PixelWidth(), t_.PixelHeight());
    if (!frame.contains(box.boundingRect()))
        return false;
    for (const PrintedText& text : t_.PrintedTexts()) {
        if (text.box.intersects(box))
            return false;
        for (const QLineF& line : lines)
            if (Crosses(line, text.box))
                return false;
    }
    return true;
}

// The wet-bulb title in the top margin with a pointer down to the last
// wet-bulb label printed: left of the label as usual, or right of it where
// the pointer would run through a label there. Where neither keeps clear of
// every label the title stands alone. The enthalpy labels give way to it.
void ChartDrawing::WetBulbTitle()
{
    s_.SetTextAngle(0);
    const QString title = QStringLiteral("Θερμοκρασία Υγρού Θερμομέτρου σε °") + m_.ChartTempUnit;
    const double width = tw(title);
    const double centre = prevX_ - lastW_ / 2;
    const double yt = s_.ScaleTop() - thy_ / 2;
    const double ym = yt - thy_ / 2;
    const double tipY = prevTop_ + 0.2 * thy_;
    const QPointF tip(centre, tipY);
    struct Layout {
        double titleX;
        std::vector<QPointF> pointer;   // chart units, from the title to the tip
    };
    const double xr = centre - 20 * sx_;
    const Layout left{xr - width,
                      {{xr + 2 * sx_, ym}, {xr + 16 * sx_, ym}, {centre, ym - 4 * sx_ / r_}, tip}};
    const double rightEdge = s_.ScaleLeft() + s_.ScaleWidth() - sx_;
    const double xl = std::min(centre + 20 * sx_, rightEdge - width);
    const Layout right{xl, {{xl - 2 * sx_, ym}, {centre + 4 * sx_, ym}, {centre, ym - 4 * sx_ / r_}, tip}};
    auto segments = [&](const Layout& l) {
        std::vector<QLineF> lines;
        for (size_t i = 0; i + 1 < l.pointer.size(); ++i)
            lines.emplace_back(Pixel(l.pointer[i].x(), l.pointer[i].y()),
                               Pixel(l.pointer[i + 1].x(), l.pointer[i + 1].y()));
        // The two strokes of the arrowhead.
        lines.emplace_back(Pixel(centre - 6 * dx_, tipY + 6 * dy_), Pixel(centre, tipY));
        lines.emplace_back(Pixel(centre, tipY), Pixel(centre + 7 * dx_, tipY + 7 * dy_));
        return lines;
    };
    const Layout* chosen = nullptr;
    if (ClearOfTexts(TextBox(title, left.titleX, yt, 0), segments(left)))
        chosen = &left;
    else if (xl - 2 * sx_ >= centre + 4 * sx_ && ClearOfTexts(TextBox(title, right.titleX, yt, 0), segments(right)))
        chosen = &right;

    const double titleX = chosen ? chosen->titleX : left.titleX;
    std::vector<QPolygonF> keepClear = {TextBox(title, titleX, yt, 0)};
    PrintAt(title, titleX, yt);
    if (chosen) {
        const std::vector<QPointF>& p = chosen->pointer;
        s_.LineFrom(false, p[0].x(), p[0].y(), false, p[1].x(), p[1].y(), kForeColor, 0);
        for (size_t i = 2; i < p.size(); ++i)
            s_.LineTo(false, p[i].x(), p[i].y(), kForeColor, 0);
        s_.LineFrom(true, -6 * dx_, 6 * dy_, true, 6 * dx_, -6 * dy_, kForeColor, 0);
        s_.LineTo(true, 7 * dx_, 7 * dy_, kForeColor, 0);
        for (const QLineF& line : segments(*chosen)) {
            // A line as a thin box of its own, for the labels to keep clear of.
            const QPointF across = QLineF(QPointF(), QPointF(-line.dy(), line.dx())).unitVector().p2() * 2.0;
            keepClear.push_back(QPolygonF({line.p1() + across, line.p2() + across, line.p2() - across,
                                           line.p1() - across}));
        }
    }
    PrintEnthalpyLabels(keepClear);
}

void ChartDrawing::PrintEnthalpyLabels(const std::vector<QPolygonF>& keepClear)
{
    s_.SetTextAngle(enthalpyAngle_);
    for (const PendingText& label : enthalpyLabels_) {
        const QPolygonF box = TextBox(label.text, label.x, label.y, enthalpyAngle_);
        if (std::none_of(keepClear.begin(), keepClear.end(), [&](const QPolygonF& p) { return p.intersects(box); }))
            PrintAt(label.text, label.x, label.y);
    }
    s_.SetTextAngle(0);
}

// ------------------------------------------------------------------ process overlay

enum Placement { kRight, kLeftCentred, kLeftAbove, kLeftBelow, kAbove, kBelow };

void ChartDrawing::ProcessHumidity(ChartPoint& p) { p.AbsHum = StateHumidity(m_, p); }

void ChartDrawing::Label(const QString& text, const ChartPoint& p, int placement)
{
    const double w = tw(text);
    double x = p.DryBulb - 2 * sx_ - w;
    double y = p.AbsHum;
    switch (placement) {
    case kRight: x = p.DryBulb + 2 * sx_; break;
    case kLeftCentred: y = p.AbsHum + thy_ / 2; break;
    case kLeftAbove: y = p.AbsHum + 1.2 * thy_; break;
    case kLeftBelow: y = p.AbsHum - thy_ / 2; break;
    case kAbove: x = p.DryBulb - w / 2; y = p.AbsHum + 1.5 * thy_; break;
    case kBelow: x = p.DryBulb - w / 2; y = p.AbsHum - thy_ / 2; break;
    }
    // A letter stands where it falls inside the frame and clear of the
    // chart's texts: at its own place if it can, else at the first of the
    // other places around its point that is.
    auto inside = [&](double lx, double ly) {
        return lx >= tmin_ && lx + w <= tmax_ && ly - thy_ >= 0 && ly <= hmax_;
    };
    auto clear = [&](double lx, double ly) {
        // The letter's background is cleared a few pixels beyond its box.
        const QPolygonF box(TextBox(text, lx, ly, 0).boundingRect().adjusted(-2, -1, 4, 4));
        return std::none_of(t_.PrintedTexts().begin(), t_.PrintedTexts().end(),
                            [&](const PrintedText& other) { return other.box.intersects(box); });
    };
    if (!(inside(x, y) && clear(x, y))) {
        const std::pair<double, double> around[] = {
            {p.DryBulb - w / 2, p.AbsHum + 1.5 * thy_}, {p.DryBulb - w / 2, p.AbsHum - thy_ / 2},
            {p.DryBulb + 2 * sx_, p.AbsHum + thy_ / 2},  {p.DryBulb - 2 * sx_ - w, p.AbsHum + thy_ / 2},
            {p.DryBulb + 2 * sx_, p.AbsHum + 1.2 * thy_}, {p.DryBulb - 2 * sx_ - w, p.AbsHum + 1.2 * thy_},
            {p.DryBulb + 2 * sx_, p.AbsHum - thy_ / 2},  {p.DryBulb - 2 * sx_ - w, p.AbsHum - thy_ / 2},
            {p.DryBulb - w / 2, p.AbsHum + 2.5 * thy_},  {p.DryBulb + 4 * sx_, p.AbsHum + 1.5 * thy_},
            {p.DryBulb - 4 * sx_ - w, p.AbsHum + 1.5 * thy_}};
        // Failing those, the first inside the frame.
        bool placed = false;
        for (bool mustBeClear : {true, false})
            for (const auto& [lx, ly] : around)
                if (!placed && inside(lx, ly) && (!mustBeClear || clear(lx, ly))) {
                    x = lx;
                    y = ly;
                    placed = true;
                }
    }
    s_.SetCurrentX(x);
    s_.SetCurrentY(y);
    s_.PrintText(text);
}

void ChartDrawing::Arrowhead(double x0, double y0, double x1, double y1)
{
    const ChartColor fill = t_.FillColor;
    const int16_t fillStyle = t_.FillStyle;
    t_.FillColor = t_.ForeColor;
    t_.FillStyle = 0;
    const double adx = std::abs(dx_), ady = std::abs(dy_);
    const double cx = ((x1 + x0) / 2 - s_.ScaleLeft()) / adx;
    const double cy = (s_.ScaleTop() - (y1 + y0) / 2) / ady;
    const double ddx = (x1 - x0) / adx;
    const double ddy = (y1 - y0) / ady;
    // The direction of travel on screen, whichever way the leg runs (a
    // vertical leg included); a leg of no length has none.
    if ((ddx != 0 || ddy != 0) && std::isfinite(ddx) && std::isfinite(ddy)) {
        const double alpha = std::atan2(ddy, ddx);
        const double ax = 2 * sz_ * std::cos(alpha), ay = 2 * sz_ * std::sin(alpha);
        const double bx = sz_ * std::cos(alpha + 2 * Atn1()), by = sz_ * std::sin(alpha + 2 * Atn1());
        // A corner far outside the target (a state far off the chart) is held
        // to a whole-pixel range the polygon can take; the frame cuts it anyway.
        auto pixel = [](double v) { return static_cast<int32_t>(HeldPixel(v)); };
        std::vector<PolygonPoint> q(3);
        const double q0x = RoundEven(cx + ax), q0y = RoundEven(cy - ay);
        const double q1x = RoundEven(q0x - 2 * ax + bx), q1y = RoundEven(q0y + 2 * ay - by);
        const double q2x = RoundEven(q1x - 2 * bx), q2y = RoundEven(q1y + 2 * by);
        q[0] = {pixel(q0x), pixel(q0y)};
        q[1] = {pixel(q1x), pixel(q1y)};
        q[2] = {pixel(q2x), pixel(q2y)};
        for (PolygonPoint& c : q)
            s_.SetOriginalXY(c.x, c.y);
        DrawPolygon(t_, q, 3, 0);
    }
    t_.FillColor = fill;
    t_.FillStyle = fillStyle;
}

void ChartDrawing::Overlay()
{
    ChartProcessRecord& pr = m_.ChartProcess;
    for (ChartPoint* p : {&pr.N, &pr.M, &pr.T, &pr.S, &pr.X, &pr.ADP})
        ProcessHumidity(*p);
    const int32_t kind = pr.Kind;
    sz_ = OverlaySizeUnit(s_.OriginalWidth());
    const ChartColor colour = kind == 3 ? kHeatingColour : kCoolingColour;
    auto same = [](const ChartPoint& a, const ChartPoint& b) {
        return a.DryBulb == b.DryBulb && a.WetBulb == b.WetBulb;
    };
    const bool sameTS = same(pr.T, pr.S), sameXM = same(pr.X, pr.M), sameXS = same(pr.X, pr.S),
               sameMN = same(pr.M, pr.N);

    t_.DrawWidth = 2;
    t_.FillStyle = 0;
    t_.FillColor = t_.ForeColor = colour;
    bool tagIsNumber = false;
    const double size = t_.Tag.toDouble(&tagIsNumber);
    if (tagIsNumber && size > 0)
        t_.FontSize = size;
    t_.FontBold = true;
    s_.SetFontTransparent(false);
    s_.AfterFontChange();

    // Points outside the frame (a winter supply beyond the chart's range) are
    // cut at the frame, never drawn over the scales.
    t_.ClipTo(tmin_, 0, tmax_, hmax_);
    const double rc = sz_ * dx_;
    auto circle = [&] { s_.CircleP(true, 0, 0, rc, kForeColor); };
    auto lineTo = [&](const ChartPoint& p) { s_.LineTo(false, p.DryBulb, p.AbsHum, kForeColor, 0); };

    s_.PointSet(pr.N.DryBulb, pr.N.AbsHum, kForeColor);
    circle();
    lineTo(pr.M);
    circle();
    lineTo(pr.T);
    circle();
    // The reheat of a summer study heats the air: its leg is drawn in the
    // heating colour.
    const bool reheatLeg = kind == 2 && !sameTS;
    auto useColour = [&](ChartColor c) { t_.FillColor = t_.ForeColor = c; };
    if (kind > 1 && !sameTS) {
        if (reheatLeg)
            useColour(kHeatingColour);
        lineTo(pr.S);
        circle();
        useColour(colour);
    }

    double a0x = 0, a0y = 0, a1x = 0, a1y = 0;
    const bool detour = (sameXM && kind == 1) || (sameTS && kind == 3);
    if (detour) {
        // The angle on screen of the leg from T to X, folded into -90..90 degrees.
        double theta = std::atan2((pr.X.AbsHum - pr.T.AbsHum) * r_, pr.X.DryBulb - pr.T.DryBulb);
        if (theta > 2 * Atn1())
            theta -= 4 * Atn1();
        else if (theta < -2 * Atn1())
            theta += 4 * Atn1();
        auto vx = [&](double phi) { return std::cos(phi) * 5 * sz_ * std::abs(dx_); };
        auto vy = [&](double phi) { return std::sin(phi) * 5 * sz_ * std::abs(dy_); };
        const double first = kind == 1 ? theta - Atn1() : theta - 3 * Atn1();
        const double second = kind == 1 ? theta - 3 * Atn1() : theta - Atn1();
        a0x = vx(first);
        a0y = vy(first);
        a1x = vx(second);
        a1y = vy(second);
        s_.LineTo(true, a0x, a0y, kForeColor, 0);
        s_.LineTo(false, pr.X.DryBulb + a1x, pr.X.AbsHum + a1y, kForeColor, 0);
        lineTo(pr.X);
    } else {
        lineTo(pr.X);
        circle();
        lineTo(pr.M);
    }
    if (kind < 3) {
        s_.LineFrom(false, pr.T.DryBulb, pr.T.AbsHum, false, pr.ADP.DryBulb, pr.ADP.AbsHum, kForeColor, 0);
        circle();
        // Under the point, unless it would run into the letter under T (the
        // coil leaving point lies close to the dew point): then beside it,
        // on the side away from T.
        const QString adp = QStringLiteral("ADP");
        const double apart = std::abs(pr.ADP.DryBulb - pr.T.DryBulb);
        const bool clash = apart < (tw(adp) + tw(QStringLiteral("T"))) / 2 + sx_ &&
                           std::abs(pr.ADP.AbsHum - pr.T.AbsHum) < thy_;
        if (!clash)
            Label(adp, pr.ADP, kBelow);
        else
            Label(adp, pr.ADP, pr.ADP.DryBulb <= pr.T.DryBulb ? kLeftBelow : kRight);
    }

    Label(QStringLiteral("N"), pr.N, kind == 3 ? kBelow : kAbove);
    const ChartPoint* prev = &pr.N;
    if (kind == 3)
        Label(QStringLiteral("M"), pr.M, sameMN ? kLeftBelow : kBelow);
    else
        Label(QStringLiteral("M"), pr.M, sameXM ? kLeftAbove : kRight);
    if (!sameMN)
        Arrowhead(prev->DryBulb, prev->AbsHum, pr.M.DryBulb, pr.M.AbsHum);
    prev = &pr.M;
    Label(QStringLiteral("T"), pr.T, kBelow);
    Arrowhead(prev->DryBulb, prev->AbsHum, pr.T.DryBulb, pr.T.AbsHum);
    prev = &pr.T;
    if (kind > 1 && !sameXS && !sameTS) {
        Label(QStringLiteral("S"), pr.S, kind == 3 ? kAbove : kBelow);
        if (reheatLeg)
            useColour(kHeatingColour);
        Arrowhead(prev->DryBulb, prev->AbsHum, pr.S.DryBulb, pr.S.AbsHum);
        useColour(colour);
        prev = &pr.S;
    }
    if (kind == 1)
        Label(QStringLiteral("X"), pr.X, kBelow);
    else if (kind == 2)
        Label(QStringLiteral("X"), pr.X, pr.X.DryBulb > pr.S.DryBulb ? kRight : kLeftCentred);
    else if (kind == 3)
        Label(QStringLiteral("X"), pr.X, kAbove);
    double fromX = prev->DryBulb, fromY = prev->AbsHum;
    double xX = pr.X.DryBulb, xY = pr.X.AbsHum;
    if (sameXM || sameTS) {
        fromX += a0x;
        fromY += a0y;
        xX += a1x;
        xY += a1y;
    }
    Arrowhead(fromX, fromY, xX, xY);
    if (!sameXM)
        Arrowhead(xX, xY, pr.M.DryBulb, pr.M.AbsHum);
    t_.ClearClip();

    m_.DrawnStates = {pr.N, pr.M, pr.T, pr.X};
    if (kind > 1 && !sameTS)
        m_.DrawnStates.push_back(pr.S);
    if (kind < 3)
        m_.DrawnStates.push_back(pr.ADP);
}

} // namespace

bool DrawDiagram(ChartTarget& target, int16_t rotated, int32_t units, int32_t tmin, int32_t tmax, int32_t hmax,
                 PsyDrawModule& m)
{
    m.ChartReady = false;
    m.ChartUnits = units != 0 ? 1 : 0;
    m.DrawnStates.clear();
    m.RhCurveStart.fill(std::numeric_limits<double>::infinity());
    int32_t defaultHumMax;
    if (units != 0) {
        m.ChartData = m.ChartDataIP;
        defaultHumMax = 350;
        m.ChartTempUnit = QStringLiteral("F");
        m.ChartHumUnit = QStringLiteral("Grain/Lb");
        m.ChartEnthUnit = QStringLiteral("Btu/Lb");
    } else {
        m.ChartData = m.ChartDataSI;
        defaultHumMax = 50;
        m.ChartTempUnit = QStringLiteral("C");
        m.ChartHumUnit = QStringLiteral("gr/Kg");
        m.ChartEnthUnit = QStringLiteral("KJ/Kg");
    }
    if (!m.ChartData)
        return false;

    std::unique_ptr<ifcDrawItem> surface;
    if (rotated != 0)
        surface = std::make_unique<clsDrawRot90>();
    else
        surface = std::make_unique<clsDrawNormal>();
    surface->Initialize(target);
    if (surface->Obj().Name == kChartWindowName && surface->Obj().SetUnitCaptions)
        surface->Obj().SetUnitCaptions(kTagTempD + m.ChartTempUnit, kTagTempW + m.ChartTempUnit,
                                       kTagAbsHum + m.ChartHumUnit, kTagEnth + m.ChartEnthUnit);

    ChartDrawing drawing(m, *surface);
    m.ChartReady = drawing.Draw(tmin, tmax, hmax, defaultHumMax);
    return m.ChartReady;
}
