#pragma once
// Where a balloon stands and how it is shaped: a rounded body with a tail
// whose apex touches the anchor, kept on the work area.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

inline constexpr int BalloonMargin = 8;
inline constexpr int BalloonTailHeight = 20;
inline constexpr int BalloonTailWidth = 20;
inline constexpr int BalloonCorner = 24;
inline constexpr int BalloonTitleGap = 8;

struct BalloonGeometry {
    QSize size;   // W x H
    int quadrant; // of the anchor: 1 upper left, 2 upper right, 3 lower left, 4 lower right
    // Body rectangle in window coordinates: left, top, right and bottom edges.
    int bodyLeft, bodyTop, bodyRight, bodyBottom;
    // Tail: base end A, apex, base end B, in window coordinates.
    std::array<QPoint, 3> tail;
    QPoint position; // window's top-left corner on the screen

    QPoint apex() const { return tail[1]; }
    // True for quadrants 1 and 2: the tail stands above the body.
    bool tailOnTop() const { return quadrant <= 2; }
};

// The work area's right and bottom are exclusive (a Windows rectangle):
// `workArea` gives left, top and the exclusive edges left + width, top + height.
BalloonGeometry balloonGeometry(QSize content, QPoint anchor, QRect workArea);
