#pragma once
// The printable document of a day on the log print preview: header with the
// edition's logo and title, four framed chart panels, the tuned station's
// stored measurements, the comment, and the eight hourly series lines.
#include "analyzer/main/program_state.h"

#include <QString>

#include <functional>

#include <string>

class Form4;
class PanelStack;
namespace platform::gui {
class PrintPreview;
}

class DailyLogPrint {
public:
    // `day` gives the selected day's text at each analysis.
    DailyLogPrint(PanelStack& panels, std::function<QString()> day);

    // Header, panels and value lines, from the tables just filled.
    void begin();
    // Point `hour` of series `series` (an index into daily_log::PlottedSeries);
    // the series' line so far is drawn again with each point.
    void addPoint(int series, int hour, double value);
    void finish();

private:
    PanelStack& panels_;
    std::function<QString()> day_;
    Form4* form_ = nullptr;
    // The preview's document that begin started.
    platform::gui::PrintPreview* document_ = nullptr;
    QString points_;
};

// The y of a series point on the page, rounded halves to even.
int seriesPointY(int series, double value);
