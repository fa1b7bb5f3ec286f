// Size, quadrant, tail and position of a balloon from its content, anchor and work area.
#include "alarmreceiver/balloon_geometry.h"

#include <gtest/gtest.h>

namespace {

const QRect Screen800(0, 0, 800, 800);

struct Case {
    const char* name;
    QSize content;
    QPoint anchor;
    QRect work;
    int quadrant;
    QPoint position;
    std::array<QPoint, 3> tail; // base A, apex, base B
};

} // namespace

TEST(BalloonGeometry, PlacesTheApexOnTheAnchorWithinTheWorkArea) {
    // Content 200 x 50: W 216, H 86, q 49.
    const Case cases[] = {
        {"lower right", {200, 50}, {720, 770}, Screen800, 4, {553, 686}, {{{147, 64}, {167, 84}, {167, 64}}}},
        {"centre counts as lower right",
         {200, 50},
         {400, 400},
         Screen800,
         4,
         {233, 316},
         {{{147, 64}, {167, 84}, {167, 64}}}},
        // Moved right onto the edge; the apex moves left so it still points at x 10.
        {"upper left at the edge",
         {200, 50},
         {10, 100},
         Screen800,
         1,
         {0, 99},
         {{{69, 21}, {10, 1}, {49, 21}}}},
        {"upper right", {200, 50}, {500, 100}, Screen800, 2, {333, 99}, {{{147, 21}, {167, 1}, {167, 21}}}},
        {"lower left", {200, 50}, {100, 500}, Screen800, 3, {51, 416}, {{{69, 64}, {49, 84}, {49, 64}}}},
        // Right edge: 790 - 167 + 216 reaches 800, moved left by 39, the apex right by 39.
        {"lower right at the edge",
         {200, 50},
         {790, 700},
         Screen800,
         4,
         {584, 616},
         {{{147, 64}, {206, 84}, {167, 64}}}},
        // Top: y + 20 above 0 moves down; the apex keeps its place.
        {"above the top", {200, 50}, {100, -30}, Screen800, 1, {51, -20}, {{{69, 21}, {49, 1}, {49, 21}}}},
        // Bottom: y + H - 20 at 800 or beyond moves up by the excess.
        {"below the bottom",
         {200, 50},
         {100, 830},
         Screen800,
         3,
         {51, 734},
         {{{69, 64}, {49, 84}, {49, 64}}}},
        // A work area that does not start at 0.
        {"offset work area",
         {200, 50},
         {1000, 150},
         QRect(800, 100, 400, 300),
         2,
         {833, 149},
         {{{147, 21}, {167, 1}, {167, 21}}}},
        // Narrow content: q = 0, every x kept at 8 .. W - 8.
        {"narrow content", {10, 10}, {100, 100}, Screen800, 1, {92, 99}, {{{18, 21}, {8, 1}, {8, 21}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BalloonGeometry g = balloonGeometry(c.content, c.anchor, c.work);
        EXPECT_EQ(g.size, QSize(c.content.width() + 16, c.content.height() + 36));
        EXPECT_EQ(g.quadrant, c.quadrant);
        EXPECT_EQ(g.position, c.position);
        EXPECT_EQ(g.tail, c.tail);
    }
}

TEST(BalloonGeometry, PutsTheBodyAwayFromTheTail) {
    const BalloonGeometry upper = balloonGeometry({200, 50}, {10, 100}, Screen800);
    EXPECT_EQ((std::array{upper.bodyLeft, upper.bodyTop, upper.bodyRight, upper.bodyBottom}),
              (std::array{0, 20, 216, 86}));
    const BalloonGeometry lower = balloonGeometry({200, 50}, {720, 770}, Screen800);
    EXPECT_EQ((std::array{lower.bodyLeft, lower.bodyTop, lower.bodyRight, lower.bodyBottom}),
              (std::array{0, 0, 216, 66}));
}
