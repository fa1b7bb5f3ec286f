#pragma once
// Where a failure report box stands: inside the screen's free area and clear
// of the windows it must not hide or be hidden by (the alarm receiver's
// window, which each alert raises, and the other report boxes).
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace platform::gui {

// A box of another kind is wanted this far right and down of the last one
// open, and moves from there as little as leaves that one whole: the boxes
// read as a cascade, none covering another's text.
inline constexpr int ReportCascadeStep = 40;

// The top-left corner for a frame of `size`: `wanted`, or the nearest place
// to it that lies inside `room` and overlaps none of `clearOf`. When no place
// clears them all, the last of `clearOf` give way first; when none is left,
// `wanted` is only kept inside `room`.
QPoint reportBoxPlace(QPoint wanted, QSize size, QRect room, std::vector<QRect> clearOf);

} // namespace platform::gui
