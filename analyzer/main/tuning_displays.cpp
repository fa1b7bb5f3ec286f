// The tuning panel's live displays: the audio level bars with their peak
// markers and labels, the modulation values for the top panel, the stereo
// phase vector with its trail, and the phase digits.
#include "analyzer/main/digit_displays.h"
#include "analyzer/main/digit_panel.h"
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/level_bar.h"
#include "analyzer/main/panel_art.h"
#include "analyzer/main/phase_dial.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/line_shape.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QString>
#include <QTimer>

#include <cmath>
#include <limits>
#include <string>

using platform::gui::formControl;
using platform::gui::LineShape;
using platform::gui::setPaletteColour;
using platform::gui::twipsRect;

namespace {

// Segment colours: cyan for lit segments up to RedAbove, red for lit segments above it and for the
// peak marker, dark grey for unlit ones.
const QColor SegmentCyan(0, 255, 255);
const QColor SegmentRed(253, 23, 35);
const QColor SegmentGrey(64, 64, 64);
const QColor LabelRed(255, 0, 0);
const QColor VectorRed(255, 0, 0);
// Line2 to Line6, ever darker.
const std::array<QColor, 5> TrailColors{QColor(192, 0, 0), QColor(157, 6, 2), QColor(124, 4, 1),
                                        QColor(86, 3, 1), QColor(64, 0, 0)};

// Segments are indexed 0 to LastSegment (62 in all); a lit segment with an index above RedAbove
// (51 and up) shows red.
constexpr int LastSegment = 61;
constexpr int RedAbove = 50;

// The bars' wells hold all 62 segments (the last at 2750 twips), and the
// labels stand right of them.
constexpr int BarLeft = 1110;
// Sizes in twips; the bar panel is BarWidth wide so the last segment fits inside its well.
constexpr int BarWidth = 2820;
constexpr int BarHeight = 255;
constexpr int LeftBarTop = 600;
constexpr int RightBarTop = 1200;
constexpr int LabelLeft = 3990;
constexpr int LabelWidth = 420;

// The phase area, its pivot and the length of the vector, in twips.
constexpr QRect PhaseArea(4560, 600, 2580, 1470);
// The pivot is in the phase dial's own twips, not the panel's, since the dial and the lines drawn
// on it all take it.
constexpr QPoint Pivot(1320, 1080);
constexpr int VectorLength = 840;

// Clamps to the int16 range before the cast so it cannot overflow, and maps NaN to 0: 40000 gives
// 32767, -1e9 gives -32768.
std::int16_t toInt16(double value) {
    constexpr double low = std::numeric_limits<std::int16_t>::min();
    constexpr double high = std::numeric_limits<std::int16_t>::max();
    if (std::isnan(value))
        return 0;
    return static_cast<std::int16_t>(value < low ? low : value > high ? high : value);
}

// The end of a line of the vector's length from the pivot at a phase in
// degrees: 0 right, 45 up, 90 left.
QLine phaseLine(double phase, double pi) {
    // Phase 0 gives angle pi/2, so sin 1 and cos 0 put the end at (pivot.x + 840, pivot.y), to the
    // right. Phase 45 gives angle 0 and the end 840 above the pivot. Phase 90 gives -pi/2, to the
    // left.
    const double angle = (90 - 2 * phase) / 360 * 2 * pi;
    return QLine(Pivot.x(), Pivot.y(),
                 static_cast<int>(std::lround(Pivot.x() + VectorLength * std::sin(angle))),
                 static_cast<int>(std::lround(Pivot.y() - VectorLength * std::cos(angle))));
}

// The level beside a bar: black on grey.
QLabel* levelLabel(QWidget* parent, const char* name, int top) {
    // Bold 11-pixel text, right-aligned; "-00" is only the initial text until the first label
    // update.
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    font.setBold(true);
    return panel_art::readout(parent, name, "-00", QRect(LabelLeft, top, LabelWidth, 255),
                              {.font = font,
                               .alignment = Qt::AlignRight | Qt::AlignVCenter,
                               .colour = Qt::black,
                               .background = QColor(192, 192, 192)});
}

// A level bar's panel: the bar fills it.
LevelBar* levelBar(QWidget* parent, QWidget*& panel, const char* panelName, const char* barName, int top) {
    // The panel comes back through `panel` so the caller's member gets it, and the paint code
    // later reads its geometry for the well. The bar is sized to the panel's rect, not to twips.
    panel = formControl<QWidget>(parent, panelName, QRect(BarLeft, top, BarWidth, BarHeight));
    auto* bar = new LevelBar(panel, barName, 0);
    bar->setGeometry(panel->rect());
    return bar;
}

} // namespace

void Form_B::buildDisplays() {
    // Only the bars and labels come from this file. The timer handlers below dereference every
    // pointer set here, so the connections come last.
    LineAudL = levelBar(this, SSPanel1, "SSPanel1", "LineAudL", LeftBarTop);
    LineAudR = levelBar(this, SSPanel3, "SSPanel3", "LineAudR", RightBarTop);
    PromL = levelLabel(this, "PromL", 640);
    PromR = levelLabel(this, "PromR", 1210);

    // The dial gets the pivot and length so it can repaint around the lines it draws itself.
    Picture10 = new PhaseDial(this, "Picture10", Pivot, VectorLength);
    Picture10->setGeometry(twipsRect(PhaseArea));
    // Every line starts at phase 0, pointing right from the pivot, until the first tick moves it.
    const QLine design(Pivot.x(), Pivot.y(), Pivot.x() + VectorLength, Pivot.y());
    // The oldest trail line first, so the newer ones and the vector lie on top.
    for (int k = 4; k >= 0; --k)
        TrailLines[static_cast<std::size_t>(k)] = new LineShape(
            Picture10, QString("Line%1").arg(k + 2), design, 2, TrailColors[static_cast<std::size_t>(k)]);
    // Created after the trail so the vector, 3 wide, lies on top of the 2-wide trail lines.
    Line1 = new LineShape(Picture10, "Line1", design, 3, VectorRed);
    // The dial draws the six lines in one go: they all leave the pivot, so
    // any move of one repaints the others there.
    Line1->drawnByParent();
    for (LineShape* line : TrailLines)
        line->drawnByParent();
    // Holds the phase digit panel inside the dial, in the dial's twips.
    Picture14 = formControl<QWidget>(Picture10, "Picture14", QRect(960, 1110, 615, 350));
    Picture12 = digit_displays::makePanel(Picture14, u"Form_B", u"Picture12");
    phaseDigits_ =
        std::make_unique<DigitRenderer>(digit_displays::makeRenderer(u"Form_B", u"RefrescoFase", this));

    // Only connected here; the intervals are set in the constructor.
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3_Timer(); });
}

// Without demo mode the level is floor(output + 64): -20.3 gives floor(43.7) = 43. In demo mode it
// wanders around the current maximum with a random offset.
void Form_B::levelTick(float output, double& level, std::int16_t& maxLevel, double& peak, LevelBar& bar,
                       QLabel& label, bool lastOfTick) {
    const bool demo = Module1.station().isDemo();
    level =
        demo ? std::floor((Rnd() * 24 + maxLevel + 40) / 2) : std::floor(static_cast<double>(output) + 64);

    // LevelLabelTicks advances only on the right channel's call, so both channels see the same
    // count. Five ticks gather the maximum, and the sixth shows maxLevel - 64 and restarts the
    // count, about every 180 ms at 30 ms ticks.
    if (LevelLabelTicks == 5) {
        const int t = maxLevel - 64;
        // Above 0 reads red: a maxLevel of 66 shows "2" in red.
        setPaletteColour(&label, QPalette::WindowText, t > 0 ? LabelRed : QColor(Qt::black));
        label.setText(QString::number(t));
        maxLevel = 0;
        if (lastOfTick)
            LevelLabelTicks = 0;
    } else {
        // toInt16 keeps an out-of-range level from overflowing the int16 maximum.
        if (level > maxLevel)
            maxLevel = toInt16(level);
        if (lastOfTick)
            ++LevelLabelTicks;
    }

    // Clamps to 39..69 and then maps to segments 0..60: a level of 55 becomes (55 - 39) * 2 = 32.
    // Segment 61 can therefore only ever show the peak marker.
    if (level > 69)
        level = 69;
    if (level < 39)
        level = 39;
    level = (level - 39) * 2;

    std::vector<QColor> colors = bar.segmentColors();
    // Indexes outside the bar's segment list are ignored, so the peak at 61, or a stale one,
    // cannot write past the end.
    const auto set = [&colors](int i, QColor color) {
        if (i >= 0 && i < static_cast<int>(colors.size()))
            colors[static_cast<std::size_t>(i)] = color;
    };
    // When the level reaches the peak, the peak jumps just above it: level 32 with peak 20 makes
    // peak 33, painted red.
    if (peak <= level) {
        peak = level + 1;
        set(static_cast<int>(peak), SegmentRed);
    }
    // Segments up to the level are lit. The rest turn grey except the one at the peak, which keeps
    // the red that Timer3 or the step above gave it. Level and peak both stay whole numbers, so
    // the comparison is exact.
    for (int i = 0; i <= LastSegment; ++i) {
        if (i <= level)
            set(i, i > RedAbove ? SegmentRed : SegmentCyan);
        else if (i != peak)
            set(i, SegmentGrey);
    }
    bar.setSegmentColors(colors);
}

void Form_B::Timer2_Timer() {
    // The driver's waits run timers: a tick inside another handler's driver
    // call is dropped.
    if (PumpedCalls::turnTaken())
        return;
    // Marks this tick's turn for its driver calls, so a timer run from inside them returns at the
    // check above.
    const PumpedCalls::Scope tick(stack().calls());
    Declares::DataOutputs o{};
    Declares::QM_Data(o);
    StationRecord& station = Module1.station();
    const bool demo = station.isDemo();
    // In demo mode every other tick returns early, halving the display rate.
    if (demo) {
        if (DemoTickSkip == 1) {
            DemoTickSkip = 0;
            return;
        }
        DemoTickSkip = 1;
    }

    // Left first with lastOfTick false and right with true, so the label counter moves once per
    // tick.
    levelTick(o[Declares::OutputAudioLeft], LevelLeft, MaxLevelLeft, PeakLeft, *LineAudL, *PromL, false);
    levelTick(o[Declares::OutputAudioRight], LevelRight, MaxLevelRight, PeakRight, *LineAudR, *PromR, true);

    // The modulation as its text reads, whole.
    double m = demo ? std::floor((Rnd() * 60 + station.ModulationPeak + 50) / 2)
                    : std::trunc(QString::number(o[Declares::OutputModulation], 'g', 7).toDouble());
    // The driver's value is taken at 7 significant digits and then truncated, so a float of
    // 99.99999 reads 100, not 99. The result is capped at 160.
    if (m > 160)
        m = 160;
    station.ModulationNow = static_cast<float>(m);
    Form1& top = stack().form1();
    // A new modulation peak wakes the top panel's decay before the peak is stored.
    if (m > station.ModulationPeak) {
        top.wakePeakDecay();
        station.ModulationPeak = static_cast<float>(m);
    }
    top.ActualizarModulacion();

    // Demo phase is half of the previous value plus a random 5..94, so it drifts rather than
    // jumps.
    PhaseValue = demo ? (PhaseValue + std::floor(Rnd() * 90) + 5) / 2 : o[Declares::OutputPhase];
    // The digits take the unclamped phase; only the vector is held to 0..90.
    PhaseForDigits = PhaseValue;
    if (PhaseValue > 90)
        PhaseValue = 90;
    if (PhaseValue < 0)
        PhaseValue = 0;
    // The same angle phaseLine computes, kept in the member for other readers.
    PhaseAngle = (90 - 2 * PhaseValue) / 360 * 2 * PiValue;
    Line1->setEnds(phaseLine(PhaseValue, PiValue));

    // Every third tick the five trail lines take the stored phases, then the store shifts: each
    // trail line lags the vector by up to 3 ticks per step.
    TrailTicks += 1;
    if (TrailTicks == 3) {
        for (std::size_t k = 0; k < TrailLines.size(); ++k)
            TrailLines[k]->setEnds(phaseLine(PhaseTrail[k], PiValue));
        // Shifted from the oldest end down, so no value is overwritten before it is copied.
        for (std::size_t k = PhaseTrail.size() - 1; k > 0; --k)
            PhaseTrail[k] = PhaseTrail[k - 1];
        PhaseTrail[0] = PhaseValue;
        TrailTicks = 0;
    }

    RefrescoFase();
    top.DrawMultyPath();
}

// Each peak marker falls one segment per 300 ms while above its level. With PeakLeft 40 and
// LevelLeft 30, segment 39 turns red and the peak becomes 39. The old segment 40 greys on the next
// levelTick.
void Form_B::Timer3_Timer() {
    if (PeakLeft > LevelLeft) {
        LineAudL->setSegmentColor(static_cast<int>(PeakLeft) - 1, SegmentRed);
        PeakLeft -= 1;
    }
    if (PeakRight > LevelRight) {
        LineAudR->setSegmentColor(static_cast<int>(PeakRight) - 1, SegmentRed);
        PeakRight -= 1;
    }
}

void Form_B::RefrescoFase() {
    // Holds the highest value shown: a lower value appears only after more than 50 consecutive
    // ticks without a new high, unless it rises again first.
    std::int16_t v = toInt16(std::floor(PhaseForDigits));
    if (v > HeldPhaseDigits) {
        HeldPhaseDigits = v;
        PhaseDigitHoldTicks = 0;
    } else {
        PhaseDigitHoldTicks += 1;
        if (PhaseDigitHoldTicks > 50) {
            HeldPhaseDigits = v;
            PhaseDigitHoldTicks = 0;
        } else {
            v = HeldPhaseDigits;
        }
    }
    // Non-digit characters draw as 0, so a "-" in a negative value draws a zero.
    const std::string s = std::to_string(v);
    const auto digit = [&s](std::size_t i) { return s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0; };
    DigitRenderer& draw = *phaseDigits_;
    // Cell 3 holds units and cell 2 tens (darkened below 10). Cell 1 is 0 below 100; from 100 up,
    // cell 1 draws a 1 and cells 2 and 3 take the second and third characters.
    if (v < 10) {
        draw.draw(3, digit(0));
        draw.darken(2);
        draw.draw(1, 0);
    } else if (v < 100) {
        draw.draw(3, digit(1));
        draw.draw(2, digit(0));
        draw.draw(1, 0);
    } else {
        draw.draw(2, digit(1));
        draw.draw(1, 1);
        draw.draw(3, digit(2));
    }
}

// The needle's foot stays at LinePo's current first point; only the far end moves to where
// moveNeedle puts it for this power.
void Form_B::movePowerNeedle(readouts::Needle& needle, double power) {
    const QLine design = LinePo->ends();
    const readouts::Point end = readouts::moveNeedle(needle, power, {design.x1(), design.y1()});
    LinePo->setEnds(QLine(design.x1(), design.y1(), end.x, end.y));
}
