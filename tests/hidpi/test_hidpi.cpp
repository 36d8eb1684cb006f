// The windows on a screen of device pixel ratio 2: the chart and the
// program's own pictures are painted at twice the pixels, a line of one
// pixel is one device pixel wide, and the read-out under the mouse reads as
// on any screen.
#include "ChartPixels.h"
#include "chart/ChartOverResultsFixture.h"
#include "StudyTestSupport.h"
#include "chart/ChartEntries.h"
#include "chart/frmPsyDrawForm.h"
#include "process/FrmPS.h"
#include "results/FrmPSHum.h"
#include "results/FrmPSPrn.h"
#include "results/FrmPSRes.h"
#include "shell/FrmPSSW.h"
#include "shell/FrmTitle.h"
#include "shell/Numbers.h"
#include "summer/FrmPsyDat.h"
#include "winter/FrmPsyDaW.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>

namespace {

// Two numbers shown to one decimal, one of them read off the chart's pixel.
constexpr double kDisplayRounding = 0.05 + 0.005 + 1e-9;

class HiDpiTest : public ChartOverResultsFixture {};

} // namespace

// The chart of a summer study, opened from the results window: drawn at the
// screen's resolution in the window's layout, its dry-bulb lines one device
// pixel wide and its letters of device pixels; over the mixing point and
// the air leaving the coil the read-out shows what the results window shows.
TEST_F(HiDpiTest, ChartAtTheScreensResolution)
{
    ASSERT_EQ(qApp->devicePixelRatio(), 2.0);
    Calculate(MetricStudy(kWatt, QStringLiteral("25000"), QStringLiteral("5000")));
    FrmPSRes res;
    ASSERT_TRUE(res.Load());
    res.show();
    bool ran = false;
    ModalScript modal{[&](QDialog& d) {
        ran = true;
        auto& w = dynamic_cast<frmPsyDrawForm&>(d);
        w.resize(1200, 800);
        QApplication::processEvents();
        ASSERT_TRUE(PsyDraw.ChartReady);
        EXPECT_EQ(w.size(), QSize(1200, 800));
        EXPECT_EQ(w.devicePixelRatioF(), 2.0);
        const QImage& chart = w.ChartImage();
        EXPECT_EQ(chart.devicePixelRatio(), 2.0);
        EXPECT_EQ(chart.size(), QSize(2400, 1600));
        const QImage shot = w.grab().toImage();
        ASSERT_EQ(shot.size(), QSize(2400, 1600));

        // The dry-bulb line of 30 °C, one pixel wide on any screen: one device
        // pixel here.
        EXPECT_EQ(DryBulbLineWidth(w, shot, 2, 30, 2, 18), 1);

        // Letters and lines of device pixels: in the chart's right half (no
        // widget lies there) many blocks of 2 x 2 device pixels are mixed.
        EXPECT_GT(MixedBlocks(shot, QRect(1200, 0, 1200, 1600)), 2000);

        // The read-out over the states.
        const QStringList overM = ReadOutOverState(w, PsyDraw.ChartProcess.M);
        const QStringList overT = ReadOutOverState(w, PsyDraw.ChartProcess.T);
        const QStringList shown = {res.TxtDB_M->text(), res.TxtWB_M->text(), res.TxtH_M->text(),
                                   res.TxtDB_T->text(), res.TxtWB_T->text(), res.TxtH_T->text()};
        const QStringList read = {overM[0], overM[1], overM[3], overT[0], overT[1], overT[3]};
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(ParseNumber(read[i]), ParseNumber(shown[i]), kDisplayRounding) << i;
        SaveScreenshot(shot, QStringLiteral("chart-at-ratio-2.png"));
    }};
    res.CmdPSPlot->click();
    EXPECT_TRUE(ran);
}

// Every picture the program draws itself, on a button or a label, comes at
// twice the pixels of its size in the window, with the ratio of the screen.
TEST_F(HiDpiTest, PicturesAtTheScreensResolution)
{
    Calculate(MetricStudy(kWatt, QStringLiteral("25000"), QStringLiteral("5000")));
    struct Shown {
        const char* what;
        QPixmap pixmap;
        QSize size;   // in the window's pixels
    };
    std::vector<Shown> shown;
    auto onButton = [&](const char* what, QPushButton* b, QSize size) {
        shown.push_back({what, b->icon().pixmap(b->iconSize(), b->devicePixelRatioF()), size});
    };
    auto onLabel = [&](const char* what, QLabel* l, QSize size) { shown.push_back({what, l->pixmap(), size}); };

    {
        FrmTitle title;
        onButton("title", title.Cmd_Contain, QSize(600, 462));
    }
    {
        FrmPSSW season;
        onButton("tick", season.SSCommand1, QSize(32, 32));
        onButton("cross", season.SSCommand2, QSize(32, 32));
    }
    {
        FrmPSRes res;
        ASSERT_TRUE(res.Load());
        res.show();
        QApplication::processEvents();
        onLabel("unit sketch", res.Image2, QSize(300, 90));
        // The label shows its picture pixel for pixel.
        const QImage grabbed = res.Image2->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(grabbed.size(), QSize(600, 180));
        EXPECT_TRUE(grabbed == res.Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32));
    }
    {
        FrmPSPrn print;
        onLabel("print banner", print.Image1, QSize(520, 34));
        onButton("preview", print.SSCommand1, QSize(40, 40));
        onButton("print", print.SSCommand2, QSize(40, 40));
        onButton("close", print.SSCommand3, QSize(150, 36));
    }
    {
        FrmPSHum diagram;
        onLabel("diagram banner", diagram.Image1, QSize(640, 34));
        onButton("diagram close", diagram.SSCommand1, QSize(150, 36));
    }
    {
        FrmPsyDat summer;
        onLabel("summer sketch", summer.Image1, QSize(120, 80));
        FrmPsyDaW winter;
        onLabel("winter sketch", winter.Image1, QSize(120, 80));
    }
    {
        FrmPS process;
        onButton("calculate", process.CmdCalc, QSize(24, 24));
        onButton("open", process.CmdOpen, QSize(24, 24));
        // Shown smaller than drawn: painted at the device size it is shown at.
        onButton("wet bulb", process.CmdWBin, QSize(16, 16));
    }
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.pixmap.devicePixelRatio(), 2.0);
        EXPECT_EQ(s.pixmap.size(), s.size * 2);
        EXPECT_EQ(s.pixmap.deviceIndependentSize().toSize(), s.size);
    }
}
