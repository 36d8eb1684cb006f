// Test entry of windows that move between screens: the offscreen platform
// with three screens side by side, of device pixel ratios 1, 2 and 1.5. The screens
// are described in a file the platform reads when the application is made.
#include "platform/Translation.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    const QString config = dir.path() + QStringLiteral("/screens.json");
    QFile file(config);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) ||
        file.write(R"({"screens": [
            {"name": "Plain", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "dpr": 1},
            {"name": "Dense", "x": 1600, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "dpr": 2},
            {"name": "Medium", "x": 3200, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96, "dpr": 1.5}
        ]})") <= 0)
        return 2;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    // The screens' own ratios, with no scale of the environment over them.
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QApplication app(argc, argv);
    platform::InstallQtTranslation();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
