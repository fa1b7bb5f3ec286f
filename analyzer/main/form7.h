#pragma once
// The print page "FM Frecuency Response": the chart Graph1 in its frame
// Picture1, with the axis labels "dB" and "hz"; the frequency-response
// routines fill the chart and the chart window shows the page.
#include "analyzer/main/print_page.h"

namespace platform::gui {
class ChartControl;
}

class Form7 : public PrintPage {
public:
    Form7();

    QWidget* Picture1;
    platform::gui::ChartControl* Graph1;
    QLabel* Label4;
    QLabel* Label5;
};
