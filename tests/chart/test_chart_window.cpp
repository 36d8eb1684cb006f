// The chart window offscreen: maximised, drawn once on its first showing and
// again only when its size changes, the read-out under the mouse, and the
// refusals of a table that cannot be used.
#include "ChartFixture.h"
#include "StudyTestSupport.h"
#include "chart/ChartEntries.h"
#include "chart/ChartReadout.h"
#include "chart/frmPsyDrawForm.h"
#include "shell/Numbers.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QShowEvent>

namespace {

// Holds the state the window tests share. The window works on the global PsyDraw, so SetUp fills
// it before a test opens the window and TearDown empties it again.
class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseGreekSeparators();
        PsyDraw = PsyDrawModule{};
        ASSERT_TRUE(LoadDiagramDataFrom(GeneratedTable()).isEmpty());
        // A Kind 1 process in which T and S are one state. The third value of each point, its
        // humidity, starts at zero and is not given here; the first test reads N's humidity back
        // from PsyDraw after the drawing.
        ChartProcessRecord r;
        r.Kind = 1;
        r.N = {35, 24, 0, {}, {}, {}};
        r.M = {28, 20.1, 0, {}, {}, {}};
        r.T = r.S = {13, 12.2, 0, {}, {}, {}};
        r.X = {25, 18.5, 0, {}, {}, {}};
        r.ADP = {11.5, 11.5, 0, {}, {}, {}};
        SetDiagramProcess(r);
    }
    void TearDown() override { PsyDraw = PsyDrawModule{}; }

    // Sends the move directly, so the labels can be read on the next line without running the
    // event loop. No button is down, and Qt discards such moves for a widget without mouse
    // tracking, so the window must have tracking on.
    static void MoveMouse(QWidget& w, QPointF at)
    {
        QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&w, &move);
    }
    // The name must belong to a label in the window, because findChild answers an unknown name
    // with null and the result is used at once.
    static QString Text(QWidget& w, const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); }

    TestFolder folder;
    ScriptedMessages messages;
};

} // namespace

TEST_F(ChartWindowTest, DrawnOnceMaximisedWithTheReadOutUnderTheMouse)
{
    // The checks run inside the modal script. If no dialog opened they would all be skipped
    // silently, and this flag turns that into a failure.
    bool ran = false;
    ModalScript modal{[&](QDialog& d) {
        ran = true;
        auto& w = dynamic_cast<frmPsyDrawForm&>(d);
        EXPECT_EQ(w.windowTitle(), "Psychrometric Diagram");
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        QApplication::processEvents();
        ASSERT_TRUE(w.ChartDrawn());
        ASSERT_TRUE(PsyDraw.ChartReady);
        EXPECT_EQ(w.ChartImage().size(), w.size());
        EXPECT_EQ(Text(w, "lblTempDL"), "Θερμοκρασία Ξηρού Θεμομέτρου, °C");
        EXPECT_EQ(Text(w, "lblTempWL"), "Θερμοκρασία Υγρού Θερμομέτρου, °C");
        EXPECT_EQ(Text(w, "lblAbsHumL"), "Απόλυτη Υγρασία, gr/Kg");
        EXPECT_EQ(Text(w, "lblEnthL"), "Ενθαλπία, KJ/Kg");
        EXPECT_EQ(Text(w, "lblRelHumL"), "Σχετική Υγρασία, %");
        EXPECT_EQ(w.findChild<QLabel*>("lblTempD")->font().family(), kChartFontName);
        EXPECT_TRUE(w.findChild<QLabel*>("lblTempD")->font().bold());

        // The outdoor point under the mouse: its state is read out, and the
        // chart is not drawn again.
        const qint64 drawing = w.ChartImage().cacheKey();
        const ChartPoint& n = PsyDraw.ChartProcess.N;
        // The pixel of N from the chart's scale.
        float x0, y0, x1, y1;
        // The scale is linear, so two pixels are enough to invert it: pixel 0 gives the origin and
        // the difference to pixel 1 the step. The vertical step is negative because humidity falls
        // towards the bottom, and the division cancels that sign.
        w.PixelToChart(0, 0, x0, y0);
        w.PixelToChart(1, 1, x1, y1);
        const QPointF pn((n.DryBulb - x0) / (x1 - x0), (n.AbsHum - y0) / (y1 - y0));
        MoveMouse(w, pn);
        float nx, ny;
        // The wanted texts come from the pixel mapped back to chart values, the same way the
        // window sees it, so the strings can be compared exactly. The two numeric checks below tie
        // them to N's own 35 and 24 °C.
        w.PixelToChart(pn.x(), pn.y(), nx, ny);
        const ChartReadoutTexts want = ReadOutTexts(ReadOutValues(PsyDraw, nx, ny));
        EXPECT_EQ(Text(w, "lblTempD"), want.TempD);
        EXPECT_EQ(Text(w, "lblTempW"), want.TempW);
        EXPECT_EQ(Text(w, "lblAbsHum"), want.AbsHum);
        EXPECT_EQ(Text(w, "lblEnth"), want.Enth);
        EXPECT_EQ(Text(w, "lblRelHum"), want.RelHum);
        EXPECT_NEAR(ParseNumber(Text(w, "lblTempD")), 35, 0.1);
        EXPECT_NEAR(ParseNumber(Text(w, "lblTempW")), 24, 0.1);
        EXPECT_EQ(w.ChartImage().cacheKey(), drawing);
        SaveScreenshot(w.grab().toImage(), QStringLiteral("chart-window-maximised.png"));

        // Another activation draws nothing again; another chart is not opened.
        QShowEvent show;
        QApplication::sendEvent(&w, &show);
        EXPECT_EQ(w.ChartImage().cacheKey(), drawing);
        ShowDiagram(0, -13, 54, 60);

        // Restored from maximised it is maximised again; minimised it stays so.
        w.setWindowState(Qt::WindowNoState);
        QApplication::processEvents();
        EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
        w.setWindowState(Qt::WindowMinimized);
        QApplication::processEvents();
        EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);

        // A new size draws the chart again at that size.
        w.resize(700, 500);
        // No events are processed between the resize and this check, so the new drawing must
        // already be there when ChartImage is asked for it.
        EXPECT_EQ(w.ChartImage().size(), QSize(700, 500));
        EXPECT_NE(w.ChartImage().cacheKey(), drawing);
        SaveScreenshot(w.grab().toImage(), QStringLiteral("chart-window-700x500.png"));
    }};
    ShowDiagram(0, -13, 54, 60);
    EXPECT_TRUE(ran);
    // The modal call has returned, so no window may still be registered as the open one.
    EXPECT_EQ(frmPsyDrawForm::Visible(), nullptr);
}

TEST_F(ChartWindowTest, ReadOutOutsideTheChart)
{
    ModalScript modal{[&](QDialog& d) {
        auto& w = dynamic_cast<frmPsyDrawForm&>(d);
        QApplication::processEvents();
        // The bottom-left corner lies below zero humidity.
        MoveMouse(w, QPointF(1, w.height() - 2));
        // Below zero humidity there is no wet bulb or relative humidity to show, while dry bulb
        // and enthalpy still get a text.
        EXPECT_EQ(Text(w, "lblTempW"), "---");
        EXPECT_EQ(Text(w, "lblRelHum"), "---");
        EXPECT_FALSE(Text(w, "lblTempD").isEmpty());
        EXPECT_FALSE(Text(w, "lblEnth").isEmpty());
    }};
    ShowDiagram(1, 9, 129, 420);
    EXPECT_EQ(PsyDraw.ChartTempUnit, "F");
}

TEST_F(ChartWindowTest, UnusableTableGivesAMessageAndNoChart)
{
    ChartRequest request;
    request.Tmin = -13;
    request.Tmax = 54;
    request.Xmax = 60;
    const struct {
        const char* name;
        QByteArray bytes;   // empty: no file at all
        int32_t tmin;
    } cases[] = {
        {"missing", {}, -13},
        {"short", GeneratedTable().left(5000), -13},
        {"range not covered", GeneratedTable(), -40},
    };
    // SetUp has already loaded a good table into PsyDraw, so a refusal shows that the file itself
    // is read again. The full file has 30032 bytes, and 5000 cut it inside the metric set of
    // 10696; -40 lies below that set's lowest row, -23.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file of the previous round must go first, or the case without a file would find it.
        QFile::remove(folder.file(kChartTableFile));
        if (!c.bytes.isEmpty())
            WriteFileBytes(folder.file(kChartTableFile), c.bytes);
        request.Tmin = c.tmin;
        ModalScript modal;   // no chart window may open
        messages.answers = {MsgAnswer::OK};
        ShowChartForRequest(request);
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_TRUE(messages.LastText().contains("Data.dat"));
        EXPECT_EQ(messages.shown.back().icon, MsgIcon::Critical);
        EXPECT_TRUE(modal.shown.empty());
        // The recorder belongs to the fixture and outlives the round; without clearing it the
        // count of one would fail in the next case.
        messages.shown.clear();
    }
}
