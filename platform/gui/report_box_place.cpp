// Where the failure report boxes stand.
#include "platform/gui/report_box_place.h"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <optional>

namespace platform::gui {
namespace {

// What an arrangement costs, compared member by member in their order. A
// shown box that cannot clear a window stays where it stands rather than jump
// about to cover a little less of it. Each box adds to it, never takes away,
// so a part already as dear as the best whole needs no further look.
struct Cost {
    explicit Cost(std::size_t windows) : boxesOverWindow(windows, 0), windowCovered(windows, 0) {}

    long long boxOverlap = 0;               // the boxes' overlap with one another
    std::vector<long long> boxesOverWindow; // the boxes over each window, counted
    long long shownMoved = 0;               // the shown boxes moved
    std::vector<long long> windowCovered;   // the boxes' overlap with each window
    long long distanceSquared = 0;          // the squared distances moved

    Cost& operator+=(const Cost& other) {
        boxOverlap += other.boxOverlap;
        for (std::size_t k = 0; k < boxesOverWindow.size(); ++k) {
            boxesOverWindow[k] += other.boxesOverWindow[k];
            windowCovered[k] += other.windowCovered[k];
        }
        shownMoved += other.shownMoved;
        distanceSquared += other.distanceSquared;
        return *this;
    }
    // The vectors are as long as there are windows in every cost compared.
    auto operator<=>(const Cost&) const = default;
};

long long overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : 1LL * both.width() * both.height();
}

int clampInto(int value, int low, int extent, int size) {
    return std::clamp(value, low, std::max(low, low + extent - size));
}

class Arrangement {
public:
    Arrangement(const std::vector<ReportBoxFrame>& boxes, QRect room, const std::vector<QRect>& windows)
        : boxes_(boxes), room_(room), windows_(windows) {
        for (const ReportBoxFrame& b : boxes)
            wantedFrames_.emplace_back(b.wanted, b.size);
    }

    std::vector<QPoint> best() {
        place(0, Cost(windows_.size()));
        return best_;
    }

private:
    struct Candidate {
        QPoint at;
        Cost cost;
    };

    // Box `i` at each place worth trying, the cheapest first. Overlap, and
    // distance with it, is least where an edge of the box meets an edge of a
    // window, of another box or of the room, or where the box keeps a
    // coordinate of the place it would stand: those are all the places tried.
    // A place beside a window or box but off the room is brought into it,
    // which gives the places at the room's edges.
    std::vector<Candidate> candidates(std::size_t i) const {
        const ReportBoxFrame& box = boxes_[i];
        const int w = box.size.width();
        const int h = box.size.height();
        std::vector<int> xs{box.wanted.x()};
        std::vector<int> ys{box.wanted.y()};
        const auto beside = [&](const QRect& r) {
            xs.insert(xs.end(), {r.left() - w, r.right() + 1});
            ys.insert(ys.end(), {r.top() - h, r.bottom() + 1});
        };
        for (const QRect& r : windows_)
            beside(r);
        for (const QRect& r : placed_)
            beside(r);
        // Where the boxes still to place would stand, for a box that must
        // make way to stand beside one that need not move.
        for (std::size_t j = i + 1; j < boxes_.size(); ++j)
            beside(wantedFrames_[j]);
        for (std::vector<int>* v : {&xs, &ys}) {
            std::sort(v->begin(), v->end());
            v->erase(std::unique(v->begin(), v->end()), v->end());
        }
        std::vector<Candidate> out;
        for (int x : xs)
            for (int y : ys) {
                const QPoint at(clampInto(x, room_.left(), room_.width(), w),
                                clampInto(y, room_.top(), room_.height(), h));
                if (std::any_of(out.begin(), out.end(), [&](const Candidate& c) { return c.at == at; }))
                    continue;
                out.push_back({at, costAt(box, QRect(at, box.size))});
            }
        // Stable: of places that cost the same, the one more to the left, then higher, wins.
        std::stable_sort(out.begin(), out.end(),
                         [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
        return out;
    }

    Cost costAt(const ReportBoxFrame& box, const QRect& frame) const {
        Cost cost(windows_.size());
        for (const QRect& r : placed_)
            cost.boxOverlap += overlap(frame, r);
        const QPoint d = frame.topLeft() - box.wanted;
        cost.shownMoved = box.shown && !d.isNull() ? 1 : 0;
        for (std::size_t k = 0; k < windows_.size(); ++k) {
            const long long covered = overlap(frame, windows_[k]);
            cost.boxesOverWindow[k] = covered > 0 ? 1 : 0;
            cost.windowCovered[k] = covered;
        }
        cost.distanceSquared = 1LL * d.x() * d.x() + 1LL * d.y() * d.y();
        return cost;
    }

    void place(std::size_t i, const Cost& sofar) {
        if (bestCost_ && !(sofar < *bestCost_))
            return;
        if (i == boxes_.size()) {
            bestCost_ = sofar;
            best_.clear();
            for (const QRect& r : placed_)
                best_.push_back(r.topLeft());
            return;
        }
        for (const Candidate& c : candidates(i)) {
            Cost cost = sofar;
            cost += c.cost;
            // The rest cost as much or more.
            if (bestCost_ && !(cost < *bestCost_))
                break;
            placed_.emplace_back(c.at, boxes_[i].size);
            place(i + 1, cost);
            placed_.pop_back();
        }
    }

    const std::vector<ReportBoxFrame>& boxes_;
    const QRect room_;
    const std::vector<QRect>& windows_;
    std::vector<QRect> wantedFrames_;
    std::vector<QRect> placed_;
    std::optional<Cost> bestCost_;
    std::vector<QPoint> best_;
};

} // namespace

std::vector<QPoint> reportBoxPlaces(const std::vector<ReportBoxFrame>& boxes, QRect room,
                                    const std::vector<QRect>& windows) {
    return Arrangement(boxes, room, windows).best();
}

} // namespace platform::gui
