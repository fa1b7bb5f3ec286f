#pragma once
// A seven-segment renderer: draws one digit position of one display per
// call, from the position and value its caller sets just before. The look
// of a digit lives in its lines; the renderer keeps no state of its own.
#include "analyzer/main/seven_segment.h"

#include <QColor>
#include <QLineF>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class DigitPanel;
class QWidget;

// A panel of a display, by its name on the form.
struct DigitPanelSpec {
    QString name;
    QPoint topLeft; // twips in its parent
    QSize size;     // twips
    QColor background;
    bool bevel;
    int lineWidth = seven_segment::LineWidthPixels; // of its segments and marks
};

// One digit position: its seven lines (a to g) and where they stand.
struct DigitCellSpec {
    double position;
    std::array<QString, seven_segment::SegmentCount> lines;
    QString panel;
    seven_segment::CellSize size;
    QPointF offset; // twips, from the panel's first cell
    double scale;
};

// A leading one of two vertical lines: lit for 1, unlit for 0.
struct LeadingOneSpec {
    double position;
    QString upper;
    QString lower;
    QString panel;
    QLineF upperEnds;
    QLineF lowerEnds;
};

// A code that darkens a whole position.
struct BlankCodeSpec {
    double code;
    double position;
};

// A line that is no segment: a fixed mark in its design colour, or a line
// that its caller sets.
struct MarkSpec {
    QString line;
    QString panel;
    QLineF ends;
    QColor color;
};

// A renderer and the panels it draws on.
struct DigitDisplaySpec {
    QString form;
    QString renderer;
    QColor lit;
    QColor unlit;
    QColor designColor; // of the segment lines before the first draw
    std::vector<DigitPanelSpec> panels;
    std::vector<DigitCellSpec> cells;
    std::optional<LeadingOneSpec> leadingOne;
    std::vector<BlankCodeSpec> blankCodes;
    std::vector<MarkSpec> marks;
};

class DigitRenderer {
public:
    // Draws on the display's panels found under `form` when it draws, so a
    // form may make its renderers before its panels; a panel that is not
    // there is left out. The display must outlive the renderer (the family's
    // data live for the whole program).
    DigitRenderer(const DigitDisplaySpec& display, const QWidget* form);

    // Set by the caller immediately before each call.
    double DigitPosition = 0;
    double DigitValue = 0;

    // One call: a blank code darkens its position; a digit position with a
    // digit value 0 to 9 sets all its lines from the segment table; anything
    // else changes nothing.
    void operator()();
    // Sets both inputs, then draws.
    void draw(double position, double value);
    // Sets every line of a position to the unlit colour.
    void darken(double position);

    // The form's lit colour, for the displays that take it.
    void setLitColor(QColor color) { lit_ = color; }
    const DigitDisplaySpec& display() const { return display_; }

private:
    void findPanels();
    void setLine(const QString& panel, const QString& line, QColor color);

    const DigitDisplaySpec& display_;
    const QWidget* form_;
    std::vector<QPointer<DigitPanel>> panels_;
    QColor lit_;
};
