// The frequency-response chart of the chart window and its print page.
#include "analyzer/main/response_chart.h"

#include "platform/gui/chart_control.h"

#include <QLocale>

using platform::gui::ChartControl;

namespace response_chart {

// The value axis runs from 0 to 30 with its labels shown, and series 1 is drawn in a dark blue;
// the chart fills the `pixels` rectangle of `parent`.
ChartControl* make(QWidget* parent, const QRect& pixels) {
    auto* chart = new ChartControl(parent, "Graph1", 8, 1);
    chart->setGeometry(pixels);
    chart->setValueRange(0, 30);
    chart->setValueAxisLabels(true, 6);
    chart->setSeriesColor(1, QColor(0, 64, 160));
    return chart;
}

// OmitGroupSeparator keeps 1234.5 from coming out as "1,234.5". FloatingPointShortest writes the
// fewest digits that read back to the same double, so 15.0 gives "15" and 14.5 gives "14.5".
QString valueText(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', QLocale::FloatingPointShortest);
}

// The rows are written 1-based. A row with an empty label keeps whatever label it already had.
void fill(ChartControl& chart, const response::Points& points) {
    const int n = response::pointCount(points);
    chart.setRowCount(n);
    const std::vector<response::Row> rows = response::chartRows(points);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        chart.setRow(static_cast<int>(i) + 1);
        chart.setData(valueText(rows[i].value));
        if (!rows[i].label.empty())
            chart.setRowLabel(QString::fromStdString(rows[i].label));
    }
    // The row count was first set from pointCount. If chartRows yields fewer rows, the count is
    // cut back so no stale rows remain: with 8 points and 6 rows, rows 7 and 8 are dropped.
    if (static_cast<int>(rows.size()) < n)
        chart.setRowCount(static_cast<int>(rows.size()));
}

void reset(ChartControl& chart) {
    chart.setRowCount(response::BandCount);
    for (int i = 1; i <= response::BandCount; ++i) {
        chart.setRow(i);
        chart.setRowLabel(response::DefaultLabels[i - 1]);
        chart.setData("10");
    }
}

// Copies column 1 and the label of each row. The loop leaves the current row on the last row, so
// the final step puts back the row that `from` had selected.
void copy(const ChartControl& from, ChartControl& to) {
    to.setRowCount(from.rowCount());
    for (int r = 1; r <= from.rowCount(); ++r) {
        to.setValue(r, 1, from.value(r, 1));
        to.setRow(r);
        to.setRowLabel(from.rowLabel(r));
    }
    to.setRow(from.row());
}

} // namespace response_chart
