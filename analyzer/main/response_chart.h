#pragma once
// The frequency-response chart as the chart window and its print page show
// it: one bar a row on a value axis from 0 to 30 (-15 to +15 dB), the band
// under each row.
#include "analyzer/main/frequency_response.h"

#include <QRect>
#include <QString>

class QWidget;
namespace platform::gui {
class ChartControl;
}

namespace response_chart {

// A chart named Graph1 over `pixels` of its parent.
platform::gui::ChartControl* make(QWidget* parent, const QRect& pixels);

// The value text a chart's Data takes: the shortest decimal form in the
// user's locale (14.5, 15, -2.3; "17,5" under a decimal comma).
QString valueText(double value);

// The rows of `points` on `chart`, labelled where a band ends.
void fill(platform::gui::ChartControl& chart, const response::Points& points);
// The default chart: every band at 10 under its default label.
void reset(platform::gui::ChartControl& chart);

// Rows, values and labels of `from` on `to`.
void copy(const platform::gui::ChartControl& from, platform::gui::ChartControl& to);

} // namespace response_chart
