/*
 * Draws the chart once into a backing image, paints the window from it, and answers mouse moves by
 * mapping pixels through the scale the drawing left behind. The first show leads through
 * Form_Activate to Redraw; later size or pixel-ratio changes reach it through RedrawWhenStale.
 * Redraw renews the image, its size and its scale together, and both PixelToChart and StateAtPixel
 * rely on these matching. The table, the process and the drawn states live in the shared PsyDraw
 * module, so the read-out depends on what DrawDiagram last left there.
 */
#include "frmPsyDrawForm.h"

#include "chart/ChartReadout.h"
#include "chart/PsyDraw.h"
#include "platform/Modal.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

// Set when a window is shown and cleared when that same window hides or dies; ShowDiagram uses it
// to refuse a second one.
frmPsyDrawForm* visibleWindow = nullptr;
constexpr ChartColor kBackColor = RGB(255, 255, 240);
// Pixels of a length in twips on the 96-dpi layout of the window.
int Px(int twips) { return twips / 15; }

QFont WindowFont(bool bold)
{
    QFont font(kChartFontName);
    font.setPixelSize(13);   // 9.75 points on a 96-dpi screen
    font.setBold(bold);
    return font;
}

// The window's letterhead in its top-left corner, under the chart.
void DrawLetterhead(QImage& image)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont name(kChartFontName);
    name.setPixelSize(26);
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(40, 70, 120));
    p.drawText(QRect(12, 8, 488, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vantora"));
    QFont line(kChartFontName);
    line.setPixelSize(13);
    p.setFont(line);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(12, 42, 488, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ψυχρομετρικός Χάρτης — Κεντρική Κλιματιστική Μονάδα"));
}

} // namespace

frmPsyDrawForm::frmPsyDrawForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(kChartWindowName);
    setWindowTitle(QStringLiteral("Psychrometric Diagram"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setProperty("Tag", QStringLiteral("11"));
    setFont(WindowFont(false));
    setMouseTracking(true);
    // Qt does not erase the background first with this attribute, so paintEvent has to cover the
    // whole window itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(kBackColor));
    setPalette(pal);

    struct Spec {
        // A reference to the member pointer, so that the assignment in the loop below fills the
        // public label members.
        QLabel*& label;
        const char* name;
        int left, top, width, height;
        QString caption;
        QString tag;
        bool bold;
    };
    const Spec specs[] = {
        {lblTempDL, "lblTempDL", 120, 2280, 3675, 255, QStringLiteral("Θερμοκρασία Ξηρού Θερμομέτρου, °"), kTagTempD, false},
        {lblTempD, "lblTempD", 3840, 2280, 675, 255, {}, {}, true},
        {lblTempWL, "lblTempWL", 120, 2580, 3675, 255, QStringLiteral("Θερμοκρασία Υγρού Θερμομέτου, °"), kTagTempW, false},
        {lblTempW, "lblTempW", 3840, 2580, 675, 255, {}, {}, true},
        {lblAbsHumL, "lblAbsHumL", 120, 2880, 3675, 255, QStringLiteral("Απόλυτη Υγρασία, "), kTagAbsHum, false},
        {lblAbsHum, "lblAbsHum", 3840, 2880, 675, 255, {}, {}, true},
        {lblEnthL, "lblEnthL", 120, 3180, 3675, 255, QStringLiteral("Ενθαλπία, "), kTagEnth, false},
        {lblEnth, "lblEnth", 3840, 3120, 675, 255, {}, {}, true},
        {lblRelHumL, "lblRelHumL", 120, 3480, 3675, 255, QStringLiteral("Σχετική Υγρασία, %"), {}, false},
        {lblRelHum, "lblRelHum", 3840, 3480, 675, 255, {}, {}, true},
    };
    for (const Spec& s : specs) {
        s.label = new QLabel(s.caption, this);
        s.label->setObjectName(QLatin1String(s.name));
        // Twips become pixels here: lblTempD at 3840, 2280 with size 675 by 255 lands at 256, 152
        // with size 45 by 17.
        s.label->setGeometry(Px(s.left), Px(s.top), Px(s.width), Px(s.height));
        s.label->setFont(WindowFont(s.bold));
        s.label->setAutoFillBackground(true);
        s.label->setPalette(pal);
        if (!s.tag.isEmpty())
            s.label->setProperty("Tag", s.tag);
        if (s.bold)
            s.label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The labels pass the mouse on, so the read-out follows it over them too.
        s.label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Form_Load();
}

frmPsyDrawForm::~frmPsyDrawForm()
{
    if (visibleWindow == this)
        visibleWindow = nullptr;
}

frmPsyDrawForm* frmPsyDrawForm::Visible() { return visibleWindow; }

// Only stores the values; nothing is redrawn, so they have to be set before the window is first
// shown to count in the first drawing.
void frmPsyDrawForm::SetData(int32_t units, int32_t tMin, int32_t tMax, int32_t xMax)
{
    units_ = units;
    tMin_ = tMin;
    tMax_ = tMax;
    xMax_ = xMax;
}

void frmPsyDrawForm::Form_Load() { chartDrawn_ = false; }

void frmPsyDrawForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    visibleWindow = this;
    // Maximising is asked for before the first drawing. If the final size arrives only afterwards,
    // resizeEvent finds the image stale and draws again.
    Form_Resize();
    Form_Activate();
}

void frmPsyDrawForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (visibleWindow == this)
        visibleWindow = nullptr;
}

void frmPsyDrawForm::Form_Activate()
{
    if (chartDrawn_)
        return;
    chartDrawn_ = true;
    Redraw();
}

void frmPsyDrawForm::Form_Resize()
{
    const Qt::WindowStates state = windowState();
    // A minimised window is left alone, otherwise it could not stay minimised; one restored to
    // normal size is maximised again.
    if (!(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        setWindowState(state | Qt::WindowMaximized);
}

void frmPsyDrawForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Deferred to the event loop so the state is not changed from inside its own change event. The
    // change Form_Resize makes brings another such event, which then finds the window maximised
    // and ends the chain. With this as context, the call is dropped if the window is destroyed
    // first.
    if (event->type() == QEvent::WindowStateChange && isVisible())
        QTimer::singleShot(0, this, [this] { Form_Resize(); });
}

void frmPsyDrawForm::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    RedrawWhenStale();
}

bool frmPsyDrawForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ScreenChangeInternal:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
    {
        // The base class handles the event first, so the comparison afterwards sees the window as
        // that handling left it.
        const bool handled = QDialog::event(event);
        RedrawWhenStale();
        return handled;
    }
    default:
        return QDialog::event(event);
    }
}

void frmPsyDrawForm::RedrawWhenStale()
{
    // Without the chartDrawn_ test, a resize before the first show would already draw.
    if (chartDrawn_ && (chartSize_ != size() || chart_.devicePixelRatio() != devicePixelRatioF()))
        Redraw();
}

void frmPsyDrawForm::Redraw()
{
    // At the resolution of the screen: the drawing is in the window's pixels
    // and lands on the device's.
    const qreal ratio = devicePixelRatioF();
    chartSize_ = size();
    chart_ = QImage(qRound(chartSize_.width() * ratio), qRound(chartSize_.height() * ratio), QImage::Format_RGB32);
    // Set before anything is painted, so that painters on the image take window pixels: at ratio
    // 1.5 a 1280 by 800 window has a 1920 by 1200 image but is still addressed as 1280 by 800.
    chart_.setDevicePixelRatio(ratio);
    chart_.fill(ToQColor(kBackColor));
    DrawLetterhead(chart_);
    {
        ChartTarget target(chart_);
        target.Name = objectName();
        target.Tag = property("Tag").toString();
        target.BackColor = kBackColor;
        target.SetUnitCaptions = [this](const QString& d, const QString& w, const QString& h, const QString& e) {
            lblTempDL->setText(d);
            lblTempWL->setText(w);
            lblAbsHumL->setText(h);
            lblEnthL->setText(e);
        };
        DrawDiagram(target, 0, units_, tMin_, tMax_, xMax_);
        target.Flush();
        // The scale is copied out while the target still exists; the block then ends it before the
        // message below opens another painter on the same image.
        scaleLeft_ = target.ScaleLeft();
        scaleTop_ = target.ScaleTop();
        scaleWidth_ = target.ScaleWidth();
        scaleHeight_ = target.ScaleHeight();
    }
    if (!PsyDraw.ChartReady) {
        QPainter p(&chart_);
        p.setFont(WindowFont(true));
        p.drawText(QRect(QPoint(0, 0), chartSize_), Qt::AlignCenter,
                   QStringLiteral("Ο Ψυχρομετρικός Χάρτης δεν χωρά σε αυτό το μέγεθος παραθύρου"));
    }
    // The old values belonged to a mouse position on the previous drawing.
    ClearReadout();
    update();
}

void frmPsyDrawForm::ClearReadout()
{
    for (QLabel* l : {lblTempD, lblTempW, lblAbsHum, lblEnth, lblRelHum})
        l->clear();
}

void frmPsyDrawForm::paintEvent(QPaintEvent*)
{
    // A screen of another ratio that sent no event of its own.
    RedrawWhenStale();
    // If the chart was just redrawn, its update() asks for one more paint, which finds the image
    // matching and does not draw again.
    QPainter p(this);
    if (chart_.isNull())
        p.fillRect(rect(), ToQColor(kBackColor));
    else
        p.drawImage(0, 0, chart_);
}

// Linear on both axes: with a left edge of 0, a scale width of 50 and a window 1000 pixels wide,
// pixel 200 gives 200 * 50 / 1000 = 10. The lower limit of 1 avoids dividing by zero while no
// chart has been drawn.
void frmPsyDrawForm::PixelToChart(double pixelX, double pixelY, float& x, float& y) const
{
    x = static_cast<float>(scaleLeft_ + pixelX * scaleWidth_ / std::max(1, chartSize_.width()));
    y = static_cast<float>(scaleTop_ + pixelY * scaleHeight_ / std::max(1, chartSize_.height()));
}

// Maps each state back to pixels, the inverse of PixelToChart, so that the reach is a true circle
// although the axes have different scales. The result points into PsyDraw.DrawnStates and is valid
// only until that list changes.
const ChartPoint* frmPsyDrawForm::StateAtPixel(double pixelX, double pixelY) const
{
    // Within the circle of a state, or a pixel or two beside it. Of states
    // drawn on one another (the mixing point of air all recirculated or all
    // fresh) the one whose values the results window shows is read.
    const double reach = OverlaySizeUnit(chartSize_.width()) + 2.0;
    const ChartPoint* nearest = nullptr;
    double best = reach * reach;
    for (const ChartPoint& p : PsyDraw.DrawnStates) {
        const double px = (p.DryBulb - scaleLeft_) * chartSize_.width() / scaleWidth_;
        const double py = (p.AbsHum - scaleTop_) * chartSize_.height() / scaleHeight_;
        const double d = (px - pixelX) * (px - pixelX) + (py - pixelY) * (py - pixelY);
        // True only when this state has an enthalpy and the one held so far has none, so among
        // equally near states with one the first is kept.
        const bool shownValues = p.Enthalpy.has_value() && !(nearest && nearest->Enthalpy);
        // Distances are squared: a reach of 10 starts best at 100, and a state at exactly 100
        // still counts because nothing is held yet.
        if (d < best || (d == best && (shownValues || !nearest))) {
            best = d;
            nearest = &p;
        }
    }
    return nearest;
}

void frmPsyDrawForm::mouseMoveEvent(QMouseEvent* event)
{
    Form_MouseMove(event->position().x(), event->position().y());
    QDialog::mouseMoveEvent(event);
}

void frmPsyDrawForm::Form_MouseMove(double pixelX, double pixelY)
{
    // A read-out runs no events, so it never starts inside another one.
    if (chartBusy_ || !chartDrawn_ || !PsyDraw.ChartReady)
        return;
    chartBusy_ = true;
    float x, y;
    PixelToChart(pixelX, pixelY, x, y);
    const ChartPoint* state = StateAtPixel(pixelX, pixelY);
    // A hit on a drawn state reads that state's own values; elsewhere the air at the pixel's chart
    // coordinates is read.
    const ChartReadoutTexts t = ReadOutTexts(state ? ReadOutValues(PsyDraw, *state) : ReadOutValues(PsyDraw, x, y));
    lblTempD->setText(t.TempD);
    lblTempW->setText(t.TempW);
    lblAbsHum->setText(t.AbsHum);
    lblEnth->setText(t.Enth);
    lblRelHum->setText(t.RelHum);
    chartBusy_ = false;
}

// The window lives on the stack for the modal call, so each showing starts undrawn and draws
// afresh from the current PsyDraw contents.
void ShowDiagram(int32_t units, int32_t tMin, int32_t tMax, int32_t xMax)
{
    if (frmPsyDrawForm::Visible())
        return;
    frmPsyDrawForm window;
    window.SetData(units, tMin, tMax, xMax);
    platform::ExecModal(window);
}
