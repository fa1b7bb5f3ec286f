#pragma once
// Where the failure report boxes stand: inside the screen's free area, clear
// of one another and of the windows they must not hide or be hidden by (the
// alarm receiver's window, which each alert raises).
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

namespace platform::gui {

// A box of another kind is wanted this far right and down of the last one
// open, and moves from there as little as leaves that one whole: the boxes
// read as a cascade, none covering another's text.
inline constexpr int ReportCascadeStep = 40;

// A box to place: its outer size, and where it would stand (where it stands,
// for a box already shown).
struct ReportBoxFrame {
    QPoint wanted;
    QSize size;
    // Shown already: the person may be reading it, so it moves only when it must.
    bool shown = false;
};

// The top-left corners of `boxes`, in their order, inside `room`. Weighed
// first to last: the boxes covering as little of one another as they can;
// as few of them as can be over each of `windows` in turn, the first
// counting most; as few shown boxes moved as can be; the boxes covering as
// little of each window as they can; each as near to where it would stand
// as can be. So where nothing clears them all, the boxes stay clear of one
// another before they stay clear of the windows, and a box that opens or
// grows moves whichever boxes must move.
std::vector<QPoint> reportBoxPlaces(const std::vector<ReportBoxFrame>& boxes, QRect room,
                                    const std::vector<QRect>& windows);

} // namespace platform::gui
