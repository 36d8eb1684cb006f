/*
 * Paints the artwork of the print windows with QPainter calls, so no image files are needed. Each
 * public function pairs a pixel size with a painting function, and the fixed coordinates in a
 * painter fit only the size given beside it: 150 by 36 for the closing picture, 40 by 40 for the
 * page and the printer. The banner depends on its arguments, so its painter is a lambda that
 * carries them.
 */
#include "results/ButtonPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

namespace {

const QColor kAccent(0x1f, 0x4e, 0x79);
const QString kFontFamily = QStringLiteral("Liberation Sans");

QFont PictureFont(int pixels)
{
    QFont font(kFontFamily);
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

void PaintClose(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc0, 0, 0), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(28, 28));
    p.drawLine(QPointF(28, 8), QPointF(8, 28));
    p.setFont(PictureFont(12));
    p.setPen(QColor(0x30, 0x30, 0x30));
    p.drawText(QRectF(38, 0, 112, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Κλείσιμο\nκαι Επιστροφή"));
}

void PaintPreview(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5, 3, 22, 30));
    p.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 1));
    // Text lines at y = 9, 13, 17, 21 and 25, inside the page that ends at 33.
    for (int y = 9; y < 28; y += 4)
        p.drawLine(QPointF(9, y), QPointF(23, y));
    p.setPen(QPen(kAccent, 3));
    // White at alpha 170 of 255 lets the page show faintly through the lens, so the page must be
    // painted first.
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(24, 22), 8, 8);
    p.drawLine(QPointF(30, 28), QPointF(37, 36));
}

void PaintPrint(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(11, 4, 18, 12));
    // Painting order makes the depth: the body covers the foot of the upper sheet, and the lower
    // sheet then covers the body.
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(4, 14, 32, 14), 3, 3);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(11, 22, 18, 14));
    p.setPen(QPen(QColor(0x9e, 0x9e, 0x9e), 1));
    for (int y = 26; y < 35; y += 3)
        p.drawLine(QPointF(14, y), QPointF(26, y));
}

} // namespace

platform::Picture ClosePicture() { return {QSize(150, 36), PaintClose}; }

platform::Picture PreviewPicture() { return {QSize(40, 40), PaintPreview}; }

platform::Picture PrintPicture() { return {QSize(40, 40), PaintPrint}; }

platform::Picture BannerPicture(const QString& caption, int width)
{
    // The gradient covers every pixel: nothing to fill first.
    const QRect rect(0, 0, width, 34);
    // Captured by copy, because the painter outlives this call and references would dangle.
    return {rect.size(), [rect, caption](QPainter& p) {
        QLinearGradient gradient(0, 0, rect.width(), 0);
        gradient.setColorAt(0, kAccent);
        gradient.setColorAt(1, QColor(0x2e, 0x75, 0xb6));
        p.fillRect(rect, gradient);
        p.setFont(PictureFont(17));
        p.setPen(Qt::white);
        p.drawText(rect.adjusted(12, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
    }, QColor()};
}
