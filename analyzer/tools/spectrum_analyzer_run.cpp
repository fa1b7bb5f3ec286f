// The spectrum analyzer's sweep run (frmSpectrumAnalizer): Start and Pause,
// the unit's own sweep read at each tick, the point-by-point loop, and each
// completed sweep counted into the session.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/graph_plotter.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/tools/session_info.h"
#include "analyzer/tools/session_store.h"
#include "analyzer/tools/spectrum_analyzer_window.h"
#include "analyzer/tools/sweep_plots.h"
#include "analyzer/tools/tool_helpers.h"
#include "analyzer/tools/zoom_view.h"
#include "driver/hardware_version.h"
#include "platform/gui/picture_button.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <climits>
#include <string_view>

namespace {

// A Start asked for while the window's handlers are inside driver calls waits here, once.
constexpr std::string_view StartSlot = "Start";

} // namespace

void frmSpectrumAnalizer::butStart_Click() {
    if (calls().closing())
        return;
    // Not acquiring, but inside driver calls (a Pause's or a loop's retune,
    // a Start setting up): the Start follows once they have returned, unless
    // a Pause comes first.
    if (!store().AcquiringFlag && calls().busy()) {
        calls().whenFree([this] { butStart_Click(); }, StartSlot);
        return;
    }
    // One sweep at a time: a Start while a sweep runs would nest a second loop.
    if (acquiring())
        return;
    const SweepRange range =
        sweepRangeOf(store().MeasurementHeader.StartMHz, store().MeasurementHeader.StopMHz);
    if (range.empty()) {
        refuseEmptyRange();
        return;
    }
    const PumpedCalls::Scope scope(calls());
    // A Pause or a close inside these calls ends the Start where it is,
    // with the unit measuring again (a close retunes it itself).
    const auto cut = [&](bool unitStopped) {
        if (scope.stands())
            return false;
        if (unitStopped && !calls().closing())
            panels().formB().cambfre();
        return true;
    };
    showAcquiringButtons();
    Declares::QM_Parar();
    if (cut(true))
        return;
    Form_B& tuning = panels().formB();
    tuning.GuardoModo_LR();
    tuning.cambfre();
    if (cut(false))
        return;
    Declares::QM_Parar();
    if (cut(true))
        return;
    range_ = range;
    SweepStartMHz = range.startMHz;
    SweepStopMHz = range.stopMHz;
    if (hasHardwareSweep(SpecHardwareVersion)) {
        Declares::QM_StartEspectro(SweepStartMHz * 10, SweepStopMHz * 10, SweepStepKHz);
        if (cut(true))
            return;
        store().AcquiringFlag = true;
        Timer1->start();
        return;
    }
    butSpecMode->setText(CaptionZoom);
    butSpecMode_Click();
    store().CountAcquisition();
}

void frmSpectrumAnalizer::blinkStart(StartBlink blink) {
    const bool colourShown = butStart->isHidden();
    butStart->setVisible(colourShown);
    if (blink == StartBlink::WithGrey)
        butStart_BW->setVisible(!colourShown);
}

void frmSpectrumAnalizer::takePoint(int i, float raw, double correction, bool drawn, SweepLevels& sweep) {
    const int level = pointLevel(raw, correction);
    if (drawn && SpecGraph)
        drawZoomBar(*SpecGraph, {i + 1, 100 - level});
    sweep.add(level);
}

void frmSpectrumAnalizer::countSweep(const SweepRange& range, const SweepLevels& sweep,
                                     bool redrawProbability) {
    SpectralDensity& s = store();
    for (std::size_t k = 0; k < sweep.levels.size(); ++k)
        s.AddDensityPoint(range.iStart + static_cast<int>(k), sweep.levels[k]);
    toggleCountColour();
    auto& count = s.MeasurementHeader.Acquisitions;
    if (count < INT32_MAX)
        ++count;
    MeasurementAquisitonsField->setText(QString::fromStdString(acquisitionsText(count)));
    if (redrawProbability)
        ShowSpectrum_3D();
    s.writeSessionSpectrum(range.iStop, SweepStepKHz, range.startMHz, sweep.text);
    s.SaveSession(s.CurrentSessionName);
}

void frmSpectrumAnalizer::Timer1_Timer() {
    blinkStart(StartBlink::WithGrey);
    // SweepBusy is set while a tick of this window holds the turn.
    if (PumpedCalls::turnTaken() || Declares::QM_TramaEspectroRecibida() == 0)
        return;
    const PumpedCalls::Scope scope(calls(), SweepBusy);
    const SweepRange range = range_;
    const double correction = leadingNumber(Module1.station().FieldCorrection);
    SweepLevels sweep;
    const bool zoom = zoomViewShown();
    if (zoom) {
        SpecGraph = std::make_unique<Class1>();
        plotOnZoom(*SpecGraph, ZoomColumns);
        SpecGraph->GraphInit();
    }
    float raw = 0;
    for (int i = range.iStart; i <= range.iStop; ++i) {
        Declares::QM_GetEspectro(pointFrequency(i, SweepStepKHz), &raw);
        takePoint(i, raw, correction, zoom, sweep);
    }
    // A Pause or close during the reads drops the sweep.
    if (store().AcquiringFlag && scope.stands())
        countSweep(range, sweep, !zoomViewShown());
    SpecGraph.reset();
}

void frmSpectrumAnalizer::runScanOld() {
    if (loopRunning_ || calls().closing())
        return;
    SpecGraph = std::make_unique<Class1>();
    if (Module1.station().isDemo()) {
        show();
        raise();
        return;
    }
    const PumpedCalls::Scope scope(calls(), loopRunning_);
    Declares::QM_Parar();
    const SweepRange range = range_;
    plotOnZoom(*SpecGraph, ZoomColumns);
    SpecGraph->GraphInit();
    show();
    SpecGraph->GraphClean();
    const double correction = leadingNumber(Module1.station().FieldCorrection);
    SweepLevels sweep;
    float raw = 0;
    while (store().AcquiringFlag) {
        sweep.clear();
        bool complete = true;
        for (int i = range.iStart; i <= range.iStop; ++i) {
            const std::int32_t status = Declares::QM_Super(pointFrequency(i, SweepStepKHz), &raw);
            takePoint(i, raw, correction, true, sweep);
            if (!store().AcquiringFlag) {
                complete = false;
                break;
            }
            blinkStart(StartBlink::Alone);
            // A refused call returns at once: let Pause be seen.
            if (status != 0)
                QCoreApplication::processEvents();
        }
        if (!complete)
            break;
        countSweep(range, sweep, true);
        QCoreApplication::processEvents();
    }
    if (!calls().closing())
        panels().formB().cambfre();
    SpecGraph.reset();
}

void frmSpectrumAnalizer::butPause_Click() {
    showBusyPointer();
    showPausedButtons();
    store().StopAcquiring();
    calls().stop();
    const PumpedCalls::Scope scope(calls());
    if (Timer1->isActive()) {
        Timer1->stop();
        Declares::QM_Parar();
        panels().formB().cambfre();
    }
    restorePointer();
}
