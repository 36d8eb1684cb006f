// Templates crafted to cost as much as the template checks let them: huge row
// heights, column widths and drawings, ink and texts at their bounds, as many
// merges as cells. Each is refused as damaged when it is opened, or is opened,
// filled, saved as a workbook, rendered to a PDF and to a page picture in a
// short time, the workbook's picture within its pixel bound.
#include "TestSupport.h"
#include "WorkbookReader.h"
#include "platform/Sheet.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QImageReader>
#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::Sheet;

// n JSON entries made by `one`, numbered from 1, separated by commas.
QByteArray Entries(int n, const std::function<QByteArray(int)>& one)
{
    QByteArray all;
    for (int i = 1; i <= n; ++i)
        all += (i > 1 ? "," : "") + one(i);
    return all;
}

QByteArray Column(int c) { return platform::CellAddress({1, c}).chopped(1).toLatin1(); }

struct Crafted {
    const char* name;
    QByteArray json;
    bool opens;
};

std::vector<Crafted> CraftedTemplates()
{
    const QByteArray n = "\"";
    return {
        // Row heights of 409 points down to row 1,000, and a drawing down them.
        {"tall rows",
         "{\"rows\": {" + Entries(1000, [&](int r) { return n + QByteArray::number(r) + "\": 409"; }) +
             "}, \"drawings\": [{\"box\": [1, 1, 2, 1000], \"fill\": \"#ff0000\"}]}",
         false},
        // Column widths of 255 characters out to column 100, and a drawing across.
        {"wide columns",
         "{\"columns\": {" + Entries(100, [&](int c) { return n + Column(c) + "\": 255"; }) +
             "}, \"drawings\": [{\"ellipse\": [1, 1, 101, 2], \"fill\": \"#00ff00\"}]}",
         false},
        {"drawings out to the last position", R"({"drawings": [{"line": [1, 1, 1000, 20], "width": 19}]})", false},
        // The largest sheet, 2,400 points a side (25 columns of 96 points, 160
        // rows), with as much ink as it may have: seven filled ellipses over
        // all of it and 4,000 short lines.
        {"the largest sheet full of drawings",
         "{\"columns\": {" + Entries(25, [&](int c) { return n + Column(c) + "\": 17.5"; }) + "}, \"drawings\": [" +
             Entries(7, [](int) { return QByteArray(R"({"ellipse": [1, 1, 26, 161], "fill": "#336699"})"); }) + "," +
             Entries(4000,
                     [](int i) {
                         const double x = 1 + (i % 25), y = 1 + (i / 25) % 160;
                         return "{\"line\": [" + QByteArray::number(x) + "," + QByteArray::number(y) + "," +
                                QByteArray::number(x + 0.2) + "," + QByteArray::number(y + 0.5) + "]}";
                     }) +
             "]}",
         true},
        // As much ink again as the largest sheet may have.
        {"too much ink",
         "{\"columns\": {" + Entries(25, [&](int c) { return n + Column(c) + "\": 17.5"; }) + "}, \"drawings\": [" +
             Entries(20, [](int) { return QByteArray(R"({"ellipse": [1, 1, 26, 161], "fill": "#336699"})"); }) + "]}",
         false},
        {"large letters", R"({"drawings": [{"text": ")" + QByteArray(2000, 'W') + R"(", "rect": [1, 1, 20, 40], "size": 199}]})",
         false},
        // 50,000 characters: 500 cells of 100.
        {"texts at their bound",
         "{\"font\": {\"size\": 8}, \"cells\": [" +
             Entries(500, [](int i) {
                 return "{\"at\": \"" + platform::CellAddress({1 + (i - 1) / 10, 1 + (i - 1) % 10}).toLatin1() +
                        "\", \"text\": \"" + QByteArray(100, 'x') + "\", \"wrap\": true}";
             }) +
             "]}",
         true},
        {"one text too many", R"({"cells": [{"at": "A1", "text": ")" + QByteArray(50001, 'x') + R"(", "size": 1}]})",
         false},
        // 1,250 styled cells and 1,250 merges of two.
        {"merges as many as cells",
         "{\"cells\": [{\"range\": \"A1:AX25\", \"border\": \"thin\", \"fill\": \"#eeeeee\"}], \"merges\": [" +
             Entries(1250,
                     [](int i) {
                         const int row = 26 + (i - 1) / 25, col = 1 + 2 * ((i - 1) % 25);
                         return "\"" + platform::CellAddress({row, col}).toLatin1() + ":" +
                                platform::CellAddress({row, col + 1}).toLatin1() + "\"";
                     }) +
             "]}",
         true},
        // Every cell a text in a style of its own, in as many fonts as allowed.
        {"a style for every cell",
         "{\"cells\": [" + Entries(5000, [](int i) {
             const int r = 1 + (i - 1) / 50, c = 1 + (i - 1) % 50;
             return "{\"at\": \"" + platform::CellAddress({r, c}).toLatin1() + "\", \"text\": \"ab\", \"family\": \"F" +
                    QByteArray::number((r * c) % 8) + "\", \"size\": " + QByteArray::number(4 + (r + c) % 8) +
                    ", \"fill\": \"#" + QByteArray::number(r * 1000 + c * 7, 16).rightJustified(6, '0') +
                    "\", \"border\": \"thin\", \"wrap\": true, \"format\": \"0." + QByteArray(c % 5, '0') + "\"}";
         }) + "]}",
         true},
        {"a font too many",
         "{\"cells\": [" + Entries(65, [](int i) {
             return "{\"at\": \"A" + QByteArray::number(i) + "\", \"text\": \"ab\", \"size\": " +
                    QByteArray::number(5 + i * 0.1) + "}";
         }) + "]}",
         false},
    };
}

} // namespace

TEST(TemplateBounds, EveryCraftedTemplateIsRefusedOrFinishedQuickly)
{
    TestFolder folder;
    // Loose: the sanitizers slow everything down several times over; without
    // them each takes well under a second.
    constexpr qint64 kLooseMs = 20000;
    for (const Crafted& c : CraftedTemplates()) {
        SCOPED_TRACE(c.name);
        const QString path = folder.file(QStringLiteral("T.json"));
        WriteFileBytes(path, c.json);
        QElapsedTimer clock;
        clock.start();
        Sheet sheet;
        QString why;
        ASSERT_EQ(sheet.Open(path, &why), c.opens) << why.toStdString();
        if (!c.opens) {
            EXPECT_LT(clock.elapsed(), 2000) << "refused only after " << clock.elapsed() << " ms";
            EXPECT_FALSE(why.isEmpty());
            continue;
        }
        sheet.SetCell(QStringLiteral("A1"), QStringLiteral("Τίτλος"));
        sheet.Protect();
        const QString book = folder.file(QStringLiteral("T.xlsx"));
        ASSERT_TRUE(sheet.SaveXlsx(book, &why)) << why.toStdString();
        ASSERT_TRUE(sheet.RenderPdf(folder.file(QStringLiteral("T.pdf")), &why)) << why.toStdString();
        EXPECT_FALSE(sheet.PageImage(100).isNull());
        const qint64 ms = clock.elapsed();
        EXPECT_LT(ms, kLooseMs);
        std::cout << "[          ] " << c.name << ": " << ms << " ms\n";
        if (!sheet.Drawings().isEmpty()) {
            QByteArray png = ReadZipEntry(book, QStringLiteral("xl/media/image1.png"));
            QBuffer bytes(&png);
            bytes.open(QIODevice::ReadOnly);
            const QSize size = QImageReader(&bytes, "PNG").size();
            EXPECT_GT(size.width(), 0);
            EXPECT_LE(qint64(size.width()) * size.height(), 4'010'000) << size.width() << " x " << size.height();
        }
    }
}
