#pragma once
// The flat bar of the spectrum row: no border, no segments, the area split
// at the value's height between the bar colour below and the background
// above, so bars placed edge to edge read as one chart.
#include "testtool/level_gauge.h"

class TMyGauge : public TGauge {
public:
    TMyGauge(QWidget* parent, const QString& name);

protected:
    void Paint(QPainter& painter) override;
};
