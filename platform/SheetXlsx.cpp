// The workbook writer of the sheet engine (libxlsxwriter).
#include "platform/Sheet.h"

#include "platform/CNumbers.h"
#include "platform/FileErrors.h"
#include "platform/SaveFile.h"
#include "platform/SaveTarget.h"
#include "platform/TemporaryBeside.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QXmlStreamReader>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <map>
#include <minizip/unzip.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <xlsxwriter.h>

namespace platform {

namespace {

uint8_t LxwBorder(BorderWeight w)
{
    switch (w) {
    case BorderWeight::Thin: return LXW_BORDER_THIN;
    case BorderWeight::Medium: return LXW_BORDER_MEDIUM;
    case BorderWeight::Thick: return LXW_BORDER_THICK;
    case BorderWeight::Double: return LXW_BORDER_DOUBLE;
    case BorderWeight::None: break;
    }
    return LXW_BORDER_NONE;
}

lxw_color_t LxwColor(const QColor& c) { return lxw_color_t(c.rgb() & 0xFFFFFF); }

// One workbook format for each distinct style, made on first use.
class FormatCache {
public:
    explicit FormatCache(lxw_workbook* wb) : wb_(wb) {}

    lxw_format* get(const SheetStyle& st, bool locked)
    {
        const QString key = Key(st) + (locked ? QStringLiteral("L") : QStringLiteral("U"));
        const auto it = formats_.find(key);
        if (it != formats_.end())
            return it->second;
        lxw_format* f = workbook_add_format(wb_);
        const QByteArray family = st.family.value_or(QString()).toUtf8();
        format_set_font_name(f, family.constData());
        format_set_font_size(f, st.size.value_or(10));
        if (st.bold.value_or(false))
            format_set_bold(f);
        if (st.italic.value_or(false))
            format_set_italic(f);
        if (st.underline.value_or(false))
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (st.color)
            format_set_font_color(f, LxwColor(*st.color));
        if (st.fill) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, LxwColor(*st.fill));
        }
        if (st.align) {
            const Qt::Alignment a = *st.align;
            format_set_align(f, a & Qt::AlignHCenter ? LXW_ALIGN_CENTER
                                : a & Qt::AlignRight ? LXW_ALIGN_RIGHT
                                                     : LXW_ALIGN_LEFT);
        }
        const Qt::Alignment v = st.valign.value_or(Qt::AlignBottom);
        format_set_align(f, v & Qt::AlignTop       ? LXW_ALIGN_VERTICAL_TOP
                            : v & Qt::AlignVCenter ? LXW_ALIGN_VERTICAL_CENTER
                                                   : LXW_ALIGN_VERTICAL_BOTTOM);
        if (st.wrap.value_or(false))
            format_set_text_wrap(f);
        const QByteArray numFormat = st.format.value_or(QStringLiteral("General")).toUtf8();
        format_set_num_format(f, numFormat.constData());
        format_set_top(f, LxwBorder(st.top.value_or(BorderWeight::None)));
        format_set_bottom(f, LxwBorder(st.bottom.value_or(BorderWeight::None)));
        format_set_left(f, LxwBorder(st.left.value_or(BorderWeight::None)));
        format_set_right(f, LxwBorder(st.right.value_or(BorderWeight::None)));
        if (!locked)
            format_set_unlocked(f);
        formats_.emplace(key, f);
        return f;
    }

private:
    static QString Key(const SheetStyle& st)
    {
        auto b = [](const std::optional<bool>& v) { return v ? (*v ? '1' : '0') : '-'; };
        auto w = [](const std::optional<BorderWeight>& v) { return QString::number(v ? int(*v) : -1); };
        return QStringList{st.family.value_or(QString()), QString::number(st.size.value_or(0)),
                           QString(QChar(b(st.bold))) + b(st.italic) + b(st.underline) + b(st.wrap),
                           st.color ? st.color->name() : QString(), st.fill ? st.fill->name() : QString(),
                           QString::number(st.align ? int(*st.align) : -1),
                           QString::number(st.valign ? int(*st.valign) : -1), st.format.value_or(QString()),
                           w(st.top), w(st.bottom), w(st.left), w(st.right)}
            .join(QChar(0x1F));
    }

    lxw_workbook* wb_;
    std::map<QString, lxw_format*> formats_;
};

// Why the workbook writer failed, as the user is told it.
QString WriterErrorText(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return FileErrorText(ENOMEM);
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("Το αρχείο του βιβλίου εργασίας δεν δημιουργείται");
    case LXW_ERROR_CREATING_TMPFILE: return QStringLiteral("Δεν δημιουργείται προσωρινό αρχείο του βιβλίου εργασίας");
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("Δεν διαβάζεται προσωρινό αρχείο του βιβλίου εργασίας");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE: return QStringLiteral("Η συμπίεση του βιβλίου εργασίας απέτυχε");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("Ένα κείμενο είναι μεγαλύτερο από όσο δέχεται ένα κελί");
    case LXW_ERROR_IMAGE_DIMENSIONS: return QStringLiteral("Η εικόνα των σχεδίων έχει άκυρες διαστάσεις");
    default: break;
    }
    return QStringLiteral("Σφάλμα στη σύνθεση του βιβλίου εργασίας (κωδικός %1)").arg(int(error));
}

// Whether `code` is the reason a write to the disk failed (rather than one
// the writer's own look-ups may have left behind).
bool IsWriteFailure(int code)
{
    return code == ENOSPC || code == EDQUOT || code == EFBIG || code == EIO || code == EROFS;
}

// Free room in the workbook's folder below which a part cut there is taken
// for one its full disk cut.
constexpr qint64 kRoomForParts = 4 << 20;

// Why a part of the workbook came out cut where the writer said nothing: it
// packs each part from a temporary file of its own, in the workbook's folder
// held as `folder`, which a file-size limit or that folder's full disk cuts
// short. Empty when neither is in sight.
QString CutPartCause(int folder)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return FileErrorText(EFBIG);
    struct statvfs disk {};
    if (::fstatvfs(folder, &disk) == 0 && qint64(disk.f_bavail) * qint64(disk.f_frsize) < kRoomForParts)
        return FileErrorText(ENOSPC);
    return {};
}

// The most pixels the drawings' picture may have: 16 MB as it is painted.
constexpr double kMaxPicturePixels = 4e6;

// The drawings of the sheet as one transparent picture over it, at twice the
// resolution of the sheet's pixels; a sheet too large for that within
// kMaxPicturePixels gets as many as that allows. `oversample` says how many
// picture pixels a sheet pixel has; empty when the picture cannot be made,
// `pixels` then saying its size.
QByteArray DrawingsPicture(const Sheet& sheet, QSize& pixels, double& oversample)
{
    const QSizeF points = sheet.ContentSize();
    constexpr double kPixelsPerPoint = 4.0 / 3.0;
    const QSizeF sheetPixels = points * kPixelsPerPoint;
    oversample = std::min(2.0, std::sqrt(kMaxPicturePixels / std::max(1.0, sheetPixels.width() * sheetPixels.height())));
    pixels = QSize(std::max(1, int(std::ceil(sheetPixels.width() * oversample))),
                   std::max(1, int(std::ceil(sheetPixels.height() * oversample))));
    QImage image(pixels, QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    // 96 pixels an inch, so the picture keeps its size in the workbook.
    image.setDotsPerMeterX(int(96 * oversample / 0.0254 + 0.5));
    image.setDotsPerMeterY(int(96 * oversample / 0.0254 + 0.5));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kPixelsPerPoint * oversample, kPixelsPerPoint * oversample);
        PaintSheetDrawings(sheet, painter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return png;
}

// Whether the workbook at `path` reads back whole: a zip whose every part
// unpacks with its checksum, the XML parts well formed to their end, the
// pictures readable. `why` says what is wrong otherwise.
bool WorkbookIsWhole(const QByteArray& path, QString& why)
{
    unzFile zip = unzOpen64(path.constData());
    if (!zip) {
        why = QStringLiteral("Το βιβλίο εργασίας δεν γράφτηκε ολόκληρο");
        return false;
    }
    constexpr uint64_t kMaxPart = 64 * 1024 * 1024;
    bool whole = true;
    for (int status = unzGoToFirstFile(zip); whole && status == UNZ_OK; status = unzGoToNextFile(zip)) {
        char name[512] = {};
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.uncompressed_size > kMaxPart || unzOpenCurrentFile(zip) != UNZ_OK) {
            whole = false;
            break;
        }
        QByteArray part(qsizetype(info.uncompressed_size), '\0');
        const int read = part.isEmpty() ? 0 : unzReadCurrentFile(zip, part.data(), unsigned(part.size()));
        char extra = 0;
        whole = read == part.size() && unzReadCurrentFile(zip, &extra, 1) == 0 && unzCloseCurrentFile(zip) == UNZ_OK;
        const QString entry = QString::fromUtf8(name);
        if (whole && (entry.endsWith(QLatin1String(".xml")) || entry.endsWith(QLatin1String(".rels")))) {
            QXmlStreamReader xml(part);
            while (!xml.atEnd())
                xml.readNext();
            whole = !xml.hasError();
        } else if (whole && entry.endsWith(QLatin1String(".png"))) {
            // A picture larger than Qt reads back is said to be so: it may
            // well be whole.
            QBuffer bytes(&part);
            bytes.open(QIODevice::ReadOnly);
            QImageReader picture(&bytes, "PNG");
            const QSize size = picture.size();
            const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
            if (size.isValid() && limitBytes > 0 && qint64(size.width()) * size.height() * 4 > limitBytes) {
                why = QStringLiteral("Η εικόνα %1 του βιβλίου εργασίας, %2 επί %3 εικονοστοιχεία, είναι "
                                     "μεγαλύτερη από όσο μπορεί να ξαναδιαβαστεί μια εικόνα (%4 MB)")
                          .arg(entry)
                          .arg(size.width())
                          .arg(size.height())
                          .arg(QImageReader::allocationLimit());
                whole = false;
                break;
            }
            whole = !picture.read().isNull();
        }
        if (!whole)
            why = QStringLiteral("Το τμήμα %1 του βιβλίου εργασίας δεν γράφτηκε ολόκληρο").arg(entry);
    }
    unzClose(zip);
    if (!whole && why.isEmpty())
        why = QStringLiteral("Το βιβλίο εργασίας δεν γράφτηκε ολόκληρο");
    return whole;
}

} // namespace

bool Sheet::SaveXlsx(const QString& path, QString* error) const
{
    auto fail = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };
    // The writer formats every value, width, height and margin with the C
    // library's printf: a decimal point whatever the user's regional format.
    const CNumbers points;
    if (!points.ok())
        return fail(QStringLiteral("%1: %2").arg(path, FileErrorText(ENOMEM)));
    // The workbook replaced as every save replaces a file: through a link,
    // keeping its permissions, never a read-only file or something else; its
    // folder held from here on.
    SaveTarget target = ResolveSaveTarget(path);
    // The temporary file, held for the whole save; stale ones of this
    // workbook that killed saves left are removed as it is made, in this
    // save's turn (so never one that another program's save has let go of
    // just before it takes its name), and it goes with the object where the
    // save fails. A file that changed as it was looked at (another program
    // saving it) is judged again in that turn.
    std::vector<Descriptor> making = TakeTurn({&target, 1});
    if (!target.ok())
        return fail(QStringLiteral("%1: %2").arg(path, target.error));
    TemporaryBeside temp(target.held);
    making.clear();
    if (!temp.ok())
        return fail(QStringLiteral("%1: %2").arg(target.held.folderPath, temp.error()));

    // The parts the writer packs from files of its own go where the
    // workbook goes, not to the system's temporary folder: to a private
    // folder of the save beside it, so that a kill leaves nothing of them in
    // the user's folder that the next save does not remove.
    const TemporaryFolderBeside parts(target.held);
    if (!parts.ok())
        return fail(QStringLiteral("%1: %2").arg(target.held.folderPath, parts.error()));
    // The writer takes paths only: it is given the temporary and the private
    // folder themselves, open here, so that neither can lead elsewhere; where
    // the system shows no path to them, their paths in the folder held, but
    // only where no other user can turn those elsewhere.
    QByteArray tempName = DescriptorPath(temp.handle());
    QByteArray partsFolder = DescriptorPath(parts.handle());
    if (tempName.isEmpty() || partsFolder.isEmpty()) {
        tempName = SteadyPath(target.held, temp.name());
        partsFolder = SteadyPath(target.held, parts.name());
        if (tempName.isEmpty() || partsFolder.isEmpty())
            return fail(QStringLiteral("%1: %2").arg(path, NoSteadyPathText()));
    }
    lxw_workbook_options options{};
    options.tmpdir = partsFolder.data();
    lxw_workbook* wb = workbook_new_opt(tempName.constData(), &options);
    if (!wb)
        return fail(QStringLiteral("%1: Το βιβλίο εργασίας δεν μπορεί να δημιουργηθεί").arg(temp.path()));
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    FormatCache formats(wb);

    const int lastRow = LastRow();
    const int lastCol = LastColumn();
    for (auto it = columnWidths_.cbegin(); it != columnWidths_.cend(); ++it)
        worksheet_set_column(ws, lxw_col_t(it.key() - 1), lxw_col_t(it.key() - 1), it.value(), nullptr);
    for (auto it = rowHeights_.cbegin(); it != rowHeights_.cend(); ++it)
        worksheet_set_row(ws, lxw_row_t(it.key() - 1), it.value(), nullptr);

    worksheet_set_paper(ws, page_.size == QLatin1String("Letter") ? 1 : 9);
    if (page_.landscape)
        worksheet_set_landscape(ws);
    else
        worksheet_set_portrait(ws);
    constexpr double kMmPerInch = 25.4;
    worksheet_set_margins(ws, page_.margins[0] / kMmPerInch, page_.margins[2] / kMmPerInch,
                          page_.margins[1] / kMmPerInch, page_.margins[3] / kMmPerInch);
    if (page_.center)
        worksheet_center_horizontally(ws);
    worksheet_print_area(ws, 0, 0, lxw_row_t(lastRow - 1), lxw_col_t(lastCol - 1));
    worksheet_fit_to_pages(ws, 1, 1);
    worksheet_gridlines(ws, LXW_HIDE_ALL_GRIDLINES);

    lxw_error status = LXW_NO_ERROR;
    auto keep = [&status](lxw_error e) {
        if (status == LXW_NO_ERROR)
            status = e;
    };
    auto write = [&](CellRef ref, const CellData& cell, lxw_format* f) {
        const lxw_row_t r = lxw_row_t(ref.row - 1);
        const lxw_col_t c = lxw_col_t(ref.col - 1);
        if (cell.value.typeId() == QMetaType::QString) {
            const QByteArray text = cell.value.toString().toUtf8();
            keep(worksheet_write_string(ws, r, c, text.constData(), f));
        } else if (cell.value.isValid()) {
            keep(worksheet_write_number(ws, r, c, cell.value.toDouble(), f));
        } else {
            keep(worksheet_write_blank(ws, r, c, f));
        }
    };
    for (const CellRange& m : merges_) {
        const CellData first = cells_.value(m.first);
        const QByteArray text = first.value.typeId() == QMetaType::QString ? first.value.toString().toUtf8() : QByteArray();
        lxw_format* f = formats.get(EffectiveStyle(m.first), true);
        keep(worksheet_merge_range(ws, lxw_row_t(m.first.row - 1), lxw_col_t(m.first.col - 1),
                                   lxw_row_t(m.last.row - 1), lxw_col_t(m.last.col - 1), text.constData(), f));
        if (first.value.isValid() && first.value.typeId() != QMetaType::QString)
            write(m.first, first, f);
    }
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it) {
        const auto merge = MergeAt(it.key());
        if (merge && merge->first == it.key())
            continue;
        // Inside a merge a cell keeps its own borders (a frame round the merge).
        write(it.key(), merge ? CellData{QVariant(), it->style} : it.value(), formats.get(EffectiveStyle(it.key()), true));
    }

    QByteArray picture;
    if (!drawings_.isEmpty()) {
        QSize pixels;
        double oversample = 1;
        picture = DrawingsPicture(*this, pixels, oversample);
        if (picture.isEmpty()) {
            workbook_close(wb);
            return fail(QStringLiteral("%1: Η εικόνα των σχεδίων, %2 επί %3 εικονοστοιχεία, είναι πολύ μεγάλη για να δημιουργηθεί")
                               .arg(path)
                               .arg(pixels.width())
                               .arg(pixels.height()));
        }
        // The picture's resolution (96 pixels an inch times the oversample)
        // gives it the sheet's size; it is not scaled again.
        lxw_image_options options{};
        options.x_scale = 1;
        options.y_scale = 1;
        options.object_position = LXW_OBJECT_MOVE_AND_SIZE;
        keep(worksheet_insert_image_buffer_opt(ws, 0, 0, reinterpret_cast<const unsigned char*>(picture.constData()),
                                               size_t(picture.size()), &options));
    }
    if (protected_)
        worksheet_protect(ws, nullptr, nullptr);

    // The writer keeps the system's reason of a failed write in errno alone:
    // a full disk or a file-size limit is said as every other save says it.
    errno = 0;
    const lxw_error closed = workbook_close(wb);
    const int closeCode = errno;
    if (status != LXW_NO_ERROR)
        return fail(QStringLiteral("%1: %2").arg(path, WriterErrorText(status)));
    if (closed != LXW_NO_ERROR)
        return fail(QStringLiteral("%1: %2").arg(
            path, IsWriteFailure(closeCode) ? FileErrorText(closeCode) : WriterErrorText(closed)));
    // The writer passes over some failed writes (a part cut short in its
    // temporary files is packed as it is): the workbook is read back, every
    // part of it checked, and synced, before it takes the workbook's name.
    // A part cut short by a full disk is the disk's fault, and said so.
    QString damage;
    if (!WorkbookIsWhole(tempName, damage)) {
        if (IsWriteFailure(closeCode))
            damage = FileErrorText(closeCode);
        else if (const QString cause = CutPartCause(target.folder()); !cause.isEmpty())
            damage += QStringLiteral(": ") + cause;
        return fail(QStringLiteral("%1: %2").arg(path, damage));
    }
    // Its turn taken against another program's save of it, which may have
    // put another workbook in place meanwhile; then synced, given the old
    // workbook's attributes, and renamed over it.
    const std::vector<Descriptor> turn = TakeTurn({&target, 1});
    if (!target.ok())
        return fail(QStringLiteral("%1: %2").arg(path, target.error));
    const SaveResult placed = PutInPlace(temp, target);
    if (!placed.ok)
        return fail(QStringLiteral("%1: %2").arg(path, placed.error));
    return true;
}

} // namespace platform
