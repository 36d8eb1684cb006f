// The chart window: the psychrometric chart of the current study with its
// process, always maximised, and the read-out of the moist air under the
// mouse. The chart is drawn into a backing image when the window first shows
// and again when its size changes or it comes to a screen of another device
// pixel ratio (the image is at the screen's resolution); a mouse move only
// reads out.
#pragma once

#include "shell/ChartProcess.h"

#include <QDialog>
#include <QImage>
#include <cstdint>

class QLabel;

class frmPsyDrawForm : public QDialog {
    Q_OBJECT
public:
    explicit frmPsyDrawForm(QWidget* parent = nullptr);
    ~frmPsyDrawForm() override;

    // Keeps the unit set (0 metric, 1 inch-pound), the dry-bulb range and the
    // highest humidity for the drawing.
    void SetData(int32_t units, int32_t tMin, int32_t tMax, int32_t xMax);

    QLabel *lblTempDL, *lblTempD, *lblTempWL, *lblTempW, *lblAbsHumL, *lblAbsHum, *lblEnthL, *lblEnth,
        *lblRelHumL, *lblRelHum;

    // The chart as drawn (empty before the first showing), at the device pixel
    // ratio of the window's screen; its size in the window's pixels is the
    // window's size.
    const QImage& ChartImage() const { return chart_; }
    bool ChartDrawn() const { return chartDrawn_; }
    // The read-out at a pixel of the window.
    void Form_MouseMove(double pixelX, double pixelY);
    // Chart coordinates of a pixel of the window.
    void PixelToChart(double pixelX, double pixelY, float& x, float& y) const;
    // The state of the process drawn at a pixel of the window (within its
    // circle), if any: the read-out there shows that state.
    const ChartPoint* StateAtPixel(double pixelX, double pixelY) const;

    // The window on show, if any.
    static frmPsyDrawForm* Visible();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void Redraw();
    // Draws the chart again when the image is not of the window's size and
    // device pixel ratio.
    void RedrawWhenStale();
    void ClearReadout();

    int32_t units_ = 0, tMin_ = 0, tMax_ = 0, xMax_ = 0;
    bool chartDrawn_ = false;
    bool chartBusy_ = false;
    QImage chart_;
    // The chart's size in the window's pixels.
    QSize chartSize_;
    // The chart's scale as the drawing left it.
    double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 1, scaleHeight_ = 1;
};

// Shows the chart window modally with the unit set and range; returns when
// the user closes it, or at once when a chart window is already on show.
void ShowDiagram(int32_t units, int32_t tMin, int32_t tMax, int32_t xMax);
