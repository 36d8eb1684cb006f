// The progress bar: whole blocks for the fraction of the range, drawn with
// separator lines, never beyond the strip.
#include "shell/DLOpbar.h"

#include <QFrame>
#include <QImage>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A block is as wide as the strip is high, so 160 / 16 gives 10 blocks, and one block stands for a
// tenth of the range.
constexpr int kWidth = 160;
constexpr int kHeight = 16;   // so the strip holds 10 blocks

struct BarCase {
    const char* what;
    double min, max, value;
    int blocks;
};

// Each case builds its own bar, so no value carries over from one case to the next.
class ProgressBarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(ProgressBarTest, ShowsWholeBlocksForTheFractionOfTheRange)
{
    const BarCase& c = GetParam();
    DLOpbar bar;
    bar.resize(kWidth, kHeight);
    bar.setMin(c.min);
    bar.setMax(c.max);
    bar.setValue(c.value);
    // The count is the share of the range times 10, rounded with halves going to the even number:
    // 25 of 0 to 100 is 2.5 and gives 2, 35 is 3.5 and gives 4. Signs are dropped first, so -50 to
    // -100 with 75 is (75 - 50) / 50, half the strip.
    EXPECT_EQ(bar.Blocks(), c.blocks);
    EXPECT_EQ(bar.picProgressSlide->width(), c.blocks * kHeight);
    EXPECT_LE(bar.picProgressSlide->width(), bar.picProgress->width());
}

// The cases are named by index because googletest accepts only letters, digits and underscores in
// these names, and the descriptions contain blanks.
INSTANTIATE_TEST_SUITE_P(
    Edges, ProgressBarTest,
    ::testing::Values(BarCase{"half", 0, 100, 50, 5},
                      BarCase{"a half block goes to the even neighbour (2.5)", 0, 100, 25, 2},
                      BarCase{"a half block goes to the even neighbour (3.5)", 0, 100, 35, 4},
                      BarCase{"above Max is drawn as Max", 0, 100, 150, 10},
                      BarCase{"a negative value is drawn as its size", 0, 100, -30, 3},
                      BarCase{"a range that starts above zero", 50, 100, 75, 5},
                      BarCase{"Max of a range above zero fills the strip", 50, 100, 100, 10},
                      BarCase{"below Min is empty", 50, 100, 20, 0},
                      BarCase{"a range of zero width is empty", 0, 0, 40, 0},
                      BarCase{"Min above Max is empty", 100, 50, 80, 0},
                      BarCase{"negative ends count by their size", -50, -100, 75, 5},
                      BarCase{"huge numbers stay inside the strip", 0, 1e12, 1e12, 10},
                      BarCase{"not a number is empty", 0, 100,
                              std::numeric_limits<double>::quiet_NaN(), 0}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::to_string(info.index); });

TEST(ProgressBarDrawing, StartsAsAnEmptyFramedStrip)
{
    DLOpbar bar;
    bar.resize(kWidth, kHeight);
    EXPECT_EQ(bar.BarKind(), 3);
    // isHidden tells whether the slide itself was hidden. isVisible would be false in any case,
    // since the bar is never shown.
    EXPECT_TRUE(bar.picProgressSlide->isHidden());
    // grab paints the widget into an image without a window on the screen.
    const QImage image = bar.grab().toImage();
    const QColor empty = image.pixelColor(kWidth / 2, kHeight / 2);
    EXPECT_NE(empty, bar.palette().color(QPalette::Highlight));
}

TEST(ProgressBarDrawing, BlocksAreFilledAndSeparatedByLines)
{
    DLOpbar bar;
    bar.resize(kWidth, kHeight);
    bar.setMax(100);
    // 30 of 100 on a strip of 10 blocks gives 3 blocks, 48 pixels wide.
    bar.setValue(30);
    const QImage image = bar.grab().toImage();
    const QColor fill = bar.palette().color(QPalette::Highlight);
    const QColor line = bar.palette().color(QPalette::HighlightedText);
    const int middle = kHeight / 2;
    for (int block = 0; block < 3; ++block) {
        SCOPED_TRACE(block);
        // The line is on the left edge of its block, at x = 0, 16 and 32; the middles, at 8, 24
        // and 40, have the fill colour.
        EXPECT_EQ(image.pixelColor(block * kHeight, middle), line);
        EXPECT_EQ(image.pixelColor(block * kHeight + kHeight / 2, middle), fill);
    }
    // Beyond the third block the strip is empty, and the bar never reaches
    // past the strip.
    EXPECT_NE(image.pixelColor(3 * kHeight + kHeight / 2, middle), fill);
    // x = 156 lies in the tenth block, near the right end of the strip.
    EXPECT_NE(image.pixelColor(kWidth - 4, middle), fill);

    // A repaint keeps the blocks and their lines.
    bar.update();
    const QImage again = bar.grab().toImage();
    EXPECT_EQ(again.pixelColor(kHeight, middle), line);
    // x = 19, three pixels past the line at the start of the second block.
    EXPECT_EQ(again.pixelColor(kHeight + 3, middle), fill);
}

} // namespace
