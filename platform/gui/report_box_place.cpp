// Where a failure report box stands.
#include "platform/gui/report_box_place.h"

#include <algorithm>
#include <optional>

namespace platform::gui {
namespace {

int clampInto(int value, int low, int extent, int size) {
    return std::clamp(value, low, std::max(low, low + extent - size));
}

// The nearest corner to `wanted` inside `room` clear of every rectangle of
// `clearOf`. The nearest free place touches an edge of one of them or keeps a
// coordinate of `wanted`, so those coordinates are all that need trying.
std::optional<QPoint> nearestClear(QPoint wanted, QSize size, QRect room, const std::vector<QRect>& clearOf) {
    std::vector<int> xs{wanted.x()};
    std::vector<int> ys{wanted.y()};
    for (const QRect& r : clearOf) {
        xs.insert(xs.end(), {r.left() - size.width(), r.right() + 1});
        ys.insert(ys.end(), {r.top() - size.height(), r.bottom() + 1});
    }
    std::optional<QPoint> best;
    long long bestDistance = 0;
    for (int x : xs)
        for (int y : ys) {
            const QPoint at(clampInto(x, room.left(), room.width(), size.width()),
                            clampInto(y, room.top(), room.height(), size.height()));
            const QRect frame(at, size);
            if (!room.contains(frame) || std::any_of(clearOf.begin(), clearOf.end(),
                                                     [&](const QRect& r) { return r.intersects(frame); }))
                continue;
            const QPoint d = at - wanted;
            const long long distance = 1LL * d.x() * d.x() + 1LL * d.y() * d.y();
            if (!best || distance < bestDistance) {
                best = at;
                bestDistance = distance;
            }
        }
    return best;
}

} // namespace

QPoint reportBoxPlace(QPoint wanted, QSize size, QRect room, std::vector<QRect> clearOf) {
    for (; !clearOf.empty(); clearOf.pop_back())
        if (const auto at = nearestClear(wanted, size, room, clearOf))
            return *at;
    return {clampInto(wanted.x(), room.left(), room.width(), size.width()),
            clampInto(wanted.y(), room.top(), room.height(), size.height())};
}

} // namespace platform::gui
