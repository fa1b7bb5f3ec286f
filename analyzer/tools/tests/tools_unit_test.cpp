// The zoom spectrum run and the modulation-bandwidth graph with the real
// driver library against the simulated unit, opened as a user opens them.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/graph_plotter.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/tool_openers.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/tools/modulation_bandwidth_window.h"
#include "analyzer/tools/stored_spectrum_window.h"
#include "analyzer/tools/tests/calibrated_driver.h"
#include "analyzer/tools/tool_registry.h"
#include "analyzer/tools/zoom_run_dialog.h"
#include "platform/exit_signals.h"
#include "platform/gui/picture_box.h"
#include "platform/pump.h"
#include "unitsim/testing/sim_process.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>

namespace {

class ToolsWithUnit : public StartupFixture {
protected:
    // Starts the unit, then the program on the station `code`, with the
    // tools registered as the program registers them.
    void startWith(const std::string& version, const char* code) {
        sim = std::make_unique<unitsim::testing::SimProcess>(
            std::vector<std::string>{"--power-up-stream", "fm", "--version", version});
        ASSERT_TRUE(sim->started());
        // The driver reads its calibration beside itself: a copy of it with the
        // unit's calibration reads the unit's levels as meant.
        useCalibratedDriver();
        dir.write("serial.ini", "[devices]\r\nCOM2=" + sim->devicePath() + "\r\n");
        dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
        dir.write("Qm-res.dat", "0\r\n0\r\n0\r\n");
        dir.write("virtual.dat", virtualDat({{5, {"RADIO UNO", code}}}));
        registerTools();
        start(20000);
        ASSERT_TRUE(firstTuneDone());
        // As a user finds it: the unit's measurements read on the main screen.
        ASSERT_TRUE(QTest::qWaitFor([] { return fieldIntensity() > 50; }, 5000)) << sim->log();
    }

    static float fieldIntensity() {
        Declares::DataOutputs outputs{};
        Declares::QM_Data(outputs);
        return outputs[Declares::OutputField];
    }

    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<ToolWindow*>(w))
                delete w;
        for (const char* name :
             {"FormD1a", "Form_BandSCanner", "frmSpectrumAnalizer", "Form_D4A", "Form_NewSpectro"})
            tool_openers::set(name, nullptr);
        if (sim && sim->started())
            Declares::QM_Terminate();
        StartupFixture::TearDown();
    }

    template <typename Window> Window* shown() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = dynamic_cast<Window*>(w); window && window->isVisible())
                return window;
        return nullptr;
    }

    // Lines of the unit's log that record a frame it sent starting with these bytes.
    long framesSent(const std::string& start) const {
        long n = 0;
        for (const std::string& line : settings::splitLines(sim->log()))
            n += line.find(" TX " + start) != std::string::npos;
        return n;
    }

    long stopBursts() const {
        long n = 0;
        for (const std::string& line : settings::splitLines(sim->log()))
            n += line.find("stop burst") != std::string::npos;
        return n;
    }

    // Single-frequency level commands the unit received: 01 41 hi lo 00 FF.
    long levelCommands() const {
        const std::vector<std::uint8_t> bytes = sim->received();
        long n = 0;
        for (std::size_t i = 0; i + 6 <= bytes.size(); ++i)
            n += bytes[i] == 0x01 && bytes[i + 1] == 0x41 && bytes[i + 4] == 0x00 && bytes[i + 5] == 0xFF;
        return n;
    }

    std::unique_ptr<unitsim::testing::SimProcess> sim;
};

// The colour at half height of point x's bar in the tool panel's thumbnail.
QColor thumbnailBar(Form_D& d, int x) {
    const Class1& graph = *d.SpectrumGraph;
    const double left = double(x) * graph.xStep();
    const double right = double(x - 1) * graph.xStep() + graph.MarginRight;
    const QPoint at = d.PictureGraph1->toPixels({(left + right) / 2, d.PictureGraph1->scaleHeight() / 2});
    return d.PictureGraph1->image().pixelColor(at);
}

bool holds(const QImage& image, QColor colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

TEST_F(ToolsWithUnit, AZoomRunAt985StoresTheCarrierAtZeroAndTheThumbnailShowsIt) {
    startWith("1.7", "985");
    ASSERT_NE(Form_NewSpectro::loaded(), nullptr); // loaded, hidden, by the tool panel
    Form_D& tools = panels->formD();
    const QColor trace = colorFromBgrText(tools.SpectrumGraph->TraceColor);
    EXPECT_FALSE(holds(tools.PictureGraph1->image(), trace)); // no stored spectrum yet

    Form_D1& view = Form_D1::load(*panels);
    view.show();
    view.Command3D1_Click();
    Form_NewSpectro* dialog = shown<Form_NewSpectro>();
    ASSERT_NE(dialog, nullptr);
    dialog->Command3D1_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.Command3D2->text(), "Ok");

    const std::vector<std::string> lines = settings::splitLines(dir.read("0985.spc"));
    ASSERT_EQ(lines.size(), 3u + 17 + 1) << sim->log();
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"17", "25", "98.275"}));
    std::vector<int> levels;
    for (int i = 0; i < 17; ++i)
        levels.push_back(std::stoi(lines[3 + static_cast<std::size_t>(i)]));
    EXPECT_EQ(levels[8], 0);
    // The unit's station falls 3.75 dB every 25 kHz: more than its jitter.
    for (int i = 0; i < 7; ++i) {
        EXPECT_GT(levels[static_cast<std::size_t>(i)], levels[static_cast<std::size_t>(i + 1)]) << i;
        EXPECT_GT(levels[static_cast<std::size_t>(16 - i)], levels[static_cast<std::size_t>(15 - i)]) << i;
    }
    EXPECT_GE(levels.front(), 20);
    EXPECT_GE(levels.back(), 20);

    // The run's retune redrew the thumbnail from the new file: the carrier
    // stands full height, the sides below half.
    EXPECT_EQ(tools.SpectrumGraph->RangeX, 17);
    EXPECT_EQ(thumbnailBar(tools, 9), trace);
    EXPECT_NE(thumbnailBar(tools, 1), trace);
    EXPECT_NE(thumbnailBar(tools, 17), trace);
}

TEST_F(ToolsWithUnit, AStopAsSoonAsTheRunShowsItEndsTheRunAndTheUnitMeasuresAgain) {
    startWith("1.5", "985");
    panels->formD().Image1_MouseUp();
    FormD1a* window = shown<FormD1a>();
    ASSERT_NE(window, nullptr);
    // A user who clicks Stop the moment the button reads it: inside the
    // Run's retune.
    bool stopClicked = false;
    QTimer user;
    user.setInterval(1);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (!stopClicked && window->Command3D1->text() == "Stop") {
            stopClicked = true;
            window->Command3D1->click();
        }
    });
    user.start();
    window->Command3D1->click();
    user.stop();
    ASSERT_TRUE(stopClicked);
    EXPECT_EQ(window->Command3D1->text(), "Run");
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_TRUE(window->Command3D2->isEnabled());

    // The unit streams its measurement again, and no level command stops it.
    const long levels = levelCommands();
    const long frames = framesSent("01 44");
    EXPECT_TRUE(QTest::qWaitFor([&] { return framesSent("01 44") >= frames + 20; }, 10000)) << sim->log();
    EXPECT_EQ(levelCommands(), levels);

    window->Command3D2->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown<FormD1a>(), nullptr);
    EXPECT_TRUE(panels->form1().isVisibleTo(panels.get()));
    const long beforeCancel = framesSent("01 44");
    EXPECT_TRUE(QTest::qWaitFor([&] { return framesSent("01 44") >= beforeCancel + 5; }, 10000))
        << sim->log();
}

// An exit signal while a zoom run measures, as a logout or kill sends it:
// the run ends after the level it waits for, the program switches the unit
// off with no retune before, and the cut run stores nothing.
TEST_F(ToolsWithUnit, AnExitSignalDuringAZoomRunEndsItAndSwitchesOffWithoutARetune) {
    startWith("1.5", "985");
    ASSERT_TRUE(platform::closeOnExitSignals([this] { panels->requestClose(); }));
    Form_D1& view = Form_D1::load(*panels);
    view.show();
    view.Command3D1_Click();
    Form_NewSpectro* dialog = shown<Form_NewSpectro>();
    ASSERT_NE(dialog, nullptr);
    const long levelsBefore = levelCommands();
    long levelsAtSignal = -1;
    std::size_t receivedAtSignal = 0;
    long stopsAtSignal = 0;
    QTimer sender;
    sender.setInterval(1);
    QObject::connect(&sender, &QTimer::timeout, [&] {
        if (levelsAtSignal < 0 && levelCommands() >= levelsBefore + 3) {
            levelsAtSignal = levelCommands();
            receivedAtSignal = sim->received().size();
            stopsAtSignal = stopBursts();
            std::raise(SIGTERM);
        }
    });
    sender.start();
    dialog->Command3D1_Click();
    sender.stop();
    ASSERT_GE(levelsAtSignal, levelsBefore + 3);
    ASSERT_TRUE(QTest::qWaitFor([] { return platform::quitRequested(); }, 5000));
    EXPECT_LE(levelCommands(), levelsAtSignal + 1) << sim->log();
    const std::vector<std::uint8_t> received = sim->received();
    const std::vector<std::uint8_t> tune{0x01, 0x4E};
    EXPECT_EQ(std::search(received.begin() + static_cast<std::ptrdiff_t>(receivedAtSignal), received.end(),
                          tune.begin(), tune.end()),
              received.end())
        << sim->log();
    EXPECT_TRUE(QTest::qWaitFor([&] { return stopBursts() > stopsAtSignal; }, 5000)) << sim->log();
    EXPECT_FALSE(std::filesystem::exists(dir.file("0985.spc")));
    platform::closeOnExitSignals({});
}

struct BandwidthCase {
    const char* version;
    int interval;
    bool hardwareSweep;
};

class BandwidthWithUnit : public ToolsWithUnit, public ::testing::WithParamInterface<BandwidthCase> {};

TEST_P(BandwidthWithUnit, ARunProcessesTicksAndRaisesTheHeldValues) {
    const BandwidthCase& c = GetParam();
    startWith(c.version, "985");
    panels->formD().Image1_MouseUp();
    FormD1a* window = shown<FormD1a>();
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->UnitHardwareVersion, std::stof(c.version));
    const QImage empty = window->Picture1->image();
    const long sweepsBefore = framesSent("01 3E");

    window->Command3D1_Click();
    EXPECT_EQ(window->Timer1->interval(), c.interval);
    EXPECT_GT(window->OffsetLevels[0], 50); // the unit's carrier, about 65 dBuV
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->SampleCount >= 4; }, 15000)) << sim->log();
    window->Command3D1_Click();
    EXPECT_EQ(window->Command3D1->text(), "Run");
    EXPECT_TRUE(window->Command3D2->isEnabled());

    // The unit's station falls away above the carrier: every offset raised,
    // the nearer ones at least as high as the farther.
    const auto& held = window->HeldModulation;
    EXPECT_GE(held[1], 50);
    for (int i = 1; i <= 6; ++i)
        EXPECT_GT(held[static_cast<std::size_t>(i)], 0) << i;
    for (int i = 1; i < 6; ++i)
        EXPECT_GE(held[static_cast<std::size_t>(i)], held[static_cast<std::size_t>(i + 1)]) << i;
    EXPECT_LE(held[6], 25);

    // Light green under the curve at 22 kHz, 5 % above the 0 % line.
    const QImage drawn = window->Picture1->image();
    EXPECT_NE(drawn, empty);
    const ModulationGraph scales(*window->Picture1);
    const QPoint under = window->Picture1->toPixels({scales.xOf(22), scales.yOf(5)});
    EXPECT_EQ(drawn.pixelColor(under), ModulationGraph::InBandColour);

    const long sweeps = framesSent("01 3E") - sweepsBefore;
    if (c.hardwareSweep) {
        EXPECT_GE(sweeps, window->SampleCount);
    } else {
        EXPECT_EQ(sweeps, 0);
        EXPECT_GE(levelCommands(), 6 * window->SampleCount);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, BandwidthWithUnit,
                         ::testing::Values(BandwidthCase{"1.7", 50, true}, BandwidthCase{"1.5", 200, false}),
                         [](const auto& info) {
                             return info.param.hardwareSweep ? "Sweep" : "PointByPoint";
                         });

} // namespace
