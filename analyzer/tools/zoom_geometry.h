#pragma once
// Sizes, width buttons and scrolling of the two pictures of the spectrum
// analyzer's viewport, in twips.
#include <string_view>

inline constexpr int ViewPictureHome = 120; // left and top of both pictures in the viewport
inline constexpr int ZoomPictureWidth = 30405;
inline constexpr int ProbabilityPictureWidth = 24720;
inline constexpr int ViewPictureHeight = 5660;
inline constexpr int ViewportWidth = 14325;

inline constexpr int ScrollMinimum = 0;
inline constexpr int ScrollMaximum = 30;
inline constexpr int ScrollSmallChange = 1;
inline constexpr int ScrollLargeChange = 4;

inline constexpr std::string_view HigherDetailTooltip = "Open Higher Definiton Map of this area (Ctrl-X)";
inline constexpr std::string_view LowerDetailTooltip = "Open Lower Definiton Map of this area (Ctrl-Z)";

// One and a half times wider below 20000 twips, else unchanged.
int widthAfterHigher(int width);
// Two thirds as wide above 15000 twips, else unchanged.
int widthAfterLower(int width);

// Lefts for scroll value `value` of `maximum`: each picture travels the
// width by which it overhangs the viewport, none when it does not.
int zoomPictureLeft(int zoomWidth, int viewportWidth, int maximum, int value);
int probabilityPictureLeft(int pictureWidth, int viewportWidth, int maximum, int value);
