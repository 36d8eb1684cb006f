// Windows moved between screens of device pixel ratios 1, 2 and 1.5: the
// chart and the program's pictures are painted again at the ratio of the
// screen they are on.
#include "ChartPixels.h"
#include "chart/ChartOverResultsFixture.h"
#include "StudyTestSupport.h"
#include "chart/ChartEntries.h"
#include "chart/frmPsyDrawForm.h"
#include "results/FrmPSRes.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <functional>

namespace {

class ScreensTest : public ChartOverResultsFixture {
protected:
    void SetUp() override
    {
        ChartOverResultsFixture::SetUp();
        for (QScreen* s : QGuiApplication::screens())
            (s->devicePixelRatio() == 1.0 ? plain : s->devicePixelRatio() == 2.0 ? dense : medium) = s;
        ASSERT_TRUE(plain && dense && medium);
        ASSERT_EQ(medium->devicePixelRatio(), 1.5);
        Calculate(MetricStudy(kWatt, QStringLiteral("25000"), QStringLiteral("5000")));
    }
    // Puts a window on a screen, as a user drags it there.
    static void MoveTo(QWidget& w, QScreen* screen)
    {
        w.setScreen(screen);
        w.move(screen->availableGeometry().topLeft());
        QApplication::processEvents();
        ASSERT_EQ(w.screen(), screen);
    }

    // Opens the chart from the results window, puts it on `screen` and hands
    // it to `check`.
    static void OnChart(QScreen* screen, const std::function<void(frmPsyDrawForm&)>& check)
    {
        FrmPSRes res;
        ASSERT_TRUE(res.Load());
        bool ran = false;
        ModalScript modal{[&](QDialog& d) {
            ran = true;
            auto& w = dynamic_cast<frmPsyDrawForm&>(d);
            MoveTo(w, screen);
            check(w);
        }};
        res.CmdPSPlot->click();
        EXPECT_TRUE(ran);
    }

    QScreen* plain = nullptr;
    QScreen* dense = nullptr;
    QScreen* medium = nullptr;
};

} // namespace

// The chart window moved to the dense screen draws its chart again at twice
// the pixels, and back on the plain one at its own; its size in the window's
// pixels and its read-out stay as they were.
TEST_F(ScreensTest, TheChartFollowsTheScreensRatio)
{
    OnChart(plain, [&](frmPsyDrawForm& w) {
        ASSERT_TRUE(PsyDraw.ChartReady);
        const QSize size = w.size();
        EXPECT_EQ(w.ChartImage().devicePixelRatio(), 1.0);
        EXPECT_EQ(w.ChartImage().size(), size);
        const QStringList overM = ReadOutOverState(w, PsyDraw.ChartProcess.M);

        MoveTo(w, dense);
        w.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(w.ChartImage().devicePixelRatio(), 2.0);
        EXPECT_EQ(w.ChartImage().size(), size * 2);
        EXPECT_EQ(w.grab().size(), size * 2);
        EXPECT_EQ(ReadOutOverState(w, PsyDraw.ChartProcess.M), overM);

        MoveTo(w, plain);
        w.resize(size);
        QApplication::processEvents();
        EXPECT_EQ(w.ChartImage().devicePixelRatio(), 1.0);
        EXPECT_EQ(w.ChartImage().size(), size);
        EXPECT_EQ(ReadOutOverState(w, PsyDraw.ChartProcess.M), overM);
    });
}

// The results window's unit sketch is painted again at the ratio of each
// screen the window comes to.
TEST_F(ScreensTest, APictureFollowsTheScreensRatio)
{
    FrmPSRes res;
    ASSERT_TRUE(res.Load());
    res.show();
    for (QScreen* screen : {plain, dense, medium, plain}) {
        MoveTo(res, screen);
        const QPixmap sketch = res.Image2->pixmap();
        EXPECT_EQ(sketch.devicePixelRatio(), screen->devicePixelRatio());
        EXPECT_EQ(sketch.size(), QSize(300, 90) * screen->devicePixelRatio());
        EXPECT_EQ(res.Image2->size(), QSize(300, 90));
    }
}

// At a ratio of 1.5 a line of one pixel is one device pixel wide wherever it
// lies, not one or two by its position: every dry-bulb line from 10 to 40 °C.
TEST_F(ScreensTest, OneDevicePixelLinesAtOneAndAHalf)
{
    OnChart(medium, [&](frmPsyDrawForm& w) {
        w.resize(1200, 800);
        QApplication::processEvents();
        ASSERT_TRUE(PsyDraw.ChartReady);
        EXPECT_EQ(w.ChartImage().size(), QSize(1800, 1200));
        const QImage shot = w.grab().toImage();
        ASSERT_EQ(shot.size(), QSize(1800, 1200));
        for (int t = 10; t <= 40; ++t)
            EXPECT_EQ(DryBulbLineWidth(w, shot, 1.5, t, 1, 7), 1) << t;
        EXPECT_GT(MixedBlocks(shot, QRect(900, 0, 900, 1200)), 1000);
        SaveScreenshot(shot, QStringLiteral("chart-at-ratio-1.5.png"));
    });
}
