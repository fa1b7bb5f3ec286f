// The band scanner window (Form_BandSCanner).
#include "analyzer/tools/band_scanner_window.h"

#include "analyzer/main/driver_functions.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/tools/band_chart.h"
#include "analyzer/tools/band_scan_print_page.h"
#include "analyzer/tools/tool_helpers.h"
#include "driver/hardware_version.h"
#include "platform/gui/chart_control.h"
#include "platform/gui/fonts.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/twips.h"

#include <QButtonGroup>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

using platform::gui::ChartControl;
using platform::gui::formButton;
using platform::gui::formControl;
using platform::gui::formLabel;
using platform::gui::setPaletteColour;
using platform::gui::twipsRect;
using platform::gui::twipsToPixels;

namespace {

// This file holds the levels of the last complete point run on the Odd grid.
constexpr char ScanFile[] = "scan.dat";
constexpr int ChartTopTwips = 0;
// The chart is wider than its 14295-twip frame. At pan 6 its left edge is at −280 − 5520 = −5800,
// so its right edge is at 14195, just inside the frame.
constexpr int ChartWidthTwips = 19995;
constexpr int FrameWidthTwips = 14295;
constexpr int FrameHeightTwips = 5100;
// The value axis runs from 30 to 100 dB, matching the labels from 100 down to 30.
constexpr double AxisBottom = 30;
constexpr double AxisTop = 100;

// The legend's swatch colours, series 1 first.
const QColor SeriesColors[] = {{255, 0, 0},     {0, 255, 0},  {0, 0, 255}, {255, 255, 0}, {255, 0, 255},
                               {128, 255, 255}, {64, 64, 64}, {128, 0, 0}, {0, 128, 0},   {0, 0, 128}};

double fieldCorrection() {
    // The correction is read again each time it is needed, for a run, a frame or a refill.
    return leadingNumber(Module1.station().FieldCorrection);
}

} // namespace

Form_BandSCanner::Form_BandSCanner(PanelStack& panels)
    : ToolWindow(panels, "Form_BandSCanner", "Scanner", QSize(15495, 7095)) {
    QWidget* back = background();

    Label9 = formLabel(back, "Label9", "Band Scanner", QRect(1200, 90, 6000, 465));
    Label9->setFont(platform::gui::designFont("Arial", 15.75, true));

    // SSPanel3 is the frame that clips the wider chart as it pans.
    SSPanel3 = formControl<QWidget>(back, "SSPanel3", QRect(600, 600, FrameWidthTwips, FrameHeightTwips));
    Graph1 = new ChartControl(SSPanel3, "Graph1", BandRows, 5);
    Graph1->setGeometry(twipsRect(chartLeftTwips(0), ChartTopTwips, ChartWidthTwips, FrameHeightTwips));
    Graph1->setFont(platform::gui::designFont("Arial", 8.25));
    Graph1->setValueRange(AxisBottom, AxisTop);
    Graph1->setValueAxisLabels(false, 7); // a grid line every 10 dB
    for (int s = 1; s <= 10; ++s)
        Graph1->setSeriesColor(s, SeriesColors[s - 1]);
    // Every cell starts empty and the rows are labelled for the Odd grid. Row 1 reads "87.5", the
    // band's first channel.
    for (int r = 1; r <= BandRows; ++r) {
        for (int c = 1; c <= 5; ++c)
            Graph1->clearValue(r, c);
        Graph1->setRow(r);
        Graph1->setRowLabel(
            QString::fromStdString(r == 1 ? std::string("87.5") : printRowLabel(BandGrid::Odd, r)));
    }
    Graph1->setRow(1);

    const QFont axisFont = platform::gui::designFont("Arial", 9.75);
    // The labels are named Label1 to Label8 for 100 down to 30. They are placed later by
    // placeValueLabels.
    int n = 1;
    for (int v = 100; v >= 30; v -= 10, ++n) {
        auto* label = new QLabel(QString::number(v), back);
        label->setObjectName(QString("Label%1").arg(n));
        label->setFont(axisFont);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ValueLabels.push_back(label);
    }
    Label12 = new QLabel("dB", back);
    Label12->setObjectName("Label12");
    Label12->setFont(axisFont);
    Label12->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    HScroll1 =
        formControl<QScrollBar>(back, "HScroll1", QRect(600, 5700, FrameWidthTwips, 255), Qt::Horizontal);
    // There are seven pan positions, 0 to 6, each one page step apart.
    HScroll1->setRange(0, PanMaximum);
    HScroll1->setPageStep(1);

    const QFont optionFont = platform::gui::designFont("MS Sans Serif", 8.25);
    Label_Channels = formLabel(back, "Label_Channels", "Channels:", QRect(600, 6240, 1200, 375));
    Label_Channels->setFont(optionFont);
    auto* options = new QButtonGroup(this);
    const auto option = [&](const char* name, const char* text, int left, int width, BandGrid grid) {
        auto* b = formControl<QRadioButton>(back, name, QRect(left, 6240, width, 375), text);
        b->setFont(optionFont);
        // Each button's id is its grid's enum value, and a click hands that grid to Option_Click.
        options->addButton(b, static_cast<int>(grid));
        connect(b, &QRadioButton::clicked, this, [this, grid] { Option_Click(grid); });
        return b;
    };
    Option_Impares = option("Option_Impares", "Odd", 1860, 1035, BandGrid::Odd);
    Option_Pares = option("Option_Pares", "Even", 2955, 1095, BandGrid::Even);
    Option_250Khz = option("Option_250Khz", "250 Khz", 4110, 1395, BandGrid::Khz250);
    Option_All = option("Option_All", "All", 5565, 915, BandGrid::All);
    Option_Impares->setChecked(true);

    const auto button = [&](const char* name, const char* text, int left) {
        return formButton(back, name, text, QRect(left, 6180, 1695, 495));
    };
    SSCommand1 = button("SSCommand1", "Print Mode", 8910);
    Command3D1 = button("Command3D1", "&New run", 11055);
    CommandClose = button("CommandClose", "&Cancel", 13200);
    // While a hardware sweep runs, the timer polls the driver for a finished frame every 250 ms.
    // It is started only by startSweepRun.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(250);

    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
    connect(CommandClose, &QPushButton::clicked, this, [this] { CommandClose_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    // This comes last because it needs the chart's and the frame's geometry to be set.
    placeValueLabels();
}

void Form_BandSCanner::resizeEvent(QResizeEvent* event) {
    ToolWindow::resizeEvent(event);
    placeValueLabels();
}

void Form_BandSCanner::placeValueLabels() {
    const int top = SSPanel3->y() + Graph1->y();
    // Each label is centred on its value's y in window coordinates. Its right edge sits 60 twips
    // left of the frame, and "dB" goes one label height plus 2 px above the 100 label.
    const int height = ValueLabels.front()->fontMetrics().height();
    const int right = SSPanel3->x() - twipsToPixels(60);
    int n = 0;
    for (int v = 100; v >= 30; v -= 10)
        ValueLabels[n++]->setGeometry(0, top + Graph1->yOfValue(v) - height / 2, right, height);
    Label12->setGeometry(0, ValueLabels.front()->y() - height - 2, right, height);
}

BandGrid Form_BandSCanner::selectedGrid() const {
    // The buttons are checked in this order. With none checked the grid is Odd.
    if (Option_250Khz->isChecked())
        return BandGrid::Khz250;
    if (Option_All->isChecked())
        return BandGrid::All;
    if (Option_Pares->isChecked())
        return BandGrid::Even;
    return BandGrid::Odd;
}

Form_PrintBandScan& Form_BandSCanner::page() {
    // An existing page has received every write as it happened, so it is returned as is. A new
    // page copies the chart, with the grid laid out so far (none while the design labels stand).
    if (Form_PrintBandScan* page = Form_PrintBandScan::existing())
        return *page;
    Form_PrintBandScan& fresh = Form_PrintBandScan::instance();
    fresh.copyChart(*Graph1, laidOut_);
    return fresh;
}

void Form_BandSCanner::writeLevel(int kHz, std::optional<double> level) {
    // A channel with no cell on the run's grid is skipped. For example, 87.4 MHz on the Odd grid
    // has none.
    const std::optional<ChartCell> cell = cellOf(grid_, kHz);
    if (!cell)
        return;
    band_chart::showLevel(*Graph1, *cell, level);
    if (Form_PrintBandScan* page = Form_PrintBandScan::existing())
        page->showLevel(*cell, level);
}

void Form_BandSCanner::Form_Load() {
    const std::optional<std::string> scan = settings::readFile(ScanFile);
    Graph1->setRow(1);
    Graph1->setColumnCount(5);
    // With no file the cells stay empty from the constructor. Each level read goes to its Odd-grid
    // cell, and a line that is not a number empties the cell.
    if (scan) {
        const auto levels = scanFileLevels(*scan);
        for (int k = 0; k < static_cast<int>(levels.size()); ++k) {
            const ChartCell cell = scanFileCell(k);
            if (levels[k])
                Graph1->setValue(cell.row, cell.column, *levels[k]);
            else
                Graph1->clearValue(cell.row, cell.column);
        }
    }
    StartFrequency = 87.5f;
    EndFrequency = 108.0f;
    // The page outlives earlier scanners: it starts again from this one.
    Form_PrintBandScan::instance().copyChart(*Graph1, laidOut_);
    // The driver is stopped and the unit's version is read into UnitVersion. That version later
    // decides between a hardware sweep and a point run.
    const PumpedCalls::Scope scope(calls());
    Declares::QM_Parar();
    Declares::QM_getHardwareVersion(&UnitVersion);
    panels().formB().cambfre();
}

void Form_BandSCanner::Command3D1_Click() {
    // A demo station never starts or stops a run.
    if (Module1.station().isDemo())
        return;
    // An active timer means a sweep is running and the button reads "Stop". The timer is stopped
    // first so no frame is polled while the stop waits for pending driver calls.
    if (Timer1->isActive()) {
        Timer1->stop();
        // Inside a frame's driver calls the run ends once they have returned.
        calls().stop([this] {
            const PumpedCalls::Scope scope(calls());
            stopSweepRun();
        });
        return;
    }
    // A click while other driver calls are pending is ignored.
    if (calls().busy())
        return;
    const PumpedCalls::Scope scope(calls());
    Declares::QM_Parar();
    if (UnitVersion == ModemLinkVersion) {
        setPaletteColour(SSCommand1, QPalette::ButtonText, QColor(255, 0, 0));
    }
    // The run starts only if the scope still stands after the measuring and its driver calls.
    measureSumAndDifference();
    if (scope.stands())
        startRun();
}

void Form_BandSCanner::measureSumAndDifference() {
    Form_B& tuning = panels().formB();
    tuning.GuardoModo_LmasR_LmenosR();
    tuning.cambfre();
    const std::vector<std::string> lines = settings::readQm40Dat();
    // ScanOffsetLine counts from 1. A shorter file gives an empty offset, which pointRun reads
    // through leadingNumber.
    LevelOffset = lines.size() >= settings::ScanOffsetLine ? lines[settings::ScanOffsetLine - 1] : "";
}

// This runs after the user stops a sweep. Unlike endRunShort, it owes no retune and re-reads the
// offset.
void Form_BandSCanner::stopSweepRun() {
    Declares::QM_Parar();
    measureSumAndDifference();
    setRetuneOwed(false);
    CommandClose->setText("Ok");
    Command3D1->setText("&New Run");
}

void Form_BandSCanner::startRun() {
    // The button reads "Wait" first, so that a click on it from now on counts as a stop request.
    CommandClose->setText("Wait");
    StopRequested = false;
    setRetuneOwed(false);
    Declares::QM_Parar();
    StartFrequency = 87.5f;
    EndFrequency = 108.0f;
    // The grid is fixed here for the whole run; Option_Click puts the buttons back to it while the
    // run goes. The channel step is in MHz: 200 kHz becomes 0.2.
    grid_ = selectedGrid();
    ChannelStep = static_cast<float>(gridLayout(grid_).spacingKHz) / 1000.0f;
    setPan(0);
    clearCharts();
    if (hasHardwareSweep(UnitVersion))
        startSweepRun();
    else
        pointRun();
}

void Form_BandSCanner::clearCharts() {
    band_chart::zeroLevels(*Graph1);
    if (Form_PrintBandScan* page = Form_PrintBandScan::existing())
        page->zeroLevels();
}

void Form_BandSCanner::setPan(int position) {
    // setValue emits valueChanged only on a change, so at the same position the handler is called
    // directly to place the chart anyway.
    if (HScroll1->value() == position)
        HScroll1_Change();
    else
        HScroll1->setValue(position);
}

void Form_BandSCanner::HScroll1_Change() {
    // For example, position 3 puts the chart's left edge at −280 − 2760 = −3040 twips.
    Graph1->move(twipsToPixels(chartLeftTwips(HScroll1->value())), Graph1->y());
}

// The point run measures each channel in turn with QM_Super. Before each channel it checks for a
// stop request or a closing, which can arrive during a driver call. Any nonzero status ends the
// run short.
void Form_BandSCanner::pointRun() {
    const BandGrid grid = grid_;
    const double offset = leadingNumber(LevelOffset);
    const double correction = fieldCorrection();
    std::vector<double> scan;
    int row = 0;
    for (const int kHz : pointRunChannels(grid)) {
        if (StopRequested || calls().closing()) {
            endRunShort();
            return;
        }
        // Every channel from pointRunChannels has a cell, because it was built from a row and
        // column of this grid.
        const ChartCell cell = *cellOf(grid, kHz);
        // The chart pans only when the run enters a new row: rows 11 and 20.
        if (cell.row != row) {
            row = cell.row;
            if (const std::optional<int> pan = pointRunPan(row))
                setPan(*pan);
        }
        float level = 0;
        if (Declares::QM_Super(driverFrequency(kHz), &level) != 0) {
            endRunShort();
            return;
        }
        const double shown = pointRunLevel(level, correction, offset);
        writeLevel(kHz, shown);
        scan.push_back(shown);
    }
    completeRun(scan, grid);
}

// The run ended early or failed, so a retune is owed before the window closes. The button reads
// "Stop" only during a sweep, which is the only case it is reset here.
void Form_BandSCanner::endRunShort() {
    Timer1->stop();
    Declares::QM_Parar();
    setRetuneOwed(true);
    CommandClose->setText("Ok");
    if (Command3D1->text() == "Stop")
        Command3D1->setText("&New Run");
}

void Form_BandSCanner::completeRun(const std::vector<double>& scan, BandGrid grid) {
    Timer1->stop();
    // Only a sweep changed the button's text, so only a sweep sets it back here.
    if (hasHardwareSweep(UnitVersion))
        Command3D1->setText("&New Run");
    CommandClose->setText("Ok");
    // "scan.dat" is read back as the Odd grid: no other grid may write it.
    if (grid == BandGrid::Odd && static_cast<int>(scan.size()) == ScanFileLines)
        settings::replaceFile(ScanFile, scanFileText(scan));
    // A sweep has already stopped the driver at the end of its last frame.
    if (!hasHardwareSweep(UnitVersion))
        Declares::QM_Parar();
    Form_B& tuning = panels().formB();
    tuning.GuardoModo_LR();
    tuning.cambfre();
}

bool Form_BandSCanner::startChunk(int startKHz, int endKHz) {
    // The chunk's end is kept in kHz for the next pass and as MHz in ChunkEnd. For example,
    // 87500–89500 goes to the driver as 875.0 to 895.0, with SweepStep.
    chunkEndKHz_ = endKHz;
    ChunkEnd = static_cast<float>(endKHz) / 1000.0f;
    return Declares::QM_StartEspectro(driverFrequency(startKHz), driverFrequency(endKHz), SweepStep) == 0;
}

void Form_BandSCanner::startSweepRun() {
    // The sweep step is the grid's step in kHz: 250 on the Khz250 grid and 100 on the others.
    SweepStep = static_cast<std::int16_t>(gridLayout(grid_).sweepStepKHz);
    const SweepChunk first = sweepChunks().front();
    if (!startChunk(first.startKHz, first.endKHz) || StopRequested || calls().closing()) {
        endRunShort();
        return;
    }
    Command3D1->setText("Stop");
    Timer1->start();
}

void Form_BandSCanner::Timer1_Timer() {
    // A status of 0 from QM_TramaEspectroRecibida means no frame has arrived yet. The timer tries
    // again on its next tick.
    if (PumpedCalls::turnTaken())
        return;
    if (Declares::QM_TramaEspectroRecibida() == 0)
        return;
    // waitClicked reads FrameBusy to tell whether a frame is being processed.
    const PumpedCalls::Scope scope(calls(), FrameBusy);
    processFrame(scope);
}

void Form_BandSCanner::processFrame(const PumpedCalls::Scope& scope) {
    const BandGrid grid = grid_;
    ChannelStep = static_cast<float>(gridLayout(grid).spacingKHz) / 1000.0f;
    const double correction = fieldCorrection();
    Graph1->setRow(1);
    std::vector<double> scan;
    // Each frame rewrites every channel of the grid from its sweep start up to the chunk's end. A
    // channel the driver does not take, such as 87.4 MHz on the Even grid, or one it fails on,
    // becomes an empty cell and is left out of the scan.
    for (const int kHz : sweepPassChannels(grid, chunkEndKHz_)) {
        float level = 0;
        if (!driverAccepts(kHz) || Declares::QM_GetEspectro(driverFrequency(kHz), &level) != 0) {
            writeLevel(kHz, std::nullopt);
            continue;
        }
        const double shown = shownLevel(level, correction);
        writeLevel(kHz, shown);
        scan.push_back(shown);
    }
    Declares::QM_Parar();

    // Clicks that came while the driver waited end the run here: a Stop
    // once the frame is done.
    const auto stoppedMeanwhile = [&] {
        if (!scope.stands())
            return true;
        if (StopRequested) {
            endRunShort();
            return true;
        }
        return false;
    };
    if (stoppedMeanwhile())
        return;
    // The chunk ending at 108000 is the last one. Its pass covered the whole band, so its scan is
    // the run's result.
    if (chunkEndKHz_ >= BandEndKHz) {
        completeRun(scan, grid);
        return;
    }
    const int start = chunkEndKHz_;
    // The next chunk starts where the last one ended and runs 2 MHz, cut at the band end: 105500
    // becomes 107500, then 107500 becomes 108000.
    const bool started = startChunk(start, std::min(start + 2000, BandEndKHz));
    // Starting the chunk is a driver call, during which new clicks may arrive, so the check is
    // made again.
    if (stoppedMeanwhile())
        return;
    if (!started) {
        endRunShort();
        return;
    }
    // The pan is set after the chunk has started. For example, a chunk ending at 103500 pans to 2.
    if (const std::optional<int> pan = sweepPan(chunkEndKHz_))
        setPan(*pan);
}

void Form_BandSCanner::CommandClose_Click() {
    // During a run the button reads "Wait" and asks for a stop. Otherwise it closes the window.
    if (CommandClose->text() == "Wait") {
        waitClicked();
        return;
    }
    closeWhenStopped();
}

void Form_BandSCanner::waitClicked() {
    // StopRequested is seen by the point run's loop or by the next frame. A sweep with no frame
    // being processed ends at once; otherwise the driver is stopped and the loop or frame ends the
    // run.
    StopRequested = true;
    if (Timer1->isActive() && !FrameBusy)
        endRunShort();
    else
        Declares::QM_Parar();
}

void Form_BandSCanner::stopForClose() {
    if (CommandClose->text() == "Wait")
        waitClicked();
}

void Form_BandSCanner::runOwnClose() {
    const PumpedCalls::Scope scope(calls());
    // A frame that the close cut short left its run on.
    if (CommandClose->text() == "Wait")
        endRunShort();
    retuneIfOwed();
    showMainPanels();
    closeWindow();
}

void Form_BandSCanner::layOutGrid(BandGrid grid) {
    laidOut_ = grid;
    // Every row gets its print label followed by nine blanks. Row 1 is then replaced by the grid's
    // first channel. laidOut_ is kept so that a page made later copies this grid's labels.
    for (int r = 1; r <= BandRows; ++r) {
        Graph1->setRow(r);
        Graph1->setRowLabel(QString::fromStdString(printRowLabel(grid, r) + std::string(9, ' ')));
    }
    Graph1->setRow(1);
    Graph1->setRowLabel(QString::fromStdString(windowRowLabel(grid, 1)));
    Graph1->setColumnCount(gridLayout(grid).columns);
    if (Form_PrintBandScan* page = Form_PrintBandScan::existing())
        page->layOut(grid);
}

void Form_BandSCanner::Option_Click(BandGrid grid) {
    if (calls().busy() || Timer1->isActive()) {
        // The run keeps its grid: the option goes back to it.
        QRadioButton* const buttons[] = {Option_Impares, Option_Pares, Option_250Khz, Option_All};
        buttons[static_cast<int>(grid_)]->setChecked(true);
        return;
    }
    grid_ = grid;
    layOutGrid(grid);
    const PumpedCalls::Scope scope(calls());
    // The new grid's cells are filled from the unit's current levels.
    refill(grid);
}

void Form_BandSCanner::refill(BandGrid grid) {
    // A sweep unit's levels are read from its last spectrum with QM_GetEspectro. Other units
    // measure each channel with QM_Super.
    const bool sweep = hasHardwareSweep(UnitVersion);
    const double correction = fieldCorrection();
    // A unit that measures answers no level request: stop it for the
    // refill, and measure again after.
    if (!sweep)
        Declares::QM_Parar();
    for (const int kHz : refillChannels(grid)) {
        if (calls().closing())
            break;
        float level = 0;
        // A status of 8 stands for a channel the driver does not take, so its cell is emptied. Any
        // nonzero status also empties the cell.
        std::int32_t status = 8;
        if (driverAccepts(kHz))
            status = sweep ? Declares::QM_GetEspectro(driverFrequency(kHz), &level)
                           : Declares::QM_Super(driverFrequency(kHz), &level);
        writeLevel(kHz, status == 0 ? std::optional<double>(shownLevel(level, correction)) : std::nullopt);
    }
    if (!sweep)
        panels().formB().cambfre();
}

void Form_BandSCanner::SSCommand1_Click() {
    // A page is made, with a copy of the chart, if none exists. It is shown with today's date in
    // the user's locale: weekday, day, month name and four-digit year.
    page().showPage(QLocale().toString(QDate::currentDate(), "dddd d, MMMM yyyy"));
}
