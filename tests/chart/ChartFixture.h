// Shared set-up of the chart tests: the table the build generates, loaded
// into a module of the test's own, and a chart drawn on an image.
#pragma once

#include "TestSupport.h"
#include "chart/ChartTarget.h"
#include "chart/PsyDraw.h"
#include "chart/frmPsyDrawForm.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// The bytes of the generated Data.dat.
inline QByteArray GeneratedTable()
{
    static const QByteArray bytes = ReadFileBytes(QStringLiteral(VANTORA_CHART_TABLE));
    return bytes;
}

// A module with the generated table loaded.
inline PsyDrawModule LoadedModule()
{
    PsyDrawModule m;
    const QString error = LoadDiagramDataFrom(GeneratedTable(), m);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return m;
}

// A chart drawn on an image of its own, with the target kept in the chart's
// scale afterwards.
struct DrawnChart {
    QImage image;
    std::unique_ptr<ChartTarget> target;
    bool drawn = false;

    DrawnChart(PsyDrawModule& m, int width, int height, int32_t units, int32_t tmin, int32_t tmax, int32_t hmax)
        : image(width, height, QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        target = std::make_unique<ChartTarget>(image);
        target->BackColor = RGB(255, 255, 255);
        target->Tag = QStringLiteral("11");
        drawn = DrawDiagram(*target, 0, units, tmin, tmax, hmax, m);
        target->Flush();
    }
    // The pixel a chart point lands on.
    QPoint Pixel(double x, double y) const
    {
        return QPoint(static_cast<int>(std::round(target->PixelX(x))), static_cast<int>(std::round(target->PixelY(y))));
    }
    QRgb At(double x, double y) const { return image.pixel(Pixel(x, y)); }
};

// The read-out of the chart window with the mouse on the whole pixel of a
// state, as a user puts it there: the texts of the dry bulb, wet bulb,
// absolute humidity and enthalpy.
inline QStringList ReadOutOverState(frmPsyDrawForm& w, const ChartPoint& p)
{
    QApplication::processEvents();
    float x0, y0, x1, y1;
    w.PixelToChart(0, 0, x0, y0);
    w.PixelToChart(1, 1, x1, y1);
    const QPointF at(std::round((p.DryBulb - x0) / (x1 - x0)), std::round((p.AbsHum - y0) / (y1 - y0)));
    QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
    QStringList texts;
    for (const char* name : {"lblTempD", "lblTempW", "lblAbsHum", "lblEnth", "lblRelHum"})
        texts << w.findChild<QLabel*>(QLatin1String(name))->text();
    return texts;
}

// Writes an image into the screenshots folder of the build.
inline void SaveScreenshot(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(VANTORA_SCREENSHOTS));
    EXPECT_TRUE(image.save(QStringLiteral(VANTORA_SCREENSHOTS "/") + name));
}
