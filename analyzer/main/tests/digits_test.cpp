// Seven-segment displays: the segment table, blank codes, fixed marks, the
// family's data and the splits, without any panel form around them.
#include "analyzer/main/digit_displays.h"
#include "analyzer/main/digit_panel.h"
#include "analyzer/main/seven_segment.h"
#include "platform/gui/twips.h"

#include <QMap>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QTest>
#include <qdrawutil.h>

#include <gtest/gtest.h>

#include <memory>

namespace colors = seven_segment::colors;

namespace {

// A bare form carrying every digit panel of one form of the family.
struct DigitForm {
    // Makes a panel for each panel entry of every display that names this form, keyed by panel
    // name, so that color, snapshot and the tests reach the panels by name.
    explicit DigitForm(const QString& form) {
        widget.setObjectName(form);
        widget.resize(1100, 200);
        for (const DigitDisplaySpec& d : digit_displays::all())
            if (d.form == form)
                for (const DigitPanelSpec& p : d.panels)
                    panels[p.name] = digit_displays::makePanel(&widget, form, p.name);
    }
    // The display is looked up by the widget's object name, so the constructor must set that name
    // before any renderer is made.
    DigitRenderer renderer(const char* name) {
        return digit_displays::makeRenderer(widget.objectName(), QString::fromLatin1(name), &widget);
    }
    // Reads the map without inserting. A panel name the form did not build yields a null pointer,
    // so only built names may be passed.
    QColor color(const QString& panel, const QString& line) const { return panels[panel]->lineColor(line); }
    // Every line of every panel with its colour.
    QMap<QString, QColor> snapshot() const {
        // Keys are the panel name, a dot, then the line name, so equal line names on two panels
        // stay apart and the entry count is the line count of the whole form.
        QMap<QString, QColor> all;
        for (const auto& [name, panel] : panels.asKeyValueRange())
            for (const QString& line : panel->lineNames())
                all[name + "." + line] = panel->lineColor(line);
        return all;
    }
    QWidget widget;
    QMap<QString, DigitPanel*> panels;
};

// Positions are doubles compared exactly. The throw stops the calling test instead of letting it
// read a cell that is not there.
const DigitCellSpec& cell(const DigitDisplaySpec& display, double position) {
    for (const DigitCellSpec& c : display.cells)
        if (c.position == position)
            return c;
    throw std::logic_error("no such position");
}

// The lit segments of each digit, as the segment table lists them.
const char* const LitSegments[10] = {"abcdef", "bc",     "abdeg", "abcdg",   "bcfg",
                                     "acdfg",  "acdefg", "abcf",  "abcdefg", "abcdfg"};

} // namespace

TEST(SevenSegmentDigits, EachDigitLightsTheTablesSegments) {
    DigitForm form("Form_C");
    DigitRenderer command10 = form.renderer("Command10");
    const DigitCellSpec& first = cell(command10.display(), 1);
    // Draws each digit in turn at position 1 of Command10, then checks all seven lines of that
    // cell on SSPanel30. Segment s is the letter 'a' + s, and lit means Red, unlit means Dark.
    for (int digit = 0; digit <= 9; ++digit) {
        command10.draw(1, digit);
        for (int s = 0; s < seven_segment::SegmentCount; ++s) {
            const bool lit = QString(LitSegments[digit]).contains(QChar('a' + s));
            EXPECT_EQ(form.color("SSPanel30", first.lines[s]), lit ? colors::Red : colors::Dark)
                << "digit " << digit << " segment " << char('a' + s);
        }
    }
}

TEST(SevenSegmentDigits, PixelsOfTheLargeCellShowSegmentsAFAndG) {
    DigitForm form("Form_C");
    DigitRenderer command10 = form.renderer("Command10");
    DigitPanel* panel = form.panels["SSPanel30"];
    // Segment ends come in the panel's line units. The probe converts their midpoint to a pixel
    // with twipsPoint and then steps dx pixels sideways.
    const auto ends =
        seven_segment::cellLines(seven_segment::CellSize::Large, cell(command10.display(), 1).offset);
    const auto probe = [&](seven_segment::Segment s, int dx = 0) {
        const QPointF mid = ends[s].center();
        const QPoint at = platform::gui::twipsPoint(qRound(mid.x()), qRound(mid.y())) + QPoint(dx, 0);
        return panel->grab().toImage().pixelColor(at);
    };
    using enum seven_segment::Segment;

    // By the table, 7 lights a, b, c and f, so the pixel at the middle of g stays Dark.
    command10.draw(1, 7);
    EXPECT_EQ(probe(A), colors::Red);
    EXPECT_EQ(probe(F), colors::Red);
    EXPECT_EQ(probe(G), colors::Dark);
    // A vertical segment is 3 pixels wide.
    EXPECT_EQ(probe(F, -1), colors::Red);
    EXPECT_EQ(probe(F, 1), colors::Red);
    EXPECT_NE(probe(F, 2), colors::Red);

    // 8 lights every segment, so g turns Red as well.
    command10.draw(1, 8);
    for (const auto s : {A, F, G})
        EXPECT_EQ(probe(s), colors::Red) << s;
}

TEST(SevenSegmentDigits, ValuesAndPositionsThatMatchNothingChangeNothing) {
    DigitForm form("Form_C");
    DigitRenderer command10 = form.renderer("Command10");
    // A 6 at position 4 puts a second cell into the snapshot, so a stray change there also shows.
    command10.draw(1, 3);
    command10.draw(4, 6);
    const auto before = form.snapshot();
    // 10, -1 and 2.5 are no digit, so none of them may touch any of the four positions.
    for (const double value : {10.0, -1.0, 2.5})
        for (const double position : {1.0, 2.0, 3.0, 4.0})
            command10.draw(position, value);
    // 0, 5 and 1.5 have no cell on this display. 22, a blank code of the pilot displays, blanks
    // nothing on Command10.
    for (const double position : {0.0, 5.0, 1.5, 22.0})
        command10.draw(position, 8);
    EXPECT_EQ(form.snapshot(), before);
    EXPECT_EQ(form.color("SSPanel30", "Line63"), colors::Red); // d of the 3 is still lit
}

TEST(SevenSegmentDigits, BlankCodesDarkenTheirOwnPositionOnly) {
    DigitForm form("Form_C");
    for (const char* name : {"Command3", "Command5"}) {
        DigitRenderer r = form.renderer(name);
        // All three positions of both pilot displays start lit with 8, so any darkening shows as a
        // change.
        for (const double position : {1, 2, 3})
            r.draw(position, 8);
    }
    const auto allLit = [&](const char* renderer, double position, QColor color) {
        const DigitDisplaySpec& d = *digit_displays::find(u"Form_C", QString::fromLatin1(renderer));
        const DigitCellSpec& c = cell(d, position);
        for (const QString& line : c.lines)
            if (form.color(c.panel, line) != color)
                return false;
        return true;
    };

    DigitRenderer command3 = form.renderer("Command3");
    DigitRenderer command5 = form.renderer("Command5");
    // Code 22 darkens position 1 of Command3 but position 2 of Command5. In each display the other
    // digit stays lit Green.
    command3.draw(22, 8);
    command5.draw(22, 8);
    EXPECT_TRUE(allLit("Command3", 1, colors::Dark));
    EXPECT_TRUE(allLit("Command3", 2, colors::Green));
    EXPECT_TRUE(allLit("Command5", 1, colors::Green));
    EXPECT_TRUE(allLit("Command5", 2, colors::Dark));

    // No code blanks position 3 of either pilot display (10 is no digit, so
    // the digit positions keep their look).
    for (const double code : {3.0, 11.0, 22.0, 33.0, 44.0}) {
        command3.draw(code, 10);
        command5.draw(code, 10);
    }
    // Position 3 of both displays keeps its 8, and the positions that code 22 darkened stay dark.
    EXPECT_TRUE(allLit("Command3", 3, colors::Green));
    EXPECT_TRUE(allLit("Command5", 3, colors::Green));
    EXPECT_TRUE(allLit("Command3", 2, colors::Dark));
    EXPECT_TRUE(allLit("Command5", 1, colors::Dark));
}

TEST(SevenSegmentDigits, MemoryNumberLeadingOneAndBlankUnits) {
    for (const auto& [formName, renderer, lit] : {std::tuple{"Form_B", "Command4", colors::LightRed},
                                                  {"Form_bSetMemories", "Command3", colors::Green}}) {
        DigitForm form(formName);
        DigitRenderer r = form.renderer(renderer);
        const QString panel = r.display().panels.front().name;
        // A 6 at position 1 and a 1 at position 2 light the leading one (Line45, Line46) and
        // segment a of the 6, not its b.
        r.draw(1, 6);
        r.draw(2, 1);
        EXPECT_EQ(form.color(panel, "Line45"), lit) << formName;
        EXPECT_EQ(form.color(panel, "Line46"), lit);
        EXPECT_EQ(form.color(panel, "Line28"), lit);          // a of the 6
        EXPECT_EQ(form.color(panel, "Line26"), colors::Dark); // b of the 6

        r.draw(2, 7); // the leading place knows only 0 and 1
        EXPECT_EQ(form.color(panel, "Line45"), lit);
        // A 0 in the leading place darkens both of its lines.
        r.draw(2, 0);
        EXPECT_EQ(form.color(panel, "Line45"), colors::Dark);
        EXPECT_EQ(form.color(panel, "Line46"), colors::Dark);

        // After a draw at position 3, Line22 to Line28 are all dark, even though the value 5 is a
        // digit.
        r.draw(3, 5);
        for (int n = 22; n <= 28; ++n)
            EXPECT_EQ(form.color(panel, QString("Line%1").arg(n)), colors::Dark) << n;
    }
}

// The memory number is one digit and a leading one in a small cell: on
// screen its unlit segments are the other displays' dark, and no lit pixel
// touches the panel's bevel or lies next to it.
TEST(SevenSegmentDigits, MemoryNumberReadsInsideItsCell) {
    DigitForm power("Form_B");
    DigitRenderer powerDigits = power.renderer("Command_DibujoLCD_Potencia");
    powerDigits.draw(1, 1); // segments a, d, e, f, g of position 1 dark
    DigitPanel* powerPanel = power.panels["SSPanel26"];
    const QPointF powerA = powerPanel->lineEnds("Line36").center();
    // The pixel under segment a of a dark position of the power display gives the dark the other
    // displays show. The memory panels' unlit lines are compared with it.
    const QColor otherDark = powerPanel->grab().toImage().pixelColor(
        platform::gui::twipsPoint(qRound(powerA.x()), qRound(powerA.y())));
    ASSERT_EQ(otherDark, colors::Dark);

    for (const auto& [formName, renderer, lit] : {std::tuple{"Form_B", "Command4", colors::LightRed},
                                                  {"Form_bSetMemories", "Command3", colors::Green}}) {
        SCOPED_TRACE(formName);
        DigitForm form(formName);
        DigitRenderer r = form.renderer(renderer);
        DigitPanel* panel = form.panels[r.display().panels.front().name];
        // Inside the 1-pixel bevel, one pixel more of margin.
        const QRect keep = panel->rect().adjusted(2, 2, -2, -2);
        // Numbers 1 to 16 go in as units (number % 10) and a leading place (number / 10). Every
        // pixel in the lit colour must fall inside keep.
        for (int number = 1; number <= 16; ++number) {
            r.draw(1, number % 10);
            r.draw(2, number / 10);
            const QImage shown = panel->grab().toImage();
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (shown.pixelColor(x, y) == lit) {
                        ASSERT_TRUE(keep.contains(x, y)) << number << " lit at " << x << ", " << y;
                    }
        }

        // A 0 at position 2 and a draw at position 3 leave every line unlit. The midpoint of each
        // line must then show the other displays' dark.
        r.draw(2, 0);
        r.draw(3, 0);
        const QImage dark = panel->grab().toImage();
        for (const QString& line : panel->lineNames()) {
            const QPointF mid = panel->lineEnds(line).center();
            EXPECT_EQ(dark.pixelColor(platform::gui::twipsPoint(qRound(mid.x()), qRound(mid.y()))), otherDark)
                << line.toStdString();
        }
    }
}

TEST(SevenSegmentDigits, PhaseDigitsLightRedOnBlack) {
    DigitForm form("Form_B");
    DigitRenderer phase = form.renderer("RefrescoFase");
    // Draws 1, 2 and 0 over positions 1 to 3 of Picture12, whose unlit colour is Black rather than
    // Dark.
    phase.draw(1, 1);
    phase.draw(2, 2);
    phase.draw(3, 0);
    EXPECT_EQ(form.color("Picture12", "Line120"), colors::LightRed);
    EXPECT_EQ(form.color("Picture12", "Line130"), colors::LightRed); // a of the 2
    EXPECT_EQ(form.color("Picture12", "Line127"), colors::Black);    // c of the 2
    EXPECT_EQ(form.color("Picture12", "Line136"), colors::Black);    // g of the 0
    // Darken sets only the given positions to Black, and Line137 keeps LightRed.
    phase.darken(2);
    phase.darken(1);
    for (const char* line : {"Line120", "Line121", "Line124", "Line130"})
        EXPECT_EQ(form.color("Picture12", line), colors::Black) << line;
    EXPECT_EQ(form.color("Picture12", "Line137"), colors::LightRed);
}

TEST(SevenSegmentDigits, FreshDisplaysAreDarkAndFixedMarksKeepTheirColour) {
    // Fixed marks are lines that keep their design colour whatever is drawn. Every other line of a
    // fresh form starts Dark, or Black on Picture12.
    const QMap<QString, QColor> marks = {
        {"SSPanel5.Line138", colors::Green}, {"SSPanel2.Line146", colors::Green},
        {"SSPanel30.Line60", colors::Red},   {"SSPanel31.Line89", colors::Red},
        {"SSPanel37.Line90", colors::Red},   {"SSPanel26.Line44", colors::Red}};
    for (const char* formName : {"Form_C", "Form_B"}) {
        DigitForm form(formName);
        for (const auto& [line, color] : form.snapshot().asKeyValueRange()) {
            const QColor design = line.startsWith("Picture12") ? colors::Black : colors::Dark;
            EXPECT_EQ(color, marks.value(line, design)) << line.toStdString();
        }

        // Every digit lit, then every digit dark.
        for (const DigitDisplaySpec& d : digit_displays::all()) {
            if (d.form != formName)
                continue;
            // Lights every cell of each display of this form with 8 and then darkens each one. The
            // marks must come through both steps unchanged.
            DigitRenderer r(d, &form.widget);
            for (const DigitCellSpec& c : d.cells)
                r.draw(c.position, 8);
            for (const DigitCellSpec& c : d.cells)
                r.darken(c.position);
        }
        for (const auto& [line, color] : form.snapshot().asKeyValueRange()) {
            if (marks.contains(line)) {
                EXPECT_EQ(color, marks[line]) << line.toStdString();
            }
        }
    }
}

TEST(SevenSegmentDigits, EveryDisplaysLinesAreNamedOnceAndLieInsideTheirPanel) {
    for (const char* formName : {"Form_C", "Form_B", "Form_bSetMemories"}) {
        DigitForm form(formName);
        QSet<QString> names;
        int count = 0;
        for (DigitPanel* panel : form.panels) {
            ASSERT_NE(panel, nullptr);
            // Line ends are in units of 15 per pixel, so the panel's pixel size is scaled by 15 to
            // hold them.
            const QRectF inside(0, 0, panel->width() * 15.0, panel->height() * 15.0);
            for (const QString& line : panel->lineNames()) {
                names.insert(line);
                ++count;
                const QLineF ends = panel->lineEnds(line);
                EXPECT_TRUE(inside.contains(ends.p1()) && inside.contains(ends.p2()))
                    << panel->objectName().toStdString() << "." << line.toStdString();
            }
        }
        // A set keeps each name once, so equal size and count mean no line name repeats anywhere
        // on the form, across all its panels.
        EXPECT_EQ(names.size(), count) << formName;
    }
    // Lines per form: Form_C 126 (18 cells, 8 marks), Form_B 14 + 1 + 9 + 16, the editor 9.
    EXPECT_EQ(DigitForm("Form_C").snapshot().size(), 126);
    EXPECT_EQ(DigitForm("Form_B").snapshot().size(), 40);
    EXPECT_EQ(DigitForm("Form_bSetMemories").snapshot().size(), 9);
    // An unknown panel or display name gives null. makeRenderer instead throws std::out_of_range
    // for a display its form lacks, here Command3 on Form_B.
    EXPECT_EQ(digit_displays::makePanel(nullptr, u"Form_C", u"SSPanel99"), nullptr);
    EXPECT_EQ(digit_displays::find(u"Form_C", u"Command99"), nullptr);
    EXPECT_THROW(digit_displays::makeRenderer(u"Form_B", u"Command3", nullptr), std::out_of_range);
}

TEST(SevenSegmentDigits, SignLinesAreTheCallers) {
    DigitForm form("Form_C");
    DigitRenderer command3 = form.renderer("Command3");
    // Drawing at Command3's digit positions and its codes 22 and 33 leaves Line147 Dark. The test
    // then sets Line147 and Line148 directly on the panel, and the panel keeps that colour.
    for (const double position : {1, 2, 3, 22, 33})
        command3.draw(position, 8);
    EXPECT_EQ(form.color("SSPanel5", "Line147"), colors::Dark);
    form.panels["SSPanel5"]->setLineColor("Line147", colors::Green);
    form.panels["SSPanel5"]->setLineColor("Line148", colors::Green);
    EXPECT_EQ(form.color("SSPanel5", "Line148"), colors::Green);
    // An unknown line name gives an invalid colour rather than throwing.
    EXPECT_FALSE(form.color("SSPanel5", "Line999").isValid());
}

TEST(SevenSegmentDigits, ARendererMadeBeforeItsPanelsFindsThemWhenItDraws) {
    QWidget form;
    DigitRenderer power = digit_displays::makeRenderer(u"Form_B", u"Command_DibujoLCD_Potencia", &form);
    power.draw(1, 4); // no panel yet: nothing to draw on
    auto* picture13 = new QWidget(&form);
    DigitPanel* panel = digit_displays::makePanel(picture13, u"Form_B", u"SSPanel26");
    // The renderer looks for SSPanel26 when it draws, so a panel made after the renderer is still
    // found and drawn on.
    power.draw(2, 1);
    EXPECT_EQ(panel->lineColor("Line39"), colors::Red); // b of position 2
    EXPECT_EQ(panel->lineColor("Line37"), colors::Dark);
    EXPECT_EQ(panel->lineColor("Line36"), colors::Dark); // position 1 still as designed
}

// Every panel of the family, each line in a colour of its own, against the
// same lines drawn 3 pixels wide with square ends over the sunken panel:
// the segments stand on the pixels the design's line controls covered.
TEST(SevenSegmentDigits, PanelsShowTheirLinesAtTheirWidthWithSquareEnds) {
    // A fresh form for each display keeps colours set for one display from carrying into the next.
    for (const DigitDisplaySpec& display : digit_displays::all()) {
        DigitForm form(display.form);
        for (const DigitPanelSpec& spec : display.panels) {
            DigitPanel& panel = *form.panels[spec.name];
            int k = 0;
            for (const QString& line : panel.lineNames()) {
                // Hue steps of 37 degrees with alternating brightness give neighbouring lines
                // different colours, so a line drawn in the wrong place or order shows.
                panel.setLineColor(line, QColor::fromHsv((37 * k) % 360, 255, 128 + 64 * (k % 2)));
                ++k;
            }

            // The expected image is the background, a 1-pixel sunken bevel where the spec asks for
            // one, then each line as a square-capped pen of the spec's width. Lines go in panel
            // order, so overlaps paint the same way.
            QImage expected(panel.size(), QImage::Format_ARGB32_Premultiplied);
            QPainter p(&expected);
            p.fillRect(expected.rect(), spec.background);
            if (spec.bevel)
                qDrawShadePanel(&p, expected.rect(), panel.palette(), true, 1);
            for (const QString& line : panel.lineNames()) {
                const QLineF ends = panel.lineEnds(line);
                p.setPen(QPen(panel.lineColor(line), spec.lineWidth, Qt::SolidLine, Qt::SquareCap));
                p.drawLine(platform::gui::twipsPoint(qRound(ends.x1()), qRound(ends.y1())),
                           platform::gui::twipsPoint(qRound(ends.x2()), qRound(ends.y2())));
            }
            p.end();
            // Both images are brought to the same format before the pixel-for-pixel compare.
            EXPECT_EQ(panel.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), expected)
                << spec.name.toStdString();
        }
    }
}

// On screen a panel repaints only the lines that change colour; what shows
// must be what a drawing of the whole panel shows, corners where segments
// meet included.
TEST(SevenSegmentDigits, APanelOnScreenShowsWhatAWholeDrawingShowsAfterEachChange) {
    DigitForm form("Form_C");
    form.widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form.widget));
    DigitRenderer command10 = form.renderer("Command10");
    DigitPanel& panel = *form.panels["SSPanel30"];
    // Grabs the real window and cuts out the panel's rectangle, so what partial repaints left on
    // screen is compared with a full offscreen grab of the panel.
    const auto onScreen = [&] {
        return form.widget.screen()->grabWindow(form.widget.winId()).toImage().copy(panel.geometry());
    };
    const auto whole = [&] { return panel.grab().toImage().convertToFormat(onScreen().format()); };
    // Positions 1 and 2 go through a sequence where each step switches different segments, ending
    // back on 8. Each step waits up to two seconds for the screen to match.
    for (const int digit : {8, 1, 7, 0, 4, 8}) {
        command10.draw(1, digit);
        command10.draw(2, (digit + 3) % 10);
        EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen() == whole(); }, 2000)) << digit;
    }
    // One line at a time, each in a colour of its own.
    int k = 0;
    // Each line then changes alone, in a hue 53 degrees past the one before, so a repaint region
    // that misses part of one line shows.
    for (const QString& line : panel.lineNames()) {
        panel.setLineColor(line, QColor::fromHsv((53 * k++) % 360, 255, 255));
        EXPECT_TRUE(QTest::qWaitFor([&] { return onScreen() == whole(); }, 2000)) << line.toStdString();
    }
}

TEST(SevenSegmentSplits, TwoAndThreeDigits) {
    const struct { int n, tens, units; } two[] = {{0, 0, 0}, {7, 0, 7}, {10, 1, 0}, {45, 4, 5}, {99, 9, 9}};
    for (const auto& c : two) {
        // Splits a whole number below 100 into tens and units, as the rows list.
        const auto [tens, units] = seven_segment::splitTwoDigits(c.n);
        EXPECT_EQ(tens, c.tens) << c.n;
        EXPECT_EQ(units, c.units) << c.n;
    }

    using D = seven_segment::ThreeDigits;
    // none marks a place that shows no digit.
    const std::optional<int> none;
    // Only the whole part counts. Values under 100 have no hundreds, 1234 keeps its first three
    // digits, 1e20 gives 1, 0, 0, and negatives and NaN give a single 0.
    const struct {
        double m;
        D digits;
    } three[] = {{0, {none, none, 0}},  {7.9, {none, none, 7}},
                 {10, {none, 1, 0}},    {99.99, {none, 9, 9}},
                 {100, {1, 0, 0}},      {123.4, {1, 2, 3}},
                 {1234, {1, 2, 3}},     {1e20, {1, 0, 0}},
                 {-3, {none, none, 0}}, {std::nan(""), {none, none, 0}}};
    for (const auto& c : three)
        EXPECT_EQ(seven_segment::splitThreeDigits(c.m), c.digits) << c.m;
}
