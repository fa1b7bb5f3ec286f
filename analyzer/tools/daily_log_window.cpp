// The daily log analysis window (Form_D4A): the day's six hourly charts.
#include "analyzer/tools/daily_log_window.h"

#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/tools/daily_log.h"
#include "analyzer/tools/daily_log_lists_window.h"
#include "analyzer/tools/daily_log_preview.h"
#include "analyzer/tools/daily_log_print.h"
#include "analyzer/tools/perforation_strip.h"
#include "platform/gui/chart_control.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/twips.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

using platform::gui::ChartControl;
using platform::gui::formButton;
using platform::gui::formControl;
using platform::gui::formLabel;
using platform::gui::formPanel;
using platform::gui::LabelStyle;
using platform::gui::twipsRect;
using platform::gui::twipsToPixels;

namespace {

const QColor Red(220, 0, 0);
const QColor Blue(0, 0, 220);

// Chart tops of the value axes beside them.
constexpr double ChartRange[7][2] = {{0, 0}, {0, 150}, {0, 5}, {-10, 5}, {0, 180}, {0, 300}, {0, 10}};

// Grey shared by the panels and the strips and viewports inside them.
const QColor PanelGrey(200, 200, 200);

// The captions and scales beside the charts.
LabelStyle chartText(Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter, QColor colour = Qt::black) {
    // The default right alignment lets scale numbers end against the charts. Captions pass left
    // alignment and, where needed, a colour.
    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    return {font, alignment, colour};
}

// The vertical captions of the two large charts.
class UprightCaptions : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The two captions read upward. They are centred at a quarter and three quarters of the
    // widget's height, 5 pixels right of its middle, beside the two large charts.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QFont font("DejaVu Sans");
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        const auto upright = [&](const QString& text, int centreY) {
            p.save();
            p.translate(width() / 2.0 + 5, centreY);
            p.rotate(-90);
            p.drawText(QRect(-100, -10, 200, 20), Qt::AlignCenter, text);
            p.restore();
        };
        upright("Modulation %", height() / 4);
        upright("RF Power", height() * 3 / 4);
    }
};

} // namespace

Form_D4A::Form_D4A(PanelStack& panels) : ToolWindow(panels, "Form_D4A", "Analyze data", QSize(11415, 7095)) {
    QWidget* back = background();

    auto* title = formLabel(back, "Label1", "On-Air Performance Log", QRect(240, 120, 4500, 420),
                            chartText(Qt::AlignLeft | Qt::AlignVCenter));
    QFont titleFont("DejaVu Sans");
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    title->setFont(titleFont);

    auto* frame1 = formControl<QGroupBox>(back, "Frame1", QRect(5040, 0, 2160, 780), "Retrive");
    Combo1 = formControl<QComboBox>(frame1, "Combo1", QRect(120, 270, 1920, 390));

    auto* frame2 = formControl<QGroupBox>(back, "Frame2", QRect(7320, 0, 3975, 780));
    const auto button = [&](const char* name, const char* text, int left) {
        return formButton(frame2, name, text, QRect(left, 210, 1215, 450));
    };
    SSCommand2 = button("SSCommand2", "Text Mode", 120);
    SSCommand1 = button("SSCommand1", "Print Mode", 1380);
    SSCommand3 = button("SSCommand3", "Cancel", 2640);

    // The two large charts, their perforations and scales.
    formControl<UprightCaptions>(back, "Picture3", QRect(60, 1140, 390, 5280));
    auto* panel3D2 = formPanel(back, "Panel3D2", QRect(900, 900, 6825, 6090), PanelGrey);
    QWidget* strip9 = formPanel(panel3D2, "SSPanel9", QRect(105, 60, 6615, 150), PanelGrey);
    Picture4 = new PerforationStrip(strip9, "Picture4");
    // Each large chart has 24 rows and one column. It is 19410 twips wide inside a 6615-twip
    // viewport, so only part of the day shows until HScroll1 moves it. Graph[0] is never created.
    const std::pair<const char*, int> large[] = {{"SSPanel11", 240}, {"SSPanel2", 2940}};
    for (int g = 1; g <= 2; ++g) {
        QWidget* viewport =
            formPanel(panel3D2, large[g - 1].first, QRect(105, large[g - 1].second, 6615, 2640), PanelGrey);
        Graph[g] = new ChartControl(viewport, QString("Graph%1").arg(g), 24, 1);
        Graph[g]->setGeometry(twipsRect(-240, 0, 19410, 2640));
    }
    QWidget* strip10 = formPanel(panel3D2, "SSPanel10", QRect(105, 5640, 6615, 150), PanelGrey);
    Picture1 = new PerforationStrip(strip10, "Picture1");
    HScroll1 = formControl<QScrollBar>(panel3D2, "HScroll1", QRect(105, 5820, 6615, 240), Qt::Horizontal);
    HScroll1->setRange(0, 9);
    HScroll1->setPageStep(3);

    // The four small charts.
    auto* panel3D1 = formPanel(back, "Panel3D1", QRect(8220, 900, 2265, 6090), PanelGrey);
    QWidget* strip8 = formPanel(panel3D1, "SSPanel8", QRect(105, 60, 2055, 150), PanelGrey);
    Picture5 = new PerforationStrip(strip8, "Picture5");
    const char* smallPanels[] = {"SSPanel6", "SSPanel5", "SSPanel4", "SSPanel3"};
    for (int g = 3; g <= 6; ++g) {
        QWidget* viewport =
            formPanel(panel3D1, smallPanels[g - 3], QRect(105, 240 + 1350 * (g - 3), 2055, 1290), PanelGrey);
        // Charts 3 and 6 carry two columns each; charts 4 and 5 carry one.
        Graph[g] = new ChartControl(viewport, QString("Graph%1").arg(g), 24, g == 3 || g == 6 ? 2 : 1);
        // Each small chart is 9330 twips wide inside a 2055-twip viewport and is moved by
        // HScroll2.
        Graph[g]->setGeometry(twipsRect(-240, 0, 9330, 1290));
    }
    QWidget* strip7 = formPanel(panel3D1, "SSPanel7", QRect(105, 5640, 2055, 150), PanelGrey);
    Picture2 = new PerforationStrip(strip7, "Picture2");
    HScroll2 = formControl<QScrollBar>(panel3D1, "HScroll2", QRect(105, 5820, 2055, 240), Qt::Horizontal);
    HScroll2->setRange(0, 23);
    HScroll2->setPageStep(5);

    const struct {
        const char* name;
        const char* text;
        int top;
        bool blue;
    } names[] = {{"Label27", "Left", 1200, false},    {"Label28", "and", 1440, false},
                 {"Label29", "Level", 1680, false},   {"Label30", "Right", 1920, true},
                 {"Label31", "Stereo", 2700, false},  {"Label32", "Phase", 2940, false},
                 {"Label33", "OverMod", 4050, false}, {"Label34", "Pk/min", 4290, false},
                 {"Label35", "Silence", 5400, false}, {"Label36", "Inverted", 5640, true}};
    for (const auto& n : names)
        formLabel(back, n.name, n.text, QRect(10530, n.top, 870, 240),
                  chartText(Qt::AlignLeft | Qt::AlignVCenter, n.blue ? Blue : Qt::black));

    // The value ranges are set before the scale labels, because each label's place is read back
    // through yOfValue.
    for (int g = 1; g <= 6; ++g)
        Graph[g]->setValueRange(ChartRange[g][0], ChartRange[g][1]);

    // Each scale label stands at its value on its chart's axis.
    const struct {
        int label;
        const char* text;
        int chart;
        double value;
    } scales[] = {{2, "150", 1, 150},  {3, "125", 1, 125},  {4, "100", 1, 100},  {5, "75", 1, 75},
                  {6, "50", 1, 50},    {7, "25", 1, 25},    {8, "5", 2, 5},      {9, "4", 2, 4},
                  {10, "3", 2, 3},     {11, "2", 2, 2},     {12, "1", 2, 1},     {13, "0", 2, 0},
                  {14, "-10", 3, -10}, {15, "-5", 3, -5},   {16, "0", 3, 0},     {17, "+5", 3, 5},
                  {19, "0", 4, 0},     {20, "90", 4, 90},   {21, "180", 4, 180}, {18, "0", 5, 0},
                  {22, "150", 5, 150}, {23, "300", 5, 300}, {24, "0", 6, 0},     {25, "5", 6, 5},
                  {26, "10", 6, 10}};
    // Each label is centred 16 pixels high on the y its chart gives for its value, mapped into the
    // background's coordinates. For example, "150" on chart 1 sits at that chart's top value.
    // Scrolling later moves charts only sideways, so these y positions stay right.
    for (const auto& s : scales) {
        ChartControl* chart = Graph[s.chart];
        const int y = chart->mapTo(back, QPoint(0, chart->yOfValue(s.value))).y();
        const int left = s.chart <= 2 ? 28 : 516;
        QLabel* scale = formLabel(back, QString("Label%1").arg(s.label), s.text, QRect(), chartText());
        scale->setGeometry(left, y - 8, 30, 16); // pixels, from the chart's own placing
    }
    // Each plotted series colours its own column of its chart.
    for (const auto& series : daily_log::PlottedSeries)
        Graph[series.chart]->setSeriesColor(series.column, series.red ? Red : Blue);
    for (int g = 1; g <= 6; ++g)
        for (int r = 1; r <= 24; ++r) {
            Graph[g]->setRow(r);
            Graph[g]->setRowLabel(QString::number(r - 1));
        }

    // The document asks the combo for the day's text at each begin, so its title follows the
    // current selection.
    document_ = std::make_unique<DailyLogPrint>(panels, [this] { return Combo1->currentText(); });
    QObject::connect(Combo1, &QComboBox::activated, this, [this] { Leer(); });
    QObject::connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    QObject::connect(HScroll2, &QScrollBar::valueChanged, this, [this] { HScroll2_Change(); });
    QObject::connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    QObject::connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
    QObject::connect(SSCommand3, &QPushButton::clicked, this, [this] { SSCommand3_Click(); });
}

Form_D4A::~Form_D4A() {
    // The preview can outlive this window, and its redraw captures `this`. The redraw is cleared
    // so "Set" cannot call Leer on a destroyed window.
    if (Form4* preview = Form4::loaded())
        preview->redraw = nullptr;
}

// Lists the current folder's .log files, sorted by name without regard to case. The last one is
// selected and read. With no files, the combo stays empty and the charts stay at zero.
void Form_D4A::Form_Load() {
    QDir dir(QDir::currentPath());
    const QStringList files = dir.entryList({"*.log"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files) {
        // Dropping the last four characters removes ".log". Days whose leadingNumber is 0 are left
        // out.
        const QString day = file.left(file.size() - 4);
        if (leadingNumber(day.toStdString()) != 0.0)
            Combo1->addItem(day);
    }
    Reset();
    if (Combo1->count() > 0) {
        Combo1->setCurrentIndex(Combo1->count() - 1);
        Leer();
    }
}

void Form_D4A::Reset() {
    // Every chart is zeroed across all of its columns, so nothing from the previous day stays.
    for (int g = 1; g <= 6; ++g)
        for (int r = 1; r <= 24; ++r)
            for (int c = 1; c <= Graph[g]->columnCount(); ++c)
                Graph[g]->setValue(r, c, 0.0);
}

// A missing day file is analysed as empty text. Loading the preview here creates it hidden on
// first use and installs the redraw that its "Set" runs. Each series is then fed hours 0 to 23 in
// order, as addPoint requires, to both its chart and the document.
void Form_D4A::Leer() {
    Reset();
    const std::string text = settings::readFile(Combo1->currentText().toStdString() + ".log").value_or("");
    daily_log::analyse(text, Module1);
    document_->begin();
    Form4::load(panels()).redraw = [this] { Leer(); };
    for (std::size_t s = 0; s < std::size(daily_log::PlottedSeries); ++s) {
        const auto& series = daily_log::PlottedSeries[s];
        ChartControl* chart = Graph[series.chart];
        chart->setColumn(series.column);
        for (int hour = 0; hour < 24; ++hour) {
            const double value = daily_log::hourValue(Module1, hour, series.field);
            chart->setRow(hour + 1);
            chart->setValue(hour + 1, series.column, value);
            document_->addPoint(static_cast<int>(s), hour, value);
        }
    }
    document_->finish();
}

// Position 0 restores the start of -240 twips. Any other position p gives -(2250 + 1110·p): p = 1
// gives -3360 and p = 9 gives -12240. The perforation strips move only for p > 0.
void Form_D4A::HScroll1_Change() {
    const int p = HScroll1->value();
    int left = -240;
    if (p > 0) {
        Picture1->nudge();
        Picture4->nudge();
        left = -(2250 + 1110 * p);
    }
    for (int g : {1, 2})
        Graph[g]->move(twipsToPixels(left), 0);
}

void Form_D4A::HScroll2_Change() {
    // v = 23 gives -240 − 6900 = -7140, which still leaves 2190 twips of chart to fill the
    // 2055-twip viewport.
    const int left = -240 - 300 * HScroll2->value();
    for (int g = 3; g <= 6; ++g)
        Graph[g]->move(twipsToPixels(left), 0);
    Picture5->nudge();
    Picture2->nudge();
}

void Form_D4A::SSCommand1_Click() {
    // "Print Mode" only shows the preview with whatever document the last Leer drew on it.
    Form4::load(panels()).show();
}

void Form_D4A::SSCommand2_Click() {
    // Text mode needs a selected day. Each click hides the analysis and opens a new Form15, filled
    // first and then given the day's caption.
    if (Combo1->currentText().isEmpty())
        return;
    hide();
    form15_ = new Form15(panels(), *this);
    form15_->show();
    form15_->Leer();
    form15_->setDay(Combo1->currentText());
}

void Form_D4A::SSCommand3_Click() {
    closeWhenStopped();
}

void Form_D4A::runOwnClose() {
    // The print preview goes with the analysis, as its Cancel takes it.
    if (Form4* preview = Form4::loaded())
        preview->SSCommand1_Click();
    // The main panels come back before this window closes itself.
    showMainPanels();
    closeWindow();
}
