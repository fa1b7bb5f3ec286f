#pragma once
// The tuning panel's audio-processing power meter: the meter face
// (Picture13) with its needle LinePo, which the top panel's Timer1 moves,
// the dark oval Shape1 over the needle's foot, and the panel SSPanel26 of
// the two-digit power readout with its fixed decimal point Line44 among
// its lines.
#include "platform/gui/paint_cache.h"

#include <QWidget>

class DigitPanel;
class QPainter;
namespace platform::gui {
class LineShape;
} // namespace platform::gui

class PowerMeter : public QWidget {
public:
    explicit PowerMeter(QWidget* parent);

    platform::gui::LineShape* LinePo;
    QWidget* Shape1;
    DigitPanel* SSPanel26;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFace(QPainter& p) const;

    platform::gui::PaintCache art_;
};
