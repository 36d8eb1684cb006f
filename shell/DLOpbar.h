// The program's progress-bar control: a row of whole square blocks that grows
// from the left inside a framed strip, with separator lines between the
// blocks. The host sets Min, Max and then Value; every setting of Value
// redraws the bar.
#pragma once

#include <QWidget>
#include <cstdint>

class QFrame;

class DLOpbar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int BarKind READ BarKind WRITE setBarKind)

public:
    explicit DLOpbar(QWidget* parent = nullptr);

    // The kind of bar; stored, it does not change the drawing.
    int32_t BarKind() const { return barKind_; }
    void setBarKind(int32_t kind) { barKind_ = kind; }

    // The ends of the range: each stores the absolute value of the whole part
    // (rounded down) of the number given.
    int32_t Min() const { return min_; }
    int32_t Max() const { return max_; }
    void setMin(double value);
    void setMax(double value);

    // Shows the position `value` (capped at Max, then the absolute value of
    // its whole part rounded down). The filled part is the fraction
    // (value - Min) / (Max - Min) of the strip, held between 0 and 1, in
    // whole blocks; a range of zero width shows an empty bar.
    void setValue(double value);

    // The number of blocks the bar shows.
    int Blocks() const { return blocks_; }

    // The strip behind the bar and the filled part of it.
    QFrame* picProgress = nullptr;
    QWidget* picProgressSlide = nullptr;

    // At most this many blocks are shown.
    static constexpr int kMaxBlocks = 255;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BlocksTypeBar(float value);
    void ClearBar();
    void Chronism(QWidget& slide);

    int32_t barKind_ = 3;
    int32_t min_ = 0;
    int32_t max_ = 0;
    int blocks_ = 0;
};
