#pragma once
// The band scanner: the field intensity of every channel of the FM band on
// one of four channel grids, as a bar chart of 21 rows, one a whole MHz. A
// unit with the hardware sweep is swept in 2 MHz chunks polled by a timer;
// any other unit is measured channel by channel inside the New Run click.
// The last completed Odd scan is kept in "scan.dat".
#include "analyzer/tools/band_grid.h"
#include "analyzer/tools/tool_window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform::gui {
class ChartControl;
}
class Form_PrintBandScan;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

class Form_BandSCanner : public ToolWindow {
public:
    explicit Form_BandSCanner(PanelStack& panels);

    void Form_Load();
    void Command3D1_Click();
    void CommandClose_Click();
    void HScroll1_Change();
    void Timer1_Timer();
    void SSCommand1_Click();
    // The four grid options: re-lay both charts and refill every cell.
    void Option_Click(BandGrid grid);

    // The grid whose option is on.
    BandGrid selectedGrid() const;

    QLabel* Label9;
    QWidget* SSPanel3;
    platform::gui::ChartControl* Graph1;
    std::vector<QLabel*> ValueLabels; // Label1 ("100") .. Label8 ("30")
    QLabel* Label12;
    QScrollBar* HScroll1;
    QLabel* Label_Channels;
    QRadioButton* Option_Impares;
    QRadioButton* Option_Pares;
    QRadioButton* Option_250Khz;
    QRadioButton* Option_All;
    QPushButton* Command3D1;
    QPushButton* CommandClose;
    QPushButton* SSCommand1;
    QTimer* Timer1;

    float UnitVersion = 0;
    float StartFrequency = 0;
    float EndFrequency = 0;
    float ChannelStep = 0;
    float ChunkEnd = 0;
    std::int16_t SweepStep = 0;
    std::string LevelOffset;
    bool StopRequested = false;
    bool FrameBusy = false;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A run ended as "Wait" ends it.
    void stopForClose() override;
    // The close of CommandClose not reading "Wait": the unit left stopped
    // by a run that ended short measures again.
    void runOwnClose() override;
    // The print page, made anew with this window's chart and legend when
    // there is none. Each chart write goes to the page's chart too, while
    // there is a page.
    Form_PrintBandScan& page();
    void writeLevel(int kHz, std::optional<double> level);
    void layOutGrid(BandGrid grid);
    void refill(BandGrid grid);
    void clearCharts();
    void setPan(int position);

    // Every New Run click: L+R/L-R measuring again, and the band-scan
    // offset read.
    void measureSumAndDifference();
    void startRun();
    void pointRun();
    void startSweepRun();
    bool startChunk(int startKHz, int endKHz);
    void processFrame(const PumpedCalls::Scope& scope);
    void stopSweepRun();
    // A run that ends short: the unit stays stopped until the close retunes.
    void endRunShort();
    void completeRun(const std::vector<double>& scan, BandGrid grid);

    void placeValueLabels();
    // CommandClose reading "Wait": the run asked to stop.
    void waitClicked();

    BandGrid grid_ = BandGrid::Odd;
    // The grid an option laid out; none while the design layout stands.
    std::optional<BandGrid> laidOut_;
    int chunkEndKHz_ = 0;
};
