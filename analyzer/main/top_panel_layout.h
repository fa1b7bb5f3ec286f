#pragma once
// Where the top panel's controls stand, in twips of the panel.
namespace top_panel_layout {

// The title strip and its buttons.
inline constexpr int StripHeight = 600;
inline constexpr int ButtonTop = 60;

// Five readout columns, each a caption over a recessed well.
inline constexpr int ReadoutLeft = 7830;
inline constexpr int ReadoutPitch = 1470;
inline constexpr int ReadoutWidth = 1380;
inline constexpr int CaptionTop = 690;
inline constexpr int WellTop = 1170;
inline constexpr int WellHeight = 630;
constexpr int readoutColumn(int k) {
    return ReadoutLeft + k * ReadoutPitch;
}
// "BAD" and "Over" under the carrier deviation.
inline constexpr int BadTop = 1860;
inline constexpr int OverLeft = 13920;
inline constexpr int OverTop = 2220;
inline constexpr int OverWidth = 960;
inline constexpr int OverHeight = 315;

// The modulation bar: 48 twips a percent from 0 at 230 twips, scale to 150.
inline constexpr int BarZero = 230;
inline constexpr int BarTwipsPerPercent = 48;
inline constexpr int BarWellTop = 870;
inline constexpr int BarWellHeight = 660;
inline constexpr int LineTop = 900;
inline constexpr int LineBottom = 1500;
inline constexpr int MarkerTopY = 885;
inline constexpr int MarkerBottomY = 1380;
inline constexpr int BlockTop = 1020;
inline constexpr int BlockWidth = 240;
inline constexpr int BlockHeight = 360;

// The multipath indicator: a well with "GOOD", five segments and "BAD".
inline constexpr int MultipathWellLeft = 180;
inline constexpr int MultipathWellTop = 2100;
inline constexpr int MultipathWellWidth = 6270;
inline constexpr int MultipathWellHeight = 480;
inline constexpr int MultipathTop = 2175;
inline constexpr int MultipathHeight = 330;
inline constexpr int GoodLeft = 1860;
inline constexpr int GoodWidth = 780;
inline constexpr int SegmentTop = 2235;
constexpr int segmentLeft(int k) {
    return 2760 + k * 600;
}
// "BAD" right of the last segment, inside the well's edge.
inline constexpr int BadLeft = 5730;

} // namespace top_panel_layout
