#pragma once
// Reads seven-segment digits back from the lines of a form's digit panels.
#include "analyzer/main/digit_displays.h"
#include "analyzer/main/digit_panel.h"
#include "analyzer/main/seven_segment.h"

#include <QWidget>

#include <string>

// The digit position `position` of a display shows: 0 to 9, -1 when all its
// segments are unlit, -2 for a pattern that is no digit.
inline int shownDigit(const QWidget& form, QStringView renderer, double position, QColor lit) {
    const DigitDisplaySpec& display = *digit_displays::find(form.objectName(), renderer);
    for (const DigitCellSpec& cell : display.cells) {
        if (cell.position != position)
            continue;
        const auto* panel = form.findChild<DigitPanel*>(cell.panel);
        bool on[seven_segment::SegmentCount];
        bool any = false;
        for (int s = 0; s < seven_segment::SegmentCount; ++s) {
            on[s] = panel->lineColor(cell.lines[s]) == lit;
            any = any || on[s];
        }
        if (!any)
            return -1;
        for (int d = 0; d <= 9; ++d) {
            bool same = true;
            for (int s = 0; s < seven_segment::SegmentCount; ++s)
                same = same && on[s] == seven_segment::lit(d, seven_segment::Segment(s));
            if (same)
                return d;
        }
        return -2;
    }
    return -2;
}

// Positions first to last as a text: a digit, ' ' when dark, '?' otherwise.
inline std::string shownDigits(const QWidget& form, QStringView renderer, int first, int last, QColor lit) {
    std::string text;
    for (int p = first; p <= last; ++p) {
        const int d = shownDigit(form, renderer, p, lit);
        text += d >= 0 ? char('0' + d) : d == -1 ? ' ' : '?';
    }
    return text;
}
