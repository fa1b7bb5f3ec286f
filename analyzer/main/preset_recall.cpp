// Preset recall and the stereo modes of the tuning panel.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/presets_file.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/picture_button.h"

#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

// A preset number as an index; anything past the 16 presets counts as the
// one after the last, so the next one is the first.
int presetIndexOf(const std::string& text) {
    return static_cast<int>(std::clamp(std::trunc(leadingNumber(text)), -1.0, 17.0));
}

int wrapped(int index) {
    if (index > presets::PresetCount)
        return 1;
    if (index < 1)
        return presets::PresetCount;
    return index;
}

bool holdsPreset(const std::string& block, int index) {
    return presets::presetFrequencyOf(presets::presetSlotOf(block, index).field).has_value();
}

} // namespace

void Form_B::Command9() {
    const presets::PresetSlot slot = presets::presetSlotOf(presets::readPresetBlock(), PresetIndex);
    const std::optional<presets::PresetFrequency> frequency = presets::presetFrequencyOf(slot.field);
    if (!frequency)
        return;
    StationRecord& station = Module1.station();
    RadioNameText = slot.name;
    TunedFrequency = frequency->whole;
    if (frequency->half) {
        station.setHalfStep(true);
        station.FrequencyText = numberText(TunedFrequency + 0.5);
    } else {
        station.setHalfStep(false);
        station.FrequencyText = slot.field;
    }
    station.StationName = RadioNameText;
    ChangedSinceRecall = 0;
    const int position = frequency->whole - 875;
    if (HScroll1->value() != position) {
        HScroll1->setValue(position);
    } else if (FirstTuneDone != 0) {
        cambfre();
        // No change of position follows for the recall to absorb: the next one is manual.
        ChangedSinceRecall = 1;
    } else {
        // 87.5 MHz at start-up: the position does not move, yet the first
        // tune's work must run.
        HScroll1_Change();
    }
    Command1();
}

void Form_B::Command11() {
    PresetIndex = presetIndexOf(Module1.station().PresetNumber);
    ManualTuneFlag = 0;
    // The recalled preset is the tuned station now, also when none was found at start-up.
    if (holdsPreset(presets::readPresetBlock(), PresetIndex))
        PresetDisplayMark.clear();
    Command5();
    Command9();
}

void Form_B::InicioForm() {
    if (!loaded_)
        Form_Load();
    // Only the first resizes start the recall; one already under way or done
    // is not started again.
    if (FirstTuneDone != 0 || retuning_)
        return;
    Command13();
    SSCommand1_Click();
}

void Form_B::SSCommand1_Click() {
    StationRecord& station = Module1.station();
    if (station.TunerModeSet == flag::On) {
        station.TunerModeSet = flag::TunerModeTaken;
        PresetIndex = presetIndexOf(station.PresetNumber);
    }
    if (PresetIndex < 0) {
        PresetIndex = 0;
        station.PresetNumber = std::to_string(PresetIndex);
    }
    stepPreset(1);
}

void Form_B::SSCommand2_Click() {
    stepPreset(-1);
}

void Form_B::stepPreset(int step) {
    StationRecord& station = Module1.station();
    HideDuringRetune = flag::On;
    ManualTuneFlag = 0;
    // After a manual tune the current preset is recalled again first.
    const bool recallCurrent = PresetDisplayMark == flag::NoPreset;
    PresetDisplayMark.clear();
    const std::string block = presets::readPresetBlock();
    int index = PresetIndex;
    bool found = recallCurrent && holdsPreset(block, index);
    for (int tried = 0; !found && tried < presets::PresetCount; ++tried) {
        index = wrapped(index + step);
        found = holdsPreset(block, index);
    }
    if (!found) {
        PresetDisplayMark = flag::NoPreset;
        if (FirstTuneDone == 0)
            HScroll1_Change();
        else
            cambfre();
        Command5();
        return;
    }
    if (index != PresetIndex) {
        PresetIndex = index;
        station.PresetNumber = std::to_string(index);
    }
    Command9();
    Command5();
}

void Form_B::showStereoMode(bool sumAndDifference) {
    if (sumAndDifference) {
        Image2->setPicture("LRA");
        Image1->setPicture("LyRN");
    } else {
        Image1->setPicture("LyRA");
        Image2->setPicture("LRN");
    }
}

void Form_B::GuardoModo_LR() {
    showStereoMode(false);
    settings::rewriteQm40Dat({{settings::StereoModeLine, settings::switchText(false)}});
}

void Form_B::GuardoModo_LmasR_LmenosR() {
    showStereoMode(true);
    settings::rewriteQm40Dat({{settings::StereoModeLine, settings::switchText(true)}});
}

void Form_B::Image1_MouseDown() {
    // Pressed while another handler waits for the driver: it follows.
    stack().calls().whenFree([this] {
        GuardoModo_LR();
        selectStereoMode();
    });
}

void Form_B::Image2_MouseDown() {
    stack().calls().whenFree([this] {
        GuardoModo_LmasR_LmenosR();
        selectStereoMode();
    });
}

void Form_B::selectStereoMode() {
    Declares::QM_Parar();
    cambfre();
}
