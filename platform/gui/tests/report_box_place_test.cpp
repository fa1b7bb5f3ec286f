// Where a failure report box stands: inside the screen, clear of the windows
// it must not hide or be hidden by, as near as that allows to where it would go.
#include "platform/gui/report_box_place.h"

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
void PrintTo(const QPoint& p, std::ostream* os) {
    *os << '(' << p.x() << ", " << p.y() << ')';
}
QT_END_NAMESPACE

namespace {

using platform::gui::reportBoxPlace;

// A 1600 x 1000 screen with the receiver's window at its middle, where it
// stands by design, and a box of 420 x 140.
const QRect Screen(0, 0, 1600, 1000);
const QRect Receiver(550, 390, 497, 226);
const QSize Box(420, 140);

TEST(ReportBoxPlace, MovesAsLittleAsKeepsTheBoxInsideTheScreenAndClear) {
    const struct {
        const char* what;
        QPoint wanted;
        std::vector<QRect> clearOf;
        QPoint expected;
    } cases[] = {
        {"a free place is kept", {100, 100}, {Receiver}, {100, 100}},
        {"at the middle, above the receiver, the nearer side", {590, 430}, {Receiver}, {590, 250}},
        {"low on it, below", {590, 560}, {Receiver}, {590, 616}},
        {"left of it when that is nearer", {200, 430}, {Receiver}, {130, 430}},
        {"past the bottom edge, inside", {590, 950}, {}, {590, 860}},
        {"past the right edge, inside", {1500, 100}, {}, {1180, 100}},
        {"above the screen, inside", {-30, -50}, {}, {0, 0}},
        {"a place touching both is allowed", {590, 250}, {Receiver, {0, 0, 590, 390}}, {590, 250}},
        {"below, where a second window takes the room above",
         {590, 430},
         {Receiver, {500, 200, 600, 190}},
         {590, 616}},
        // The first window leaves room only where the second stands: the
        // second, another box, gives way before the first, the receiver.
        {"the last window gives way first", {590, 430}, {{0, 140, 1600, 860}, {0, 0, 1600, 140}}, {590, 0}},
        {"no place at all: inside the screen", {590, 950}, {{0, 0, 1600, 1000}}, {590, 860}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportBoxPlace(c.wanted, Box, Screen, c.clearOf), c.expected) << c.what;
}

TEST(ReportBoxPlace, ABoxLargerThanTheScreenStandsAtItsTopLeft) {
    EXPECT_EQ(reportBoxPlace({300, 200}, {2000, 1200}, QRect(10, 20, 1600, 1000), {Receiver}),
              QPoint(10, 20));
}

} // namespace
