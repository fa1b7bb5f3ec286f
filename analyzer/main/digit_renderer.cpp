// The seven-segment renderer of the panels' displays.
#include "analyzer/main/digit_renderer.h"

#include "analyzer/main/digit_panel.h"

#include <QWidget>

// panels_ starts as one null QPointer per panel spec, filled later by findPanels; lit_ is copied
// from the spec so setLitColor can change it for this renderer alone.
DigitRenderer::DigitRenderer(const DigitDisplaySpec& display, const QWidget* form)
    : display_(display), form_(form), panels_(display.panels.size()), lit_(display.lit) {}

// Looks up only the panels still null, either never found or destroyed since (a QPointer drops to
// null then), so every draw retries the missing ones; with no form all stay null.
void DigitRenderer::findPanels() {
    for (std::size_t i = 0; i < panels_.size(); ++i)
        if (!panels_[i] && form_)
            panels_[i] = form_->findChild<DigitPanel*>(display_.panels[i].name);
}

void DigitRenderer::setLine(const QString& panel, const QString& line, QColor color) {
    // Panels are matched by name; a name with no found panel changes nothing.
    for (std::size_t i = 0; i < panels_.size(); ++i)
        if (panels_[i] && display_.panels[i].name == panel)
            panels_[i]->setLineColor(line, color);
}

void DigitRenderer::darken(double position) {
    // Positions are compared as doubles with ==, so a caller must pass exactly the values held in
    // the spec.
    findPanels();
    for (const DigitCellSpec& cell : display_.cells)
        if (cell.position == position)
            for (const QString& line : cell.lines)
                setLine(cell.panel, line, display_.unlit);
    if (const auto& one = display_.leadingOne; one && one->position == position) {
        setLine(one->panel, one->upper, display_.unlit);
        setLine(one->panel, one->lower, display_.unlit);
    }
}

void DigitRenderer::operator()() {
    findPanels();
    // A blank code arrives through DigitPosition, not DigitValue; its match darkens the position
    // the code names before any digit is drawn.
    for (const BlankCodeSpec& blank : display_.blankCodes)
        if (DigitPosition == blank.code)
            darken(blank.position);

    const std::optional<int> digit = seven_segment::exactDigit(DigitValue);
    // Values that are not a whole digit stop here, leaving the lines as they were.
    if (!digit)
        return;
    for (const DigitCellSpec& cell : display_.cells)
        if (cell.position == DigitPosition)
            for (int s = 0; s < seven_segment::SegmentCount; ++s)
                setLine(cell.panel, cell.lines[s],
                        seven_segment::lit(*digit, seven_segment::Segment(s)) ? lit_ : display_.unlit);
    // The leading one changes only for digits 0 and 1: 1 lights both lines, 0 darkens them, and 2
    // to 9 leave them untouched.
    if (const auto& one = display_.leadingOne; one && one->position == DigitPosition && *digit <= 1) {
        const QColor color = *digit == 1 ? lit_ : display_.unlit;
        setLine(one->panel, one->upper, color);
        setLine(one->panel, one->lower, color);
    }
}

void DigitRenderer::draw(double position, double value) {
    DigitPosition = position;
    DigitValue = value;
    (*this)();
}
