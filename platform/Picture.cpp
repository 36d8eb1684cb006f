#include "Picture.h"

#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <utility>
#include <vector>

namespace platform {

Picture::Picture(QSize size, Painter paint, QColor background)
    : size_(size), paint_(std::move(paint)), background_(background)
{
}

QPixmap Picture::Pixmap(qreal ratio) const
{
    if (!(ratio > 0))
        ratio = 1.0;
    QPixmap pixmap(qRound(size_.width() * ratio), qRound(size_.height() * ratio));
    // The painter takes the ratio as its scale: the drawing stays in logical
    // pixels and lands on device pixels.
    pixmap.setDevicePixelRatio(ratio);
    if (background_.isValid())
        pixmap.fill(background_);
    QPainter painter(&pixmap);
    if (paint_)
        paint_(painter);
    return pixmap;
}

namespace {

// An icon whose pixmaps are painted from the picture at the size and ratio
// asked for. At a ratio of 1 it gives what an icon of the picture's one
// pixmap gives: the pixmap, shrunk smoothly where a smaller size is asked,
// and the style's disabled or selected form of it.
class PictureIconEngine : public QIconEngine {
public:
    explicit PictureIconEngine(Picture picture) : picture_(std::move(picture)) {}

    QIconEngine* clone() const override { return new PictureIconEngine(*this); }
    QString key() const override { return QStringLiteral("VantoraPicture"); }
    bool isNull() override { return picture_.Size().isEmpty(); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {picture_.Size()}; }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return Fitted(size); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels: the logical size asked for times `scale`.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        if (!(scale > 0))
            scale = 1.0;
        for (const Made& m : made_)
            if (m.size == size && m.scale == scale && m.mode == mode)
                return m.pixmap;
        QPixmap pm = Paint(size, scale);
        pm.setDevicePixelRatio(1.0);
        if (mode != QIcon::Normal) {
            QStyleOption option(0);
            option.palette = QGuiApplication::palette();
            const QPixmap generated = QApplication::style()->generatedIconPixmap(mode, pm, &option);
            if (!generated.isNull())
                pm = generated;
        }
        if (made_.size() >= 6)
            made_.erase(made_.begin());
        made_.push_back({size, scale, mode, pm});
        return pm;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap pm = scaledPixmap(rect.size() * ratio, mode, state, ratio);
        pm.setDevicePixelRatio(ratio);
        const QSize shown = (pm.deviceIndependentSize()).toSize();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                           (rect.height() - shown.height()) / 2),
                                  shown),
                            pm);
    }

private:
    struct Made {
        QSize size;
        qreal scale;
        QIcon::Mode mode;
        QPixmap pixmap;
    };

    // The picture's size, shrunk to fit `size` keeping its shape.
    QSize Fitted(const QSize& size) const
    {
        QSize s = picture_.Size();
        if (s.width() > size.width() || s.height() > size.height())
            s.scale(size, Qt::KeepAspectRatio);
        return s;
    }

    QPixmap Paint(const QSize& size, qreal scale) const
    {
        const QSize base = picture_.Size();
        // Room for the whole picture at the ratio: painted at it.
        if (base.width() * scale <= size.width() + 0.5 && base.height() * scale <= size.height() + 0.5)
            return picture_.Pixmap(scale);
        // Asked smaller. On a screen of ratio 1 the picture is shrunk as a
        // pixmap is; on a denser screen it is painted straight at the device
        // size asked for.
        if (scale == 1.0)
            return picture_.Pixmap(1.0).scaled(Fitted(size), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return picture_.Pixmap(std::min(size.width() / double(base.width()), size.height() / double(base.height())));
    }

    Picture picture_;
    std::vector<Made> made_;
};

// Keeps a label's picture at the label's device pixel ratio.
class PictureKeeper : public QObject {
public:
    PictureKeeper(QLabel* label, Picture picture) : QObject(label), label_(label), picture_(std::move(picture))
    {
        setObjectName(KeeperName());
        Refresh();
        label->installEventFilter(this);
    }

    static QString KeeperName() { return QStringLiteral("PictureKeeper"); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == label_) {
            switch (event->type()) {
            case QEvent::Paint:
            case QEvent::ScreenChangeInternal:
            case QEvent::Show:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
            case QEvent::DevicePixelRatioChange:
#endif
                Refresh();
                break;
            default:
                break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Refresh()
    {
        const qreal ratio = label_->devicePixelRatioF();
        const QPixmap shown = label_->pixmap();
        if (shown.isNull() || shown.devicePixelRatio() != ratio)
            label_->setPixmap(picture_.Pixmap(ratio));
    }

    QLabel* label_;
    Picture picture_;
};

} // namespace

QIcon Picture::Icon() const { return QIcon(new PictureIconEngine(*this)); }

void ShowPicture(QLabel* label, const Picture& picture)
{
    for (QObject* old : label->findChildren<QObject*>(PictureKeeper::KeeperName(), Qt::FindDirectChildrenOnly))
        delete old;
    new PictureKeeper(label, picture);
}

} // namespace platform
