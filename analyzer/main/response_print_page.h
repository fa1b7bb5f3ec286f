#pragma once
// The print page "FM Frecuency Response": the chart Graph1 in its frame
// Picture1, with the axis labels "dB" and "hz"; the frequency-response
// routines fill the chart and the chart window shows the page.
#include "analyzer/main/frequency_response.h"
#include "analyzer/main/print_page.h"

namespace platform::gui {
class ChartControl;
}

class Form7 : public PrintPage {
public:
    Form7();

    // The page of a chart: its header in Label2 and a copy of `chart`.
    void showResponse(const QString& header, const platform::gui::ChartControl& chart);
    // The chart of a response read or loaded, and the default chart, as the
    // chart window's.
    void fillChart(const response::Points& points);
    void resetChart();

    QWidget* Picture1;
    platform::gui::ChartControl* Graph1;
    QLabel* Label4;
    QLabel* Label5;
};
