// Where failure report boxes stand: inside the screen, clear of one another
// and of the windows they must not hide or be hidden by, as near as that
// allows to where they would go.
#include "platform/gui/report_box_place.h"

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
void PrintTo(const QPoint& p, std::ostream* os) {
    *os << '(' << p.x() << ", " << p.y() << ')';
}
QT_END_NAMESPACE

namespace {

using platform::gui::reportBoxPlaces;
using Places = std::vector<QPoint>;

// A 1600 x 1000 screen with the receiver's window at its middle, where it
// stands by design, and a box of 420 x 140.
const QRect Screen(0, 0, 1600, 1000);
const QRect Receiver(550, 390, 497, 226);
const QSize Box(420, 140);

QPoint placeOne(QPoint wanted, QSize size, QRect room, const std::vector<QRect>& windows) {
    const Places at = reportBoxPlaces({{wanted, size}}, room, windows);
    return at.size() == 1 ? at.front() : QPoint(-1, -1);
}

TEST(ReportBoxPlace, MovesAsLittleAsKeepsTheBoxInsideTheScreenAndClear) {
    const struct {
        const char* what;
        QPoint wanted;
        std::vector<QRect> windows;
        QPoint expected;
    } cases[] = {
        {"a free place is kept", {100, 100}, {Receiver}, {100, 100}},
        {"at the middle, above the receiver, the nearer side", {590, 430}, {Receiver}, {590, 250}},
        {"low on it, below", {590, 560}, {Receiver}, {590, 616}},
        {"left of it when that is nearer", {200, 430}, {Receiver}, {130, 430}},
        {"right of it when that is nearer", {1000, 430}, {Receiver}, {1047, 430}},
        {"right of it, from past its right edge", {1040, 380}, {Receiver}, {1047, 380}},
        {"past the bottom edge, inside", {590, 950}, {}, {590, 860}},
        {"past the right edge, inside", {1500, 100}, {}, {1180, 100}},
        {"above the screen, inside", {-30, -50}, {}, {0, 0}},
        {"a place touching both is allowed", {590, 250}, {Receiver, {0, 0, 590, 390}}, {590, 250}},
        {"below, where a second window takes the room above",
         {590, 430},
         {Receiver, {500, 200, 600, 190}},
         {590, 616}},
        // The first window leaves room only where the second stands: the
        // second covered rather than the first.
        {"the last window gives way first", {590, 430}, {{0, 140, 1600, 860}, {0, 0, 1600, 140}}, {590, 0}},
        {"no place at all: inside the screen", {590, 950}, {{0, 0, 1600, 1000}}, {590, 860}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(placeOne(c.wanted, Box, Screen, c.windows), c.expected) << c.what;
}

TEST(ReportBoxPlace, ABoxLargerThanTheScreenStandsAtItsTopLeft) {
    EXPECT_EQ(placeOne({300, 200}, {2000, 1200}, QRect(10, 20, 1600, 1000), {Receiver}), QPoint(10, 20));
}

// An 800 x 600 screen: the receiver at its middle leaves 187 pixels above
// it and below it, 151 and 152 beside it; two boxes of 400 fit side by side.
const QRect SmallScreen(0, 0, 800, 600);
const QRect SmallReceiver(151, 187, 497, 226);

TEST(ReportBoxPlace, OnASmallScreenTheBoxesStayClearOfOneAnotherBeforeTheReceiver) {
    using Frame = platform::gui::ReportBoxFrame;
    const struct {
        const char* what;
        std::vector<Frame> boxes;
        Places expected;
    } cases[] = {
        {"a box that fits above the receiver goes there", {{{210, 215}, {380, 170}}}, {{210, 17}}},
        {"the second opens below it, the first stays",
         {{{210, 17}, {380, 170}, true}, {{250, 57}, {380, 170}}},
         {{210, 17}, {250, 413}}},
        // Taller than the room above and below: the receiver is covered as
        // little as can be, 133 rows and one column fewer on its right.
        {"a tall box covers as little of the receiver as it can", {{{200, 140}, {400, 320}}}, {{400, 0}}},
        {"a second tall box stands beside the first, not over it",
         {{{400, 0}, {400, 320}, true}, {{440, 40}, {400, 320}}},
         {{400, 0}, {0, 0}}},
        // The first stands where the second cannot stand beside it.
        // Boxes that grew over the receiver cover none of one another: none moves.
        {"shown boxes over the receiver stay where they cover no other",
         {{{199, 37}, {402, 261}, true}, {{398, 405}, {402, 195}, true}},
         {{199, 37}, {398, 405}}},
        {"the first moves aside for the second",
         {{{200, 140}, {400, 320}, true}, {{240, 180}, {400, 320}}},
         {{0, 0}, {400, 280}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportBoxPlaces(c.boxes, SmallScreen, {SmallReceiver}), c.expected) << c.what;
}

// A box that grew with later failures keeps its place where another can
// make way for it more cheaply; the other moves.
TEST(ReportBoxPlace, ABoxThatGrowsMovesWhicheverBoxesMustMove) {
    using Frame = platform::gui::ReportBoxFrame;
    const struct {
        const char* what;
        std::vector<Frame> boxes;
        Places expected;
    } cases[] = {
        {"the box below moves down",
         {{{10, 10}, {390, 300}, true}, {{10, 220}, {390, 200}, true}},
         {{10, 10}, {10, 310}}},
        {"the box above moves up",
         {{{10, 300}, {390, 260}, true}, {{10, 100}, {390, 250}, true}},
         {{10, 300}, {10, 50}}},
        {"the grown box moves where the other would move further",
         {{{10, 10}, {390, 450}, true}, {{0, 400}, {400, 200}, true}},
         {{400, 10}, {0, 400}}},
        {"none moves when none must",
         {{{10, 10}, {390, 210}, true}, {{10, 220}, {390, 200}, true}},
         {{10, 10}, {10, 220}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reportBoxPlaces(c.boxes, SmallScreen, {}), c.expected) << c.what;
}

TEST(ReportBoxPlace, BoxesThatCannotAllStandClearCoverOneAnotherAsLittleAsTheyCan) {
    // Three boxes of 500 x 400 on 800 x 600: any two overlap, the least
    // where they stand in opposite corners; the third, in a free corner,
    // covers 180000 pixels of the two, as it would in the other free corner,
    // which is further from where it would go.
    const Places at = reportBoxPlaces(
        {{{0, 0}, {500, 400}, true}, {{300, 200}, {500, 400}, true}, {{100, 100}, {500, 400}}}, SmallScreen,
        {});
    ASSERT_EQ(at.size(), 3u);
    EXPECT_EQ(at[0], QPoint(0, 0));
    EXPECT_EQ(at[1], QPoint(300, 200));
    EXPECT_EQ(at[2], QPoint(0, 200));
}

} // namespace
