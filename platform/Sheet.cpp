#include "platform/Sheet.h"

#include "platform/FileErrors.h"
#include "platform/SaveFile.h"

#include "platform/Modal.h"
#include "platform/Printers.h"
#include "platform/PrintService.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QBuffer>
#include <QPdfWriter>
#include <QSet>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <cerrno>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

// A single-precision value as the decimal it stands for: 52.6f is kept as
// 52.6, not as 52.59999847..., so a workbook's cell holds the number shown.
double DecimalOfSingle(float v)
{
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    if (ec != std::errc())
        return static_cast<double>(v);
    return QByteArray(text, static_cast<int>(end - text)).toDouble();
}

// Bounds of a sheet, as a spreadsheet program has them.
constexpr int kMaxRow = 1048576;
constexpr int kMaxCol = 16384;
// Default column width in characters and row height in points.
constexpr double kDefaultColumnWidth = 8.43;
constexpr double kDefaultRowHeight = 15.0;
// Room left between a cell's edge and its text, in points.
constexpr double kCellPadding = 2.0;

QString ErrorText(const QString& origin, const QString& what)
{
    return QStringLiteral("%1: %2").arg(origin, what);
}

std::optional<BorderWeight> ParseWeight(const QJsonValue& v)
{
    const QString s = v.toString();
    if (s == QLatin1String("none"))
        return BorderWeight::None;
    if (s == QLatin1String("thin"))
        return BorderWeight::Thin;
    if (s == QLatin1String("medium"))
        return BorderWeight::Medium;
    if (s == QLatin1String("thick"))
        return BorderWeight::Thick;
    if (s == QLatin1String("double"))
        return BorderWeight::Double;
    return std::nullopt;
}

std::optional<Qt::Alignment> ParseAlign(const QString& s)
{
    if (s == QLatin1String("left"))
        return Qt::AlignLeft;
    if (s == QLatin1String("center"))
        return Qt::AlignHCenter;
    if (s == QLatin1String("right"))
        return Qt::AlignRight;
    if (s == QLatin1String("top"))
        return Qt::AlignTop;
    if (s == QLatin1String("bottom"))
        return Qt::AlignBottom;
    return std::nullopt;
}

// The style keys of a JSON object; false (with the key) for a key of a
// style whose value cannot be read.
bool ReadStyle(const QJsonObject& o, SheetStyle& st, QString& bad)
{
    auto color = [&](const char* key, std::optional<QColor>& out) {
        if (!o.contains(QLatin1String(key)))
            return true;
        const QColor c(o.value(QLatin1String(key)).toString());
        if (!c.isValid()) {
            bad = QLatin1String(key);
            return false;
        }
        out = c;
        return true;
    };
    auto flag = [&](const char* key, std::optional<bool>& out) {
        if (o.contains(QLatin1String(key)))
            out = o.value(QLatin1String(key)).toBool();
    };
    if (o.contains(QLatin1String("family")))
        st.family = o.value(QLatin1String("family")).toString();
    if (o.contains(QLatin1String("size"))) {
        const double size = o.value(QLatin1String("size")).toDouble();
        if (!(size > 0 && size < 200)) {
            bad = QStringLiteral("size");
            return false;
        }
        st.size = size;
    }
    flag("bold", st.bold);
    flag("italic", st.italic);
    flag("underline", st.underline);
    flag("wrap", st.wrap);
    if (!color("color", st.color) || !color("fill", st.fill))
        return false;
    if (o.contains(QLatin1String("align"))) {
        const auto a = ParseAlign(o.value(QLatin1String("align")).toString());
        if (!a || (*a & Qt::AlignVertical_Mask)) {
            bad = QStringLiteral("align");
            return false;
        }
        st.align = *a;
    }
    if (o.contains(QLatin1String("valign"))) {
        const QString v = o.value(QLatin1String("valign")).toString();
        const auto a = v == QLatin1String("center") ? std::optional<Qt::Alignment>(Qt::AlignVCenter) : ParseAlign(v);
        if (!a || (*a & Qt::AlignHorizontal_Mask)) {
            bad = QStringLiteral("valign");
            return false;
        }
        st.valign = *a;
    }
    if (o.contains(QLatin1String("format")))
        st.format = o.value(QLatin1String("format")).toString();
    if (o.contains(QLatin1String("border"))) {
        const auto w = ParseWeight(o.value(QLatin1String("border")));
        if (!w) {
            bad = QStringLiteral("border");
            return false;
        }
        st.top = st.bottom = st.left = st.right = *w;
    }
    for (auto [key, side] : {std::pair{"top", &st.top}, std::pair{"bottom", &st.bottom},
                             std::pair{"left", &st.left}, std::pair{"right", &st.right}}) {
        if (!o.contains(QLatin1String(key)))
            continue;
        const auto w = ParseWeight(o.value(QLatin1String(key)));
        if (!w) {
            bad = QLatin1String(key);
            return false;
        }
        *side = *w;
    }
    return true;
}

// The cause for a style key that ReadStyle could not read.
QString BadStyleKey(const QString& key) { return QStringLiteral("άκυρη τιμή του \"%1\"").arg(key); }

double BorderPoints(BorderWeight w)
{
    switch (w) {
    case BorderWeight::Thin: return 0.6;
    case BorderWeight::Medium: return 1.3;
    case BorderWeight::Thick: return 2.2;
    case BorderWeight::Double: return 0.6;
    case BorderWeight::None: break;
    }
    return 0;
}

// The number with the decimals and grouping of a format such as "0.00" or
// "#,##0.0"; "General" gives the short form.
QString DefaultNumberText(double value, const QString& format)
{
    if (format.isEmpty() || format.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
        return QString::number(value, 'g', 10);
    const int point = format.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(format.size() - point - 1);
    QString text = QString::number(std::abs(value), 'f', decimals);
    if (format.contains(QLatin1Char(','))) {
        const int intEnd = decimals > 0 ? int(text.indexOf(QLatin1Char('.'))) : int(text.size());
        for (int i = intEnd - 3; i > 0; i -= 3)
            text.insert(i, QLatin1Char(','));
    }
    const bool zero = text.count(QRegularExpression(QStringLiteral("[1-9]"))) == 0;
    return value < 0 && !zero ? QLatin1Char('-') + text : text;
}

QColor ColorOr(const std::optional<QColor>& c, const QColor& fallback) { return c ? *c : fallback; }

} // namespace

// ---------------------------------------------------------------- addresses

std::optional<CellRef> ParseCellAddress(const QString& a1)
{
    static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const auto m = re.match(a1.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int col = 0;
    for (QChar c : m.captured(1).toUpper())
        col = col * 26 + (c.unicode() - 'A' + 1);
    const int row = m.captured(2).toInt();
    if (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol)
        return std::nullopt;
    return CellRef{row, col};
}

std::optional<CellRange> ParseCellRange(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() > 2)
        return std::nullopt;
    const auto first = ParseCellAddress(parts.front());
    const auto last = ParseCellAddress(parts.back());
    if (!first || !last || last->row < first->row || last->col < first->col)
        return std::nullopt;
    return CellRange{*first, *last};
}

QString CellAddress(CellRef ref)
{
    QString letters;
    for (int c = ref.col; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters + QString::number(ref.row);
}

void SheetStyle::Merge(const SheetStyle& over)
{
    auto take = [](auto& mine, const auto& theirs) {
        if (theirs)
            mine = theirs;
    };
    take(family, over.family);
    take(size, over.size);
    take(bold, over.bold);
    take(italic, over.italic);
    take(underline, over.underline);
    take(wrap, over.wrap);
    take(color, over.color);
    take(fill, over.fill);
    take(align, over.align);
    take(valign, over.valign);
    take(format, over.format);
    take(top, over.top);
    take(bottom, over.bottom);
    take(left, over.left);
    take(right, over.right);
}

// ---------------------------------------------------------------- the template

Sheet::Sheet() : formatter_(DefaultNumberText) {}

void Sheet::Clear()
{
    open_ = false;
    protected_ = false;
    page_ = Page{};
    family_ = QStringLiteral("Liberation Sans");
    size_ = 10;
    columnWidths_.clear();
    rowHeights_.clear();
    cells_.clear();
    merges_.clear();
    mergeOf_.clear();
    columnEdges_.clear();
    rowEdges_.clear();
    drawings_.clear();
}

bool Sheet::Open(const QString& path, QString* error)
{
    Clear();
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = ErrorText(path, FileErrorText(file, errno));
        return false;
    }
    // A template is a few kilobytes; anything far larger is not one.
    constexpr qint64 kMaxTemplateBytes = 4 * 1024 * 1024;
    if (file.size() > kMaxTemplateBytes) {
        if (error)
            *error = ErrorText(path, QStringLiteral("Το αρχείο είναι πολύ μεγάλο για πρότυπο"));
        return false;
    }
    return OpenText(file.readAll(), path, error);
}

Sheet::CellData& Sheet::At(CellRef ref) { return cells_[ref]; }

bool Sheet::OpenText(const QByteArray& json, const QString& origin, QString* error)
{
    Clear();
    auto fail = [&](const QString& what) {
        if (error)
            *error = ErrorText(origin, what);
        Clear();
        return false;
    };
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (doc.isNull() || !doc.isObject())
        return fail(parseError.error != QJsonParseError::NoError
                        ? QStringLiteral("Το κείμενο του προτύπου είναι κατεστραμμένο στον χαρακτήρα %1")
                              .arg(parseError.offset)
                        : QStringLiteral("Το πρότυπο δεν είναι αντικείμενο JSON"));
    const QJsonObject root = doc.object();

    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    if (page.contains(QLatin1String("size")))
        page_.size = page.value(QLatin1String("size")).toString();
    if (page_.size != QLatin1String("A4") && page_.size != QLatin1String("Letter"))
        return fail(QStringLiteral("Άγνωστο μέγεθος σελίδας \"%1\"").arg(page_.size));
    page_.landscape = page.value(QLatin1String("orientation")).toString() == QLatin1String("landscape");
    const QJsonArray margins = page.value(QLatin1String("margins")).toArray();
    if (!margins.isEmpty()) {
        if (margins.size() != 4)
            return fail(QStringLiteral("Τα περιθώρια της σελίδας θέλουν τέσσερις τιμές"));
        for (int i = 0; i < 4; ++i) {
            page_.margins[i] = margins.at(i).toDouble(-1);
            if (!(page_.margins[i] >= 0 && page_.margins[i] < 80))
                return fail(QStringLiteral("Άκυρο περιθώριο %1 της σελίδας").arg(i + 1));
        }
    }
    page_.center = page.value(QLatin1String("center")).toBool(true);

    const QJsonObject font = root.value(QLatin1String("font")).toObject();
    family_ = font.value(QLatin1String("family")).toString(family_);
    size_ = font.value(QLatin1String("size")).toDouble(size_);
    if (!(size_ > 0 && size_ < 200))
        return fail(QStringLiteral("Άκυρο μέγεθος γραμματοσειράς"));

    // Every cell the template fills (and every row height and column width
    // it sets) counts toward kMaxTemplateCells, checked before the cells are
    // filled, so a damaged template is refused at once.
    qint64 filled = 0;
    const auto fill = [&filled](qint64 cells) {
        filled += cells;
        return filled <= kMaxTemplateCells;
    };
    const auto tooMany = [&] {
        return fail(QStringLiteral("Το πρότυπο γεμίζει περισσότερα από %1 κελιά").arg(kMaxTemplateCells));
    };

    const QJsonObject columns = root.value(QLatin1String("columns")).toObject();
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        const auto ref = ParseCellAddress(it.key() + QLatin1Char('1'));
        const double w = it.value().toDouble(-1);
        if (!ref || !(w >= 0 && w <= 255))
            return fail(QStringLiteral("Άκυρη στήλη \"%1\" ή άκυρο πλάτος της").arg(it.key()));
        if (!fill(1))
            return tooMany();
        columnWidths_[ref->col] = w;
    }
    const QJsonObject rows = root.value(QLatin1String("rows")).toObject();
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        bool ok = false;
        const int r = it.key().toInt(&ok);
        const double h = it.value().toDouble(-1);
        if (!ok || r < 1 || r > kMaxRow || !(h >= 0 && h <= 409))
            return fail(QStringLiteral("Άκυρη γραμμή \"%1\" ή άκυρο ύψος της").arg(it.key()));
        if (!fill(1))
            return tooMany();
        rowHeights_[r] = h;
    }

    QMap<QString, SheetStyle> styles;
    const QJsonObject styleObjects = root.value(QLatin1String("styles")).toObject();
    for (auto it = styleObjects.begin(); it != styleObjects.end(); ++it) {
        SheetStyle st;
        QString bad;
        if (!ReadStyle(it.value().toObject(), st, bad))
            return fail(QStringLiteral("Στυλ \"%1\": %2").arg(it.key(), BadStyleKey(bad)));
        styles.insert(it.key(), st);
    }
    // The named styles of an entry, then its own keys.
    auto styleOf = [&](const QJsonObject& o, SheetStyle& st, QString& what) {
        const QJsonValue names = o.value(QLatin1String("style"));
        QStringList list;
        if (names.isString())
            list << names.toString();
        for (const QJsonValue& n : names.toArray())
            list << n.toString();
        for (const QString& name : list) {
            if (!styles.contains(name)) {
                what = QStringLiteral("άγνωστο στυλ \"%1\"").arg(name);
                return false;
            }
            st.Merge(styles.value(name));
        }
        SheetStyle own;
        QString bad;
        if (!ReadStyle(o, own, bad)) {
            what = BadStyleKey(bad);
            return false;
        }
        st.Merge(own);
        return true;
    };

    const auto area = [](const CellRange& r) {
        return qint64(r.last.row - r.first.row + 1) * (r.last.col - r.first.col + 1);
    };

    for (const QJsonValue& v : root.value(QLatin1String("cells")).toArray()) {
        const QJsonObject o = v.toObject();
        SheetStyle st;
        QString what;
        const QString where = o.contains(QLatin1String("at")) ? o.value(QLatin1String("at")).toString()
                                                               : o.value(QLatin1String("range")).toString();
        if (!styleOf(o, st, what))
            return fail(QStringLiteral("Κελί \"%1\": %2").arg(where, what));
        if (o.contains(QLatin1String("at"))) {
            const auto ref = ParseCellAddress(where);
            if (!ref)
                return fail(QStringLiteral("Άκυρη διεύθυνση κελιού \"%1\"").arg(where));
            if (!fill(1))
                return tooMany();
            CellData& cell = At(*ref);
            cell.style.Merge(st);
            if (o.contains(QLatin1String("text")))
                cell.value = o.value(QLatin1String("text")).toString().isEmpty()
                                 ? QVariant()
                                 : QVariant(o.value(QLatin1String("text")).toString());
            else if (o.contains(QLatin1String("value")))
                cell.value = o.value(QLatin1String("value")).toDouble();
        } else {
            const auto range = ParseCellRange(where);
            if (!range || area(*range) > 10000)
                return fail(QStringLiteral("Άκυρη ή πολύ μεγάλη περιοχή κελιών \"%1\"").arg(where));
            if (!fill(area(*range)))
                return tooMany();
            for (int r = range->first.row; r <= range->last.row; ++r)
                for (int c = range->first.col; c <= range->last.col; ++c)
                    At({r, c}).style.Merge(st);
        }
    }

    QSet<CellRef> merged;   // the cells of the merges so far
    for (const QJsonValue& v : root.value(QLatin1String("merges")).toArray()) {
        const auto range = ParseCellRange(v.toString());
        if (!range)
            return fail(QStringLiteral("Άκυρη συγχώνευση κελιών \"%1\"").arg(v.toString()));
        if (!fill(area(*range)))
            return tooMany();
        for (int r = range->first.row; r <= range->last.row; ++r)
            for (int c = range->first.col; c <= range->last.col; ++c)
                if (Q_UNLIKELY(merged.contains({r, c})))
                    return fail(QStringLiteral("Η συγχώνευση κελιών \"%1\" επικαλύπτει άλλη").arg(v.toString()));
                else
                    merged.insert({r, c});
        if (range->first == range->last)
            continue;   // a merge of one cell merges nothing
        for (int r = range->first.row; r <= range->last.row; ++r)
            for (int c = range->first.col; c <= range->last.col; ++c)
                mergeOf_.insert({r, c}, merges_.size());
        merges_.append(*range);
    }

    for (const QJsonValue& v : root.value(QLatin1String("boxes")).toArray()) {
        const QJsonObject o = v.toObject();
        const auto range = ParseCellRange(o.value(QLatin1String("range")).toString());
        const auto weight = ParseWeight(o.value(QLatin1String("weight")).toString(QStringLiteral("medium")));
        if (!range || !weight)
            return fail(QStringLiteral("Άκυρο πλαίσιο \"%1\"").arg(o.value(QLatin1String("range")).toString()));
        if (!fill(2 * qint64(range->last.row - range->first.row + 1) + 2 * qint64(range->last.col - range->first.col + 1)))
            return tooMany();
        for (int c = range->first.col; c <= range->last.col; ++c) {
            At({range->first.row, c}).style.top = *weight;
            At({range->last.row, c}).style.bottom = *weight;
        }
        for (int r = range->first.row; r <= range->last.row; ++r) {
            At({r, range->first.col}).style.left = *weight;
            At({r, range->last.col}).style.right = *weight;
        }
    }

    for (const QJsonValue& v : root.value(QLatin1String("drawings")).toArray()) {
        const QJsonObject o = v.toObject();
        SheetDrawing d;
        QJsonArray pos;
        if (o.contains(QLatin1String("line"))) {
            d.kind = SheetDrawing::Kind::Line;
            pos = o.value(QLatin1String("line")).toArray();
        } else if (o.contains(QLatin1String("arrow"))) {
            d.kind = SheetDrawing::Kind::Arrow;
            pos = o.value(QLatin1String("arrow")).toArray();
        } else if (o.contains(QLatin1String("box"))) {
            d.kind = SheetDrawing::Kind::Box;
            pos = o.value(QLatin1String("box")).toArray();
        } else if (o.contains(QLatin1String("ellipse"))) {
            d.kind = SheetDrawing::Kind::Ellipse;
            pos = o.value(QLatin1String("ellipse")).toArray();
        } else if (o.contains(QLatin1String("text"))) {
            d.kind = SheetDrawing::Kind::Text;
            d.text = o.value(QLatin1String("text")).toString();
            pos = o.value(QLatin1String("rect")).toArray();
            QString what;
            if (!styleOf(o, d.style, what))
                return fail(QStringLiteral("Κείμενο σχεδίου \"%1\": %2").arg(d.text, what));
        } else {
            return fail(QStringLiteral("Σχέδιο άγνωστου είδους"));
        }
        if (pos.size() != 4)
            return fail(QStringLiteral("Ένα σχέδιο θέλει τέσσερις θέσεις"));
        double p[4];
        for (int i = 0; i < 4; ++i) {
            p[i] = pos.at(i).toDouble(-1);
            if (!(p[i] >= 1 && p[i] <= 1000))
                return fail(QStringLiteral("Άκυρη θέση σχεδίου %1").arg(pos.at(i).toDouble()));
        }
        d.x1 = p[0];
        d.y1 = p[1];
        d.x2 = p[2];
        d.y2 = p[3];
        d.width = o.value(QLatin1String("width")).toDouble(1.0);
        d.color = QColor(o.value(QLatin1String("color")).toString(QStringLiteral("#000000")));
        if (o.contains(QLatin1String("fill")) && d.kind != SheetDrawing::Kind::Text)
            d.fill = QColor(o.value(QLatin1String("fill")).toString());
        d.radius = o.value(QLatin1String("radius")).toDouble(0);
        d.dash = o.value(QLatin1String("dash")).toBool(false);
        if (!d.color.isValid() || (d.fill && !d.fill->isValid()) || !(d.width >= 0 && d.width < 20))
            return fail(QStringLiteral("Άκυρο χρώμα ή πάχος γραμμής σχεδίου"));
        if (!fill(1))
            return tooMany();
        drawings_.append(d);
    }
    // The printout covers A1 to the last cell reached, which bounds the work
    // of every output.
    const CellRef last = LastCell();
    if (qint64(last.row) * last.col > kMaxTemplateCells)
        return fail(QStringLiteral("Το φύλλο φτάνει ως το κελί %1, πέρα από %2 κελιά").arg(CellAddress(last)).arg(kMaxTemplateCells));
    // What drawing it costs, checked before anything is drawn.
    const QString costly = CostRefusal();
    if (!costly.isEmpty())
        return fail(costly);
    open_ = true;
    return true;
}

QString Sheet::CostRefusal()
{
    // The edges of its columns and rows, worked out once, give its size in
    // points: the picture of a workbook, the pages and the preview all grow
    // with it.
    const CellRef last = LastCell();
    columnEdges_.resize(last.col + 2);
    for (int c = 2; c <= last.col + 1; ++c)
        columnEdges_[c] = columnEdges_[c - 1] + ColumnWidthPoints(c - 1);
    rowEdges_.resize(last.row + 2);
    for (int r = 2; r <= last.row + 1; ++r)
        rowEdges_[r] = rowEdges_[r - 1] + RowHeightPoints(r - 1);
    const QSizeF size = ContentSize();
    if (!(size.width() <= kMaxSheetPoints && size.height() <= kMaxSheetPoints))
        return QStringLiteral("Το φύλλο είναι %1 επί %2 στιγμές, μεγαλύτερο από %3 στιγμές σε κάθε πλευρά")
            .arg(qRound(size.width()))
            .arg(qRound(size.height()))
            .arg(kMaxSheetPoints);
    // Every output paints the ink at its own scale, the whole sheet to a page
    // or to the workbook's picture, and lays out every text.
    qint64 characters = 0;
    double ink = 0;
    QSet<QString> fonts;
    const auto text = [&](const QString& t, const SheetStyle& st) {
        const double points = st.size.value_or(size_);
        characters += t.size();
        ink += double(t.size()) * points * points;
        fonts.insert(QStringLiteral("%1|%2|%3|%4")
                         .arg(st.family.value_or(family_))
                         .arg(points)
                         .arg(st.bold.value_or(false))
                         .arg(st.italic.value_or(false)));
    };
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
        if (it->value.typeId() == QMetaType::QString)
            text(it->value.toString(), EffectiveStyle(it.key()));
    for (const SheetDrawing& d : drawings_) {
        const QLineF line(ColumnX(d.x1), RowY(d.y1), ColumnX(d.x2), RowY(d.y2));
        if (d.kind == SheetDrawing::Kind::Line || d.kind == SheetDrawing::Kind::Arrow)
            ink += line.length() * (d.width + 1);
        else
            ink += std::abs(line.dx() * line.dy()) + d.width * 2 * (std::abs(line.dx()) + std::abs(line.dy()));
        if (d.kind == SheetDrawing::Kind::Text)
            text(d.text, d.style);
    }
    if (characters > kMaxTemplateCharacters)
        return QStringLiteral("Τα κείμενα του προτύπου έχουν περισσότερους από %1 χαρακτήρες").arg(kMaxTemplateCharacters);
    if (fonts.size() > kMaxTemplateFonts)
        return QStringLiteral("Τα κείμενα του προτύπου έχουν περισσότερες από %1 γραμματοσειρές").arg(kMaxTemplateFonts);
    constexpr double kPagePoints2 = 595.0 * 842.0;   // A4
    if (ink > kMaxInkSheets * std::max(size.width() * size.height(), kPagePoints2))
        return QStringLiteral("Το πρότυπο σχεδιάζει περισσότερο από %1 φορές την επιφάνειά του").arg(kMaxInkSheets);
    return {};
}

// ---------------------------------------------------------------- cells

bool Sheet::SetCell(const QString& a1, const QVariant& value)
{
    const auto ref = ParseCellAddress(a1);
    return ref && SetCell(ref->row, ref->col, value);
}

bool Sheet::SetCell(int row, int col, const QVariant& value)
{
    if (row < 1 || row > kMaxRow || col < 1 || col > kMaxCol)
        return false;
    CellData& cell = At({row, col});
    if (!value.isValid() || value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        cell.value = QVariant();
    else if (value.typeId() == QMetaType::QString)
        cell.value = value.toString();
    else if (value.typeId() == QMetaType::Float)
        cell.value = DecimalOfSingle(value.toFloat());
    else
        cell.value = value.toDouble();
    return true;
}

QVariant Sheet::Cell(const QString& a1) const
{
    const auto ref = ParseCellAddress(a1);
    return ref ? Cell(ref->row, ref->col) : QVariant();
}

QVariant Sheet::Cell(int row, int col) const
{
    const auto it = cells_.constFind({row, col});
    return it == cells_.cend() ? QVariant() : it->value;
}

QString Sheet::NumberFormat(const QString& a1) const
{
    const auto ref = ParseCellAddress(a1);
    if (!ref)
        return {};
    const auto it = cells_.constFind(*ref);
    return it != cells_.cend() && it->style.format ? *it->style.format : QStringLiteral("General");
}

bool Sheet::SetNumberFormat(const QString& a1, const QString& format)
{
    const auto ref = ParseCellAddress(a1);
    if (!ref)
        return false;
    At(*ref).style.format = format;
    return true;
}

void Sheet::SetNumberFormatter(NumberFormatter formatter)
{
    formatter_ = formatter ? std::move(formatter) : NumberFormatter(DefaultNumberText);
}

QString Sheet::DisplayText(int row, int col) const
{
    const auto it = cells_.constFind({row, col});
    if (it == cells_.cend() || !it->value.isValid())
        return {};
    if (it->value.typeId() == QMetaType::QString)
        return it->value.toString();
    return formatter_(it->value.toDouble(), it->style.format.value_or(QStringLiteral("General")));
}

SheetStyle Sheet::EffectiveStyle(CellRef ref) const
{
    SheetStyle st;
    st.family = family_;
    st.size = size_;
    st.bold = st.italic = st.underline = st.wrap = false;
    st.color = QColor(Qt::black);
    st.valign = Qt::AlignBottom;
    st.format = QStringLiteral("General");
    st.top = st.bottom = st.left = st.right = BorderWeight::None;
    const auto it = cells_.constFind(ref);
    if (it != cells_.cend()) {
        st.Merge(it->style);
        if (!it->style.align)
            st.align = it->value.typeId() == QMetaType::QString ? Qt::AlignLeft : Qt::AlignRight;
    } else {
        st.align = Qt::AlignLeft;
    }
    return st;
}

std::optional<CellRange> Sheet::MergeAt(CellRef ref) const
{
    const auto it = mergeOf_.constFind(ref);
    if (it == mergeOf_.cend())
        return std::nullopt;
    return merges_.at(*it);
}

// ---------------------------------------------------------------- geometry

double Sheet::ColumnWidthPoints(int col) const
{
    const double w = columnWidths_.value(col, kDefaultColumnWidth);
    // A spreadsheet program's column of w characters is w * 7 + 5 pixels
    // wide (narrower than one character: w * 12); a pixel is 0.75 points.
    const double pixels = w < 1 ? std::floor(w * 12 + 0.5) : std::floor(w * 7 + 0.5) + 5;
    return pixels * 0.75;
}

double Sheet::RowHeightPoints(int row) const { return rowHeights_.value(row, kDefaultRowHeight); }

namespace {

// The edge before column or row `i` (from 1) in points: from `edges`, worked
// out when the template was opened, and summed on with `size` beyond them
// (a cell set since).
template <typename Size>
double EdgeBefore(const QVector<double>& edges, int i, Size size)
{
    if (i < edges.size())
        return i < 1 ? 0.0 : edges[i];
    int k = std::max<int>(1, int(edges.size()) - 1);
    double pos = edges.size() > 1 ? edges[k] : 0.0;
    for (; k < i; ++k)
        pos += size(k);
    return pos;
}

} // namespace

double Sheet::ColumnEdge(int col) const
{
    return EdgeBefore(columnEdges_, col, [this](int c) { return ColumnWidthPoints(c); });
}

double Sheet::RowEdge(int row) const
{
    return EdgeBefore(rowEdges_, row, [this](int r) { return RowHeightPoints(r); });
}

double Sheet::ColumnX(double x) const
{
    const int whole = int(std::floor(x));
    return ColumnEdge(whole) + (x - whole) * ColumnWidthPoints(whole);
}

double Sheet::RowY(double y) const
{
    const int whole = int(std::floor(y));
    return RowEdge(whole) + (y - whole) * RowHeightPoints(whole);
}

CellRef Sheet::LastCell() const
{
    CellRef last{1, 1};
    auto reach = [&last](int row, int col) {
        last.row = std::max(last.row, row);
        last.col = std::max(last.col, col);
    };
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
        reach(it.key().row, it.key().col);
    for (const CellRange& m : merges_)
        reach(m.last.row, m.last.col);
    // A drawing ending on the edge of a row or column does not reach into it.
    for (const SheetDrawing& d : drawings_)
        reach(int(std::ceil(std::max(d.y1, d.y2))) - 1, int(std::ceil(std::max(d.x1, d.x2))) - 1);
    return last;
}

int Sheet::LastRow() const { return LastCell().row; }

int Sheet::LastColumn() const { return LastCell().col; }

QSizeF Sheet::ContentSize() const { return {ColumnX(LastColumn() + 1), RowY(LastRow() + 1)}; }

// ---------------------------------------------------------------- drawing

namespace {

// The painters of the sheet draw in points, whatever the device's
// resolution: a font of s points is given the size that is s units there.
QFont FontOf(const SheetStyle& st, const QPainter& p)
{
    const double dpi = p.device() ? p.device()->logicalDpiY() : 72.0;
    QFont font(st.family.value_or(QStringLiteral("Liberation Sans")));
    font.setPointSizeF(st.size.value_or(10) * 72.0 / dpi);
    font.setBold(st.bold.value_or(false));
    font.setItalic(st.italic.value_or(false));
    font.setUnderline(st.underline.value_or(false));
    // Text is laid out in points, whatever the device: no hinting to the
    // pixels of a screen.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    return font;
}

void DrawBorderLine(QPainter& p, BorderWeight w, QPointF a, QPointF b, bool horizontal)
{
    if (w == BorderWeight::None)
        return;
    QPen pen(Qt::black, BorderPoints(w));
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    // Borders run along the grid: drawn crisp, their ends meet without dark joins.
    p.setRenderHint(QPainter::Antialiasing, false);
    if (w == BorderWeight::Double) {
        const QPointF shift = horizontal ? QPointF(0, 0.9) : QPointF(0.9, 0);
        p.drawLine(a - shift, b - shift);
        p.drawLine(a + shift, b + shift);
    } else {
        p.drawLine(a, b);
    }
}

// The gap between a text and its cell's edge, and between a text and a frame
// line drawn along that edge.
constexpr double kTextGap = 0.5;
// The room a text set on the frame line below it (the last row of a box), or
// on a shaded band that starts under it (the bar of the next group), keeps
// from that line or band: the room the rows of a box keep between their
// texts, a 10-point text in a row of the default 15 points, some 5 points from
// the foot of one line to the capitals of the next. A template gives such a
// row the height it adds (kFrameRoom - kTextGap), so that its text stands
// from the row above as the other rows stand.
constexpr double kFrameRoom = 5.0;

// How far a frame line of weight `w` reaches into each of the cells it
// divides.
double FrameReach(std::optional<BorderWeight> w)
{
    if (!w)
        return 0;
    return *w == BorderWeight::Double ? 0.9 + BorderPoints(*w) / 2 : BorderPoints(*w) / 2;
}

// The text is set in `rect` less the padding at its sides and `top` and
// `bottom` above and below.
void DrawText(QPainter& p, const QRectF& rect, const QString& text, const SheetStyle& st, bool clip,
              double top = kTextGap, double bottom = kTextGap)
{
    p.save();
    p.setFont(FontOf(st, p));
    p.setPen(ColorOr(st.color, Qt::black));
    const QRectF inner = rect.adjusted(kCellPadding, top, -kCellPadding, -bottom);
    if (clip)
        p.setClipRect(rect);
    int flags = int(st.align.value_or(Qt::AlignLeft)) | int(st.valign.value_or(Qt::AlignBottom));
    if (st.wrap.value_or(false))
        flags |= Qt::TextWordWrap;
    p.drawText(inner, flags, text);
    p.restore();
}

} // namespace

void PaintSheetDrawings(const Sheet& sheet, QPainter& p)
{
    for (const SheetDrawing& d : sheet.Drawings()) {
        const QPointF a(sheet.ColumnX(d.x1), sheet.RowY(d.y1));
        const QPointF b(sheet.ColumnX(d.x2), sheet.RowY(d.y2));
        QPen pen(d.color, d.width);
        if (d.dash)
            pen.setStyle(Qt::DashLine);
        p.save();
        p.setPen(d.width > 0 ? pen : QPen(Qt::NoPen));
        p.setBrush(d.fill ? QBrush(*d.fill) : QBrush(Qt::NoBrush));
        switch (d.kind) {
        case SheetDrawing::Kind::Line:
            p.drawLine(a, b);
            break;
        case SheetDrawing::Kind::Arrow: {
            const QLineF line(a, b);
            const double head = 4.0 + 2.5 * d.width;
            if (line.length() > head) {
                QLineF shaft(a, b);
                shaft.setLength(line.length() - head * 0.8);
                p.drawLine(shaft);
            }
            QLineF back(b, a);
            back.setLength(head);
            QLineF side1 = back, side2 = back;
            side1.setAngle(back.angle() + 22);
            side2.setAngle(back.angle() - 22);
            p.setBrush(d.color);
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({b, side1.p2(), side2.p2()}));
            break;
        }
        case SheetDrawing::Kind::Box:
            if (d.radius > 0)
                p.drawRoundedRect(QRectF(a, b).normalized(), d.radius, d.radius);
            else
                p.drawRect(QRectF(a, b).normalized());
            break;
        case SheetDrawing::Kind::Ellipse:
            p.drawEllipse(QRectF(a, b).normalized());
            break;
        case SheetDrawing::Kind::Text: {
            SheetStyle st;
            st.family = sheet.DefaultFamily();
            st.size = sheet.DefaultSize();
            st.color = d.color;
            st.align = Qt::AlignHCenter;
            st.valign = Qt::AlignVCenter;
            st.wrap = true;
            st.Merge(d.style);
            const QRectF rect = QRectF(a, b).normalized();
            if (st.fill)
                p.fillRect(rect, *st.fill);
            DrawText(p, rect, d.text, st, false);
            break;
        }
        }
        p.restore();
    }
}

void Sheet::Render(QPainter& p, const QRectF& pageRect) const
{
    const int lastRow = LastRow();
    const int lastCol = LastColumn();
    QVector<double> xs(lastCol + 2), ys(lastRow + 2);
    for (int c = 1; c <= lastCol + 1; ++c)
        xs[c] = c == 1 ? 0 : xs[c - 1] + ColumnWidthPoints(c - 1);
    for (int r = 1; r <= lastRow + 1; ++r)
        ys[r] = r == 1 ? 0 : ys[r - 1] + RowHeightPoints(r - 1);
    const QSizeF size(xs[lastCol + 1], ys[lastRow + 1]);
    const double scale = std::min({1.0, pageRect.width() / size.width(), pageRect.height() / size.height()});
    const double left = page_.center ? pageRect.left() + (pageRect.width() - size.width() * scale) / 2
                                     : pageRect.left();

    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(left, pageRect.top());
    p.scale(scale, scale);

    auto cellRect = [&](CellRef ref) {
        if (const auto m = MergeAt(ref))
            return QRectF(QPointF(xs[m->first.col], ys[m->first.row]),
                          QPointF(xs[std::min(m->last.col, lastCol) + 1], ys[std::min(m->last.row, lastRow) + 1]));
        return QRectF(QPointF(xs[ref.col], ys[ref.row]), QPointF(xs[ref.col + 1], ys[ref.row + 1]));
    };
    auto isEmpty = [&](int r, int c) { return !Cell(r, c).isValid() && !MergeAt({r, c}); };
    // The fill painted over a cell: a merge's is its first cell's.
    auto fillAt = [&](int r, int c) {
        const auto m = MergeAt({r, c});
        return cells_.value(m ? m->first : CellRef{r, c}).style.fill;
    };

    // Fills first, then texts, then borders on top. Fills are not smoothed,
    // so that the fills of neighbouring cells meet without a seam.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        const CellRef ref = it.key();
        const auto merge = MergeAt(ref);
        if ((merge && !(merge->first == ref)) || !it->style.fill)
            continue;
        p.fillRect(cellRect(ref), *it->style.fill);
    }
    p.setRenderHint(QPainter::Antialiasing);
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        const CellRef ref = it.key();
        const auto merge = MergeAt(ref);
        if ((merge && !(merge->first == ref)) || !it->value.isValid())
            continue;
        const SheetStyle st = EffectiveStyle(ref);
        QRectF rect = cellRect(ref);
        bool clip = true;
        // The columns of the text's area.
        int c1 = ref.col, c2 = merge ? std::min(merge->last.col, lastCol) : ref.col;
        // A text longer than its cell runs on over the empty cells beside it.
        if (!merge && it->value.typeId() == QMetaType::QString && !st.wrap.value_or(false)) {
            const Qt::Alignment a = st.align.value_or(Qt::AlignLeft);
            if (a & (Qt::AlignLeft | Qt::AlignHCenter))
                while (c2 < lastCol && isEmpty(ref.row, c2 + 1))
                    ++c2;
            if (a & (Qt::AlignRight | Qt::AlignHCenter))
                while (c1 > 1 && isEmpty(ref.row, c1 - 1))
                    --c1;
            if (a & Qt::AlignHCenter) {
                const double half = std::min(xs[ref.col] - xs[c1], xs[c2 + 1] - xs[ref.col + 1]);
                rect = QRectF(QPointF(xs[ref.col] - half, ys[ref.row]), QPointF(xs[ref.col + 1] + half, ys[ref.row + 1]));
            } else {
                rect = QRectF(QPointF(xs[c1], ys[ref.row]), QPointF(xs[c2 + 1], ys[ref.row + 1]));
            }
            clip = false;
        }
        // A text keeps clear of the frame lines along the top and the bottom
        // of its area, its own or its neighbours' (the padding keeps it
        // clear of those at its sides); one set on the line below it, or on
        // a fill other than its own that starts below it, keeps the room of
        // a row from it.
        const int r1 = ref.row, r2 = merge ? merge->last.row : ref.row;
        double above = 0, below = 0;
        bool bandBelow = false;
        for (int c = c1; c <= c2; ++c) {
            above = std::max({above, FrameReach(cells_.value({r1, c}).style.top),
                              FrameReach(cells_.value({r1 - 1, c}).style.bottom)});
            below = std::max({below, FrameReach(cells_.value({r2, c}).style.bottom),
                              FrameReach(cells_.value({r2 + 1, c}).style.top)});
            const auto fill = fillAt(r2 + 1, c);
            bandBelow = bandBelow || (fill && fill != st.fill);
        }
        const bool atFoot = st.valign.value_or(Qt::AlignBottom) & Qt::AlignBottom;
        const double room = atFoot && (below > 0 || bandBelow) ? kFrameRoom : kTextGap;
        DrawText(p, rect, DisplayText(ref.row, ref.col), st, clip, above > 0 ? above + kTextGap : kTextGap,
                 below + room);
    }
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        const CellRef ref = it.key();
        if (ref.row > lastRow || ref.col > lastCol)
            continue;
        const SheetStyle& st = it->style;
        const auto merge = MergeAt(ref);
        const double x1 = xs[ref.col], x2 = xs[ref.col + 1], y1 = ys[ref.row], y2 = ys[ref.row + 1];
        // Inside a merge only the sides on its outline are drawn.
        auto onEdge = [&](bool edge) { return !merge || edge; };
        if (st.top && onEdge(ref.row == (merge ? merge->first.row : ref.row)))
            DrawBorderLine(p, *st.top, {x1, y1}, {x2, y1}, true);
        if (st.bottom && onEdge(ref.row == (merge ? merge->last.row : ref.row)))
            DrawBorderLine(p, *st.bottom, {x1, y2}, {x2, y2}, true);
        if (st.left && onEdge(ref.col == (merge ? merge->first.col : ref.col)))
            DrawBorderLine(p, *st.left, {x1, y1}, {x1, y2}, false);
        if (st.right && onEdge(ref.col == (merge ? merge->last.col : ref.col)))
            DrawBorderLine(p, *st.right, {x2, y1}, {x2, y2}, false);
    }
    p.setRenderHint(QPainter::Antialiasing);
    PaintSheetDrawings(*this, p);
    p.restore();
}

// ---------------------------------------------------------------- output

namespace {

// The resolution of a printer's high resolution, for what is printed.
constexpr int kPrinterResolution = 1200;

QPageLayout LayoutOf(const Sheet::Page& page)
{
    const QPageSize size(page.size == QLatin1String("Letter") ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(size, page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(page.margins[0], page.margins[1], page.margins[2], page.margins[3]),
                       QPageLayout::Millimeter);
}

} // namespace

namespace {

// Renders `copies` pages of the sheet on a device of the page `layout`.
bool RenderPages(const Sheet& sheet, QPagedPaintDevice& device, const QPageLayout& layout, int copies,
                 QString* error)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = QStringLiteral("Δεν ήταν δυνατό να αρχίσει η εκτύπωση");
        return false;
    }
    // Painter coordinates in points from the page's printable area.
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    const double perPoint = device.logicalDpiX() / 72.0;
    painter.scale(perPoint, device.logicalDpiY() / 72.0);
    for (int i = 0; i < copies; ++i) {
        if (i > 0 && !device.newPage()) {
            if (error)
                *error = QStringLiteral("Δεν ήταν δυνατό να αρχίσει νέα σελίδα");
            return false;
        }
        sheet.Render(painter, QRectF(QPointF(0, 0), paint.size()));
    }
    return painter.end();
}

// Makes the PDF document of the sheet, `copies` pages on `layout`, in
// memory, and checks that it is whole.
bool MakePdf(const Sheet& sheet, const QPageLayout& layout, int resolution, int copies, const QString& title,
             QByteArray& document, QString* why)
{
    const auto fail = [&](const QString& cause) {
        if (why)
            *why = cause;
        return false;
    };
    {
        QBuffer buffer(&document);
        if (!buffer.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("Το έγγραφο PDF δεν μπορεί να δημιουργηθεί"));
        QPdfWriter writer(&buffer);
        writer.setResolution(resolution);
        writer.setCreator(QStringLiteral("Vantora"));
        if (!title.isEmpty())
            writer.setTitle(title);
        writer.setPageLayout(layout);
        QString cause;
        if (!RenderPages(sheet, writer, layout, copies, &cause))
            return fail(cause.isEmpty() ? QStringLiteral("Το έγγραφο PDF δεν μπορεί να δημιουργηθεί") : cause);
    }
    const qsizetype tail = document.lastIndexOf("%%EOF");
    if (!document.startsWith("%PDF-") || tail < 0 || tail < document.size() - 16)
        return fail(QStringLiteral("Το έγγραφο PDF δεν δημιουργήθηκε ολόκληρο"));
    return true;
}

// Writes the sheet as a PDF file of `copies` pages: the document is made in
// memory, checked, and saved through the save helper (a temporary file beside
// `path`, every write checked, then renamed), so a full disk or a folder that
// cannot be written leaves an old file as it was and is reported with its
// cause.
bool WritePdf(const Sheet& sheet, const QString& path, int resolution, int copies, const QString& title,
              QString* error)
{
    const auto fail = [&](const QString& cause) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, cause);
        return false;
    };
    QByteArray document;
    QString why;
    if (!MakePdf(sheet, LayoutOf(sheet.PageSetup()), resolution, copies, title, document, &why))
        return fail(why);
    const SaveResult saved = SaveFile(path, document);
    return saved.ok || fail(saved.error);
}

// The page of `wanted` as the printer `printer` takes it. A printer whose
// unprintable edge is wider than a margin refuses the whole layout; the paper
// and the orientation are then kept all the same, and only the margins that
// lie inside the edge are raised to it.
QPageLayout LayoutOnPrinter(const QPageLayout& wanted, QPrinter& printer)
{
    if (printer.setPageLayout(wanted))
        return wanted;
    printer.setPageSize(wanted.pageSize());
    printer.setPageOrientation(wanted.orientation());
    QPageLayout held = printer.pageLayout();
    held.setUnits(wanted.units());
    const QMarginsF least = held.minimumMargins();
    const QMarginsF asked = wanted.margins();
    const QMarginsF margins(std::max(asked.left(), least.left()), std::max(asked.top(), least.top()),
                            std::max(asked.right(), least.right()), std::max(asked.bottom(), least.bottom()));
    const QPageLayout layout(wanted.pageSize(), wanted.orientation(), margins, wanted.units());
    printer.setPageLayout(layout);
    return layout;
}

} // namespace

void Sheet::SetUpPrinter(QPrinter& printer) const { LayoutOnPrinter(LayoutOf(page_), printer); }

void Sheet::Preview(QWidget* parent) const
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    SetUpPrinter(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("SheetPreview"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [this](QPrinter* target) {
        RenderPages(*this, *target, target->pageLayout(), 1, nullptr);
    });
    ExecModal(dialog);
}

bool Sheet::Print(const QString& printerName, int copies, QString* error, const QString& pdfPath,
                  const QString& title) const
{
    copies = std::max(1, copies);
    if (printerName == kPdfPrinterName) {
        if (pdfPath.isEmpty()) {
            if (error)
                *error = QStringLiteral("Δεν δόθηκε όνομα αρχείου PDF");
            return false;
        }
        // Copies are pages of their own in a file, at the resolution of a
        // printer's high resolution.
        return WritePdf(*this, pdfPath, kPrinterResolution, copies, title, error);
    }
    // A queue of the print service: asked first, so that a queue that is
    // not there or refuses jobs is told before anything is drawn.
    const QString queue = PrintQueueName(printerName);
    const QueueAnswer answer = AskQueue(queue);
    if (answer != QueueAnswer::Ready) {
        if (error)
            *error = QueueRefusal(printerName, answer);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(queue);
    PrintJob job;
    job.queue = queue;
    job.shownName = printerName;
    // A job the service lists under a name the user knows.
    job.title = title.isEmpty() ? QStringLiteral("Vantora") : title;
    job.copies = copies;
    const QPageLayout layout = LayoutOnPrinter(LayoutOf(page_), printer);
    job.media = layout.pageSize().key();
    job.landscape = layout.orientation() == QPageLayout::Landscape;
    // The service prints the copies, collated.
    QString why;
    if (!MakePdf(*this, layout, kPrinterResolution, 1, title, job.pdf, &why)) {
        if (error)
            *error = QStringLiteral("Ο εκτυπωτής \"%1\": %2").arg(printerName, why);
        return false;
    }
    return SubmitPrintJob(job, nullptr, error);
}

QImage Sheet::PageImage(double dpi) const
{
    const QPageLayout layout = LayoutOf(page_);
    const QRectF full = layout.fullRect(QPageLayout::Point);
    const QRectF paint = layout.paintRect(QPageLayout::Point);
    QImage image((full.size() * dpi / 72.0).toSize(), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(dpi / 72.0, dpi / 72.0);
    Render(painter, paint);
    return image;
}

bool Sheet::RenderPdf(const QString& path, QString* error) const
{
    return WritePdf(*this, path, 300, 1, {}, error);
}

} // namespace platform
