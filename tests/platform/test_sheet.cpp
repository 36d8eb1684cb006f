// The sheet engine: templates, cell writes, rendering, printing to PDF and the
// saved workbook read back.
#include "FileCalls.h"
#include "FileSizeLimit.h"
#include "TestSupport.h"
#include "WorkbookReader.h"
#include "platform/FileErrors.h"
#include "platform/Printers.h"
#include "platform/Sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::CellRef;
using platform::Sheet;

namespace {

const QByteArray kTemplate = R"({
  "page": { "size": "A4", "orientation": "portrait", "margins": [15, 15, 15, 15] },
  "font": { "family": "Liberation Sans", "size": 10 },
  "columns": { "A": 30, "B": 10, "C": 8 },
  "rows": { "1": 24 },
  "styles": {
    "title": { "size": 14, "bold": true, "align": "center", "fill": "#dde8f4" },
    "num1": { "format": "#,##0.0", "border": "thin" }
  },
  "cells": [
    { "at": "A1", "text": "Τίτλος", "style": "title" },
    { "at": "A3", "text": "Θερμοκρασία" },
    { "at": "B3", "value": 25.25, "style": "num1" },
    { "at": "C3", "text": "[°C]", "italic": true },
    { "range": "B4:B5", "style": "num1" }
  ],
  "merges": [ "A1:C1" ],
  "boxes": [ { "range": "A3:C5", "weight": "medium" } ],
  "drawings": [
    { "box": [1.5, 7, 3.5, 9], "fill": "#eeeeee", "width": 1 },
    { "arrow": [1.2, 8, 1.5, 8], "width": 1.5 },
    { "text": "Στοιχείο", "rect": [1.5, 7, 3.5, 9], "bold": true }
  ]
})";

Sheet OpenTemplate()
{
    Sheet sheet;
    QString error;
    EXPECT_TRUE(sheet.OpenText(kTemplate, QStringLiteral("test"), &error)) << error.toStdString();
    return sheet;
}

int PdfPageCount(const QByteArray& pdf)
{
    return int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

TEST(SheetAddress, ParsesAndWritesA1Addresses)
{
    const struct {
        const char* text;
        int row, col;
    } cases[] = {{"A1", 1, 1}, {"b12", 12, 2}, {"Z9", 9, 26}, {"AA1", 1, 27}, {"$C$4", 4, 3}, {"XFD1048576", 1048576, 16384}};
    for (const auto& c : cases) {
        const auto ref = platform::ParseCellAddress(QString::fromLatin1(c.text));
        ASSERT_TRUE(ref) << c.text;
        EXPECT_EQ(ref->row, c.row) << c.text;
        EXPECT_EQ(ref->col, c.col) << c.text;
        if (c.text[0] != '$' && c.text[0] != 'b') {
            EXPECT_EQ(platform::CellAddress(*ref), QString::fromLatin1(c.text));
        }
    }
    for (const char* bad : {"", "1A", "A0", "XFE1", "A1048577", "A1:B2", "ΑΒ1", "A 1"})
        EXPECT_FALSE(platform::ParseCellAddress(QString::fromUtf8(bad))) << bad;
    EXPECT_TRUE(platform::ParseCellRange(QStringLiteral("A25:C26")));
    EXPECT_FALSE(platform::ParseCellRange(QStringLiteral("C26:A25")));
}

TEST(SheetTemplate, RefusesMalformedTemplatesWithTheirReason)
{
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {"", "κατεστραμμένο στον χαρακτήρα"},
        {"[1, 2]", "δεν είναι αντικείμενο JSON"},
        {R"({"page": {"size": "A0"}})", "μέγεθος σελίδας \"A0\""},
        {R"({"page": {"margins": [1, 2]}})", "περιθώρια"},
        {R"({"columns": {"1": 5}})", "στήλη \"1\""},
        {R"({"rows": {"x": 5}})", "γραμμή \"x\""},
        {R"({"cells": [{"at": "A0", "text": "x"}]})", "διεύθυνση κελιού \"A0\""},
        {R"({"cells": [{"at": "A1", "style": "none"}]})", "άγνωστο στυλ \"none\""},
        {R"({"styles": {"s": {"align": "middle"}}})", "Στυλ \"s\": άκυρη τιμή του \"align\""},
        {R"({"styles": {"s": {"color": "nocolour"}}})", "άκυρη τιμή του \"color\""},
        {R"({"merges": ["A1:B2", "B2:C3"]})", "\"B2:C3\" επικαλύπτει"},
        {R"({"drawings": [{"line": [1, 1, 2]}]})", "τέσσερις θέσεις"},
        {R"({"drawings": [{"circle": [1, 1, 2, 2]}]})", "άγνωστου είδους"},
    };
    for (const auto& c : cases) {
        Sheet sheet;
        QString error;
        EXPECT_FALSE(sheet.OpenText(QByteArray(c.json), QStringLiteral("T.json"), &error)) << c.json;
        EXPECT_FALSE(sheet.IsOpen());
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.reason), Qt::CaseInsensitive))
            << c.json << " -> " << error.toStdString();
    }
    Sheet sheet;
    QString error;
    EXPECT_FALSE(sheet.Open(QStringLiteral("/nonexistent/VK.json"), &error));
    EXPECT_TRUE(error.startsWith(QLatin1String("/nonexistent/VK.json")));
}

TEST(SheetTemplate, ATemplateFillingTooManyCellsIsRefusedAsDamaged)
{
    // 15 KB: 400 ranges of 10,000 cells each, all over the same cells.
    QByteArray ranges;
    for (int i = 0; i < 400; ++i)
        ranges += QByteArray(i ? "," : "") + R"({"range": "A1:J1000", "bold": true})";
    Sheet sheet;
    QString error;
    EXPECT_FALSE(sheet.OpenText("{\"cells\": [" + ranges + "]}", QStringLiteral("T.json"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("περισσότερα από 5000 κελιά"))) << error.toStdString();
    EXPECT_FALSE(sheet.IsOpen());
    EXPECT_TRUE(sheet.Cells().isEmpty());

    // At the limit a template opens; one cell more, filled or reached, and it
    // is refused. Boxes, merges, drawings and column widths count as well.
    const struct {
        QByteArray json;
        bool opens;
    } cases[] = {
        {R"({"cells": [{"range": "A1:AX50"}, {"range": "A51:AX100"}]})", true},
        {R"({"cells": [{"range": "A1:AX50"}, {"range": "A51:AX100"}, {"at": "A1"}]})", false},
        {R"({"columns": {"A": 9}, "cells": [{"range": "A1:AX50"}, {"range": "A51:AX100"}]})", false},
        {R"({"cells": [{"at": "AX100", "text": "x"}]})", true},
        {R"({"cells": [{"at": "AX101", "text": "x"}]})", false},
        {R"({"cells": [{"at": "A20001", "text": "x"}]})", false},
        {R"({"cells": [{"at": "XFD1048576", "text": "x"}]})", false},
        {R"({"merges": ["A1:AX50", "A51:AX100"]})", true},
        {R"({"merges": ["A1:AX50", "A51:AX100", "A101:B101"]})", false},
        {R"({"boxes": [{"range": "A1:A10000"}]})", false},
        {R"({"boxes": [{"range": "A1:XFD1048576"}]})", false},
        {R"({"drawings": [{"line": [1, 1, 1000, 1000]}]})", false},
    };
    for (const auto& c : cases) {
        Sheet one;
        QString why;
        EXPECT_EQ(one.OpenText(c.json, QStringLiteral("T.json"), &why), c.opens) << c.json.toStdString() << " " << why.toStdString();
    }

    // Every template of ours lies far below the limit.
    const QDir templates(QStringLiteral(VANTORA_SOURCE_DIR "/data/templates"));
    const QStringList names = templates.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_EQ(names.size(), 16);
    for (const QString& name : names) {
        Sheet real;
        QString why;
        EXPECT_TRUE(real.Open(templates.filePath(name), &why)) << why.toStdString();
        EXPECT_LE(qint64(real.LastRow()) * real.LastColumn(), platform::kMaxTemplateCells / 5) << name.toStdString();
    }
}

// Row heights, column widths and drawings make the sheet's size in points,
// which every output grows with (the workbook's picture above all). A sheet
// larger than the bound is refused when its template is opened, before
// anything is drawn; one within it opens.
TEST(SheetTemplate, ASheetLargerThanItsBoundIsRefusedWhenOpened)
{
    // n entries of the given JSON text, numbered from 1.
    const auto entries = [](int n, const std::function<QByteArray(int)>& one) {
        QByteArray all;
        for (int i = 1; i <= n; ++i)
            all += (i > 1 ? "," : "") + one(i);
        return all;
    };
    const auto column = [](int c) { return QByteArray(platform::CellAddress({1, c}).chopped(1).toLatin1()); };
    const QByteArray wide25 = "{\"columns\": {" + entries(25, [&](int c) { return "\"" + column(c) + "\": 17.5"; }) + "}, ";
    const struct {
        const char* name;
        QByteArray json;
        bool opens;
    } cases[] = {
        // 49 rows of 409 points: 20,041 points tall.
        {"tall rows",
         "{\"rows\": {" + entries(49, [](int r) { return "\"" + QByteArray::number(r) + "\": 409"; }) +
             "}, \"cells\": [{\"at\": \"A49\", \"text\": \"x\"}]}",
         false},
        // 9 columns of 255 characters: 12,082 points wide.
        {"wide columns",
         "{\"columns\": {" + entries(9, [&](int c) { return "\"" + column(c) + "\": 255"; }) +
             "}, \"cells\": [{\"at\": \"I1\", \"text\": \"x\"}]}",
         false},
        // A drawing out to column 999 of the default width: 47,952 points.
        {"drawing far right", R"({"drawings": [{"ellipse": [1, 1, 1000, 3], "fill": "#ff0000"}]})", false},
        {"drawing far down", R"({"drawings": [{"box": [1, 1, 2, 1000]}]})", false},
        // A text drawing down to row 169: 2,535 points.
        {"text drawing", R"({"drawings": [{"text": "x", "rect": [1, 1, 3, 170], "size": 150}]})", false},
        // 25 columns of 96 points and 160 rows of 15: 2,400 by 2,400 points.
        {"at the bound", wide25 + R"("drawings": [{"box": [1, 1, 26, 161]}]})", true},
        {"a row over", wide25 + R"("drawings": [{"box": [1, 1, 26, 162]}]})", false},
        {"a column over", wide25 + R"("drawings": [{"box": [1, 1, 27, 161]}]})", false},
        {"one tall row", R"({"rows": {"1": 409}, "cells": [{"at": "A1", "text": "x"}]})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet sheet;
        QString why;
        EXPECT_EQ(sheet.OpenText(c.json, QStringLiteral("T.json"), &why), c.opens) << why.toStdString();
        if (!c.opens) {
            EXPECT_TRUE(why.contains(QStringLiteral("μεγαλύτερο από 2400 στιγμές σε κάθε πλευρά"))) << why.toStdString();
            EXPECT_TRUE(sheet.Drawings().isEmpty() && sheet.RowHeights().isEmpty() && sheet.ColumnWidths().isEmpty());
        }
    }

    // Row heights and column widths count toward the cells a template fills.
    const QByteArray rows = "{\"rows\": {" + entries(5001, [](int r) { return "\"" + QByteArray::number(r) + "\": 1"; }) + "}}";
    Sheet sheet;
    QString why;
    EXPECT_FALSE(sheet.OpenText(rows, QStringLiteral("T.json"), &why));
    EXPECT_TRUE(why.contains(QStringLiteral("περισσότερα από 5000 κελιά"))) << why.toStdString();

    // Every template of ours lies well within the bound.
    const QDir templates(QStringLiteral(VANTORA_SOURCE_DIR "/data/templates"));
    for (const QString& name : templates.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        Sheet real;
        ASSERT_TRUE(real.Open(templates.filePath(name)));
        EXPECT_LE(std::max(real.ContentSize().width(), real.ContentSize().height()), platform::kMaxSheetPoints / 3)
            << name.toStdString();
    }
}

TEST(SheetCells, WritesByAddressAndByRowAndColumn)
{
    Sheet sheet = OpenTemplate();
    EXPECT_EQ(sheet.Cell("A1").toString(), QStringLiteral("Τίτλος"));
    EXPECT_DOUBLE_EQ(sheet.Cell("B3").toDouble(), 25.25);

    EXPECT_TRUE(sheet.SetCell("B4", 12.5f));
    EXPECT_TRUE(sheet.SetCell(5, 2, -3));
    EXPECT_TRUE(sheet.SetCell(19, 8, QStringLiteral("[ °F ]")));
    EXPECT_EQ(sheet.Cell("B4").typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(sheet.Cell("B4").toDouble(), 12.5);
    // A single is kept as the decimal it stands for, so a workbook's cell
    // holds 52.6, not 52.59999847...
    EXPECT_TRUE(sheet.SetCell("B4", 52.6f));
    EXPECT_EQ(sheet.Cell("B4").toDouble(), 52.6);
    EXPECT_TRUE(sheet.SetCell("B4", -0.1f));
    EXPECT_EQ(sheet.Cell("B4").toDouble(), -0.1);
    EXPECT_DOUBLE_EQ(sheet.Cell(5, 2).toDouble(), -3);
    EXPECT_EQ(sheet.Cell("H19").toString(), QStringLiteral("[ °F ]"));
    // An empty text or value empties the cell; its style stays.
    EXPECT_TRUE(sheet.SetCell("A3", QString()));
    EXPECT_FALSE(sheet.Cell("A3").isValid());
    EXPECT_TRUE(sheet.SetCell("B3", QVariant()));
    EXPECT_FALSE(sheet.Cell("B3").isValid());
    EXPECT_EQ(sheet.NumberFormat("B3"), QStringLiteral("#,##0.0"));
    EXPECT_FALSE(sheet.SetCell("A0", 1));
    EXPECT_FALSE(sheet.SetCell(0, 1, 1));

    // Numbers show through the formatter with the cell's format.
    sheet.SetCell("B4", 1234.56);
    EXPECT_EQ(sheet.DisplayText(4, 2), QStringLiteral("1,234.6"));
    sheet.SetCell("B4", -0.04);
    EXPECT_EQ(sheet.DisplayText(4, 2), QStringLiteral("0.0"));
    sheet.SetNumberFormatter([](double v, const QString& f) { return f + QLatin1Char('|') + QString::number(v); });
    EXPECT_EQ(sheet.DisplayText(4, 2), QStringLiteral("#,##0.0|-0.04"));
}

TEST(SheetRender, DrawsCellsAndDrawingsWithinThePage)
{
    Sheet sheet = OpenTemplate();
    EXPECT_EQ(sheet.LastRow(), 8);    // the drawing ends at the top edge of row 9
    EXPECT_EQ(sheet.LastColumn(), 3);
    // 30 characters: 215 pixels, 161.25 points.
    EXPECT_DOUBLE_EQ(sheet.ColumnWidthPoints(1), 161.25);
    EXPECT_DOUBLE_EQ(sheet.ColumnX(2.5), 161.25 + 75 * 0.75 / 2);
    EXPECT_DOUBLE_EQ(sheet.RowY(2), 24);

    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(image.width() / 300.0, image.height() / 200.0);
        sheet.Render(p, QRectF(0, 0, 300, 200));
    }
    // The title's fill is drawn at the top and the drawing's box lower down;
    // nothing lies beyond the sheet's own area.
    const double left = (300 - sheet.ContentSize().width()) / 2;
    EXPECT_EQ(image.pixelColor(int((left + 4) * 2), 4), QColor("#dde8f4"));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 200);
    const double right = (300 - sheet.ContentSize().width() * std::min(1.0, 200 / sheet.ContentSize().height())) / 2;
    for (int y = 0; y < image.height(); ++y)
        EXPECT_EQ(image.pixelColor(int(right * 2) - 3, y), QColor(Qt::white)) << y;
}

// A printout template of the source tree rendered twice at `pixelsPerPoint`:
// with its value cells filled and with every cell emptied. The texts are the
// pixels the page gains when they are written; the frame lines are the black
// pixels of the page without them.
struct TemplatePages {
    TemplatePages(const QString& path, double pixelsPerPoint) : k(pixelsPerPoint)
    {
        EXPECT_TRUE(written.Open(path));
        Sheet bare;
        EXPECT_TRUE(bare.Open(path));
        for (auto it = written.Cells().cbegin(); it != written.Cells().cend(); ++it) {
            if (!it->value.isValid() && !written.NumberFormat(platform::CellAddress(it.key())).isEmpty())
                written.SetCell(it.key().row, it.key().col, 88888.88);
            bare.SetCell(it.key().row, it.key().col, QVariant());
        }
        text = Render(written);
        frame = Render(bare);
    }
    QImage Render(const Sheet& sheet) const
    {
        const QSizeF size = sheet.ContentSize();
        QImage image((size * k).toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.scale(k, k);
        sheet.Render(p, QRectF(QPointF(0, 0), size));
        return image;
    }
    bool IsFrame(int x, int y) const
    {
        const QRgb c = reinterpret_cast<const QRgb*>(frame.constScanLine(y))[x];
        return qRed(c) < 64 && qGreen(c) < 64 && qBlue(c) < 64;
    }
    bool IsText(int x, int y) const
    {
        const QRgb a = reinterpret_cast<const QRgb*>(text.constScanLine(y))[x];
        const QRgb b = reinterpret_cast<const QRgb*>(frame.constScanLine(y))[x];
        return a != b
            && (std::abs(qRed(a) - qRed(b)) > 48 || std::abs(qGreen(a) - qGreen(b)) > 48
                || std::abs(qBlue(a) - qBlue(b)) > 48);
    }

    double k;
    Sheet written;
    QImage text, frame;
};

QStringList TemplateFiles()
{
    const QDir templates(QStringLiteral(VANTORA_SOURCE_DIR "/data/templates"));
    QStringList paths;
    for (const QString& name : templates.entryList({QStringLiteral("*.json")}, QDir::Files))
        paths << templates.filePath(name);
    return paths;
}

// Every printout template, its value cells filled: no text comes within a
// quarter of a point of a frame line, its cell's or a neighbour's (the last
// row of the process printout's final state once ran into the heavier frame
// of the loads below it, its lower edge hidden under the line).
TEST(SheetRender, EveryTemplatesTextsStayClearOfTheFrameLines)
{
    constexpr double kPixelsPerPoint = 4;
    const QStringList paths = TemplateFiles();
    ASSERT_GE(paths.size(), 16);
    for (const QString& path : paths) {
        SCOPED_TRACE(QFileInfo(path).fileName().toStdString());
        const TemplatePages page(path, kPixelsPerPoint);
        const QImage& text = page.text;
        int touching = 0;
        for (int y = 1; y + 1 < text.height(); ++y)
            for (int x = 1; x + 1 < text.width(); ++x) {
                if (!page.IsText(x, y))
                    continue;
                bool near = false;
                for (int dy = -1; dy <= 1 && !near; ++dy)
                    for (int dx = -1; dx <= 1 && !near; ++dx)
                        near = page.IsFrame(x + dx, y + dy);
                if (near && touching++ < 5)
                    ADD_FAILURE() << "text at (" << x / kPixelsPerPoint << ", " << y / kPixelsPerPoint
                                  << ") pt from the sheet's corner touches a frame line";
            }
        EXPECT_EQ(touching, 0);
    }
}

// A text set on a frame line (the last row of a box, the row above a total's
// line) keeps from it at least the room that rows of text keep between them,
// at 100 and 300 dpi: from its lowest ink down to the line no less than the
// closest two neighbouring rows of text stand, from the lowest ink of one to
// the highest of the next. Once the last rows stood 2 px above their line at
// 300 dpi, and the descenders of "[Kcal/Kg]" touched it at 100 dpi, where
// rows stand some 20 px and 6 px apart. A text on the white of the page keeps
// the same room from a shaded band below it: the unit captions over the next
// group's bar ("[KJ/Kg]", "[Watts]") once stood 2-3 px above it at 300 dpi
// and touched it at 100 dpi.
TEST(SheetRender, TextsOnAFrameLineOrAShadedBandKeepTheRoomOfARowFromIt)
{
    for (const QString& path : TemplateFiles())
        for (const double dpi : {100.0, 300.0}) {
            SCOPED_TRACE(QFileInfo(path).fileName().toStdString() + " at " + std::to_string(int(dpi)) + " dpi");
            const TemplatePages page(path, dpi / 72);
            const Sheet& sheet = page.written;
            const int rows = sheet.LastRow(), cols = sheet.LastColumn();
            // The pixel edges of the rows and columns.
            std::vector<int> ys(rows + 2), xs(cols + 2);
            for (int row = 1; row <= rows + 1; ++row)
                ys[row] = int(std::lround(sheet.RowY(row) * page.k));
            for (int col = 1; col <= cols + 1; ++col)
                xs[col] = int(std::lround(sheet.ColumnX(col) * page.k));

            // The highest and lowest text ink of each cell's band of pixels.
            struct Ink {
                int top = -1, bottom = -1;
                void Add(const Ink& o)
                {
                    if (o.top < 0)
                        return;
                    top = top < 0 ? o.top : std::min(top, o.top);
                    bottom = std::max(bottom, o.bottom);
                }
            };
            std::vector<std::vector<Ink>> ink(rows + 2, std::vector<Ink>(cols + 2));
            for (int row = 1; row <= rows; ++row)
                for (int col = 1; col <= cols; ++col)
                    for (int py = ys[row]; py < ys[row + 1]; ++py)
                        for (int px = xs[col]; px < xs[col + 1]; ++px)
                            if (page.IsText(px, py))
                                ink[row][col].Add({py, py});
            const auto rowInk = [&](int row, int first, int last) {
                Ink all;
                for (int col = first; col <= last; ++col)
                    all.Add(ink[row][col]);
                return all;
            };
            // The columns under a row's texts that a frame line runs along: its
            // cells' bottom sides and the top sides of the row below.
            std::vector<std::pair<int, int>> lineBelow(rows + 2, {0, 0});
            for (auto it = sheet.Cells().cbegin(); it != sheet.Cells().cend(); ++it) {
                const auto drawn = [](const std::optional<platform::BorderWeight>& w) {
                    return w && *w != platform::BorderWeight::None;
                };
                const int row = drawn(it->style.bottom) ? it.key().row : drawn(it->style.top) ? it.key().row - 1 : -1;
                if (row < 1 || row > rows)
                    continue;
                auto& [first, last] = lineBelow[row];
                first = first ? std::min(first, it.key().col) : it.key().col;
                last = std::max(last, it.key().col);
            }

            // How close neighbouring rows of text stand (rows of a text's height
            // at least, with no line between).
            int closest = INT_MAX;
            for (int row = 1; row < rows; ++row) {
                if (lineBelow[row].first || sheet.RowHeightPoints(row) < 13 || sheet.RowHeightPoints(row + 1) < 13)
                    continue;
                const Ink upper = rowInk(row, 1, cols), lower = rowInk(row + 1, 1, cols);
                if (upper.bottom >= 0 && lower.top >= 0)
                    closest = std::min(closest, lower.top - upper.bottom - 1);
            }
            ASSERT_LT(closest, INT_MAX);

            int measured = 0;
            for (int row = 1; row <= rows; ++row) {
                const auto [first, last] = lineBelow[row];
                const int lowest = first ? rowInk(row, first, last).bottom : -1;
                if (lowest < 0)
                    continue;
                // The line: the first pixel row under the text dark across most
                // of its columns.
                const auto dark = [&](int py) {
                    int n = 0;
                    for (int px = xs[first]; px < xs[last + 1]; ++px)
                        n += page.IsFrame(px, py);
                    return 2 * n > xs[last + 1] - xs[first];
                };
                int line = lowest + 1;
                while (line < page.frame.height() && !dark(line))
                    ++line;
                ASSERT_LT(line, page.frame.height()) << "row " << row;
                EXPECT_GE(line - lowest - 1, closest) << "row " << row << ": rows stand " << closest << " px apart";
                ++measured;
            }
            EXPECT_GT(measured, 0);

            // The shaded bands: the pixels of the cells' fills on the page
            // without texts. From each pixel of a text on white, straight down.
            QSet<QRgb> fills;
            for (auto it = sheet.Cells().cbegin(); it != sheet.Cells().cend(); ++it)
                if (it->style.fill)
                    fills.insert(it->style.fill->rgb());
            const auto bare = [&](int px, int py) { return reinterpret_cast<const QRgb*>(page.frame.constScanLine(py))[px]; };
            const QRgb white = QColor(Qt::white).rgb();
            int overBand = 0, nearBand = 0;
            for (int py = 0; py < page.text.height(); ++py)
                for (int px = 0; px < page.text.width(); ++px) {
                    if (!page.IsText(px, py) || bare(px, py) != white)
                        continue;
                    const int reach = std::min(page.frame.height(), py + 1 + 2 * closest);
                    int band = py + 1;
                    while (band < reach && !fills.contains(bare(px, band)))
                        ++band;
                    if (band == reach)
                        continue;
                    ++overBand;
                    if (band - py - 1 < closest && nearBand++ < 5)
                        ADD_FAILURE() << "text at (" << px / page.k << ", " << py / page.k << ") pt stands "
                                      << band - py - 1 << " px above a shaded band; rows stand " << closest << " px apart";
                }
            EXPECT_EQ(nearBand, 0);
            if (QFileInfo(path).fileName().startsWith(QLatin1String("VK_PS"))) {
                EXPECT_GT(overBand, 0) << "the captions over the groups' bars are measured";
            }
        }
}

// Filled cells side by side, at widths that fall between pixels, make one
// band of their colour: no lighter seam where one cell meets the next.
TEST(SheetRender, NeighbouringFillsMeetWithoutASeam)
{
    Sheet sheet;
    QString error;
    ASSERT_TRUE(sheet.OpenText(R"({
      "columns": { "A": 17.3, "B": 9.7, "C": 6.1 },
      "rows": { "1": 17.7 },
      "styles": { "bar": { "fill": "#1f4e79" } },
      "cells": [ { "range": "A1:C1", "style": "bar" }, { "at": "A2", "text": "x" } ]
    })", QStringLiteral("test"), &error)) << error.toStdString();
    const QRgb bar = QColor(QStringLiteral("#1f4e79")).rgb();
    for (double dpi : {96.0, 110.0, 300.0}) {
        const QImage page = sheet.PageImage(dpi);
        int y = 0;
        while (y < page.height() && page.pixel(page.width() / 2, y) != bar)
            ++y;
        ASSERT_LT(y, page.height()) << dpi;
        y += int(sheet.RowHeightPoints(1) * dpi / 72 / 2);
        int first = 0, last = page.width() - 1;
        while (first < page.width() && page.pixel(first, y) != bar)
            ++first;
        while (last > first && page.pixel(last, y) != bar)
            --last;
        EXPECT_GT(last - first, sheet.ContentSize().width() * dpi / 72 - 3) << dpi;
        for (int x = first; x <= last; ++x)
            EXPECT_EQ(page.pixel(x, y), bar) << "at " << x << ", " << dpi << " dpi";
    }
}

TEST(SheetPrint, PrintsCopiesToThePdfPrinterAndRefusesUnknownPrinters)
{
    TestFolder folder;
    Sheet sheet = OpenTemplate();
    QString error;
    const QString pdf = folder.file(QStringLiteral("out.pdf"));
    ASSERT_TRUE(sheet.Print(platform::kPdfPrinterName, 3, &error, pdf)) << error.toStdString();
    const QByteArray bytes = ReadFileBytes(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(PdfPageCount(bytes), 3);

    ASSERT_TRUE(sheet.Print(platform::kPdfPrinterName, 0, &error, pdf));
    EXPECT_EQ(PdfPageCount(ReadFileBytes(pdf)), 1);

    EXPECT_FALSE(sheet.Print(QStringLiteral("No such printer 42"), 1, &error));
    EXPECT_TRUE(error.contains(QLatin1String("No such printer 42")));
    EXPECT_FALSE(sheet.Print(platform::kPdfPrinterName, 1, &error, QString()));

    ASSERT_TRUE(sheet.RenderPdf(folder.file(QStringLiteral("one.pdf")), &error));
    EXPECT_EQ(PdfPageCount(ReadFileBytes(folder.file(QStringLiteral("one.pdf")))), 1);
    EXPECT_FALSE(sheet.RenderPdf(folder.file(QStringLiteral("missing/one.pdf")), &error));
}

// The PDF writer formats its coordinates itself: a printout to PDF is the same
// under a decimal comma as under C, but for its times and its random names.
TEST(SheetPrint, APdfIsTheSameUnderADecimalCommaLocale)
{
    TestFolder folder;
    Sheet sheet = OpenTemplate();
    sheet.SetCell("B4", 28.4);
    QString error;
    const QString inC = folder.file(QStringLiteral("c.pdf"));
    const QString inComma = folder.file(QStringLiteral("comma.pdf"));
    ASSERT_TRUE(sheet.RenderPdf(inC, &error)) << error.toStdString();
    {
        CommaLocale comma;
        ASSERT_TRUE(comma.active()) << "no locale with a decimal comma could be made";
        ASSERT_TRUE(sheet.RenderPdf(inComma, &error)) << error.toStdString();
    }
    const auto timeless = [](const QByteArray& pdf) {
        static const QRegularExpression times(
            QStringLiteral("/(CreationDate|ModDate) *\\([^)]*\\)|/ID *\\[[^\\]]*\\]|uuid:[0-9a-fA-F-]+|"
                           "<xmp:[A-Za-z]*Date>[^<]*<|/Length \\d+|\\d{10} \\d{5} [nf]|startxref\\s+\\d+"));
        return QString::fromLatin1(pdf).remove(times);
    };
    const QByteArray c = ReadFileBytes(inC);
    ASSERT_TRUE(c.startsWith("%PDF"));
    EXPECT_EQ(timeless(ReadFileBytes(inComma)).toStdString(), timeless(c).toStdString());
}

TEST(SheetPrint, APdfThatCannotBeWrittenKeepsTheOldFileAndSaysWhy)
{
    TestFolder folder;
    const Sheet sheet = OpenTemplate();
    const QString pdf = folder.file(QStringLiteral("out.pdf"));
    QString error;
    ASSERT_TRUE(sheet.Print(platform::kPdfPrinterName, 2, &error, pdf)) << error.toStdString();
    const QByteArray old = "%PDF-1.4 the old printout\n%%EOF\n";
    // The "PDF" printer and a page rendered straight to a file alike: a disk
    // that fills up anywhere in the file keeps the old one and leaves nothing.
    const std::function<bool()> outputs[] = {
        [&] { return sheet.Print(platform::kPdfPrinterName, 2, nullptr, pdf); },
        [&] { return sheet.RenderPdf(pdf); },
    };
    for (const auto& output : outputs) {
        // (Each document carries its time of making, so its size varies by a
        // few bytes.)
        ASSERT_TRUE(output());
        const qint64 size = QFileInfo(pdf).size();
        for (const qint64 limit : {qint64(0), qint64(1), size / 3, size / 2, size - 200}) {
            SCOPED_TRACE(testing::Message() << "room for " << limit << " of " << size << " bytes");
            WriteFileBytes(pdf, old);
            EXPECT_EQ(SaveUnderFileSizeLimit(limit, output), LimitedSave::Failed);
            EXPECT_EQ(ReadFileBytes(pdf), old);
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("out")),
                      QStringList{QStringLiteral("out.pdf")});
        }
        EXPECT_EQ(SaveUnderFileSizeLimit(4 * size, output), LimitedSave::Succeeded);
        EXPECT_TRUE(ReadFileBytes(pdf).startsWith("%PDF-"));
        EXPECT_TRUE(ReadFileBytes(pdf).trimmed().endsWith("%%EOF"));
    }
    // The cause is told.
    EXPECT_EQ(SaveUnderFileSizeLimit(100, [&] {
                  QString why;
                  return !sheet.Print(platform::kPdfPrinterName, 1, &why, pdf)
                         && why == pdf + QStringLiteral(": Το αρχείο είναι πολύ μεγάλο");
              }),
              LimitedSave::Succeeded);
    // A folder in the way of the file is reported too.
    const QString busy = folder.file(QStringLiteral("busy.pdf"));
    ASSERT_TRUE(QDir().mkpath(busy));
    EXPECT_FALSE(sheet.Print(platform::kPdfPrinterName, 1, &error, busy));
    EXPECT_TRUE(error.startsWith(busy + QStringLiteral(": "))) << error.toStdString();
}

TEST(SheetWorkbook, AFullDiskKeepsTheOldWorkbook)
{
    TestFolder folder;
    // Without drawings: their picture is painted with threads a forked
    // process does not have.
    Sheet sheet;
    QString error;
    ASSERT_TRUE(sheet.OpenText(R"({"cells": [{"at": "A1", "text": "Τίτλος", "bold": true},
                                            {"at": "B3", "value": 25.25, "format": "#,##0.0"}],
                                  "merges": ["A1:C1"], "boxes": [{"range": "A2:C5"}]})",
                               QStringLiteral("test"), &error))
        << error.toStdString();
    sheet.Protect();
    const QString path = folder.file(QStringLiteral("study_PSS.xlsx"));
    // The size a save makes in a process of its own.
    ASSERT_EQ(SaveUnderFileSizeLimit(1 << 20, [&] { return sheet.SaveXlsx(path); }), LimitedSave::Succeeded);
    const qint64 size = QFileInfo(path).size();
    // A workbook carries its time of making, so its size varies by a few
    // bytes. A limit below the size of one of its parts cuts that part in the
    // writer's own temporary files: the workbook is then damaged inside.
    // Whatever part the limit cuts (the workbook, or a part the writer packs
    // from a temporary file of its own), the save names it as every save does.
    const auto saveNamesTheLimit = [&] {
        QString why;
        return !sheet.SaveXlsx(path, &why) && why.startsWith(path + QStringLiteral(": "))
               && why.endsWith(QStringLiteral(": ") + platform::FileErrorText(EFBIG));
    };
    for (const qint64 limit : {qint64(0), qint64(1), qint64(100), size / 3, size / 2, size - 200}) {
        SCOPED_TRACE(testing::Message() << "room for " << limit << " of " << size << " bytes");
        WriteFileBytes(path, "the old workbook");
        EXPECT_EQ(SaveUnderFileSizeLimit(limit, saveNamesTheLimit), LimitedSave::Succeeded);
        EXPECT_EQ(ReadFileBytes(path), "the old workbook");
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("study_PSS")),
                  QStringList{QStringLiteral("study_PSS.xlsx")});
    }
    EXPECT_EQ(SaveUnderFileSizeLimit(4 * size, [&] { return sheet.SaveXlsx(path); }), LimitedSave::Succeeded);
    EXPECT_EQ(ReadWorkbookCells(path).value("A1").value, QStringLiteral("Τίτλος"));
}

// A real disk that is full: a small memory file system mounted for the test
// (where the system lets the tests mount), filled up. The workbook save names
// the full disk as every other save does, and keeps the old workbook.
TEST(SheetWorkbook, AFullDiskIsNamedAsSuch)
{
    TestFolder folder;
    const QString disk = folder.file(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "the system does not let the tests mount a file system: " << std::strerror(errno);
    const std::unique_ptr<const char, std::function<void(const char*)>> mounted(
        "", [&](const char*) { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    const QString path = disk + QStringLiteral("/study_PSS.xlsx");
    WriteFileBytes(path, "the old workbook");
    {
        QFile filler(disk + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    Sheet sheet;
    QString error;
    ASSERT_TRUE(sheet.OpenText(R"({"cells": [{"at": "A1", "text": "Τίτλος"}]})", QStringLiteral("test"), &error));
    EXPECT_FALSE(sheet.SaveXlsx(path, &error));
    EXPECT_EQ(error, path + QStringLiteral(": ") + platform::FileErrorText(ENOSPC));
    EXPECT_EQ(ReadFileBytes(path), "the old workbook");
    EXPECT_EQ(QDir(disk).entryList(QDir::Files | QDir::Hidden), (QStringList{QStringLiteral("filler"), QStringLiteral("study_PSS.xlsx")}));
}

// The system's temporary folder is full (a small memory file system mounted
// over it, in a mount namespace of a child's own), while the workbook's own
// disk (another memory file system, outside it) has room: the workbook is
// saved whole, since the parts it is packed from are made where the
// workbook goes.
TEST(SheetWorkbook, AFullSystemTemporaryFolderDoesNotStopAWorkbook)
{
    TestFolder settings;
    Sheet sheet;
    QString error;
    ASSERT_TRUE(sheet.OpenText(R"({"cells": [{"at": "A1", "text": "Τίτλος"}, {"at": "B2", "number": 12.5}]})",
                               QStringLiteral("test"), &error));
    // The workbook's disk, covering a folder outside the temporary one.
    const char* disk = "/mnt";
    enum { kSaved = 0, kRefused = 1, kNoNamespace = 2, kNotWhole = 3 };
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!QFileInfo(QString::fromLatin1(disk)).isDir() || ::unshare(CLONE_NEWNS) != 0
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("tmpfs", disk, "tmpfs", 0, "size=8m") != 0 || ::mount("tmpfs", P_tmpdir, "tmpfs", 0, "size=16k") != 0)
            ::_exit(kNoNamespace);
        const QByteArray block(4096, 'x');
        const int filler = ::open(P_tmpdir "/filler", O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        while (filler >= 0 && ::write(filler, block.constData(), size_t(block.size())) > 0) {
        }
        const QString path = QString::fromLatin1(disk) + QStringLiteral("/study_PSS.xlsx");
        if (!sheet.SaveXlsx(path))
            ::_exit(kRefused);
        const bool whole = ReadWorkbookCells(path).value("A1").value == QStringLiteral("Τίτλος")
                           && QDir(QString::fromLatin1(disk)).entryList(QDir::Files | QDir::Hidden)
                                  == QStringList{QStringLiteral("study_PSS.xlsx")};
        ::_exit(whole ? kSaved : kNotWhole);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kNoNamespace)
        GTEST_SKIP() << "the system does not let the tests mount file systems of their own";
    EXPECT_EQ(WEXITSTATUS(status), kSaved);
}

// A save of a workbook killed while the writer packs its parts, at every
// part it packs: the user's folder then holds what the save left, and once
// the workbook is saved again, nothing of the killed save is left beside it.
TEST(SheetWorkbook, ASaveKilledWhilePackingLeavesNothingAfterTheNextSave)
{
    TestFolder folder;
    // Without drawings: their picture is painted with threads a forked
    // process does not have.
    Sheet sheet;
    QString error;
    ASSERT_TRUE(sheet.OpenText(R"({"cells": [{"at": "A1", "text": "Τίτλος"}, {"at": "B2", "number": 12.5}]})",
                               QStringLiteral("test"), &error));
    const QString path = folder.file(QStringLiteral("study_PSS.xlsx"));
    const auto everything = [&] {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
            .join(QStringLiteral(" | "))
            .toStdString();
    };
    partsMade = 0;
    ASSERT_TRUE(sheet.SaveXlsx(path, &error)) << error.toStdString();
    const int parts = partsMade;
    ASSERT_GT(parts, 2);
    for (int part = 1; part <= parts; ++part) {
        SCOPED_TRACE(testing::Message() << "killed at part " << part << " of " << parts);
        WriteFileBytes(path, "the old workbook");
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            killAtPart = part;
            sheet.SaveXlsx(path);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the save was not killed";
        EXPECT_EQ(ReadFileBytes(path), "the old workbook");
        EXPECT_NE(everything(), "study_PSS.xlsx") << "the killed save left nothing to remove";

        ASSERT_TRUE(sheet.SaveXlsx(path, &error)) << error.toStdString();
        EXPECT_EQ(ReadWorkbookCells(path).value("A1").value, QStringLiteral("Τίτλος"));
        EXPECT_EQ(everything(), "study_PSS.xlsx");
    }
}

TEST(SheetWorkbook, SavesValuesFormatsMergesAndProtection)
{
    TestFolder folder;
    Sheet sheet = OpenTemplate();
    sheet.SetCell("B4", 12.5f);
    sheet.SetCell("A4", QStringLiteral("Ενθαλπία"));
    sheet.Protect();
    const QString path = folder.file(QStringLiteral("study_PSS.xlsx"));
    QString error;
    ASSERT_TRUE(sheet.SaveXlsx(path, &error)) << error.toStdString();

    const auto cells = ReadWorkbookCells(path);
    EXPECT_EQ(cells.value("A1").value, QStringLiteral("Τίτλος"));
    EXPECT_EQ(cells.value("A4").value, QStringLiteral("Ενθαλπία"));
    ASSERT_TRUE(cells.value("B3").number);
    EXPECT_DOUBLE_EQ(cells.value("B3").value.toDouble(), 25.25);
    EXPECT_DOUBLE_EQ(cells.value("B4").value.toDouble(), 12.5);
    EXPECT_EQ(cells.value("C3").value, QStringLiteral("[°C]"));

    const QByteArray xml = ReadZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(xml.contains("<mergeCell ref=\"A1:C1\"/>"));
    EXPECT_TRUE(xml.contains("<sheetProtection"));
    EXPECT_FALSE(xml.contains("password"));
    EXPECT_TRUE(xml.contains("width=\"30.7109375\"")) << "column A of 30 characters";
    EXPECT_TRUE(xml.contains("<pageSetup paperSize=\"9\""));
    EXPECT_TRUE(xml.contains("<drawing "));
    const QByteArray styles = ReadZipEntry(path, QStringLiteral("xl/styles.xml"));
    EXPECT_TRUE(styles.contains("formatCode=\"#,##0.0\""));
    EXPECT_TRUE(styles.contains("Liberation Sans"));
    EXPECT_FALSE(ReadZipEntry(path, QStringLiteral("xl/media/image1.png")).isEmpty());
    // The drawings' picture lies over the whole sheet, at the sheet's size
    // (12,700 units a point).
    const QByteArray drawing = ReadZipEntry(path, QStringLiteral("xl/drawings/drawing1.xml"));
    const QRegularExpressionMatch ext =
        QRegularExpression(QStringLiteral("<a:ext cx=\"(\\d+)\" cy=\"(\\d+)\"")).match(QString::fromUtf8(drawing));
    ASSERT_TRUE(ext.hasMatch()) << drawing.toStdString();
    EXPECT_NEAR(ext.captured(1).toDouble() / 12700, sheet.ContentSize().width(), 1.0);
    EXPECT_NEAR(ext.captured(2).toDouble() / 12700, sheet.ContentSize().height(), 1.0);
    // Nothing is left beside the workbook.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("study_PSS")).size(), 1);
}

// The workbook writer formats its numbers with the C library, which the
// application object gives the user's regional format: under a decimal comma
// the workbook must still come out as under C, part for part, and the
// thread's own numbers (what windows and printouts show) stay the user's.
TEST(SheetWorkbook, IsTheSameFileUnderADecimalCommaLocale)
{
    TestFolder folder;
    QByteArray text = kTemplate;
    text.replace(R"("rows": { "1": 24 })", R"("rows": { "1": 24.75, "3": 13.5 })");
    text.replace(R"("margins": [15, 15, 15, 15])", R"("margins": [15, 12.5, 20, 17.5])");
    Sheet sheet;
    QString error;
    ASSERT_TRUE(sheet.OpenText(text, QStringLiteral("test"), &error)) << error.toStdString();
    sheet.SetCell("B4", 28.4);
    sheet.SetCell("B5", 51216.29);
    sheet.SetCell("C4", 51.45498657226562);
    sheet.SetCell("C5", -0.001);
    sheet.Protect();
    const QString inC = folder.file(QStringLiteral("c_PSS.xlsx"));
    const QString inComma = folder.file(QStringLiteral("comma_PSS.xlsx"));
    ASSERT_TRUE(sheet.SaveXlsx(inC, &error)) << error.toStdString();
    {
        CommaLocale comma;
        ASSERT_TRUE(comma.active()) << "no locale with a decimal comma could be made";
        char shown[16] = {};
        std::snprintf(shown, sizeof shown, "%.1f", 28.4);
        ASSERT_STREQ(shown, "28,4");
        ASSERT_TRUE(sheet.SaveXlsx(inComma, &error)) << error.toStdString();
        // The thread's numbers are the user's again once the workbook is written.
        std::snprintf(shown, sizeof shown, "%.1f", 28.4);
        EXPECT_STREQ(shown, "28,4");
    }

    // The document's times of creation are those of each save.
    const auto timeless = [](QByteArray part) {
        static const QRegularExpression times(QStringLiteral("<dcterms:(created|modified)[^>]*>[^<]*<"));
        return QString::fromUtf8(part).remove(times);
    };
    const QMap<QString, QByteArray> c = ReadZipParts(inC);
    const QMap<QString, QByteArray> withComma = ReadZipParts(inComma);
    ASSERT_TRUE(c.contains(QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_EQ(withComma.keys(), c.keys());
    for (auto it = c.cbegin(); it != c.cend(); ++it) {
        if (it.key() == QLatin1String("docProps/core.xml"))
            EXPECT_EQ(timeless(withComma.value(it.key())), timeless(it.value()));
        else
            EXPECT_EQ(withComma.value(it.key()).toStdString(), it.value().toStdString()) << it.key().toStdString();
    }
    const QByteArray xml = c.value(QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(xml.contains("<v>28.4</v>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<v>51216.29</v>"));
    EXPECT_TRUE(xml.contains("width=\"30.7109375\""));
    EXPECT_TRUE(xml.contains("ht=\"24.75\""));
    EXPECT_TRUE(xml.contains("<pageMargins left=\"0.5"));
}

// A killed save of a workbook leaves its temporary ".<name>.XXXXXX" beside
// it. The next save of that workbook removes such files, and nothing else:
// not another workbook's, not a name of another pattern, not a link or a
// folder, not a file with a second name, and not one that a save in progress
// holds.
TEST(SheetWorkbook, StaleTemporariesGoAtTheNextSaveAndNothingElse)
{
    TestFolder folder;
    const QString book = folder.file(QStringLiteral("R.xlsx"));
    const QString zip = "PK\x03\x04 cut short";
    const QStringList stale = {QStringLiteral(".R.xlsx.vantora-AbCdEf"), QStringLiteral(".R.xlsx.vantora-123456"),
                               QStringLiteral(".R.xlsx.vantora-zzzzzz")};
    for (const QString& name : stale)
        WriteFileBytes(folder.file(name), name == stale[1] ? QByteArray() : zip.toLatin1());
    // Older versions named their temporaries ".R.xlsx.XXXXXX": a file of that
    // form may as well be the user's, and stays.
    const QStringList others = {QStringLiteral(".R.xlsx.vantora-AbCdE"),  QStringLiteral(".R.xlsx.vantora-AbCdEfG"),
                                QStringLiteral("R.xlsx.vantora-AbCdEf"),  QStringLiteral(".S.xlsx.vantora-AbCdEf"),
                                QStringLiteral(".R.xlsx.vantora-Ab-dEf"), QStringLiteral(".R.xlsx.vantora-ΑβΓδΕζ"),
                                QStringLiteral(".R.xlsx.vantora-Shared"), QStringLiteral(".R.xlsx.vantora-Locked"),
                                QStringLiteral(".R.xlsx.AbCdEf"),         QStringLiteral(".R.xlsx.backup"),
                                QStringLiteral("R.xlsx.backup"),          QStringLiteral("kept.txt")};
    for (const QString& name : others)
        WriteFileBytes(folder.file(name), name.toUtf8());
    ASSERT_TRUE(QFile::link(folder.file(QStringLiteral("kept.txt")), folder.file(QStringLiteral(".R.xlsx.vantora-Linked"))));
    ASSERT_TRUE(QDir().mkdir(folder.file(QStringLiteral(".R.xlsx.vantora-Folder"))));
    ASSERT_EQ(::link(QFile::encodeName(folder.file(QStringLiteral(".R.xlsx.vantora-Shared"))).constData(),
                     QFile::encodeName(folder.file(QStringLiteral("second name"))).constData()), 0);
    // A save of the same workbook in progress holds its temporary locked.
    const int held = ::open(QFile::encodeName(folder.file(QStringLiteral(".R.xlsx.vantora-Locked"))).constData(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    Sheet sheet = OpenTemplate();
    QString error;
    ASSERT_TRUE(sheet.SaveXlsx(book, &error)) << error.toStdString();
    ::close(held);

    for (const QString& name : stale)
        EXPECT_FALSE(QFileInfo::exists(folder.file(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_EQ(ReadFileBytes(folder.file(name)), name.toUtf8()) << name.toStdString();
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral(".R.xlsx.vantora-Linked"))).isSymLink());
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral(".R.xlsx.vantora-Folder"))).isDir());
    // The save's own temporary took the workbook's name.
    QStringList left =
        QDir(folder.path()).entryList({QStringLiteral(".R.xlsx.vantora-*")}, QDir::AllEntries | QDir::Hidden);
    left.sort();
    QStringList expected = {QStringLiteral(".R.xlsx.vantora-AbCdE"),  QStringLiteral(".R.xlsx.vantora-AbCdEfG"),
                            QStringLiteral(".R.xlsx.vantora-Ab-dEf"), QStringLiteral(".R.xlsx.vantora-ΑβΓδΕζ"),
                            QStringLiteral(".R.xlsx.vantora-Shared"), QStringLiteral(".R.xlsx.vantora-Locked"),
                            QStringLiteral(".R.xlsx.vantora-Linked"), QStringLiteral(".R.xlsx.vantora-Folder")};
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(ReadFileBytes(book).startsWith("PK"));

    // The one no save holds any more goes at the save after.
    ASSERT_TRUE(sheet.SaveXlsx(book, &error));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral(".R.xlsx.vantora-Locked"))));
}

TEST(SheetWorkbook, AFailedSaveReportsItsCauseAndLeavesTheOldFile)
{
    TestFolder folder;
    Sheet sheet = OpenTemplate();
    QString error;
    EXPECT_FALSE(sheet.SaveXlsx(folder.file(QStringLiteral("nofolder/x.xlsx")), &error));
    EXPECT_TRUE(error.endsWith(QStringLiteral(": Ο φάκελος ή το αρχείο δεν υπάρχει"))) << error.toStdString();

    // A folder where the workbook should go cannot be replaced: the save fails
    // with the system's reason, and no temporary file stays behind.
    const QString path = folder.file(QStringLiteral("busy.xlsx"));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    EXPECT_FALSE(sheet.SaveXlsx(path, &error));
    EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("busy")).isEmpty());

    // An old workbook is replaced whole.
    const QString old = folder.file(QStringLiteral("old.xlsx"));
    WriteFileBytes(old, "old");
    ASSERT_TRUE(sheet.SaveXlsx(old, &error));
    EXPECT_TRUE(ReadFileBytes(old).startsWith("PK"));
}
