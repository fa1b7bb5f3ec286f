// The frequency-response capture: the tool panel's switch that arms and
// disarms it, the read from the unit that ends it, and the loading of the
// stored response into both charts on every retune.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/frequency_response.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/response_chart_window.h"
#include "analyzer/main/response_print_page.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/picture_button.h"

namespace {

// The driver's waits run the timers: a trigger that comes while a read
// runs starts nothing.
bool readRunning = false;

} // namespace

bool Form1::responseReadRunning() {
    return readRunning;
}

void Form1::respolee() {
    if (readRunning)
        return;
    // The program's waiting actions (a tool's opening, the keypad) wait
    // for the read.
    const PumpedCalls::Scope read(stack().calls(), readRunning);
    StationRecord& station = Module1.station();
    // A station recalled inside the read's driver calls moves the program
    // on, not the read: it is kept on the frequency it was made on.
    const std::string frequency = station.Frequency;
    Declares::DataOutputs data{};
    Declares::QM_Data(data);
    Declares::QM_Parar();
    Declares::ResponseOutputs outputs{};
    Declares::QM_RespFrecuencia(outputs);
    Declares::QM_Parar();
    const bool retunedMeanwhile = station.Frequency != frequency;
    Form_B& tuning = stack().formB();
    const response::Points points = response::pointsOf(outputs);
    if (response::pointCount(points) == 0) {
        // Stopped, the unit's last values would show the trigger on every
        // tick: measure again, still armed.
        if (station.captureArmed() || retunedMeanwhile)
            tuning.cambfre();
        return;
    }
    Form_D& tools = stack().formD();
    // The charts show the station tuned now.
    if (!retunedMeanwhile)
        tools.fillCharts(points);
    settings::replaceFile(response::responseFileName(frequency), response::responseFileText(points));
    tools.showCaptureLamp(false);
    station.disarmCapture();
    settings::replaceFile(settings::QmResFile, settings::idlePilotReferenceText());
    tuning.cambfre();
}

void Form_D::showCaptureLamp(bool armed) {
    Image5->setPicture(armed ? "OffA" : "OffN");
}

void Form_D::Image5_MouseUp() {
    // Inside another handler's driver call it waits for that call to end.
    stack().calls().whenFree([this] { toggleCapture(); });
}

void Form_D::toggleCapture() {
    load();
    Declares::DataOutputs data{};
    Declares::QM_Data(data);
    const float pilotError = data[Declares::OutputPilotError];
    const float pilotLevel = data[Declares::OutputPilotLevel];
    StationRecord& station = Module1.station();
    Form_B& tuning = stack().formB();
    // The lamp's picture is the switch's state.
    if (Image5->picture() == "OffA") {
        showCaptureLamp(false);
        station.disarmCapture();
        settings::replaceFile(settings::QmResFile, settings::idlePilotReferenceText());
        stack().form1().respolee();
    } else {
        const std::vector<std::string> lines = settings::readQm40Dat();
        if (settings::switchOn(lines[settings::StereoModeLine - 1])) {
            tuning.GuardoModo_LR();
            Declares::QM_Parar();
            tuning.cambfre();
        }
        showCaptureLamp(true);
        station.armCapture();
        settings::replaceFile(settings::QmResFile, settings::armedPilotReferenceText(pilotError, pilotLevel));
    }
    tuning.cambfre();
}

void Form_D::fillCharts(const response::Points& points) {
    PanelStack& panels = stack();
    panels.formDd3().fillChart(points);
    panels.form7().fillChart(points);
}

void Form_D::respo() {
    load();
    const auto points =
        response::responseFileOf(settings::readFile(response::responseFileName(Module1.station().Frequency)));
    if (!points || response::pointCount(*points) == 0) {
        resborra();
        return;
    }
    fillCharts(*points);
}

void Form_D::resborra() {
    PanelStack& panels = stack();
    panels.formDd3().resetChart();
    panels.form7().resetChart();
}
