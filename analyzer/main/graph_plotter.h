#pragma once
// The graph plotter Class1 of the main screen and the tools: clears a
// picture box and draws a grid with the axes and labels of its graph mode,
// then bars and cells one point at a time in whole steps. It keeps no
// plotted values; the drawing lives in the picture. All lengths are in the
// picture's scale units.
#include <QColor>
#include <QString>

#include <cstdint>

namespace platform::gui {
class PictureBox;
}

class Class1 {
public:
    // Colours are decimal texts of a 24-bit value, red in the low byte.
    QString TraceColor;
    QString BackgroundColor;
    QString LabelColor;
    QString GridColor;
    std::int16_t MarginTop = 0;
    std::int16_t MarginBottom = 0;
    std::int16_t MarginLeft = 0;
    std::int16_t RangeY = 0;
    std::int16_t RangeX = 0;
    std::int16_t MarginRight = 0;
    bool LabelFlag = false;
    std::int16_t StepX = 0;
    // 0 plain, 1 around the carrier, 2 band 88 to 108 MHz, 3 the band on a
    // picture with small units.
    std::int16_t GraphMode = 0;
    // Not owned.
    platform::gui::PictureBox* GraphPicture = nullptr;

    // Computes the steps from the picture and the ranges, then cleans. With
    // a range below 1 it only cleans, and nothing is plotted until a later
    // call finds valid ranges.
    void GraphInit();
    // Background, grid, the mode's axes and labels; the fore colour ends at
    // TraceColor.
    void GraphClean();
    // The grid alone, in GridColor.
    void GraphRepaint();
    // The bar of point x (1 to RangeX) whose top lies y units below the top
    // of the plot; y comes back as drawn: its magnitude, at most RangeY.
    void GraphLine(std::int16_t x, std::int16_t& y);
    // A stroke 0.8 of a y step tall at the left edge of column x (from 0),
    // row y (0 at the top); the colour (0x00BBGGRR) stays the fore colour.
    void GraphPixel(std::int16_t x, std::int16_t y, std::int32_t color);

    // Picture units per y unit and per x point, as GraphInit found them.
    std::int16_t yStep() const { return ystep_; }
    std::int16_t xStep() const { return xstep_; }

private:
    bool rangesValid() const { return RangeX >= 1 && RangeY >= 1; }
    void labelsMode1();
    void labelsBand(bool smallUnits);
    void gridBands(double left, double right, double above, double below);
    void ticks(double base, double x0, double minor, double major, double majorWidth);

    std::int16_t ystep_ = 0;
    std::int16_t xstep_ = 0;
    bool stepsValid_ = false;
    std::int16_t centre_ = 0;
    float mhzPerPoint_ = 0;
};

// A colour from the decimal text of 0x00BBGGRR; black for a text that is
// no number.
QColor colorFromBgrText(const QString& text);
QColor colorFromBgr(std::int64_t value);

// Nearest whole number, a half to the even neighbour.
int roundHalfEven(double value);
