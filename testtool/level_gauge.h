#pragma once
// A level gauge: a range, a value, a bar colour on the window's background,
// a margin with a sunken border, horizontal or vertical, solid or in LED
// segments (a segment every `spacing` units of the range, `thickness`
// percent of it lit).
#include <QColor>
#include <QWidget>

class TGauge : public QWidget {
public:
    TGauge(QWidget* parent, const QString& name);

    void SetRange(int min, int max);
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }
    // Kept within the range.
    void SetValue(int value);
    int GetValue() const { return value_; }
    void SetColor(const QColor& color);
    QColor GetColor() const { return color_; }
    void SetBkgndColor(const QColor& color);
    QColor GetBkgndColor() const { return background_; }
    void SetMargin(int pixels);
    int GetMargin() const { return margin_; }
    void SetVertical(bool vertical);
    bool IsVertical() const { return vertical_; }
    void SetLed(int spacing, int thicknessPercent);
    int GetLedSpacing() const { return ledSpacing_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    virtual void Paint(QPainter& painter);
    void PaintBorder(QPainter& painter);

private:
    void paintSolid(QPainter& painter, const QRect& area);
    void paintLed(QPainter& painter, const QRect& area);

    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
    QColor color_{0, 0, 128};
    QColor background_;
    int margin_ = 2;
    bool vertical_ = false;
    int ledSpacing_ = 0;
    int ledThickness_ = 0;
};
