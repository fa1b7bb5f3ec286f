// The stored zoom spectrum of a station, "NNNN.spc".
#include "analyzer/tools/zoom_run.h"

#include "analyzer/main/graph_plotter.h"
#include "analyzer/main/program_state.h"
#include "analyzer/tools/daily_log.h"

#include <algorithm>
#include <cmath>

namespace zoom_run {

const std::vector<QString> SpanEntries = {
    QString::fromUtf8("±  200Khz  (25)"), QString::fromUtf8("±  300Khz  (25)"),
    QString::fromUtf8("±  350Khz  (25)"), QString::fromUtf8("±  500Khz  (50)"),
    QString::fromUtf8("±  600Khz  (50)"), QString::fromUtf8("±  800Khz  (50)"),
    QString::fromUtf8("± 1000Khz  (100)")};

void configureGraph(Class1& graph, platform::gui::PictureBox* picture) {
    graph.GraphMode = 1;
    graph.RangeX = 17;
    graph.RangeY = 50;
    graph.GraphPicture = picture;
    graph.BackgroundColor = "16777215";
    graph.TraceColor = "49152";
    graph.LabelColor = "0";
    graph.GridColor = "8421504";
    graph.MarginRight = 200;
    graph.MarginLeft = 300;
    graph.MarginTop = 400;
    graph.MarginBottom = 490;
    graph.LabelFlag = false;
    graph.StepX = 25;
}

// For "±  200Khz  (25)" index 12 starts "25". For "± 1000Khz  (100)" the two characters are "10",
// which is why they are mapped back to "100".
QString stepTextOf(const QString& entry) {
    const QString step = entry.mid(12, 2);
    return step == "10" ? "100" : step;
}

// Index 1 onward: "  200" for the first entry, " 1000" for the last.
QString spanTextOf(const QString& entry) {
    return entry.mid(1, 5);
}

// For example, width 400 at step 25 gives 16 intervals and 17 points. Only an exact listed half is
// raised: 3.5 becomes 4, giving 5 points.
int pointsOf(double width, double step) {
    double intervals = width / step;
    for (double half : {3.5, 5.5, 6.5, 7.5, 9.5, 10.5, 11.5, 13.5, 17.5, 19.5})
        if (intervals == half)
            intervals += 0.5;
    return roundHalfEven(intervals + 1);
}

// A level above the carrier gives 0. A level 30 dB below gives 30, and anything more than 50 dB
// below gives 50.
int relativeLevel(double level, double carrier) {
    const int relative = std::min(roundHalfEven(level - carrier), 0);
    return std::min(-relative, 50);
}

std::string fileText(int points, const std::string& stepText, double startMHz,
                     const std::vector<int>& levels) {
    std::string text = std::to_string(points) + "\r\n" + stepText + "\r\n" + numberText(startMHz) + "\r\n";
    for (int level : levels)
        text += std::to_string(level) + "\r\n";
    // The extra CR LF gives the file's closing empty line.
    return text + "\r\n";
}

std::optional<Stored> parse(const std::string& text) {
    const auto lines = daily_log::fileLines(text);
    // The third line, the start frequency, is required but not read here.
    if (lines.size() < 3)
        return std::nullopt;
    Stored stored;
    const double points = leadingNumber(lines[0]);
    const double step = leadingNumber(lines[1]);
    stored.points = roundHalfEven(points);
    stored.step = roundHalfEven(step);
    if (stored.points < 1 || stored.points > 101 ||
        (stored.step != 25 && stored.step != 50 && stored.step != 100))
        return std::nullopt;
    // A short file gives the levels it has.
    for (std::size_t i = 3;
         i < lines.size() && stored.levels.size() < static_cast<std::size_t>(stored.points); ++i)
        stored.levels.push_back(std::clamp(roundHalfEven(leadingNumber(lines[i])), 0, 50));
    return stored;
}

} // namespace zoom_run
