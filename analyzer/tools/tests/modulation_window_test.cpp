// The modulation-bandwidth window against the fake driver, after the
// program's start-up has tuned 98.1 MHz.
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/tools/form_d1a.h"
#include "platform/gui/picture_box.h"

#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

class ModulationWindow : public StartupFixture {
protected:
    void open(float version) {
        dir.write("qm-40.dat", "1\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
        dir.write("virtual.dat", std::string(16, ' ') + "-RADIO    -981  " + std::string(300, ' '));
        fake.setHardwareVersion(version);
        start();
        ASSERT_TRUE(firstTuneDone());
        window = new FormD1a(*panels);
        window->Form_Load();
        window->show();
        mark_ = fake.calls().size();
    }
    void TearDown() override {
        delete window.data();
        StartupFixture::TearDown();
    }
    std::vector<std::string> newCalls() {
        const auto all = fake.calls();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end());
        mark_ = all.size();
        return fresh;
    }
    static long count(const std::vector<std::string>& calls, const std::string& prefix) {
        return std::count_if(calls.begin(), calls.end(),
                             [&](const auto& c) { return c.rfind(prefix, 0) == 0; });
    }
    std::array<float, 16> field(float f) {
        std::array<float, 16> data{};
        data[13] = f;
        return data;
    }

    FakeDriver fake;
    QPointer<FormD1a> window;
    std::size_t mark_ = 0;
};

TEST_F(ModulationWindow, HardwareSweepRunsOneSweepAndReadsSixPointsAFrame) {
    open(1.7f);
    fake.setData(field(60));
    fake.setLevel(58);
    window->Command3D1_Click();
    EXPECT_EQ(window->Command3D1->text(), "Stop");
    EXPECT_FALSE(window->Command3D2->isEnabled());
    EXPECT_EQ(window->Timer1->interval(), 50);
    EXPECT_FLOAT_EQ(window->OffsetLevels[0], 50); // L 58 is not above F - 1: F - 10
    const auto run = newCalls();
    ASSERT_GE(run.size(), 2u);
    EXPECT_EQ(run[run.size() - 2], "QM_Super(981)");
    EXPECT_EQ(run.back(), "QM_StartEspectro(981.25, 982.5, 0)");

    window->Timer1_Timer(); // no frame yet
    EXPECT_EQ(window->SampleCount, 0);
    fake.setResult("QM_TramaEspectroRecibida", 1);
    window->Timer1_Timer();
    EXPECT_EQ(window->SampleCount, 1);
    EXPECT_EQ(newCalls(), (std::vector<std::string>{
                              "QM_TramaEspectroRecibida()", "QM_TramaEspectroRecibida()",
                              "QM_GetEspectro(981.25)", "QM_GetEspectro(981.5)", "QM_GetEspectro(981.75)",
                              "QM_GetEspectro(982)", "QM_GetEspectro(982.25)", "QM_GetEspectro(982.5)"}));
}

TEST_F(ModulationWindow, TheReferenceIsTheCarriersLevelOrTheFieldIntensity) {
    open(1.7f);
    fake.setData(field(60));
    fake.setLevel(59.5f);
    window->Command3D1_Click();
    EXPECT_FLOAT_EQ(window->OffsetLevels[0], 59.5f);
    window->Command3D1_Click();

    delete window.data();
    fake.setHardwareVersion(1.5f);
    window = new FormD1a(*panels);
    window->Form_Load();
    window->Command3D1_Click();
    EXPECT_FLOAT_EQ(window->OffsetLevels[0], 60);
    EXPECT_EQ(window->Timer1->interval(), 200);
}

TEST_F(ModulationWindow, PointByPointTicksMeasureSixOffsetsAndOnlyARiseRedraws) {
    open(1.5f);
    fake.setData(field(60));
    window->Command3D1_Click();
    newCalls();
    fake.setLevel(54); // 6 dB down everywhere: 50 %
    window->Timer1_Timer();
    const auto tick = newCalls();
    EXPECT_EQ(count(tick, "QM_Super("), 6);
    EXPECT_EQ(tick[1], "QM_Super(981.25)");
    EXPECT_FLOAT_EQ(window->HeldModulation[3], 50);
    const QImage drawn = window->Picture1->image();

    fake.setLevel(50); // 10 dB down: 32 %, lower than held
    window->Timer1_Timer();
    EXPECT_FLOAT_EQ(window->HeldModulation[3], 50);
    QImage after = window->Picture1->image();
    // Only the sample count in the top strip changes.
    const int strip = window->Picture1->toPixels({0, 300}).y();
    EXPECT_EQ(after.copy(0, strip, after.width(), after.height() - strip),
              drawn.copy(0, strip, drawn.width(), drawn.height() - strip));

    fake.setLevel(57); // 3 dB down: 70 %
    window->Timer1_Timer();
    EXPECT_FLOAT_EQ(window->HeldModulation[3], 70);
    after = window->Picture1->image();
    EXPECT_NE(after.copy(0, strip, after.width(), after.height() - strip),
              drawn.copy(0, strip, drawn.width(), drawn.height() - strip));
}

TEST_F(ModulationWindow, StopDuringATickWaitsForItBeforeRetuning) {
    open(1.5f);
    fake.setData(field(60));
    window->Command3D1_Click();
    newCalls();
    bool runRefused = false;
    fake.inside("QM_Super", 3 + 1, [&] { // the run's own carrier read was the first
        window->Command3D1_Click();      // Stop, inside the tick's third read
        EXPECT_EQ(window->Command3D1->text(), "Run");
        EXPECT_FALSE(window->Command3D2->isEnabled());
        window->Command3D1_Click(); // Run is refused while Cancel is disabled
        runRefused = window->Command3D1->text() == "Run";
    });
    window->Timer1_Timer();
    EXPECT_TRUE(runRefused);
    EXPECT_TRUE(window->Command3D2->isEnabled());
    EXPECT_EQ(count(newCalls(), "QM_Normal("), 1);
}

TEST_F(ModulationWindow, DemoRunDoesNothingAndCancelRetunesAndShowsThePanels) {
    open(1.7f);
    Module1.station().DemoFlag = "si";
    window->Command3D1_Click();
    EXPECT_TRUE(newCalls().empty());
    EXPECT_EQ(window->Command3D1->text(), "Run");

    Module1.station().DemoFlag = "";
    panels->hideMainPanels();
    window->close(); // a window-manager close is Cancel
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(count(newCalls(), "QM_Normal("), 1);
    EXPECT_TRUE(panels->formB().isVisibleTo(panels.get()));
}

TEST(ModulationPrintHeader, NameFrequencyAndTheLongDate) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(modulationPrintHeader("RADIO", "981", QDate(2026, 12, 10)),
              "RADIO  98.1 mhz  Thursday 10, December 2026");
    QLocale::setDefault(QLocale::c());
}

} // namespace
