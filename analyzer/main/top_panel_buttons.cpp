// The top panel's title-strip buttons, its about box and the dragging of
// the main screen by its background picture.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"
#include "platform/gui/window_drag.h"
#include "platform/prompt.h"
#include "platform/pump.h"

#include <QTimer>

namespace {

// A number as Str writes it: a blank in place of the sign of a number that
// is not negative.
std::string signedText(float value) {
    // A value of 0 or more gets a leading blank, so " 4.5" and "-1.2" line up in the version box.
    return (value < 0.0f ? "" : " ") + numberText(value);
}

} // namespace

void Form1::keepCorrectionLine(const std::string& text) {
    CorrectionLineText = text;
}

void Form1::rewriteSettingsLine(int line, const std::string& value) {
    CorrectionLineText = settings::readQm40Dat()[settings::FieldCorrectionLine - 1];
    settings::rewriteQm40Dat({{line, value}, {settings::FieldCorrectionLine, CorrectionLineText}});
}

void Form1::Image_Average_MouseDown() {
    // The picture change, the settings write and the retune all wait until no handler is inside a
    // driver call. Unlike the peak button, averaging also calls QM_Parar before the retune through
    // cambfre.
    stack().calls().whenFree([this] {
        Image_Average->setPicture("msA");
        Image6->setPicture("PeakN");
        rewriteSettingsLine(settings::AverageLine, settings::switchText(true));
        Declares::QM_Parar();
        stack().formB().cambfre();
    });
}

void Form1::Image6_MouseDown() {
    stack().calls().whenFree([this] {
        Image6->setPicture("PeakA");
        Image_Average->setPicture("msN");
        rewriteSettingsLine(settings::AverageLine, settings::switchText(false));
        stack().formB().cambfre();
    });
}

void Form1::Image7_MouseDown() {
    Image7->setPicture("MinA");
}

void Form1::Image7_MouseUp() {
    Image7->setPicture("MinN");
    Command9();
}

void Form1::Command9() {
    // Set before minimising so that Form_Resize ignores the resulting resize instead of restacking
    // the hidden panels.
    ResizeState = 1;
    stack().formB().hide();
    stack().formC().hide();
    stack().formD().hide();
    stack().setWindowState(stack().windowState() | Qt::WindowMinimized);
}

void Form1::Image_Power_MouseDown() {
    Image_Power->setPicture("PowerA");
}

void Form1::Image_Power_MouseUp() {
    stack().calls().whenFree([this] {
        // poweredOff_ makes a second press, queued before the quit takes effect, do nothing.
        if (poweredOff_)
            return;
        poweredOff_ = true;
        // The timers stop before QM_Parar and QM_Terminate, so no refresh tick calls the driver
        // during shutdown. The current preset number is saved in between.
        Timer1->stop();
        Timer4->stop();
        Timer5->stop();
        Declares::QM_Parar();
        rewriteSettingsLine(settings::PresetLine, Module1.station().PresetNumber);
        Declares::QM_Terminate();
        platform::requestQuit(0);
    });
}

void Form1::Picture3_DblClick() {
    stack().calls().whenFree([this] {
        Declares::QM_getHardwareVersion(&Module1.HardwareVersion);
        float driverVersion = 0.0f;
        Declares::QM_getDriverVersion(&driverVersion);
        // The three lines are separated by "\r". Both versions are read afresh from the driver on
        // every double click.
        const std::string text = "Software Version: 4.5\rDriver Version: " + signedText(driverVersion) +
                                 "\rHardware Version: " + signedText(Module1.HardwareVersion);
        // The refreshes go on while the box is up.
        QTimer::singleShot(0, this,
                           [text] { platform::MessageBox(text, Module1.TitleText, platform::Buttons::Ok); });
    });
}

void Form1::Picture3_MouseMove(int button, int, int x, int y) {
    using platform::gui::twipsPoint;
    // A button value of 0 (no button) only records the grab point, and 1 (left alone) moves the
    // window. Any other combination is ignored.
    if (button == 0)
        Picture3Drag->remember(twipsPoint(x, y));
    else if (button == 1)
        Picture3Drag->dragTo(twipsPoint(x, y));
}

void Form1::SSbAMmode_Click() {}
