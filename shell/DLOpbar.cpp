#include "shell/DLOpbar.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The absolute value of the whole part (rounded down) of `value`, held in the
// range of a 32-bit integer.
int32_t WholeMagnitude(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::abs(std::floor(value));
    return static_cast<int32_t>(std::min(whole, double(std::numeric_limits<int32_t>::max())));
}

} // namespace

DLOpbar::DLOpbar(QWidget* parent) : QWidget(parent)
{
    picProgress = new QFrame(this);
    picProgress->setObjectName(QStringLiteral("picProgress"));
    picProgress->setFrameStyle(QFrame::Box | QFrame::Plain);
    picProgress->setLineWidth(1);
    picProgress->setAutoFillBackground(true);
    picProgress->setBackgroundRole(QPalette::Base);

    picProgressSlide = new QWidget(this);
    picProgressSlide->setObjectName(QStringLiteral("picProgressSlide"));
    picProgressSlide->installEventFilter(this);

    ClearBar();
}

void DLOpbar::setMin(double value) { min_ = WholeMagnitude(value); }

void DLOpbar::setMax(double value) { max_ = WholeMagnitude(value); }

void DLOpbar::setValue(double value)
{
    if (value > max_)
        value = max_;
    BlocksTypeBar(static_cast<float>(WholeMagnitude(value)));
}

void DLOpbar::BlocksTypeBar(float value)
{
    double fraction = 0.0;
    if (max_ > min_)
        fraction = std::clamp((double(value) - min_) / (double(max_) - min_), 0.0, 1.0);
    // A block is a square as high as the control; the strip is as wide.
    picProgress->setGeometry(rect());
    const int side = height();
    const double filled = width() * fraction;
    // Whole blocks, a half going to the even neighbour.
    const double blocks = side > 0 ? std::nearbyint(filled / side) : 0.0;
    blocks_ = static_cast<int>(std::min(blocks, double(kMaxBlocks)));
    picProgress->show();
    picProgressSlide->show();
    picProgressSlide->setGeometry(0, 0, blocks_ * side, side);
    picProgressSlide->update();
}

void DLOpbar::ClearBar()
{
    picProgress->show();
    picProgressSlide->setGeometry(0, 0, 1, picProgress->contentsRect().height());
    picProgressSlide->hide();
    blocks_ = 0;
}

void DLOpbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    picProgress->setGeometry(rect());
    picProgressSlide->setGeometry(0, 0, blocks_ * height(), height());
}

bool DLOpbar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picProgressSlide && event->type() == QEvent::Paint) {
        Chronism(*picProgressSlide);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Fills the slide and draws the separator lines between its blocks.
void DLOpbar::Chronism(QWidget& slide)
{
    QPainter painter(&slide);
    painter.fillRect(slide.rect(), palette().color(QPalette::Highlight));
    painter.setPen(palette().color(QPalette::HighlightedText));
    const int step = std::max(1, picProgress->height());
    for (int x = 0; x < slide.width(); x += step)
        painter.drawLine(x, 0, x, height());
}
