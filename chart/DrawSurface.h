// Drawing surfaces laid over a chart target: `clsDrawNormal` passes every
// call on unchanged; `clsDrawRot90` presents the target turned by 90 degrees
// (axes swapped, y upwards, text turned by a further 90 degrees). Both add
// text at any angle and text printed on a cleared background along the
// turned text box.
#pragma once

#include "chart/ChartTarget.h"

#include <array>

class ifcDrawItem {
public:
    virtual ~ifcDrawItem() = default;

    virtual ChartTarget& Obj() = 0;
    virtual double CurrentX() const = 0;
    virtual void SetCurrentX(double v) = 0;
    virtual double CurrentY() const = 0;
    virtual void SetCurrentY(double v) = 0;
    virtual bool FontTransparent() const = 0;
    virtual void SetFontTransparent(bool v) = 0;
    virtual int32_t RotateAngle() const = 0;
    virtual int32_t OriginalHeight() const = 0;
    virtual int32_t OriginalWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual void SetScaleHeight(double v) = 0;
    virtual double ScaleLeft() const = 0;
    virtual void SetScaleLeft(double v) = 0;
    virtual int32_t ScaleMode() const = 0;
    virtual void SetScaleMode(int32_t v) = 0;
    virtual double ScaleTop() const = 0;
    virtual void SetScaleTop(double v) = 0;
    virtual double ScaleWidth() const = 0;
    virtual void SetScaleWidth(double v) = 0;
    virtual double TextHeight(const QString& text) const = 0;
    virtual double TextWidth(const QString& text) const = 0;
    virtual void Initialize(ChartTarget& target) = 0;
    virtual void AfterFontChange() = 0;
    // A line, box (style 1) or filled box (style 2) from the first point to the
    // second; a step point is taken relative to the current position. Colour
    // -1 is the target's fore colour; any other style draws nothing.
    virtual void LineFrom(bool step1, double x1, double y1, bool step2, double x2, double y2, ChartColor colour,
                          int32_t style) = 0;
    virtual void LineTo(bool step, double x, double y, ChartColor colour, int32_t style) = 0;
    virtual void PointSet(double x, double y, ChartColor colour) = 0;
    virtual void CircleP(bool step, double x, double y, double radius, ChartColor colour) = 0;
    virtual void PrintText(const QString& text) = 0;
    virtual void PrintRotatedText(double angle, const QString& text, double x, double y) = 0;
    // Pixel coordinates of the surface to those of the target.
    virtual void SetOriginalXY(int32_t& x, int32_t& y) = 0;
    virtual void SetTextAngle(double angle) = 0;
};

class clsDrawNormal : public ifcDrawItem {
public:
    ChartTarget& Obj() override { return *target_; }
    double CurrentX() const override { return target_->CurrentX; }
    void SetCurrentX(double v) override { target_->CurrentX = v; }
    double CurrentY() const override { return target_->CurrentY; }
    void SetCurrentY(double v) override { target_->CurrentY = v; }
    bool FontTransparent() const override { return fontTransparent_; }
    void SetFontTransparent(bool v) override { fontTransparent_ = v; }
    int32_t RotateAngle() const override { return 0; }
    int32_t OriginalHeight() const override { return height_; }
    int32_t OriginalWidth() const override { return width_; }
    double ScaleHeight() const override { return target_->ScaleHeight(); }
    void SetScaleHeight(double v) override { target_->SetScaleHeight(v); }
    double ScaleLeft() const override { return target_->ScaleLeft(); }
    void SetScaleLeft(double v) override { target_->SetScaleLeft(v); }
    int32_t ScaleMode() const override { return target_->ScaleMode(); }
    void SetScaleMode(int32_t v) override { target_->SetScaleMode(v); }
    double ScaleTop() const override { return target_->ScaleTop(); }
    void SetScaleTop(double v) override { target_->SetScaleTop(v); }
    double ScaleWidth() const override { return target_->ScaleWidth(); }
    void SetScaleWidth(double v) override { target_->SetScaleWidth(v); }
    double TextHeight(const QString& text) const override { return target_->TextHeight(text); }
    double TextWidth(const QString& text) const override { return target_->TextWidth(text); }
    void Initialize(ChartTarget& target) override;
    void AfterFontChange() override;
    void LineFrom(bool step1, double x1, double y1, bool step2, double x2, double y2, ChartColor colour,
                  int32_t style) override;
    void LineTo(bool step, double x, double y, ChartColor colour, int32_t style) override;
    void PointSet(double x, double y, ChartColor colour) override;
    void CircleP(bool step, double x, double y, double radius, ChartColor colour) override;
    void PrintText(const QString& text) override;
    void PrintRotatedText(double angle, const QString& text, double x, double y) override;
    void SetOriginalXY(int32_t&, int32_t&) override {}
    void SetTextAngle(double angle) override;

    double TextAngle() const { return textAngle_; }
    // The corners of the last cleared text box, in pixels of the target.
    const std::array<PolygonPoint, 4>& TextBox() const { return box_; }

protected:
    // Initialize up to the angled font; the turned surface adds its scale.
    void KeepTarget(ChartTarget& target);
    void MakeAngledFont(double angle);
    // Paints the box under a text at `angle` whose reference point is (x, y)
    // (target scale) in the back colour.
    void ClearTextBox(double angle, const QString& text, double x, double y);

    ChartTarget* target_ = nullptr;
    double textAngle_ = 0;
    bool fontTransparent_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::array<PolygonPoint, 4> box_{};
    FontHandle angledFont_;
};

class clsDrawRot90 : public clsDrawNormal {
public:
    double CurrentX() const override { return target_->CurrentY; }
    void SetCurrentX(double v) override { target_->CurrentY = v; }
    double CurrentY() const override { return target_->CurrentX; }
    void SetCurrentY(double v) override { target_->CurrentX = v; }
    int32_t RotateAngle() const override { return 90; }
    int32_t OriginalHeight() const override { return width_; }
    int32_t OriginalWidth() const override { return height_; }
    double ScaleHeight() const override { return target_->ScaleWidth(); }
    void SetScaleHeight(double v) override { target_->SetScaleWidth(v); }
    double ScaleLeft() const override { return target_->ScaleTop() + target_->ScaleHeight(); }
    void SetScaleLeft(double v) override { target_->SetScaleTop(v - target_->ScaleHeight()); }
    double ScaleTop() const override { return target_->ScaleLeft(); }
    void SetScaleTop(double v) override { target_->SetScaleLeft(v); }
    double ScaleWidth() const override { return -target_->ScaleHeight(); }
    void SetScaleWidth(double v) override { target_->SetScaleHeight(-v); }
    double TextHeight(const QString& text) const override;
    double TextWidth(const QString& text) const override;
    void Initialize(ChartTarget& target) override;
    void AfterFontChange() override;
    void PrintText(const QString& text) override;
    void PrintRotatedText(double angle, const QString& text, double x, double y) override;
    void SetOriginalXY(int32_t& x, int32_t& y) override;
    void SetTextAngle(double angle) override;
};

// (angle + 90) rounded to whole degrees (halves to even), modulo 360 with the
// sign of the dividend.
double TurnedAngle(double angle);
