// The panels' seven-segment displays, as data.
#include "analyzer/main/digit_displays.h"

#include "analyzer/main/digit_panel.h"

#include <stdexcept>

namespace digit_displays {
namespace {

using seven_segment::CellSize;
namespace colors = seven_segment::colors;

using Lines = std::array<QString, seven_segment::SegmentCount>;

// Line names "LineN" for the numbers given in segment order a to g.
Lines lines(std::array<int, seven_segment::SegmentCount> numbers) {
    // The numbers map to segments by position, so {42, 40, 39, 38, 36, 37, 41} gives segment a
    // "Line42" and segment g "Line41".
    Lines names;
    for (int s = 0; s < seven_segment::SegmentCount; ++s)
        names[s] = QStringLiteral("Line%1").arg(numbers[s]);
    return names;
}

// A full-size cell: offset in twips from the panel's corner, scale 1.0, so cellLines gives the
// design ends unchanged.
DigitCellSpec large(double position, const Lines& names, const char* panel, QPointF offset) {
    return {position, names, QString::fromLatin1(panel), CellSize::Large, offset, 1.0};
}

// Like large, but with the small cell shape that the 465-twip panels use.
DigitCellSpec small(double position, const Lines& names, const char* panel, QPointF offset) {
    return {position, names, QString::fromLatin1(panel), CellSize::Small, offset, 1.0};
}

// The line width is left out, so the panel takes the spec's default; only the memory number sets
// its own width.
DigitPanelSpec panel(const char* name, QPoint topLeft, QSize size, QColor background = Qt::black,
                     bool bevel = true) {
    return {QString::fromLatin1(name), topLeft, size, background, bevel};
}

// A lone line outside any cell, such as a decimal point, with its own colour rather than the
// display's.
MarkSpec mark(const char* line, const char* panel, QLineF ends, QColor color) {
    return {QString::fromLatin1(line), QString::fromLatin1(panel), ends, color};
}

// Large panels are 495 twips tall, small ones 465; a decimal point is a dot
// on the bottom line, a minus bar at the height of segment g.
constexpr int LargeHeight = 495;
// Only the two small displays of Form_C use this height; every other panel is LargeHeight or has a
// size of its own.
constexpr int SmallHeight = 465;

// The memory number: a large cell scaled into its 300 x 280 panel (20 x 19
// pixels), with the leading one at its left. Its segments are 2 pixels wide:
// at 3 the digit and its dark segments fill the cell. The scale and offset
// put the columns of the one and the digit at pixels 4-5, 8-9 and 14-15,
// and the digit's rows at 2-3, 8-9 and 14-15, two pixels or more inside the
// panel's edge.
constexpr int MemoryLineWidth = 2;
// Worked for the one: its x of 75 twips is pixel 5, and segmentBox puts a 2-pixel line's extra
// pixel before it, giving columns 4-5.
constexpr double MemoryScale = 0.54;
constexpr QPointF MemoryOffset{86, 0};
// Form_B's memory panel goes here; Form_bSetMemories puts its own at 0,0.
constexpr QPoint MemoryDigitsPlace{14400, 1400};

// Both memory numbers are built the same way. They differ only in form, renderer name, panel name,
// place and lit colour.
DigitDisplaySpec memoryNumber(const char* form, const char* renderer, const char* panelName, QPoint topLeft,
                              QColor lit) {
    return {QString::fromLatin1(form),
            QString::fromLatin1(renderer),
            lit,
            colors::Dark,
            colors::Dark,
            {{QString::fromLatin1(panelName), topLeft, {300, 280}, Qt::black, true, MemoryLineWidth}},
            {{1, lines({28, 26, 25, 24, 22, 23, 27}), QString::fromLatin1(panelName), CellSize::Large,
              MemoryOffset, MemoryScale}},
            LeadingOneSpec{2, "Line45", "Line46", QString::fromLatin1(panelName), QLineF(75, 46, 75, 111),
                           QLineF(75, 143, 75, 219)},
            {{3, 1}},
            {}};
}

// The order here is the order that all(), find and findByPanel search. A renderer name may repeat
// across forms, as Command3 does in Form_C and Form_bSetMemories, so lookups always match the form
// as well.
std::vector<DigitDisplaySpec> build() {
    std::vector<DigitDisplaySpec> d;

    // Three small cells at 90, 285 and 540 twips. Line138, 15 twips long on the bottom line, is
    // the green dot. Line147 and Line148 cross at 105,225, left of the first cell.
    d.push_back({"Form_C",
                 "Command3",
                 colors::Green,
                 colors::Dark,
                 colors::Dark,
                 {panel("SSPanel5", {4680, 1320}, {870, SmallHeight})},
                 {small(1, lines({42, 40, 39, 38, 36, 37, 41}), "SSPanel5", {90, 0}),
                  small(2, lines({116, 114, 113, 112, 43, 44, 115}), "SSPanel5", {285, 0}),
                  small(3, lines({145, 143, 142, 141, 139, 140, 144}), "SSPanel5", {540, 0})},
                 std::nullopt,
                 {{22, 1}, {33, 2}},
                 {mark("Line138", "SSPanel5", {585, 345, 600, 345}, colors::Green),
                  mark("Line147", "SSPanel5", {60, 225, 150, 225}, colors::Dark),
                  mark("Line148", "SSPanel5", {105, 180, 105, 270}, colors::Dark)}});

    // The same three-cell layout without the crossing lines; its dot sits at 495-510.
    d.push_back({"Form_C",
                 "Command5",
                 colors::Green,
                 colors::Dark,
                 colors::Dark,
                 {panel("SSPanel2", {5880, 1320}, {810, SmallHeight})},
                 {small(1, lines({123, 121, 120, 119, 117, 118, 122}), "SSPanel2", {0, 0}),
                  small(2, lines({130, 128, 127, 126, 124, 125, 129}), "SSPanel2", {195, 0}),
                  small(3, lines({137, 135, 134, 133, 131, 132, 136}), "SSPanel2", {450, 0})},
                 std::nullopt,
                 {{11, 1}, {22, 2}},
                 {mark("Line146", "SSPanel2", {495, 345, 510, 345}, colors::Green)}});

    // Four large cells spread over two panels, two in each at 150 and 390. Each panel has a red
    // bar at y 240 that runs from 60 to 165 twips.
    d.push_back({"Form_C",
                 "Command10",
                 colors::Red,
                 colors::Dark,
                 colors::Dark,
                 {panel("SSPanel30", {7080, 1440}, {735, LargeHeight}),
                  panel("SSPanel31", {9360, 1440}, {735, LargeHeight})},
                 {large(1, lines({67, 65, 64, 63, 61, 62, 66}), "SSPanel30", {150, 0}),
                  large(2, lines({68, 70, 71, 72, 74, 73, 69}), "SSPanel30", {390, 0}),
                  large(3, lines({82, 84, 85, 86, 88, 87, 83}), "SSPanel31", {150, 0}),
                  large(4, lines({81, 79, 78, 77, 75, 76, 80}), "SSPanel31", {390, 0})},
                 std::nullopt,
                 {},
                 {mark("Line60", "SSPanel30", {60, 240, 165, 240}, colors::Red),
                  mark("Line89", "SSPanel31", {60, 240, 165, 240}, colors::Red)}});

    // Three large cells on one panel, with the dot between the cells at 0 and 300.
    d.push_back({"Form_C",
                 "Command12",
                 colors::Red,
                 colors::Dark,
                 colors::Dark,
                 {panel("SSPanel37", {10800, 1440}, {880, LargeHeight})},
                 {large(1, lines({98, 100, 101, 102, 104, 103, 99}), "SSPanel37", {0, 0}),
                  large(2, lines({97, 95, 94, 93, 91, 92, 96}), "SSPanel37", {300, 0}),
                  large(3, lines({105, 107, 108, 109, 111, 110, 106}), "SSPanel37", {540, 0})},
                 std::nullopt,
                 {},
                 {mark("Line90", "SSPanel37", {315, 420, 330, 420}, colors::Red)}});

    // Four large cells over two panels and no marks.
    d.push_back({"Form_C",
                 "Command2",
                 colors::Red,
                 colors::Dark,
                 colors::Dark,
                 {panel("SSPanel18", {12720, 1440}, {585, LargeHeight}),
                  panel("SSPanel3", {14160, 1440}, {585, LargeHeight})},
                 {large(1, lines({7, 5, 4, 3, 1, 2, 6}), "SSPanel18", {0, 0}),
                  large(2, lines({8, 10, 11, 12, 14, 13, 9}), "SSPanel18", {240, 0}),
                  large(3, lines({21, 19, 18, 17, 15, 16, 20}), "SSPanel3", {0, 0}),
                  large(4, lines({22, 24, 25, 26, 28, 27, 23}), "SSPanel3", {240, 0})},
                 std::nullopt,
                 {},
                 {}});

    // The power display: two large cells with a dot between them.
    d.push_back({"Form_B",
                 "Command_DibujoLCD_Potencia",
                 colors::Red,
                 colors::Dark,
                 colors::Dark,
                 {panel("SSPanel26", {1000, 960}, {660, LargeHeight})},
                 {large(1, lines({36, 34, 33, 32, 30, 31, 35}), "SSPanel26", {0, 0}),
                  large(2, lines({37, 39, 40, 41, 43, 42, 38}), "SSPanel26", {300, 0})},
                 std::nullopt,
                 {},
                 {mark("Line44", "SSPanel26", {315, 420, 330, 420}, colors::Red)}});

    // Designed at 9000, 1540, inside the power meter, which stands in front
    // of it: the digits go into the tuning display, right of the frequency.
    d.push_back(memoryNumber("Form_B", "Command4", "SSPanel10", MemoryDigitsPlace, colors::LightRed));

    // The phase digits: a leading one and two large cells scaled into the
    // black picture, drawn by the phase refresh itself.
    constexpr double PhaseScale = 0.8;
    // The picture is unbevelled and starts 50 twips above its place. Its cells hold positions 2
    // and 3 at scale 0.8, and the leading one holds position 1.
    d.push_back({"Form_B",
                 "RefrescoFase",
                 colors::LightRed,
                 colors::Black,
                 colors::Black,
                 {panel("Picture12", {0, -50}, {615, 390}, Qt::black, false)},
                 {{2,
                   lines({130, 128, 127, 126, 124, 125, 129}),
                   "Picture12",
                   CellSize::Large,
                   {128, 29},
                   PhaseScale},
                  {3,
                   lines({137, 135, 134, 133, 131, 132, 136}),
                   "Picture12",
                   CellSize::Large,
                   {320, 29},
                   PhaseScale}},
                 LeadingOneSpec{1, "Line120", "Line121", "Picture12", QLineF(120, 97, 120, 193),
                                QLineF(120, 241, 120, 353)},
                 {},
                 {}});

    // The last display; it is the only one on Form_bSetMemories.
    d.push_back(memoryNumber("Form_bSetMemories", "Command3", "MemoryNumber", {0, 0}, colors::Green));
    return d;
}

} // namespace

// Built once, on the first call. Pointers returned by find and findByPanel point into this vector
// and stay valid for the rest of the run.
const std::vector<DigitDisplaySpec>& all() {
    static const std::vector<DigitDisplaySpec> displays = build();
    return displays;
}

// A linear search that returns the first display matching both names.
const DigitDisplaySpec* find(QStringView form, QStringView renderer) {
    for (const DigitDisplaySpec& d : all())
        if (d.form == form && d.renderer == renderer)
            return &d;
    return nullptr;
}

// Returns the first display of the form whose panel list holds the name.
const DigitDisplaySpec* findByPanel(QStringView form, QStringView panelName) {
    for (const DigitDisplaySpec& d : all())
        if (d.form == form)
            for (const DigitPanelSpec& p : d.panels)
                if (p.name == panelName)
                    return &d;
    return nullptr;
}

DigitPanel* makePanel(QWidget* parent, QStringView form, QStringView panelName) {
    const DigitDisplaySpec* display = findByPanel(form, panelName);
    if (!display)
        return nullptr;
    // This loop cannot end with spec null, since findByPanel matched the same name in the same
    // display; if a name repeats, the last match is kept.
    const DigitPanelSpec* spec = nullptr;
    for (const DigitPanelSpec& p : display->panels)
        if (p.name == panelName)
            spec = &p;
    // The widget is parented to `parent`, which deletes it through the usual Qt ownership.
    auto* widget = new DigitPanel(parent, spec->name, QRect(spec->topLeft, spec->size), spec->background,
                                  spec->bevel, spec->lineWidth);
    // A display can span two panels, as Command10 and Command2 do, so only the cells on this panel
    // are added. Each adds its seven lines in segment order, in the display's design colour.
    for (const DigitCellSpec& cell : display->cells) {
        if (cell.panel != panelName)
            continue;
        const auto ends = seven_segment::cellLines(cell.size, cell.offset, cell.scale);
        for (int s = 0; s < seven_segment::SegmentCount; ++s)
            widget->addLine(cell.lines[s], ends[s], display->designColor);
    }
    // The leading one goes in after the cells, so where its lines overlap a cell's, the one's
    // lines paint on top.
    if (const auto& one = display->leadingOne; one && one->panel == panelName) {
        widget->addLine(one->upper, one->upperEnds, display->designColor);
        widget->addLine(one->lower, one->lowerEnds, display->designColor);
    }
    // Marks are added last and keep their own colours, so DigitPanel's in-order painting draws
    // them over any cell line they cross.
    for (const MarkSpec& m : display->marks)
        if (m.panel == panelName)
            widget->addLine(m.line, m.ends, m.color);
    return widget;
}

// An unknown pair throws with the message "no digit display Form.Renderer", for example "no digit
// display Form_C.Command9".
DigitRenderer makeRenderer(QStringView form, QStringView renderer, const QWidget* formWidget) {
    const DigitDisplaySpec* display = find(form, renderer);
    if (!display)
        throw std::out_of_range("no digit display " + form.toString().toStdString() + "." +
                                renderer.toString().toStdString());
    return DigitRenderer(*display, formWidget);
}

} // namespace digit_displays
