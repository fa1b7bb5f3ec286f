// The analyzer under random-order runs: the real driver against the
// simulated unit of hardware 1.5 (levels point by point) and 1.7 (the
// hardware sweep), pressed in any order, at any time, also while a handler
// waits for the unit.
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/presets_file.h"
#include "analyzer/main/splash_window.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/tools/modulation_bandwidth_window.h"
#include "analyzer/tools/tests/random_order/sondrel_files.h"
#include "analyzer/tools/tool_registry.h"
#include "platform/gui/message_box_prompts.h"
#include "platform/gui/picture_button.h"
#include "platform/pump.h"
#include "testing/random_order/acquisition_watch.h"
#include "testing/random_order/acquisition_windows.h"
#include "testing/random_order/campaign.h"
#include "unitsim/testing/calibration_ini.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

using random_order::Phase;
using random_order::steadyNowNs;

// With no window of it shown the program cannot be used: a tool that closed
// has not brought the main panels back.
constexpr std::int64_t LongestWithoutWindowNs = 3'000'000'000;

// The tool panel's frequency-response capture, armed: it reads the unit's response when the pilot triggers
// it. Disarming reads it once more after the lamp has gone out (Form1::responseReadRunning).
bool captureArmed() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* capture = w->findChild<platform::gui::PictureImage*>("Image5");
            capture && capture->parentWidget()->objectName() == "Form_D" && capture->picture() == "OffA")
            return true;
    return false;
}

// The tools that measure, what stops each, and what may start a measurement.
random_order::AcquisitionWindows acquisitionWindows() {
    return {{"FormD1a", "Form_BandSCanner", "frmSpectrumAnalizer", "Form_D1", "Form_NewSpectro"},
            {{"FormD1a", "Command3D1", "Stop"},
             {"FormD1a", "Command3D2", ""},
             {"Form_BandSCanner", "Command3D1", "Stop"},
             {"Form_BandSCanner", "CommandClose", ""},
             {"frmSpectrumAnalizer", "butPause", ""},
             {"frmSpectrumAnalizer", "butPause_BW", ""},
             {"Form_D1", "Command3D2", ""},
             {"Form_NewSpectro", "Command3D2", ""}},
            {{"FormD1a", "Command3D1", "Run"},
             // The design's caption, and the one a run leaves.
             {"Form_BandSCanner", "Command3D1", "&New run"},
             {"Form_BandSCanner", "Command3D1", "&New Run"},
             {"Form_BandSCanner", "Option_Impares", ""},
             {"Form_BandSCanner", "Option_Pares", ""},
             {"Form_BandSCanner", "Option_250Khz", ""},
             {"Form_BandSCanner", "Option_All", ""},
             {"frmSpectrumAnalizer", "butStart", ""},
             {"frmSpectrumAnalizer", "butStart_BW", ""},
             {"frmSpectrumAnalizer", "butSpecMode", ""},
             {"frmEditMeasurement", "PicOk(2)", ""},
             {"Form_NewSpectro", "Command3D1", ""}}};
}

// The windows that open over the hidden main panels, one at a time.
constexpr const char* WindowsOverMainScreen[] = {
    "FormD1a",         "Form_BandSCanner", "frmSpectrumAnalizer", "Form_D4A",         "Form15", "Form_D1",
    "Form_NewSpectro", "Form_Dd3",         "Form_bTuner",         "Form_bSetMemories"};

std::string oneWindowOverMainScreen() {
    std::string shown;
    int count = 0;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && std::find(std::begin(WindowsOverMainScreen), std::end(WindowsOverMainScreen),
                                        w->objectName().toStdString()) != std::end(WindowsOverMainScreen)) {
            shown += " " + w->objectName().toStdString();
            ++count;
        }
    if (count < 2)
        return {};
    return "more than one window over the main screen\nshown at once:" + shown;
}

bool anyWindowShown() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            return true;
    return false;
}

class Sondrel : public random_order::ProgramUnderTest {
public:
    void start(const random_order::TrialPlace& place) override {
        folder_ = place.folder;
        watch_.emplace(place.unitLog, place.unitStartNs);
        setenv("QM40_DRIVER", (place.folder + "/libqm-40.so").c_str(), 1);
        QApplication::setApplicationName("Sondrel");
        prompts_ = std::make_unique<platform::gui::MessageBoxPrompts>();
        registerTools();
        panels_ = std::make_unique<PanelStack>();
        auto* splash = new Form_WaitLoad(*panels_);
        splash->Form_Load();
        splash->show();
    }

    void stepStarting(const random_order::Step& step) override { acquisitions_.stepStarting(step); }
    bool stepDone(const random_order::Step& step, bool performed) override {
        return acquisitions_.stepDone(step, performed);
    }

    // The power switch and the main window's close end the program; a
    // user stays in a tool for a while, and in one that measures mostly
    // starts and stops it; the tool panel's icons open the tools, where
    // the driver is busiest.
    double weight(const random_order::Step& step) const override {
        if (step.window == "PanelStack") {
            if (step.action == random_order::Action::Close || step.control == "Image_Power")
                return 0.1;
            const QWidget* control = random_order::controlOf(step);
            const bool toolIcon = control && control->parentWidget()->objectName() == "Form_D" &&
                                  qobject_cast<const platform::gui::PictureImage*>(control);
            return toolIcon ? 10 : 1;
        }
        if (acquisitions_.startsOrStops(step))
            return 4;
        return random_order::leavesWindow(step) ? 0.5 : 1;
    }

    void finish() override {
        panels_.reset();
        prompts_.reset();
    }

    std::string check(Phase phase) override {
        if (std::string broken = brokenSondrelFile(folder_); !broken.empty())
            return broken;
        if (phase == Phase::Ended || platform::quitRequested())
            return {};
        if (std::string broken =
                watch_->check(acquisitions_.open() || captureArmed() || Form1::responseReadRunning());
            !broken.empty())
            return broken;
        if (std::string broken = measuringBehindRun(); !broken.empty())
            return broken;
        if (std::string broken = oneWindowOverMainScreen(); !broken.empty())
            return broken;
        return windowRule();
    }

private:
    // A stopped modulation-bandwidth window reads "Run": its ticks must have
    // stopped too, even where the driver refuses what they ask and the unit
    // sees nothing.
    static std::string measuringBehindRun() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            const auto* window = dynamic_cast<FormD1a*>(w);
            if (window && window->isVisible() && window->Command3D1->text() == "Run" &&
                window->Timer1->isActive())
                return "a stopped window measures on\nthe modulation-bandwidth window reads \"Run\" "
                       "while its measuring ticks still run";
        }
        return {};
    }

    std::string windowRule() {
        if (anyWindowShown()) {
            withoutWindowSince_.reset();
            return {};
        }
        const std::int64_t now = steadyNowNs();
        if (!withoutWindowSince_)
            withoutWindowSince_ = now;
        if (now - *withoutWindowSince_ < LongestWithoutWindowNs)
            return {};
        std::string windows;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (!w->objectName().isEmpty())
                windows += " " + w->objectName().toStdString() + (w->isMinimized() ? "(minimised)" : "");
        return "no window of the program is shown\nthe main panels did not come back, and nothing else is "
               "open\nthe windows made, all hidden:" +
               windows;
    }

    std::string folder_;
    std::optional<random_order::AcquisitionWatch> watch_;
    random_order::AcquisitionWindows acquisitions_ = acquisitionWindows();
    std::optional<std::int64_t> withoutWindowSince_;
    std::unique_ptr<platform::gui::MessageBoxPrompts> prompts_;
    std::unique_ptr<PanelStack> panels_;
};

const random_order::Registration registration("sondrel", [] { return std::make_unique<Sondrel>(); });

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A station the unit carries (98.5 MHz, preset 5), a half-step frequency and a few others.
std::string presetBlock() {
    std::string block(presets::BlockSize, ' ');
    block = presets::withPreset(block, 1, "CLASICA", "1015");
    block = presets::withPreset(block, 2, "NOTICIAS", "9815");
    block = presets::withPreset(block, 5, "RADIO UNO", "985");
    block = presets::withPreset(block, 9, "ROCK", "1005");
    return block;
}

void prepare(const random_order::TrialPlace& place, bool first) {
    const std::string dir = place.folder + "/";
    if (first) {
        // The driver reads its calibration beside itself: a copy in the folder reads the unit's levels as
        // meant.
        std::filesystem::copy_file(REAL_DRIVER_PATH, dir + "libqm-40.so",
                                   std::filesystem::copy_options::overwrite_existing);
        write(dir + "qm-40.ini", unitsim::testing::calibrationIni());
        write(dir + "qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
        write(dir + "Qm-res.dat", "0\r\n0\r\n0\r\n");
        write(dir + "virtual.dat", presetBlock());
    }
    write(dir + "serial.ini", "[devices]\r\nCOM2=" + place.unitDevice + "\r\n");
}

random_order::TrialCase onHardware(const std::string& version) {
    return random_order::onStreamingUnit("sondrel", version, prepare);
}

TEST(RandomOrder, SondrelOnHardware15) {
    random_order::expectNothingBreaks(onHardware("1.5"), random_order::SecondsInTests::SondrelOnEachHardware);
}

TEST(RandomOrder, SondrelOnHardware17) {
    random_order::expectNothingBreaks(onHardware("1.7"), random_order::SecondsInTests::SondrelOnEachHardware);
}

} // namespace
