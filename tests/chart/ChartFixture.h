// Shared set-up of the chart tests: the table the build generates, loaded
// into a module of the test's own, and a chart drawn on an image.
#pragma once

#include "TestSupport.h"
#include "chart/ChartTarget.h"
#include "chart/PsyDraw.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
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

// Writes an image into the screenshots folder of the build.
inline void SaveScreenshot(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(VANTORA_SCREENSHOTS));
    EXPECT_TRUE(image.save(QStringLiteral(VANTORA_SCREENSHOTS "/") + name));
}
