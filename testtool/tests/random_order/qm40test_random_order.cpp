// The bench test tool under random-order runs: its dialog with the driver
// library against the simulated unit, every command pressed in any order,
// also while another waits for the unit.
#include "platform/gui/message_box_prompts.h"
#include "testing/random_order/acquisition_watch.h"
#include "testing/random_order/acquisition_windows.h"
#include "testing/random_order/campaign.h"
#include "testing/random_order/whole_files.h"
#include "testtool/bench_tool_app.h"
#include "unitsim/testing/calibration_ini.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

using random_order::Phase;

class QM40test : public random_order::ProgramUnderTest {
public:
    std::unique_ptr<QApplication> makeApplication(int& argc, char** argv) override {
        auto app = std::make_unique<QM40testApp>(argc, argv);
        app_ = app.get();
        return app;
    }

    void start(const random_order::TrialPlace& place) override {
        folder_ = place.folder;
        watch_.emplace(place.unitLog, place.unitStartNs);
        prompts_ = std::make_unique<platform::gui::MessageBoxPrompts>();
        app_->InitMainWindow();
    }

    void finish() override { prompts_.reset(); }

    void stepStarting(const random_order::Step& step) override { commands_.stepStarting(step); }
    bool stepDone(const random_order::Step& step, bool performed) override {
        return commands_.stepDone(step, performed);
    }

    // Closing the dialog ends the program.
    double weight(const random_order::Step& step) const override {
        return random_order::leavesWindow(step) ? 0.1 : 1;
    }

    std::string check(Phase phase) override {
        if (std::string broken = random_order::brokenFile(folder_, {random_order::frequencyFileRule()});
            !broken.empty())
            return broken;
        if (phase == Phase::Ended)
            return {};
        return watch_->check(commands_.open());
    }

private:
    // The dialog is the acquisition window: after its Stop or Abort has been
    // answered, and no level, sweep or frequency response pressed since,
    // the unit is left alone.
    random_order::AcquisitionWindows commands_{
        {"TSDIDecFrame"},
        {{"TSDIDecFrame", "123", ""}, {"TSDIDecFrame", "136", ""}},
        {{"TSDIDecFrame", "124", ""}, {"TSDIDecFrame", "216", ""}, {"TSDIDecFrame", "177", ""}}};
    QM40testApp* app_ = nullptr;
    std::string folder_;
    std::optional<random_order::AcquisitionWatch> watch_;
    std::unique_ptr<platform::gui::MessageBoxPrompts> prompts_;
};

const random_order::Registration registration("qm40test", [] { return std::make_unique<QM40test>(); });

void prepare(const random_order::TrialPlace& place, bool first) {
    if (first)
        std::ofstream(place.folder + "/qm-40.ini", std::ios::binary) << unitsim::testing::calibrationIni();
    std::ofstream(place.folder + "/serial.ini", std::ios::binary)
        << "[devices]\r\nCOM2=" + place.unitDevice + "\r\n";
}

// Spectrum sweeps point by point on hardware 1.5 and by the unit's own sweep on 1.7.
random_order::TrialCase onHardware(const std::string& version) {
    return random_order::onStreamingUnit("qm40test", version, prepare);
}

TEST(RandomOrder, Qm40testOnHardware15) {
    random_order::expectNothingBreaks(onHardware("1.5"),
                                      random_order::SecondsInTests::Qm40testOnEachHardware);
}

TEST(RandomOrder, Qm40testOnHardware17) {
    random_order::expectNothingBreaks(onHardware("1.7"),
                                      random_order::SecondsInTests::Qm40testOnEachHardware);
}

} // namespace
