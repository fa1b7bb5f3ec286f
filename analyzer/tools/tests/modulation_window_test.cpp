// The modulation-bandwidth window against the fake driver, after the
// program's start-up has tuned 98.1 MHz.
#include "analyzer/main/modulation_print_page.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/tools/modulation_bandwidth_window.h"
#include "analyzer/tools/tests/tool_fixture.h"
#include "platform/gui/picture_box.h"
#include "platform/testing/poppler.h"

#include <QDir>
#include <QLabel>

#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Each test opens the window on a fake unit of the given hardware version after start-up has tuned
// 98.1 MHz. open() ends by draining the fake's call log, so the first newCalls() afterwards shows
// only what the window itself asked.
class ModulationWindow : public ToolFixture {
protected:
    void open(float version) {
        startTuned("981", version, 0);
        window = new FormD1a(*panels);
        window->Form_Load();
        window->show();
        fake.newCalls();
    }
    void TearDown() override {
        delete window.data();
        ToolFixture::TearDown();
    }
    std::vector<std::string> newCalls() { return fake.newCalls(); }
    static long count(const std::vector<std::string>& calls, const std::string& prefix) {
        return static_cast<long>(only(calls, prefix).size());
    }
    // Sixteen driver values with only the output field set; the tests use it as the field F that
    // the reference level is compared against.
    std::array<float, 16> field(float f) {
        std::array<float, 16> data{};
        data[Declares::OutputField] = f;
        return data;
    }

    // Goes null once the window is deleted, which is how the close tests see that a deferred
    // delete has happened.
    QPointer<FormD1a> window;
};

// On hardware 1.7 the run reads the carrier with QM_Super, then starts one hardware sweep from
// 981.25 to 982.5. In the driver's tenths of a megahertz the 0.25 steps are 25 kHz, so the six
// points run from 25 to 150 kHz above 98.1 MHz.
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
    // Once the fake reports a received frame, the tick reads all six points after its poll, and
    // SampleCount rises by one per frame.
    fake.setResult("QM_TramaEspectroRecibida", 1);
    window->Timer1_Timer();
    EXPECT_EQ(window->SampleCount, 1);
    EXPECT_EQ(newCalls(), (std::vector<std::string>{
                              "QM_TramaEspectroRecibida()", "QM_TramaEspectroRecibida()",
                              "QM_GetEspectro(981.25)", "QM_GetEspectro(981.5)", "QM_GetEspectro(981.75)",
                              "QM_GetEspectro(982)", "QM_GetEspectro(982.25)", "QM_GetEspectro(982.5)"}));
}

// With the level at 59.5, which is above F - 1 = 59, the carrier's own level is the reference.
// With the same level, a hardware 1.5 unit takes the field's 60 instead and ticks every 200 ms
// rather than 50.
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

// Hardware 1.5 reads each offset with its own QM_Super in a tick, the first at 981.25 (25 kHz up).
// HeldModulation keeps the highest percent seen per offset: 6 dB down holds 50, 10 dB down leaves
// it there with the picture below the strip untouched, and 3 dB down raises it to 70 and redraws.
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

// The hook fires on the fourth QM_Super since the run began, the tick's third level read. Cancel
// comes back and the unit is retuned, with exactly one QM_Normal, only after that tick has
// finished.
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

// A Stop clicked inside the Run's own driver calls, wherever it lands, or the
// window closed from the desktop there: before the Run has shown "Stop" the
// close is Cancel's, after it the run's stop comes first.
struct InsideRun {
    float version;
    const char* function;
    int nth; // of the function's calls from the click on
    bool close;
};

// Lets gtest print a case readably in failure messages, such as "Stop in QM_Parar call 3, unit
// 1.5".
void PrintTo(const InsideRun& c, std::ostream* out) {
    *out << (c.close ? "close" : "Stop") << " in " << c.function << " call " << c.nth << ", unit "
         << c.version;
}

class ModulationInsideRun : public ModulationWindow, public ::testing::WithParamInterface<InsideRun> {};

// In Stop cases the click must land while the button already reads "Stop". In close cases the
// window must survive its own driver call despite the flushed deferred delete. Either way the last
// command retunes to 981. Then either the window is gone and the main panel is shown again, or it
// sits stopped with Cancel enabled.
TEST_P(ModulationInsideRun, EndsTheRunAndLeavesTheUnitMeasuring) {
    const InsideRun& c = GetParam();
    open(c.version);
    fake.setData(field(60));
    bool keptInside = false;
    fake.insideNext(c.function, c.nth, [&] {
        if (c.close) {
            window->close();
            // As the driver's wait would: a window closed meanwhile goes now.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            keptInside = !window.isNull();
            return;
        }
        keptInside = window->Command3D1->text() == "Stop";
        window->Command3D1_Click();
    });
    window->Command3D1_Click();
    fake.onCall(nullptr);
    ASSERT_TRUE(keptInside);
    const auto commands = fake.newCommands();
    ASSERT_FALSE(commands.empty());
    // rfind at position 0 is a prefix test: the last command must be a QM_Normal for 981, whatever
    // its other arguments.
    EXPECT_EQ(commands.back().rfind("QM_Normal(981,", 0), 0u) << commands.back();
    if (c.close) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        // isVisibleTo the stack checks that the main panel is shown again within the panels,
        // whether or not the stack itself is on screen.
        EXPECT_TRUE(panels->formB().isVisibleTo(panels.get()));
        return;
    }
    EXPECT_EQ(window->Command3D1->text(), "Run");
    EXPECT_FALSE(window->Timer1->isActive());
    EXPECT_TRUE(window->Command3D2->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ModulationInsideRun,
    ::testing::Values(InsideRun{1.5f, "QM_Normal", 1, false}, InsideRun{1.5f, "QM_Parar", 3, false},
                      InsideRun{1.7f, "QM_Super", 1, false}, InsideRun{1.7f, "QM_StartEspectro", 1, false},
                      InsideRun{1.5f, "QM_Parar", 1, true}, InsideRun{1.5f, "QM_Normal", 1, true},
                      InsideRun{1.7f, "QM_StartEspectro", 1, true}),
    [](const auto& info) {
        // Names each case from Close or Stop, the function without its "QM_" prefix, the call
        // number and the mode, e.g. StopParar3PointByPoint; hardware below 1.7 is the
        // point-by-point mode.
        return std::string(info.param.close ? "Close" : "Stop") + std::string(info.param.function).substr(3) +
               std::to_string(info.param.nth) + (info.param.version < 1.7f ? "PointByPoint" : "Sweep");
    });

// A close from the desktop while the run is on: the run stops as Stop stops
// it, and the window goes once the stop has retuned, the main panels back.
// However it lands, it is never dropped, and the unit is retuned once.
enum class CloseLands { BetweenTicks, InsideATick, WhileAStopCompletes, InsideTheStopsCalls };

class ModulationDesktopClose : public ModulationWindow, public ::testing::WithParamInterface<CloseLands> {};

// The run is on hardware 1.5, with the main panels hidden and one tick already done. The hook
// records whether the window still exists, and whether it is shown, when QM_Normal retunes.
TEST_P(ModulationDesktopClose, StopsTheRunAndClosesAfterTheStopsRetune) {
    open(1.5f);
    fake.setData(field(60));
    panels->hideMainPanels();
    window->Command3D1_Click();
    window->Timer1_Timer();
    fake.newCommands();
    const CloseLands lands = GetParam();
    bool aliveInside = true;
    bool aliveAtRetune = false;
    bool shownAtRetune = false;
    int reads = 0;
    fake.onCall([&](const std::string& function, int) {
        if (function == "QM_Normal") {
            aliveAtRetune = !window.isNull();
            shownAtRetune = aliveAtRetune && window->isVisible();
        }
        // The short-circuit lets only a matching function increment reads. So the close lands on
        // the stop's first QM_Parar, or on the third QM_Super after the hook is set.
        if (lands == CloseLands::InsideTheStopsCalls ? function != "QM_Parar" || ++reads != 1
                                                     : function != "QM_Super" || ++reads != 3)
            return;
        if (lands == CloseLands::WhileAStopCompletes)
            window->Command3D1_Click(); // Stop: the tick still reads levels
        window->close();
        // As the driver's wait would: a window closed meanwhile goes now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        aliveInside = !window.isNull();
    });
    // BetweenTicks closes outright with no driver call under way. InsideTheStopsCalls clicks Stop
    // so that its QM_Parar triggers the close. The other two run a tick so that its level reads
    // do.
    if (lands == CloseLands::BetweenTicks)
        window->close();
    else if (lands == CloseLands::InsideTheStopsCalls)
        window->Command3D1_Click();
    else
        window->Timer1_Timer();
    fake.onCall(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(aliveInside);
    EXPECT_TRUE(aliveAtRetune);
    // A close held for driver calls waits out of sight.
    EXPECT_EQ(shownAtRetune, lands == CloseLands::BetweenTicks);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(panels->formB().isVisibleTo(panels.get()));
    const auto commands = fake.newCommands();
    EXPECT_EQ(count(commands, "QM_Normal("), 1);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back().rfind("QM_Normal(981,", 0), 0u) << commands.back();
    // The readings have stopped with the window.
    QTest::qWait(450);
    // 450 ms spans more than two of hardware 1.5's 200 ms ticks, so a timer left running would
    // have read levels by now.
    EXPECT_EQ(count(fake.newCommands(), "QM_Super("), 0);
}

INSTANTIATE_TEST_SUITE_P(Lands, ModulationDesktopClose,
                         ::testing::Values(CloseLands::BetweenTicks, CloseLands::InsideATick,
                                           CloseLands::WhileAStopCompletes, CloseLands::InsideTheStopsCalls),
                         [](const auto& info) {
                             switch (info.param) {
                             case CloseLands::BetweenTicks: return std::string("BetweenTicks");
                             case CloseLands::InsideATick: return std::string("InsideATick");
                             case CloseLands::WhileAStopCompletes: return std::string("WhileAStopCompletes");
                             case CloseLands::InsideTheStopsCalls: return std::string("InsideTheStopsCalls");
                             }
                             return std::string();
                         });

// The Cancel button stays refused while the run is on: only the desktop's
// close stops it.
TEST_F(ModulationWindow, CancelIsRefusedWhileTheRunIsOn) {
    open(1.5f);
    fake.setData(field(60));
    window->Command3D1_Click();
    fake.newCommands();
    // A Cancel clicked while the run is on must neither close the window once deferred deletes run
    // nor send any command to the unit.
    window->Command3D2_Click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->Command3D1->text(), "Stop");
    EXPECT_TRUE(window->Timer1->isActive());
    EXPECT_TRUE(fake.newCommands().empty());
}

// Runs twice: the first pass closes from the desktop and the second presses Cancel again, each
// inside the first QM_Normal of a Cancel. The window must outlive that retune call and then go,
// with the unit retuned only once.
TEST_F(ModulationWindow, ASecondCloseInsideCancelsRetuneWaitsForIt) {
    open(1.5f);
    for (const bool cancelButton : {false, true}) {
        SCOPED_TRACE(cancelButton);
        // After the first pass the window is gone, so a fresh one is made and shown for the
        // second.
        if (!window) {
            window = new FormD1a(*panels);
            window->Form_Load();
            window->show();
        }
        fake.newCalls();
        bool aliveInside = false;
        fake.insideNext("QM_Normal", 1, [&] {
            if (cancelButton)
                window->Command3D2->click();
            else
                window->close();
            // As the driver's wait would: a window closed meanwhile goes now.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            aliveInside = !window.isNull();
        });
        window->Command3D2_Click();
        fake.onCall(nullptr);
        EXPECT_TRUE(aliveInside);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(count(newCalls(), "QM_Normal("), 1);
    }
}

// One run, one tick and a stop fill the top strip (texts above y 300) with five texts, whose pixel
// rectangles are checked pairwise for overlap.
TEST_F(ModulationWindow, TheTopStripsTextsDoNotOverlap) {
    open(1.5f);
    fake.setData(field(60));
    window->Command3D1_Click();
    window->Timer1_Timer();
    window->Command3D1_Click();
    std::vector<platform::gui::PictureText> strip;
    for (const auto& t : window->Picture1->texts())
        if (t.at.y() < 300)
            strip.push_back(t);
    ASSERT_EQ(strip.size(), 5u); // "%Mod", start, "Samples: ", the count, stop
    for (std::size_t i = 0; i < strip.size(); ++i)
        for (std::size_t j = i + 1; j < strip.size(); ++j)
            EXPECT_FALSE(strip[i].pixels.intersects(strip[j].pixels))
                << strip[i].text.toStdString() << " / " << strip[j].text.toStdString();
}

// The hook waits 250 ms inside the stop's first QM_Parar, longer than the 200 ms tick, so a tick
// still armed would fire there. An unchanged SampleCount and no QM_Super show that none ran, and
// Cancel is enabled once the stop returns.
TEST_F(ModulationWindow, NoTickRunsInsideTheStopsOwnDriverCalls) {
    open(1.5f);
    fake.setData(field(60));
    window->Command3D1_Click();
    window->Timer1_Timer();
    const std::int32_t counted = window->SampleCount;
    bool stopping = false;
    fake.onCall([&](const std::string& function, int) {
        if (stopping && function == "QM_Parar") {
            stopping = false;
            QTest::qWait(250); // the driver's wait runs the window's timer
        }
    });
    newCalls();
    stopping = true;
    window->Command3D1_Click();
    fake.onCall(nullptr);
    EXPECT_EQ(window->SampleCount, counted);
    EXPECT_EQ(count(newCalls(), "QM_Super("), 0);
    EXPECT_TRUE(window->Command3D2->isEnabled());
}

// With DemoFlag set, Run sends nothing and keeps its caption. With the flag cleared again, a
// desktop close acts as Cancel: it retunes the unit once and shows the main panel that had been
// hidden.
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

// The header reads station name, two spaces, frequency and the injected date, so with no preset it
// starts with the two spaces. The scroll bar counts tenths of a megahertz above 87.5, so 1015 -
// 875 = 140 tunes 101.5 MHz.
TEST_F(ModulationWindow, ThePagesHeaderShowsTheTunedFrequency) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // No preset stored: start-up tunes 87.5 MHz and names no station.
    dir.write("qm-40.dat", "1\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
    dir.write("virtual.dat", std::string(300, ' '));
    fake.setHardwareVersion(1.5f);
    start();
    ASSERT_TRUE(firstTuneDone());
    window = new FormD1a(*panels);
    window->Form_Load();
    window->Today = [] { return QDate(2026, 12, 10); };
    window->SSCommand1_Click();
    EXPECT_EQ(panels->formD1aP().Label2->text().toStdString(), "  87.5 mhz  Thursday 10, December 2026");

    // Tuned by hand: the page follows the tuning, not a preset.
    panels->formB().HScroll1->setValue(1015 - 875);
    window->SSCommand1_Click();
    EXPECT_EQ(panels->formD1aP().Label2->text().toStdString(), "  101.5 mhz  Thursday 10, December 2026");
}

// Print mode opens the page with the station's name in its header and a copy of the window's
// picture. Printing with QM40_PRINT_PDF set leaves a PDF in the temp folder, whose text must hold
// the date.
TEST_F(ModulationWindow, PrintModeHandsTheGraphToItsPageUnderTheHeader) {
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    open(1.5f);
    Module1.station().StationName = "RADIO";
    window->Today = [] { return QDate(2026, 12, 10); };
    window->SSCommand1_Click();
    FormD1aP& page = panels->formD1aP();
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.Label2->text(), "RADIO  98.1 mhz  Thursday 10, December 2026");
    EXPECT_EQ(page.Picture1->image(), window->Picture1->image());

    qputenv("QM40_PRINT_PDF", QByteArray::fromStdString(dir.path()));
    EXPECT_TRUE(page.SSCommand2_Click());
    qunsetenv("QM40_PRINT_PDF");
    const QString text = platform::testing::pdfText(dir.path());
    EXPECT_TRUE(text.contains("Thursday 10, December 2026")) << text.toStdString();
    // The graph went with the page: its grey grid is on the printed page.
    const QString pdf = QDir(QString::fromStdString(dir.path()))
                            .filePath(QDir(QString::fromStdString(dir.path())).entryList({"*.pdf"}).value(0));
    const QImage printed = platform::testing::pdfPageImage(pdf, 40, QString::fromStdString(dir.file("page")));
    // Counts neutral mid-grey pixels, those whose red is within 24 of 128 and equal to blue; more
    // than 100 of them show the grid was printed.
    int grey = 0;
    for (int y = 0; y < printed.height(); ++y)
        for (int x = 0; x < printed.width(); ++x)
            grey += std::abs(qRed(printed.pixel(x, y)) - 128) < 24 &&
                    qRed(printed.pixel(x, y)) == qBlue(printed.pixel(x, y));
    EXPECT_GT(grey, 100);
}

} // namespace
