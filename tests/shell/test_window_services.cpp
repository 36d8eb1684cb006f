// Window placing, the horizontal extent of lists and the splitting of paths.
#include "TestSupport.h"

#include "platform/Window.h"
#include "shell/WindowServices.h"

#include <QApplication>
#include <QDialog>
#include <QVBoxLayout>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

namespace {

// The placing on a 1366 × 768 screen, whatever the offscreen screen is.
class CenterFormTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetScreenArea(kScreen); }
    void TearDown() override { platform::SetScreenArea({}); }
    static constexpr QRect kScreen{0, 0, 1366, 768};
};

TEST_F(CenterFormTest, PlacesTheWindowCentredTwoHundredTwipsLowerAndWholeOnTheScreen)
{
    const int W = kScreen.width(), H = kScreen.height();
    // Offsets in twips; 15 twips make one pixel. 200 twips are 13.3 pixels.
    const struct {
        int width, height;
        int16_t dy, dx;
        int left, top;   // pixels from the screen's corner
    } cases[] = {
        {W - 200, H - 100, 0, 0, 100, 50 + 13},            // centred, 200 twips lower
        {W - 200, H - 100, 100, 0, 100, 50 + 20},          // 100 twips further down: 300 twips
        {W - 200, H - 100, -200, 0, 100, 50},              // the offset undoes the 200 twips
        {W - 200, H - 100, 0, 300, 120, 50 + 13},          // 300 twips to the right
        {W - 200, H - 100, 0, -150, 100 - 10, 50 + 13},    // moved left
        {800, H - 8, 0, 0, 283, 8},                        // the 200 twips would push its bottom off
        {W, H, 0, 0, 0, 0},                                // as large as the screen: on it exactly
        {W - 200, H - 100, 0, 4000, 200, 50 + 13},         // an offset past the right edge
        {W + 60, H + 40, 0, 0, 0, 0},                      // larger than the screen: its corner on it
    };
    for (const auto& c : cases) {
        QWidget w;
        w.resize(c.width, c.height);
        CenterForm(w, c.dy, c.dx);
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(c.left, c.top))
            << c.width << "x" << c.height << " dy " << c.dy << " dx " << c.dx;
    }
    // A screen whose free area starts below a panel.
    platform::SetScreenArea(QRect(0, 30, 1366, 738));
    QWidget w;
    w.resize(400, 300);
    CenterForm(w);
    EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(483, 30 + 232));
}

TEST_F(CenterFormTest, AWindowPlacedBeforeItsLayoutSizedItIsPlacedAgainWhenShown)
{
    // As a dialog does in its constructor: placed while still without size.
    QDialog dialog;
    CenterForm(dialog);
    auto* layout = new QVBoxLayout(&dialog);
    auto* big = new QWidget(&dialog);
    big->setFixedSize(900, 700);
    layout->addWidget(big);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dialog.show();
    const QRect shown = dialog.frameGeometry();
    EXPECT_TRUE(kScreen.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
    EXPECT_NEAR(shown.center().x(), kScreen.center().x(), 1);
    EXPECT_EQ(shown.topLeft(), platform::CenteredPosition(kScreen, shown.size()));
    // Shown again later, it stays where it was put.
    dialog.hide();
    dialog.move(10, 10);
    dialog.show();
    EXPECT_EQ(dialog.pos(), QPoint(10, 10));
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
