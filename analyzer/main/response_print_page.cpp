// The frequency response's print page (Form7).
#include "analyzer/main/response_print_page.h"

#include "analyzer/main/response_chart.h"
#include "platform/gui/fonts.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/twips.h"

#include <QFrame>
#include <QLabel>

using platform::gui::fillBackground;
using platform::gui::formControl;
using platform::gui::formLabel;

namespace {

// This is the page layout handed to PrintPage. The chart frame and the axis labels that the
// constructor adds are placed on the SSPanel1 it provides.
const PrintPageDesign Design{"Form7",
                             {10815, 8055},
                             "Label3",
                             "      FM Frecuency Response",
                             {1920, 480},
                             8.25,
                             "   FM    Frecuency Response",
                             {1920, 2040, 7815, 330},
                             {6720, 960},
                             5760,
                             {360, 5760, 1335, 375},
                             {360, 6240, 1335, 375},
                             {2400, 7320, 7095, 525},
                             false};

// Both axis labels share this design font so they match each other.
QLabel* axisLabel(QWidget* parent, const char* name, const char* text, QRect twips) {
    return formLabel(parent, name, text, twips, {.font = platform::gui::designFont("Arial", 8.25, true)});
}

} // namespace

// The frame is registered with addBorderedWhilePrinting. The chart is inset 2 pixels so it does
// not cover the frame's box line. "dB" ends at 1980 twips, just left of the frame at 2040; "hz"
// starts at 9780, just past the frame's right edge at 9735.
Form7::Form7() : PrintPage(Design) {
    auto* frame = formControl<QFrame>(SSPanel1, "Picture1", QRect(2040, 2520, 7695, 4530));
    frame->setFrameShape(QFrame::Box);
    fillBackground(frame, Qt::white);
    Picture1 = frame;
    addBorderedWhilePrinting(frame);
    Graph1 = response_chart::make(frame, frame->rect().adjusted(2, 2, -2, -2));
    Label4 = axisLabel(SSPanel1, "Label4", "dB", QRect(1560, 2520, 420, 255));
    Label5 = axisLabel(SSPanel1, "Label5", "hz", QRect(9780, 6840, 420, 255));
}

// The header goes into Label2, which PrintPage provides. The chart is copied rather than linked,
// so later changes to the window's chart appear only after another call.
void Form7::showResponse(const QString& header, const platform::gui::ChartControl& chart) {
    Label2->setText(header);
    response_chart::copy(chart, *Graph1);
}

// This uses the same routine as the chart window, so both charts take the same rows and labels
// from the same points.
void Form7::fillChart(const response::Points& points) {
    response_chart::fill(*Graph1, points);
}

void Form7::resetChart() {
    response_chart::reset(*Graph1);
}
