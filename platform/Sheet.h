// The sheet engine: one printable sheet filled from a template of the program
// folder, then previewed, printed, rendered to a PDF file or saved as a real
// .xlsx workbook. No window is needed to fill, render or save a sheet.
//
// Use
// ---
//     platform::Sheet sheet;
//     QString error;
//     if (!sheet.Open(folder + "/PS_i.json", &error)) { ... the template cannot be opened ... }
//     sheet.SetCell("A2", designer);                // by A1 address
//     sheet.SetCell(12, 2, 35.5);                   // by (row, column), both from 1: B12
//     sheet.SetCell("A46", QVariant());             // empties the cell
//     sheet.SetNumberFormat("B28", "#,##0.00");      // a cell's number format
//     sheet.Protect();                              // the saved sheet is protected, without a password
//     sheet.Preview(parent);                        // Qt's print preview, modal (through ExecModal)
//     sheet.Print("PDF", copies, &error, pdfPath);  // a named printer; copies are collated
//     sheet.RenderPdf(path, &error);                // straight to a PDF file
//     sheet.SaveXlsx(path, &error);                 // temporary file renamed over the old one
//
// Numbers are shown through the sheet's number formatter (SetNumberFormatter),
// which receives the value and the cell's number format; by default the
// format's decimals are shown with '.' and ',' separators.
//
// The template format (JSON, UTF-8, extension .json)
// --------------------------------------------------
// {
//   "page":    { "size": "A4", "orientation": "portrait" | "landscape",
//                "margins": [left, top, right, bottom],        // millimetres
//                "center": true },                             // centred across the page
//   "font":    { "family": "Liberation Sans", "size": 10 },    // the sheet's default font
//   "columns": { "A": 12.5, "B": 9 },    // widths in characters, as a spreadsheet counts them
//                                        // (pixels = width * 7 + 5); others 8.43
//   "rows":    { "1": 24, "5": 6 },      // heights in points; others 15
//   "styles":  { "name": { style }, ... },
//   "cells":   [ { "at": "A1", "text": "..." | "value": 12.5, "style": "name" | ["a", "b"], style... },
//                { "range": "B12:B19", "style": "..." } ],     // a style over a range, no value
//   "merges":  [ "A1:F1", ... ],         // the value and style of a merge are its first cell's
//   "boxes":   [ { "range": "A11:F20", "weight": "medium" } ], // a frame round a range
//   "drawings":[ drawing, ... ]
// }
// A style (in "styles" or written into a cell) has any of:
//   "family", "size", "bold", "italic", "underline", "color": "#rrggbb",
//   "fill": "#rrggbb", "align": "left" | "center" | "right",
//   "valign": "top" | "center" | "bottom", "wrap": true,
//   "format": "0.0" | "#,##0" | ... (spreadsheet number format; "General" by default),
//   "border": weight for all four sides, or "top", "bottom", "left", "right":
//   weight, where a weight is "thin", "medium", "thick", "double" or "none".
// Styles named in a list apply left to right, the cell's own keys last.
// Numbers are right-aligned and texts left-aligned unless "align" says other.
// A text at the foot of its cell keeps half a point from the cell's edge, but
// 5 points from a frame line along it (the last row of a box, the row above a
// total's line) or from a fill other than its own that starts under it (the
// row above a group's bar), the room rows keep between their texts: give such
// a row 4.5 points more height than its neighbours.
//
// Drawings lie over the cells. Their positions are in columns and rows: x = 1
// is the left edge of column A and x = 2.5 the middle of column B; y = 1 is
// the top edge of row 1. Each drawing is one of
//   { "line":  [x1, y1, x2, y2], "width": 1.5, "color": "#rrggbb", "dash": true }
//   { "arrow": [x1, y1, x2, y2], "width": 1.5, "color": "#rrggbb" }   // head at the end
//   { "box":   [x1, y1, x2, y2], "width": 1, "color": ..., "fill": "#rrggbb", "radius": 4 }
//   { "ellipse": [x1, y1, x2, y2], "width": 1, "color": ..., "fill": ... }
//   { "text":  "...", "rect": [x1, y1, x2, y2], style keys (font, align, valign, color, fill) }
// Widths are in points. In a saved workbook the drawings are one picture over
// the sheet.
#pragma once

#include <QColor>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

class QImage;
class QPainter;
class QPrinter;
class QWidget;

namespace platform {

// The weight of one side of a cell's border.
enum class BorderWeight { None, Thin, Medium, Thick, Double };

struct SheetStyle {
    std::optional<QString> family;
    std::optional<double> size;
    std::optional<bool> bold, italic, underline, wrap;
    std::optional<QColor> color, fill;
    std::optional<Qt::Alignment> align;    // horizontal
    std::optional<Qt::Alignment> valign;   // vertical
    std::optional<QString> format;
    std::optional<BorderWeight> top, bottom, left, right;

    // `over` on top of this one: every key `over` sets wins.
    void Merge(const SheetStyle& over);
};

struct SheetDrawing {
    enum class Kind { Line, Arrow, Box, Ellipse, Text };
    Kind kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;   // columns and rows, see above
    double width = 1.0;                       // points
    QColor color = Qt::black;
    std::optional<QColor> fill;
    double radius = 0;
    bool dash = false;
    QString text;
    SheetStyle style;
};

// A cell address: row and column from 1.
struct CellRef {
    int row = 0;
    int col = 0;
    bool operator<(const CellRef& o) const { return row != o.row ? row < o.row : col < o.col; }
    bool operator==(const CellRef& o) const { return row == o.row && col == o.col; }
};
struct CellRange {
    CellRef first, last;
    bool contains(CellRef c) const
    {
        return c.row >= first.row && c.row <= last.row && c.col >= first.col && c.col <= last.col;
    }
};

// "B12" -> {12, 2}; nullopt for a text that is no address (rows up to
// 1048576, columns up to XFD).
std::optional<CellRef> ParseCellAddress(const QString& a1);
// "A1:C3" (or one address) -> the range; nullopt when malformed or reversed.
std::optional<CellRange> ParseCellRange(const QString& text);
// {12, 2} -> "B12".
QString CellAddress(CellRef ref);

// The most cells a template may fill: each cell written or styled by its
// entries (every cell of a range), each side cell of a box, each cell of a
// merge, each drawing, each row height and each column width count once, and
// the area from A1 to the last cell the sheet reaches may not exceed it
// either. Our largest template fills 202 and reaches 51 rows by 18 columns
// (918 cells); a template beyond the limit is refused as damaged before any of
// it is filled. Every cell, each in a style of its own, costs every output
// some 0.1 ms: the limit keeps the slowest template within half a second.
inline constexpr qint64 kMaxTemplateCells = 5000;

// The largest sheet a template may make, in points each way: the widths of
// its columns and the heights of its rows from A1 to the last cell it reaches
// (drawings included). Our largest template is 748 by 764 points; a printout
// is fitted to one page, so a sheet of several pages each way would print too
// small to read. A template beyond it is refused as damaged when it is
// opened, before anything is drawn, so every output of a sheet stays small.
inline constexpr double kMaxSheetPoints = 2400;

// What a template may draw, beyond its size: the characters of all its texts,
// and its ink, the square points its drawings cover (a line: its length by its
// width and a point more) and its texts take (each character the square of its
// font size), at most kMaxInkSheets times the sheet's own area, or an A4
// page's for a smaller sheet. Ours hold some 3,000 characters and less than
// half their area in ink.
inline constexpr qint64 kMaxTemplateCharacters = 50000;
// The fonts its texts may be set in (a family at a size, bold or not, italic
// or not): each is made anew for every output. Ours use six.
inline constexpr int kMaxTemplateFonts = 64;
inline constexpr double kMaxInkSheets = 8;

// For sets of cells.
inline size_t qHash(const CellRef& ref, size_t seed = 0) noexcept { return qHashMulti(seed, ref.row, ref.col); }

class Sheet {
public:
    Sheet();

    // Reads a template; false with the reason in `error` when the file is
    // missing, unreadable or malformed. A sheet that failed to open is empty.
    bool Open(const QString& path, QString* error = nullptr);
    // Reads a template from its text (`origin` names it in errors).
    bool OpenText(const QByteArray& json, const QString& origin, QString* error = nullptr);
    bool IsOpen() const { return open_; }

    // Writes a cell: a text (QString), a number (any numeric type) or an
    // empty QVariant / empty text, which empties the cell. False for an
    // address outside the sheet's bounds.
    bool SetCell(const QString& a1, const QVariant& value);
    bool SetCell(int row, int col, const QVariant& value);
    // The value of a cell: a QString, a double, or an invalid QVariant.
    QVariant Cell(const QString& a1) const;
    QVariant Cell(int row, int col) const;
    // The number format of a cell (template's or set), "General" by default.
    QString NumberFormat(const QString& a1) const;
    bool SetNumberFormat(const QString& a1, const QString& format);

    // A saved workbook protects its sheet (without a password).
    void Protect() { protected_ = true; }
    bool IsProtected() const { return protected_; }

    using NumberFormatter = std::function<QString(double value, const QString& format)>;
    void SetNumberFormatter(NumberFormatter formatter);
    // The text a cell shows.
    QString DisplayText(int row, int col) const;

    // Rows and columns the printout covers: from A1 to the last row and column
    // that a cell, a merge, a box or a drawing reaches.
    int LastRow() const;
    int LastColumn() const;
    CellRef LastCell() const;
    // The page set-up of the template, for a printer: its paper and orientation
    // always, a margin inside the printer's unprintable edge raised to it.
    void SetUpPrinter(QPrinter& printer) const;
    // Draws the sheet on the painter's device, one page, fitted to it.
    void Render(QPainter& painter, const QRectF& pageRect) const;
    // The sheet's own size in points (the area Render fits to the page).
    QSizeF ContentSize() const;

    // Qt's print preview of the sheet, shown modally over `parent`.
    void Preview(QWidget* parent) const;
    // Prints on the printer `printerName` (one of InstalledPrinters), `copies`
    // copies, collated, as the document `title` (the program's name when
    // empty). The "PDF" printer writes the file `pdfPath`; any other is a
    // queue of the print service, which gets one job of that title, and true
    // means the service has taken it. The template's paper and orientation
    // always reach the printer; a margin inside the printer's unprintable
    // edge is raised to it. False with the reason in `error` (the printer and
    // the cause) otherwise.
    bool Print(const QString& printerName, int copies, QString* error = nullptr, const QString& pdfPath = {},
               const QString& title = {}) const;
    // Renders the sheet to a PDF file.
    bool RenderPdf(const QString& path, QString* error = nullptr) const;
    // The page as a picture at `dpi`: white paper, the template's margins.
    QImage PageImage(double dpi) const;

    // Saves a real .xlsx workbook of one sheet: values, fonts, alignment,
    // borders, fills, number formats, merges, column widths, row heights, the
    // page set-up, the drawings as one picture, the protection. The file is
    // written beside `path` and renamed over it, so a failure leaves an old
    // file as it was. False with the reason in `error`.
    bool SaveXlsx(const QString& path, QString* error = nullptr) const;

    // Geometry in points from the top-left of A1.
    double ColumnWidthPoints(int col) const;
    double RowHeightPoints(int row) const;
    double ColumnX(double x) const;   // drawing column position -> points
    double RowY(double y) const;      // drawing row position -> points

    // What the template holds (read by the renderer and the workbook writer).
    struct CellData {
        QVariant value;
        SheetStyle style;
    };
    const QMap<CellRef, CellData>& Cells() const { return cells_; }
    const QVector<CellRange>& Merges() const { return merges_; }
    const QVector<SheetDrawing>& Drawings() const { return drawings_; }
    // The style of a cell with the sheet's defaults filled in.
    SheetStyle EffectiveStyle(CellRef ref) const;
    // The merge whose first cell is `ref`, or whose area holds it.
    std::optional<CellRange> MergeAt(CellRef ref) const;
    // The column widths in characters and row heights in points set by the template.
    const QMap<int, double>& ColumnWidths() const { return columnWidths_; }
    const QMap<int, double>& RowHeights() const { return rowHeights_; }

    struct Page {
        QString size = QStringLiteral("A4");
        bool landscape = false;
        double margins[4] = {15, 15, 15, 15};   // millimetres: left, top, right, bottom
        bool center = true;
    };
    const Page& PageSetup() const { return page_; }
    QString DefaultFamily() const { return family_; }
    double DefaultSize() const { return size_; }

private:
    void Clear();
    CellData& At(CellRef ref);
    // Why an opened template would cost too much to draw (its size, its
    // texts, its ink), or "" when it would not; works out the edges of its
    // columns and rows on the way.
    QString CostRefusal();
    // The left edge of a column and the top edge of a row, in points.
    double ColumnEdge(int col) const;
    double RowEdge(int row) const;

    bool open_ = false;
    bool protected_ = false;
    Page page_;
    QString family_ = QStringLiteral("Liberation Sans");
    double size_ = 10;
    QMap<int, double> columnWidths_;
    QMap<int, double> rowHeights_;
    QMap<CellRef, CellData> cells_;
    QVector<CellRange> merges_;
    QHash<CellRef, qsizetype> mergeOf_;   // each merged cell: its merge in merges_
    // The edges of the columns and rows the template reaches, worked out once
    // when it is opened: columnEdges_[c] is ColumnEdge(c), from c = 1.
    QVector<double> columnEdges_, rowEdges_;
    QVector<SheetDrawing> drawings_;
    NumberFormatter formatter_;
};

// Draws the drawings of `sheet` with `painter`, whose coordinates are the
// sheet's points (used by Render and by the workbook's picture).
void PaintSheetDrawings(const Sheet& sheet, QPainter& painter);

} // namespace platform
