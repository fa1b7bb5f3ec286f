// The daily log's printed document.
#include "analyzer/tools/daily_log_print.h"

#include "analyzer/main/settings_files.h"
#include "analyzer/main/stored_results.h"
#include "analyzer/tools/daily_log.h"
#include "analyzer/tools/daily_log_preview.h"
#include "platform/gui/print_preview.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

// These are the page's pure red and blue, brighter than the 220 used by the on-screen charts.
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
// Every panel spans x 550 to 10200 in page units. Hour h is at 550 + 421·h, so the inner grid
// lines for hours 1 to 22 fall at 971 to 9812.
constexpr int Left = 550;
constexpr int Right = 10200;
constexpr int HourStep = 421;
constexpr int TitleY = 200;

// Each entry describes one framed panel. `top` and `bottom` bound its box, `gridY` lists its
// horizontal grid lines, and both titles are written at `titleY`. A null `rightScale` means the
// panel has no right-hand scale.
struct Panel {
    int top, bottom;
    std::vector<int> gridY;
    const char* leftTitle;
    int rightTitleX;
    const char* rightTitle;
    int titleY;
    const char* leftScale;
    QColor leftScaleColor;
    const char* rightScale;
};

// The four panels stack down the page. Their boxes match the ranges in seriesPointY: 900–4000 for
// series 0 and 4, 4800–6800 for series 3 and 5, 7600–9600 for series 6 and 7, and 10400–12400 for
// series 1 and 2.
const Panel Panels[] = {
    {900,
     4000,
     {1530, 2160, 2790, 3420},
     "Modulation",
     8500,
     "RF Power",
     400,
     "25   50     75    100     125    150",
     Red,
     "0     1       2        3       4        5"},
    {4800,
     6800,
     {5800},
     "Overmodulation/Min",
     7900,
     "Stereo Phase",
     4300,
     "0         150         300",
     Red,
     "0          90         180"},
    {7600,
     9600,
     {8600},
     "3 Sec. Silence",
     7600,
     "Inverted Phase",
     7100,
     "0           5           10",
     Qt::black,
     nullptr},
    {10400,
     12400,
     {11067, 11734},
     "Left Level",
     8100,
     "Right Level",
     9900,
     "-10   -5       0       5",
     Qt::black,
     nullptr},
};

// The hour labels are written along the bottom of each panel. Their spacing comes only from the
// blanks in the text.
const char* const HourAxis =
    "0    1    2     3    4    5    6    7    8    9   10   11  12   13  14   15  16  17  "
    "18  19  20  21  22  23";

} // namespace

// Each series maps its value linearly up from its panel's bottom, clamped so no point leaves the
// box. For example, series 0 at 75 gives 4000 − 24.8·50 = 2760. Series 4 at 5 gives 4000 − 3100 =
// 900, the panel's top. A series number outside 0 to 7 gives y 0.
int seriesPointY(int series, double v) {
    const auto clamp = [](double a, double lo, double hi) { return std::clamp(a, lo, hi); };
    double y = 0;
    switch (series) {
    case 0: y = 4000 - 24.8 * clamp(v - 25, 0, 125); break;
    case 1:
    case 2: y = 12400 - 133.4 * clamp(v + 10, 0, 20); break;
    case 3: y = 6800 - 11.1 * clamp(v, 0, 180); break;
    case 4: y = 4000 - 620 * clamp(v, 0, 5); break;
    case 5: y = 6800 - 6.7 * clamp(v, 0, 300); break;
    case 6:
    case 7: y = 9600 - 200 * clamp(v, 0, 10); break;
    default: break;
    }
    return static_cast<int>(std::nearbyint(y));
}

DailyLogPrint::DailyLogPrint(PanelStack& panels, std::function<QString()> day)
    : panels_(panels), day_(std::move(day)) {}

// Loads the preview, or reuses the loaded one, and starts a fresh document. It draws everything
// except the series lines. It must come before addPoint, which draws on document_.
void DailyLogPrint::begin() {
    form_ = &Form4::load(panels_);
    document_ = &form_->startDocument();
    platform::gui::PrintPreview& v = *document_;

    // Header: logo and title.
    v.setPenWidth(15);
    v.setCurrentX(550);
    v.setCurrentY(-360);
    const QSize logo = form_->Picture1->size();
    // The picture size is the logo box's pixel size times 15. A 116 by 40 box becomes 1740 by 600
    // page units.
    v.setPictureSize(logo.width() * 15, logo.height() * 15);
    v.DrawPicture(form_->logo());
    v.setTextAngle(0);
    v.setBold(false);
    v.setTextSize(8);
    v.setTextColor(Qt::black);
    const StationRecord& station = Module1.station();
    const std::string title = Module1.TitleText + " On-Air Performance Log:   " + station.StationName + " " +
                              strText(tunedFrequencyOf(station) / 10) + " mhz  " +
                              strText(leadingNumber(day_().toStdString()));
    // Above the panel titles' row (y 400): at y 500 the day lay under "RF Power".
    v.TextOut(5300, TitleY, QString::fromStdString(title));

    // The four panels.
    for (const Panel& panel : Panels) {
        // The pen is still the last series' of a document drawn before.
        v.setPenColor(Qt::black);
        v.setCurrentX(Left);
        v.setCurrentY(panel.top);
        v.DrawBox(Right, panel.bottom);
        // Hours 1 to 22 get inner vertical lines. The box's own edges close the grid at both ends.
        for (int i = 1; i <= 22; ++i)
            v.DrawLine(Left + HourStep * i, panel.top, Left + HourStep * i, panel.bottom);
        for (int y : panel.gridY)
            v.DrawLine(Left, y, Right, y);
        v.setBold(true);
        v.setTextSize(16);
        v.setTextAngle(0);
        v.setTextColor(Red);
        v.TextOut(600, panel.titleY, panel.leftTitle);
        v.setTextColor(Blue);
        v.TextOut(panel.rightTitleX, panel.titleY, panel.rightTitle);
        v.setTextColor(Qt::black);
        v.setBold(false);
        v.setTextSize(12);
        v.TextOut(Left, panel.bottom, HourAxis);
        // With angle 900, the scales are written upright from each panel's bottom, beside its left
        // and right edges.
        v.setTextAngle(900);
        v.setTextColor(panel.leftScaleColor);
        v.TextOut(200, panel.bottom, panel.leftScale);
        if (panel.rightScale) {
            v.setTextColor(Blue);
            v.TextOut(10300, panel.bottom, panel.rightScale);
        }
        v.setTextColor(Qt::black);
    }

    // The tuned station's stored measurements, lines 16 to 24.
    std::vector<std::string> lines(25);
    if (const auto text = settings::readFile(retune::frequencyFileName(tunedFrequencyOf(station)))) {
        std::size_t n = 0, at = 0;
        // The loop stops after 24 lines or at the end of the text. A final newline leaves `at`
        // equal to the size, so no empty extra line is read. A trailing '\r' is dropped so CRLF
        // files give the same values.
        while (at < text->size() && ++n <= 24) {
            std::size_t end = text->find('\n', at);
            if (end == std::string::npos)
                end = text->size();
            std::string line = text->substr(at, end - at);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines[n] = line;
            at = end + 1;
        }
    }
    v.setTextAngle(0);
    v.setBold(false);
    v.setTextSize(8);
    v.setTextColor(Qt::black);
    const struct {
        const char* label;
        int line, x, y;
    } values[] = {{"Field Intensity: ", 24, 1500, 12700},
                  {"19Khz Error: ", 16, 7500, 12700},
                  {"Pilot Level: ", 17, 1500, 12900},
                  {"Carrier Deviation: ", 23, 7500, 12900},
                  {"Noise L: ", 18, 1500, 13100},
                  {"Noise R: ", 19, 7500, 13100},
                  {"Channel Separation L-R: ", 20, 1500, 13300},
                  {"Channel Separation R-L: ", 21, 7500, 13300},
                  {"Harmonic Distortion: ", 22, 7500, 13500}};
    for (const auto& value : values)
        v.TextOut(value.x, value.y, QString::fromStdString(value.label + lines[value.line]));
    // The comment is printed below the value rows only when "Comment" holds text.
    if (!form_->Text1->text().isEmpty())
        v.TextOut(1500, 13700, form_->Text1->text());
}

// Hour 0 starts a series: it sets the colour, sets the pen width (70 for red, 50 for blue) and
// empties the point list. Points must therefore arrive hour by hour from 0, or they join the
// previous series' line. Every call draws the whole line so far; at hour 3 that is four points.
void DailyLogPrint::addPoint(int series, int hour, double value) {
    platform::gui::PrintPreview& v = *document_;
    const auto& s = daily_log::PlottedSeries[series];
    if (hour == 0) {
        v.setTextColor(s.red ? Red : Blue);
        v.setPenColor(v.textColor());
        v.setPenWidth(s.red ? 70 : 50);
        points_.clear();
    }
    // Points are collected as "x y " pairs in page units.
    points_ += QString("%1 %2 ").arg(Left + HourStep * hour).arg(seriesPointY(series, value));
    v.DrawPolyline(points_);
}

void DailyLogPrint::finish() {
    // The preview closes the document and applies the zoom bar's value.
    form_->endDocument();
}
