// The bench test tool's spectrum bar (TMyGauge).
#include "testtool/spectrum_bar.h"

#include <QPainter>

TMyGauge::TMyGauge(QWidget* parent, const QString& name) : TGauge(parent, name) {
    SetMargin(0);
    SetLed(0, 0);
}

void TMyGauge::Paint(QPainter& painter) {
    if (!IsVertical()) {
        TGauge::Paint(painter);
        return;
    }
    if (GetMargin() > 0)
        PaintBorder(painter);
    // Right and bottom are exclusive; the split is reckoned in integers.
    const int m = GetMargin();
    const int left = m;
    const int top = m;
    const int right = width() - m;
    const int bottom = height() - m;
    const int y = top + (bottom - top) - (GetValue() - GetMin()) * (bottom - top) / (GetMax() - GetMin());
    if (GetValue() < GetMax())
        painter.fillRect(QRect(left, top, right - left, y - top), GetBkgndColor());
    if (GetValue() > GetMin())
        painter.fillRect(QRect(left, y, right - left, bottom - y), GetColor());
}
