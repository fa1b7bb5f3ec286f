// The alarm receiver's balloon: its shape and its place on the work area.
#include "alarmreceiver/balloon_geometry.h"

#include <algorithm>

BalloonGeometry balloonGeometry(QSize content, QPoint anchor, QRect workArea) {
    BalloonGeometry g{};
    const int w = content.width() + 2 * BalloonMargin;
    const int h = content.height() + 2 * BalloonMargin + BalloonTailHeight;
    g.size = QSize(w, h);

    const int left = workArea.left();
    const int top = workArea.top();
    const int right = workArea.left() + workArea.width();
    const int bottom = workArea.top() + workArea.height();
    const int midX = left + (right - left) / 2;
    const int midY = top + (bottom - top) / 2;
    const bool upper = anchor.y() < midY;
    const bool leftHalf = anchor.x() < midX;
    g.quadrant = upper ? (leftHalf ? 1 : 2) : (leftHalf ? 3 : 4);

    const int q = (w - BalloonTailWidth) / 4;
    g.bodyLeft = 0;
    g.bodyRight = w;
    g.bodyTop = upper ? BalloonTailHeight : 0;
    g.bodyBottom = upper ? h : h - BalloonTailHeight;
    const int baseY = upper ? 21 : h - 22;
    const int apexY = upper ? 1 : h - 2;
    // Left half: the apex at a quarter, the base to its right; right half:
    // the apex at three quarters plus the base's width, the base to its left.
    const int apexX = leftHalf ? q : 3 * q + BalloonTailWidth;
    const int otherX = leftHalf ? q + BalloonTailWidth : 3 * q;
    g.tail = {QPoint(otherX, baseY), QPoint(apexX, apexY), QPoint(apexX, baseY)};
    for (QPoint& p : g.tail)
        p.setX(std::clamp(p.x(), BalloonMargin, std::max(BalloonMargin, w - BalloonMargin)));

    int x = anchor.x() - g.tail[1].x();
    int y = anchor.y() - g.tail[1].y();
    int shift = 0;
    if (x < left)
        shift = left - x;
    else if (x + w >= right)
        shift = right - (x + w);
    x += shift;
    g.tail[1].rx() -= shift;
    if (y + BalloonTailHeight < top)
        y += top - (y + BalloonTailHeight);
    else if (y + h - BalloonTailHeight >= bottom)
        y -= (y + h - BalloonTailHeight) - bottom;
    g.position = QPoint(x, y);
    return g;
}
