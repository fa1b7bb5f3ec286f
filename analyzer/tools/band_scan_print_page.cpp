// The band scan's print page (Form_PrintBandScan).
#include "analyzer/tools/band_scan_print_page.h"

#include "analyzer/main/program_state.h"
#include "analyzer/tools/band_chart.h"
#include "platform/gui/chart_control.h"
#include "platform/gui/fonts.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/line_shape.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>

using platform::gui::fillBackground;
using platform::gui::formControl;
using platform::gui::formLabel;

namespace {

// The page's title and header texts are read back in the constructor, each led by the program's
// title.
const PrintPageDesign Design{"Form_PrintBandScan",
                             {11895, 7815},
                             "Label18",
                             "  Band Scanner",
                             {240, 240},
                             18,
                             "FM    Band Scanner",
                             {3720, 1440, 5760, 330},
                             {6720, 240},
                             6720,
                             {8520, 7050, 975, 375},
                             {9840, 7050, 975, 375},
                             {960, 7080, 7095, 375},
                             false};

// The first five texts are replaced per grid by setLegend. Series 6 to 10 keep these design texts;
// they are shown only on the All grid.
constexpr const char* DesignSeriesTexts[] = {".1", ".3", ".5", ".7", ".9", ".5", ".6", ".7", ".8", ".9"};
constexpr const char* SwatchNames[] = {"Line1", "Line2", "Line3", "Line4", "Line_Fuxia",
                                       "Line5", "Line6", "Line7", "Line8", "Line9"};
// The colours line up with SwatchNames and with chart series s + 1.
const QColor SwatchColors[] = {{255, 0, 0},     {0, 255, 0},  {0, 0, 255}, {255, 255, 0}, {255, 0, 255},
                               {128, 255, 255}, {64, 64, 64}, {128, 0, 0}, {0, 128, 0},   {0, 0, 128}};

QPointer<Form_PrintBandScan>& page() {
    // The QPointer turns null when the page is deleted, so instance() then makes a new one.
    static QPointer<Form_PrintBandScan> p;
    return p;
}

} // namespace

Form_PrintBandScan& Form_PrintBandScan::instance() {
    if (!page())
        page() = new Form_PrintBandScan;
    return *page();
}

Form_PrintBandScan* Form_PrintBandScan::existing() {
    return page().data();
}

Form_PrintBandScan::Form_PrintBandScan() : PrintPage(Design) {
    // Label18 is the base page's title label under this page's own name.
    Label18 = TitleLabel;
    // The program's title leads the titles of this page.
    const QString title = QString::fromStdString(Module1.TitleText);
    Label18->setText(title + Design.titleText);
    Label2->setText(title + " " + Design.headerText);

    Picture1 = formControl<QFrame>(SSPanel1, "Picture1", QRect(480, 2085, 11125, 4890));
    Picture1->setFrameShape(QFrame::Box);
    fillBackground(Picture1, Qt::white);
    addBorderedWhilePrinting(Picture1);
    // The chart has 21 rows, one per MHz, and 5 columns to start. It fills the framed picture's
    // contents.
    Graph1 = new platform::gui::ChartControl(Picture1, "Graph1", BandRows, 5);
    Graph1->setGeometry(Picture1->contentsRect());
    Graph1->setFont(platform::gui::designFont("Arial", 7.5));
    Graph1->setValueRange(30, 100);
    Graph1->setValueAxisLabels(false, 7); // a grid line every 10 dB
    for (int s = 1; s <= 10; ++s)
        Graph1->setSeriesColor(s, SwatchColors[s - 1]);

    const char* const axisNames[] = {"Label17", "Label16", "Label15", "Label14",
                                     "Label13", "Label11", "Label10", "Label3"};
    const QFont axisFont = platform::gui::designFont("Arial", 8.25);
    // The chart's top is in SSPanel1 coordinates: the frame's offset plus the chart's offset
    // inside the frame.
    const int chartTop = Picture1->y() + Graph1->y();
    // The height a label lays its line out in, which is more than the font's height.
    const int lineHeight =
        QFontMetrics(axisFont)
            .boundingRect(QRect(0, 0, 1000, 1000), Qt::AlignRight | Qt::AlignVCenter, "100")
            .height();
    // Eight labels, 100 down to 30, are each centred on the chart's y for their value. They are
    // right-aligned in the strip left of the frame, with a 2 px gap.
    for (int k = 0; k < 8; ++k) {
        auto* label = new QLabel(QString::number(100 - 10 * k), SSPanel1);
        label->setObjectName(axisNames[k]);
        label->setFont(axisFont);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setGeometry(0, chartTop + Graph1->yOfValue(100 - 10 * k) - lineHeight / 2, Picture1->x() - 2,
                           lineHeight);
    }
    auto* unit = new QLabel("dB", SSPanel1);
    unit->setObjectName("Label12");
    unit->setFont(axisFont);
    unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // "dB" sits one line height plus 4 px above the frame's top.
    unit->setGeometry(0, Picture1->y() - lineHeight - 4, Picture1->x() - 2, lineHeight);

    auto* legend = formControl<QFrame>(SSPanel1, "Shape1", QRect(9720, 240, 2055, 1815));
    legend->setFrameShape(QFrame::Box);
    const QFont legendFont = platform::gui::designFont("Arial", 9.75, true);
    // Series 1–5 form the left column at 9840 twips and 6–10 the right column at 10800, with 330
    // twips between rows. For example, s = 7 gives top 990, a swatch at y 1140 from 10800 to
    // 11160, and its label at 11250.
    for (int s = 0; s < 10; ++s) {
        const int left = s < 5 ? 9840 : 10800;
        const int top = 330 + (s % 5) * 330;
        SeriesLine[s] = new platform::gui::LineShape(
            SSPanel1, SwatchNames[s], QLine(left, top + 150, left + 360, top + 150), 5, SwatchColors[s]);
        Label_Serie[s] = formLabel(SSPanel1, QString("Label_Serie%1").arg(s + 1), DesignSeriesTexts[s],
                                   QRect(left + 450, top, 480, 300), {.font = legendFont});
    }
}

void Form_PrintBandScan::setLegend(BandGrid grid) {
    const GridLayout& layout = gridLayout(grid);
    // A null text leaves the label as it was.
    for (int s = 0; s < 5; ++s)
        if (layout.legendTexts[s])
            Label_Serie[s]->setText(layout.legendTexts[s]);
    // Series 1 to 4 are always shown. Odd and Even show 5 series, Khz250 hides the fifth, and All
    // shows all 10.
    for (int s = 4; s < 10; ++s) {
        Label_Serie[s]->setVisible(s < layout.seriesShown);
        SeriesLine[s]->setVisible(s < layout.seriesShown);
    }
}

void Form_PrintBandScan::showLevel(ChartCell cell, std::optional<double> level) {
    // This uses the same write as the scanner's own chart, so the two charts stay alike.
    band_chart::showLevel(*Graph1, cell, level);
}

void Form_PrintBandScan::zeroLevels() {
    band_chart::zeroLevels(*Graph1);
}

void Form_PrintBandScan::layOut(BandGrid grid) {
    for (int r = 1; r <= BandRows; ++r) {
        Graph1->setRow(r);
        Graph1->setRowLabel(QString::fromStdString(printRowLabel(grid, r)));
    }
    Graph1->setColumnCount(gridLayout(grid).columns);
    setLegend(grid);
    // The current row is set back to 1 after the labels are written row by row.
    Graph1->setRow(1);
}

void Form_PrintBandScan::copyChart(const platform::gui::ChartControl& chart, std::optional<BandGrid> grid) {
    // The column count is taken from the source chart before any cell is copied, so every source
    // column has a place.
    Graph1->setColumnCount(chart.columnCount());
    for (int r = 1; r <= BandRows; ++r) {
        Graph1->setRow(r);
        Graph1->setRowLabel(grid ? QString::fromStdString(printRowLabel(*grid, r))
                                 : chart.rowLabel(r).trimmed());
        for (int c = 1; c <= chart.columnCount(); ++c) {
            // Empty cells stay empty rather than becoming 0.
            if (chart.isEmpty(r, c))
                Graph1->clearValue(r, c);
            else
                Graph1->setValue(r, c, chart.value(r, c));
        }
    }
    Graph1->setRow(1);
    setLegend(grid.value_or(BandGrid::Odd));
}
