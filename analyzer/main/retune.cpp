// The retune of the tuning panel: cambfre and the change of the tuning
// position, built from four blocks (select the frequency, load its stored
// results, restart measuring, refresh the panels).
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/level_bar.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/startup_log.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/stored_results.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/main/tuning_wait_notice.h"
#include "platform/gui/picture_button.h"

#include <QScrollBar>
#include <QTimer>

namespace {

// The switches of "qm-40.dat" a retune passes, and their values when a line
// is not a number.
struct Qm40Switches {
    // Each switch comes from its own line of "qm-40.dat". switchesOf gives the fallback value used
    // for each line.
    std::int32_t dailyLog;
    std::int32_t average;
    std::int32_t stereoMode;
};

Qm40Switches switchesOf(const std::vector<std::string>& lines) {
    return Qm40Switches{retune::switchOf(lines[settings::DailyLogLine - 1], 0),
                        retune::switchOf(lines[settings::AverageLine - 1], 1),
                        retune::switchOf(lines[settings::StereoModeLine - 1], 0)};
}

} // namespace

// Outside a retune this returns false and the caller goes ahead. During one, runDeferred is queued
// only for the first request, so it runs once afterwards. A recorded Change is never replaced:
// Cambfre then Change gives Change, and Change then Cambfre also gives Change.
bool Form_B::deferWhileRetuning(Request request) {
    if (!retuning_)
        return false;
    if (deferred_ == Request::None)
        retunes_.afterCalls([this] { runDeferred(); });
    if (deferred_ != Request::Change)
        deferred_ = request;
    qCInfo(lcStartup) << "retune asked for during a retune: it follows";
    return true;
}

// deferred_ is cleared before the rerun starts. That rerun opens a retune of its own, and a
// request arriving during it must be queued again rather than lost.
void Form_B::runDeferred() {
    const Request request = deferred_;
    deferred_ = Request::None;
    if (request == Request::Change)
        HScroll1_Change();
    else if (request == Request::Cambfre)
        cambfre();
}

// The scroll value is offset by 875. A value of 205 gives 1080, or 1080.5 when the station has the
// half step.
void Form_B::selectFrequency() {
    TunedFrequency = HScroll1->value() + 875;
    if (Module1.station().hasHalfStep())
        TunedFrequency += 0.5;
}

// The stored results are read from the file named after TunedFrequency, so selectFrequency must
// run first. The five fields are overwritten even when the file is missing, in which case
// storedResultsOf is given no text.
void Form_B::loadStoredResults() {
    const retune::StoredResults stored =
        retune::storedResultsOf(settings::readFile(retune::frequencyFileName(TunedFrequency)));
    StationRecord& station = Module1.station();
    station.NoiseLeft = stored.noiseLeft;
    station.NoiseRight = stored.noiseRight;
    station.SeparationLeft = stored.separationLeft;
    station.SeparationRight = stored.separationRight;
    station.Distortion = stored.distortion;
}

// The refresh timers stop before the driver is touched and restart only after the record is
// updated. This keeps them from reading a half-changed state. A demo station skips the driver
// calls but still gets its new frequency and restarted timers.
void Form_B::restartMeasuring(std::int32_t average, std::int32_t stereoMode, std::int32_t reference,
                              std::int32_t dailyLog) {
    Form1& top = stack().form1();
    top.stopRefreshTimers();
    Timer2->stop();
    Timer3->stop();
    StationRecord& station = Module1.station();
    if (!station.isDemo()) {
        const bool hide = HideDuringRetune == flag::On;
        if (hide)
            this->hide();
        // The driver is stopped before it is restarted at the new frequency. HideDuringRetune is
        // cleared once it has been used, so only one retune hides the panel.
        Declares::QM_Parar();
        Declares::QM_Normal(static_cast<float>(TunedFrequency), average, stereoMode, reference, dailyLog);
        if (hide) {
            showPanel();
            HideDuringRetune = flag::Off;
        }
    }
    station.Frequency = numberText(TunedFrequency);
    station.ModulationText = flag::Off;
    top.startRefreshTimers();
    Timer2->start();
    Timer3->start();
}

// This runs after restartMeasuring, so every panel redraws from the station fields just loaded and
// the new frequency text.
void Form_B::refreshPanels() {
    PanelStack& panels = stack();
    Command13();
    panels.formD().spect();
    panels.formD().respo();
    panels.form1().RefrescoIntensidadDeCampo();
    panels.formC().Command4();
    panels.formC().Command6();
    panels.form1().DrawMultyPath();
}

// Unlike HScroll1_Change, this leaves the pilot capture, the preset marks and the first-tune setup
// alone. It only reselects the frequency, reloads the stored results and restarts measuring.
void Form_B::cambfre() {
    // The program's close switches the unit off next: a retune would only be stopped again.
    if (stack().closeAsked() || deferWhileRetuning(Request::Cambfre))
        return;
    // A button that talks to the driver waits until the retune is done.
    const PumpedCalls::Scope scope(retunes_, retuning_);
    selectFrequency();
    // The capture switch is read from the first line of "Qm-res.dat", with 0 when that line is not
    // a number.
    const std::int32_t reference = retune::switchOf(settings::readPilotReference().captured, 0);
    loadStoredResults();
    const Qm40Switches switches = switchesOf(settings::readQm40Dat());
    restartMeasuring(switches.average, switches.stereoMode, reference, switches.dailyLog);
    refreshPanels();
}

// When the position differs, only the scroll bar is moved, and this method starts no retune
// itself. At the same position the half step decides: for whole 1000 on a half-step station,
// 1000.5 differs from a TunedFrequency of 1000, so the tune is marked manual.
void Form_B::tuneTo(int whole) {
    const int position = whole - 875;
    if (HScroll1->value() != position) {
        HScroll1->setValue(position);
        return;
    }
    // At the same position only the half step can move off the recalled preset.
    if (whole + (Module1.station().hasHalfStep() ? 0.5 : 0.0) != TunedFrequency)
        markManualTune();
    cambfre();
}

// This clears the preset name shown on the panel and in the station record, sets the no-preset
// mark, and sets ManualTuneFlag.
void Form_B::markManualTune() {
    RadioNameText.clear();
    // The print headers name the station from the record: no name may stay
    // with a frequency that is not its preset's.
    Module1.station().StationName.clear();
    Command1();
    PresetDisplayMark = flag::NoPreset;
    Command5();
    ManualTuneFlag = 1;
}

// ResetCaptureOnChange and ChangedSinceRecall both act once. A value of 0 spares only the next
// change, and each is set back to 1 afterwards. When the capture is reset, reference becomes 0, so
// the lamp is not lit again just below.
void Form_B::HScroll1_Change() {
    if (deferWhileRetuning(Request::Change))
        return;
    const PumpedCalls::Scope scope(retunes_, retuning_);
    StationRecord& station = Module1.station();
    Form_D& tools = stack().formD();
    selectFrequency();
    std::int32_t reference = retune::switchOf(settings::readPilotReference().captured, 0);
    if (ResetCaptureOnChange == 1) {
        tools.showCaptureLamp(false);
        station.disarmCapture();
        settings::replaceFile(settings::QmResFile, settings::idlePilotReferenceText());
        reference = 0;
    }
    // Only on the first tune, each audio bar gets 61 segments, at positions 50, 95, and so on up
    // to 5 + 45 × 61 = 2750.
    if (FirstTuneDone == 0) {
        for (int i = 1; i <= 61; ++i) {
            LineAudL->addSegment(5 + 45 * i);
            LineAudR->addSegment(5 + 45 * i);
        }
    }
    if (reference == 1) {
        station.armCapture();
        tools.showCaptureLamp(true);
    }
    ResetCaptureOnChange = 1;
    if (ChangedSinceRecall == 1)
        markManualTune();
    ChangedSinceRecall = 1;
    loadStoredResults();
    Qm40Switches switches = switchesOf(settings::readQm40Dat());
    // The first tune always starts in stereo mode 0. The local switch is forced to 0 even if
    // rewriting "qm-40.dat" fails.
    if (FirstTuneDone == 0 && switches.stereoMode == 1) {
        settings::rewriteQm40Dat({{settings::StereoModeLine, settings::switchText(false)}});
        switches.stereoMode = 0;
    }
    restartMeasuring(switches.average, switches.stereoMode, reference, switches.dailyLog);
    refreshPanels();
    // Form3 is hidden only once the first tune has fully finished, after the panels have been
    // refreshed.
    if (FirstTuneDone == 0) {
        stack().form3().hide();
        FirstTuneDone = 1;
        qCInfo(lcStartup) << "first tune done at" << station.Frequency.c_str();
    }
}
