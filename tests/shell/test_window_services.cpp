// Window placing, the horizontal extent of lists and the splitting of paths.
#include "TestSupport.h"

#include "shell/WindowServices.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

namespace {

TEST(CenterForm, PlacesTheWindowCentredAndTwoHundredTwipsLowerMovedByTheOffsets)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int W = screen.width(), H = screen.height();
    // Offsets in twips; 15 twips make one pixel. 200 twips are 13.3 pixels.
    const struct {
        int width, height;
        int16_t dy, dx;
        int left, top;   // pixels from the screen's corner
    } cases[] = {
        {W, H, 0, 0, 0, 13},                               // as high as the screen: top 200 twips
        {W, H, 100, 0, 0, 20},                             // 100 twips further down: 300 twips
        {W, H, -200, 0, 0, 0},                             // the offset undoes the 200 twips
        {W, H, 0, 300, 20, 13},                            // 300 twips to the right
        {W - 200, H - 100, 0, -150, 100 - 10, 50 + 13},    // a smaller window, moved left
        {W + 60, H, 0, 0, -30, 13},                        // wider than the screen
    };
    for (const auto& c : cases) {
        QWidget w;
        w.resize(c.width, c.height);
        CenterForm(w, c.dy, c.dx);
        EXPECT_EQ(w.frameGeometry().topLeft(), screen.topLeft() + QPoint(c.left, c.top))
            << c.width << "x" << c.height << " dy " << c.dy << " dx " << c.dx;
    }
}

TEST(SplitDrivePath, SplitsHostPathsAtTheLastSeparator)
{
    const struct {
        const char* path;
        const char* folder;
        const char* file;
    } cases[] = {
        {"/home/u/Studies/Job1.AIR", "/home/u/Studies/", "Job1.AIR"},
        {"/Job1.AIR", "/", "Job1.AIR"},
        {"Job1.AIR", "", "Job1.AIR"},
        {"/home/u/Studies/", "/home/u/Studies/", ""},
        {"//server/share/Job1.AIR", "//server/share/", "Job1.AIR"},
        {"Studies/Μελέτη 1.AIR", "Studies/", "Μελέτη 1.AIR"},
        {"C:", "", "C:"},   // a lone drive letter of a foreign path
        {"", "", ""},
    };
    for (const auto& c : cases) {
        QString drive = "old", folder = "old", file = "old";
        SplitDrivePath(QString::fromUtf8(c.path), drive, folder, file);
        EXPECT_EQ(drive, QString()) << c.path;
        EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(file, QString::fromUtf8(c.file)) << c.path;
    }
}

TEST(LastOfSet, PositionFromOneOfTheLastSeparator)
{
    const struct {
        QString text, separator;
        int16_t position;
    } cases[] = {
        {"a/b/c", "/", 4}, {"/", "/", 1}, {"abc", "/", 0}, {"", "/", 0}, {"a/b", "", 0},
        {"a.b.c", ".", 4}, {QString(40000, 'a') + "/", "/", 0},   // beyond a 16-bit position
    };
    for (const auto& c : cases)
        EXPECT_EQ(LastOfSet(c.text, c.separator), c.position) << c.text.left(20).toStdString();
}

class ListExtent : public ::testing::Test {
protected:
    ListExtent()
    {
        list.resize(120, 100);
        list.show();
    }
    int Ws(int count) const { return QFontMetrics(list.font()).horizontalAdvance(QString(count, 'W')); }
    void Settle() { QApplication::processEvents(); }
    QListWidget list;
};

TEST_F(ListExtent, EmptyListMeasuresOneW)
{
    EXPECT_TRUE(SetListHorizontalExtent(list));
    EXPECT_EQ(ListHorizontalExtent(list), Ws(1));
}

TEST_F(ListExtent, GrowsToTheLongestItemAndNeverShrinks)
{
    list.addItems({"ab", "Μελέτη 2024 κτίριο γραφείων", "c"});
    EXPECT_TRUE(SetListHorizontalExtent(list));
    const int wide = Ws(28);
    EXPECT_EQ(ListHorizontalExtent(list), wide);

    list.clear();
    list.addItem("x");
    EXPECT_TRUE(SetListHorizontalExtent(list));
    EXPECT_EQ(ListHorizontalExtent(list), wide) << "the extent shrank";
}

TEST_F(ListExtent, TheScrollBarReachesTheExtentAlsoAfterTheListLaysOutAgain)
{
    list.addItem("ab");
    ASSERT_TRUE(SetListHorizontalExtent(list));
    Settle();
    // "ab" fits the list: three Ws do not make it scroll.
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);

    list.addItem(QString(40, 'i'));
    ASSERT_TRUE(SetListHorizontalExtent(list));
    Settle();
    const int needed = Ws(41) - list.viewport()->width();
    ASSERT_GT(needed, 0);
    EXPECT_GE(list.horizontalScrollBar()->maximum(), needed);

    // New items and a new size make the list set its range again.
    list.addItem("y");
    list.resize(110, 90);
    Settle();
    EXPECT_GE(list.horizontalScrollBar()->maximum(), Ws(41) - list.viewport()->width());
}

} // namespace
