// The top panel after start-up against the fake driver: the refresh
// timers' handlers called directly with scripted driver outputs, and the
// title-strip buttons, the about box, the drag and the window's close.
#include "analyzer/main/digit_panel.h"
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/power_meter.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/seven_segment.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/top_panel_layout.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/line_shape.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"

#include <QFontMetrics>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

const char* const Settings = "5\r\n2.5\r\n0\r\n1\r\n1\r\n0\r\n0\r\n3\r\n";

using Outputs = std::array<float, 16>;

// Driver outputs by their 1-based number; the others 0.
Outputs outputs(std::initializer_list<std::pair<int, float>> values) {
    Outputs o{};
    for (const auto& [k, v] : values)
        o[static_cast<std::size_t>(k - 1)] = v;
    return o;
}

QColor foreColor(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

std::vector<std::string> pictures(const Form1& top) {
    std::vector<std::string> shown;
    for (const auto* segment : top.multypath)
        shown.push_back(segment->picture().toStdString());
    return shown;
}

// The power readout as its segments show it, "2.5"; "?" for a cell that
// shows no digit.
std::string powerReadout(const Form_B& tuning) {
    // Each row lists one digit cell's Line numbers in the order of seven_segment::Segment 0 to 6,
    // because the inner loop reads cell[seg] for Segment(seg). The two rows give the left and
    // right digit, so a reading of 25 comes back as "25" before the point is added.
    static const int cells[2][7] = {{36, 34, 33, 32, 30, 31, 35}, {37, 39, 40, 41, 43, 42, 38}};
    const DigitPanel& panel = *tuning.Picture13->SSPanel26;
    std::string shown;
    for (const auto& cell : cells) {
        char digit = '?';
        // Tries every digit against the cell's seven line colours. A digit matches only when each
        // segment it lights is Red and each other segment is Dark. If more than one digit matched,
        // the last one wins; a cell matching none stays '?'.
        for (int d = 0; d <= 9; ++d) {
            bool match = true;
            for (int seg = 0; seg < 7; ++seg) {
                const QColor want = seven_segment::lit(d, seven_segment::Segment(seg))
                                        ? seven_segment::colors::Red
                                        : seven_segment::colors::Dark;
                match = match && panel.lineColor(QString("Line%1").arg(cell[seg])) == want;
            }
            if (match)
                digit = static_cast<char>('0' + d);
        }
        shown += digit;
    }
    // Line44 is read as the decimal point: while it is not Red the two characters are returned as
    // they are.
    if (panel.lineColor("Line44") != seven_segment::colors::Red)
        return shown;
    // With the point lit, "25" becomes "2.5" by putting the dot after the first cell.
    return shown.substr(0, 1) + "." + shown.substr(1);
}

class TopPanel : public StartupFixture {
protected:
    // The fixture starts the program against the fake with the default Settings file and a
    // hardware version of 1.7. It then requires the first tune to have finished with no settings
    // taken yet.
    void SetUp() override {
        StartupFixture::SetUp();
        dir.write("qm-40.dat", Settings);
        fake.setHardwareVersion(1.7f);
        start();
        ASSERT_TRUE(firstTuneDone());
        ASSERT_TRUE(top().SettingsLoaded.empty());
        // The handlers are called by the tests alone.
        refreshesRanAfterStart = top().Timer1->isActive() && top().Timer4->isActive();
        for (QTimer* timer : {top().Timer1, top().Timer4, panels->formB().Timer2, panels->formB().Timer3})
            timer->stop();
        // Clears what the fake saw during start-up, so call counts in each test start from zero.
        fake.reset();
    }

    Form1& top() { return panels->form1(); }
    // Counts exact matches only: "QM_Data()" is not counted as "QM_DataRDS()".
    int count(const std::string& call) const {
        int n = 0;
        for (const std::string& line : fake.calls())
            n += line == call;
        return n;
    }

    FakeDriver fake;
    bool refreshesRanAfterStart = false;
};

TEST_F(TopPanel, StartsWithTheNeedleDownAndNothingHeld) {
    // Before any refresh the needle rests at 115 and the held modulation and its tick count are
    // zero.
    EXPECT_EQ(top().Needle.NeedleValue, 115.0);
    EXPECT_EQ(top().Held.HeldModulation, 0.0f);
    EXPECT_EQ(top().Held.HoldTicks, 0);
    EXPECT_TRUE(top().Timer5->isActive());
    EXPECT_EQ(top().Timer5->interval(), 60000);
    EXPECT_EQ(top().Timer1->interval(), 100);
    EXPECT_EQ(top().Timer4->interval(), 100);
    EXPECT_TRUE(refreshesRanAfterStart) << "the first tune starts Timer1 and Timer4";
}

TEST_F(TopPanel, ReadoutsShowTheDriversValuesEachTick) {
    // outputs() is 1-based, so {13, 100} sets o[12]. Output 14 at 59 shows as "61,5" because the
    // settings' second line adds 2.5.
    fake.setData(outputs({{1, 80}, {13, 100}, {14, 59}, {16, 50}}));
    top().Timer4_Timer();

    // Three for the top panel, one for each of the stereo panel's five refreshes.
    EXPECT_EQ(count("QM_Data()"), 8);
    EXPECT_EQ(count("QM_DataRDS()"), 1);
    // Readouts use a comma as the decimal separator and one decimal place, except the per-minute
    // count, which has none.
    EXPECT_EQ(top().Label_FMod_Porcentaje->text(), "80,0");
    EXPECT_EQ(top().Label_FMod->text(), "60,0");
    EXPECT_EQ(top().Label_PicosPorMinuto->text(), "50");
    EXPECT_EQ(top().Label_FieldIntensity->text(), "61,5");
    EXPECT_EQ(top().Label_CarrierDeviation->text(), "0,1");

    // The held value stays through a lower one.
    fake.setData(outputs({{1, 70}, {13, 100}, {14, 59}, {16, 50}}));
    // Output 1 falls from 80 to 70, yet the percentage readout keeps the held 80.
    top().Timer4_Timer();
    EXPECT_EQ(top().Label_FMod_Porcentaje->text(), "80,0");
}

TEST_F(TopPanel, CarrierDeviationTurnsRedWithBadAtTheLimitAndOverShowsOnFourOutOfRangeSamples) {
    Form1& t = top();
    fake.setData(outputs({{13, 100}}));
    // Three ticks with output 13 at 100 are not enough; the fourth shows "Over".
    for (int i = 0; i < 3; ++i)
        t.Timer4_Timer();
    EXPECT_TRUE(t.Label_OVER->isHidden());
    t.Timer4_Timer();
    EXPECT_FALSE(t.Label_OVER->isHidden());

    // With output 13 fixed at 100, the deviation readout rises a tenth per tick: 99 ticks show
    // "9,9" in cyan with "BAD" hidden.
    for (int i = 4; i < 99; ++i)
        t.Timer4_Timer();
    EXPECT_EQ(t.Label_CarrierDeviation->text(), "9,9");
    EXPECT_EQ(foreColor(t.Label_CarrierDeviation), QColor(0, 255, 255));
    EXPECT_TRUE(t.Label_Bad_CarrierDev->isHidden());
    // The hundredth tick reaches "10,0": the text turns red and "BAD" appears, so 10,0 counts as
    // the limit.
    t.Timer4_Timer();
    EXPECT_EQ(t.Label_CarrierDeviation->text(), "10,0");
    EXPECT_EQ(foreColor(t.Label_CarrierDeviation), QColor(255, 0, 0));
    EXPECT_FALSE(t.Label_Bad_CarrierDev->isHidden());

    fake.setData(outputs({{13, 0}}));
    // A single tick with output 13 at 0 brings the readout back to "9,9" and clears both "BAD" and
    // "Over".
    t.Timer4_Timer();
    EXPECT_EQ(t.Label_CarrierDeviation->text(), "9,9");
    EXPECT_EQ(foreColor(t.Label_CarrierDeviation), QColor(0, 255, 255));
    EXPECT_TRUE(t.Label_Bad_CarrierDev->isHidden());
    EXPECT_TRUE(t.Label_OVER->isHidden());
}

TEST_F(TopPanel, FirstTickTakesTheSettingsOnceWithThePresetLimitedAsAtTheLoad) {
    // A fresh file with preset 20 and correction -1. The preset is stored as "1", and the
    // correction appears as "-10" in the station record and as "-1" in CorrectionLineText.
    dir.write("qm-40.dat", "20\r\n-1\r\n0\r\n1\r\n1\r\n0\r\n1\r\n3\r\n");
    top().Timer4_Timer();

    const StationRecord& station = Module1.station();
    EXPECT_EQ(station.PresetNumber, "1");
    EXPECT_EQ(station.FieldCorrection, "-10");
    EXPECT_EQ(top().CorrectionLineText, "-1");
    EXPECT_EQ(top().Image_Average->picture(), "msN");
    EXPECT_EQ(top().Image6->picture(), "PeakA");
    EXPECT_EQ(panels->formB().Image1->picture(), "LyRN");
    EXPECT_EQ(panels->formB().Image2->picture(), "LRA");
    // SettingsLoaded set to "1" marks the settings as taken, which makes the next tick ignore the
    // rewritten file.
    EXPECT_EQ(top().SettingsLoaded, "1");

    // Lines six and seven flip here, but the lamps stay as they were: the file is not read again.
    dir.write("qm-40.dat", "9\r\n0\r\n0\r\n1\r\n1\r\n1\r\n1\r\n3\r\n");
    top().Timer4_Timer();
    EXPECT_EQ(station.PresetNumber, "1");
    EXPECT_EQ(top().Image6->picture(), "PeakA");

    // The power-off writes back the limited preset.
    top().Image_Power_MouseUp();
    EXPECT_EQ(settings::splitLines(dir.read("qm-40.dat"))[0], "1");
}

TEST_F(TopPanel, FirstTickLightsTheAverageAndLeftRightLampsFromLinesSixAndSeven) {
    // Line six at 1 lights the average lamp and dims the peak lamp; line seven at 0 lights LyR and
    // dims LR on the tuning panel.
    dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n1\r\n1\r\n0\r\n3\r\n");
    top().Timer4_Timer();
    EXPECT_EQ(top().Image_Average->picture(), "msA");
    EXPECT_EQ(top().Image6->picture(), "PeakN");
    EXPECT_EQ(panels->formB().Image1->picture(), "LyRA");
    EXPECT_EQ(panels->formB().Image2->picture(), "LRN");
}

TEST_F(TopPanel, NeedleAndPowerReadoutFollowOutputFiveAndTheHeldPeakFalls) {
    Form_B& tuning = panels->formB();
    // A peak of 90 is set so the fall after five Timer1 ticks can be seen: 90 becomes 89.
    Module1.station().ModulationPeak = 90;
    fake.setData(outputs({{5, 2.5f}}));
    top().Timer1_Timer();
    // Output 5 at 2.5 moves the needle's far end to (1350, 450) and holds a power of 25 tenths.
    EXPECT_EQ(tuning.LinePo->ends(), QLine(1350, 2315, 1350, 450));
    EXPECT_EQ(tuning.Power.HeldPower, 25);
    // Timer1's handler reads the driver once per call.
    EXPECT_EQ(count("QM_Data()"), 1);

    for (int i = 0; i < 4; ++i)
        top().Timer1_Timer();
    EXPECT_EQ(Module1.station().ModulationPeak, 89.0f);

    // Halves go to the even tenth: 1.25 is 12.
    fake.setData(outputs({{5, 1.25f}}));
    for (int i = 0; i < 11; ++i)
        top().Timer1_Timer();
    // After 11 ticks at 1.25 the held power has fallen only from 25 to 24, with 8 hold ticks left.
    EXPECT_EQ(tuning.Power.HeldPower, 24);
    EXPECT_EQ(tuning.Power.PowerHoldTicks, 8);
}

TEST_F(TopPanel, PowerReadoutHoldsTheHighestValueThenFallsATenthEveryThirdCall) {
    Form_B& tuning = panels->formB();
    std::int16_t power = 25;
    // RefrescoPotencia takes power in tenths: 25 shows "2.5".
    tuning.RefrescoPotencia(power);
    EXPECT_EQ(powerReadout(tuning), "2.5");
    power = 10;
    // A lower value is ignored for ten calls while the highest is held.
    for (int i = 0; i < 10; ++i) {
        tuning.RefrescoPotencia(power);
        EXPECT_EQ(powerReadout(tuning), "2.5") << i;
    }
    // The eleventh lower call drops one tenth, then the value stays for two calls and falls again
    // on the third.
    tuning.RefrescoPotencia(power);
    EXPECT_EQ(powerReadout(tuning), "2.4");
    tuning.RefrescoPotencia(power);
    tuning.RefrescoPotencia(power);
    EXPECT_EQ(powerReadout(tuning), "2.4");
    tuning.RefrescoPotencia(power);
    EXPECT_EQ(powerReadout(tuning), "2.3");

    // Past 9.9 the left position gets no digit and keeps the last one.
    power = 117;
    tuning.RefrescoPotencia(power);
    EXPECT_EQ(powerReadout(tuning), "2.7");
}

// Output 14 at 45.4 with a field correction of -5, over 11 calls: the bad plate shows and all five
// segments are off.
TEST_F(TopPanel, MultipathGoesBadOnAWeakCarrierAndComesBackFromTheLastCycle) {
    Form1& t = top();
    Module1.station().FieldCorrection = "-5";
    fake.setData(outputs({{14, 45.4f}, {15, 16}}));
    for (int i = 0; i < 11; ++i)
        t.DrawMultyPath();
    EXPECT_FALSE(t.multybad->isHidden());
    EXPECT_EQ(pictures(t), std::vector<std::string>(5, "multyoff"));
    EXPECT_EQ(foreColor(t.multygood), QColor(19, 96, 27));

    fake.setData(outputs({{14, 45.5f}, {15, 0}}));
    // One call with output 14 at 45.5 and output 15 at 0 hides the bad plate and lights the first
    // two segments.
    t.DrawMultyPath();
    EXPECT_TRUE(t.multybad->isHidden());
    EXPECT_EQ(pictures(t),
              (std::vector<std::string>{"multyon", "multyon", "multyoff", "multyoff", "multyoff"}));
    EXPECT_EQ(foreColor(t.multygood), QColor(19, 96, 27));

    fake.setData(outputs({{14, 60}, {15, -15.5f}}));
    // A strong field of 60 and output 15 at -15.5 over 12 calls light three segments and turn GOOD
    // bright green.
    for (int i = 0; i < 12; ++i)
        t.DrawMultyPath();
    EXPECT_EQ(pictures(t),
              (std::vector<std::string>{"multyon", "multyon", "multyon", "multyoff", "multyoff"}));
    EXPECT_EQ(foreColor(t.multygood), QColor(75, 255, 55));
}

TEST_F(TopPanel, BarMarkersStandAtFortyEightTwipsAPercent) {
    Form1& t = top();
    StationRecord& station = Module1.station();
    // ModulationText "0" is replaced by "5", and the peak of 77 is cleared to 0.
    station.ModulationText = "0";
    station.ModulationNow = 50;
    station.ModulationPeak = 77;
    t.ActualizarModulacion();
    // At 50% the marker stands at 2630 twips, and at 150% at 7430. The 100-point difference is
    // 4800 twips, so 48 twips a percent on a base of 230.
    EXPECT_EQ(t.Line1->ends().x1(), 2630);
    EXPECT_EQ(t.Line1->ends().x2(), 2630);
    EXPECT_EQ(t.Label10->x(), 157);
    EXPECT_EQ(t.Picture1->x(), 173);
    EXPECT_EQ(t.Picture2->x(), 172);
    EXPECT_EQ(station.ModulationPeak, 0.0f);
    EXPECT_EQ(station.ModulationText, "5");

    station.ModulationNow = 150;
    t.ActualizarModulacion();
    EXPECT_EQ(t.Line1->ends().x1(), 7430);
}

TEST_F(TopPanel, TheHourSummaryIsReadAgainEveryMinute) {
    // The hour file's fifth line fills Text1, its first line shown whole as "101" fills Text2, and
    // its eighth line fills Text3.
    dir.write("normal.qm", "101.5\r\n0\r\n0\r\n0\r\n3.25\r\n0\r\n0\r\n7\r\n1\r\n");
    top().Timer5_Timer();
    EXPECT_EQ(panels->formD().Text1->text(), "3.25");
    EXPECT_EQ(panels->formD().Text2->text(), "101");
    EXPECT_EQ(panels->formD().Text3->text(), "7");
}

struct ModeButtonCase {
    const char* name;
    // A pointer to the Form1 handler the case presses, called through .* on the top panel.
    void (Form1::*press)();
    // The value expected on line six of the settings file after the press.
    const char* line6;
    // The calls up to the retune's QM_Normal.
    std::vector<std::string> calls;
    const char* averagePicture;
    const char* peakPicture;
};

// Runs each ModeButtonCase on a fresh TopPanel fixture.
class ModeButtons : public TopPanel, public ::testing::WithParamInterface<ModeButtonCase> {};

TEST_P(ModeButtons, RewriteOnlyLineSixAndRetune) {
    const ModeButtonCase& c = GetParam();
    (top().*c.press)();

    // Apart from line six, the file must come back exactly as Settings wrote it.
    EXPECT_EQ(dir.read("qm-40.dat"), std::string("5\r\n2.5\r\n0\r\n1\r\n1\r\n") + c.line6 + "\r\n0\r\n3\r\n");
    std::vector<std::string> calls = fake.calls();
    ASSERT_GE(calls.size(), c.calls.size());
    // Anything after the expected prefix may only be data reads from refreshes that run after the
    // retune.
    for (std::size_t i = c.calls.size(); i < calls.size(); ++i)
        EXPECT_EQ(calls[i], "QM_Data()") << "after the retune's QM_Normal";
    // Cuts the recorded calls to the expected prefix so they can be compared whole.
    calls.resize(c.calls.size());
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(top().Image_Average->picture(), c.averagePicture);
    EXPECT_EQ(top().Image6->picture(), c.peakPicture);
}

INSTANTIATE_TEST_SUITE_P(
    ByButton, ModeButtons,
    ::testing::Values(ModeButtonCase{"Average",
                                     &Form1::Image_Average_MouseDown,
                                     "1",
                                     {"QM_Parar()", "QM_Parar()", "QM_Normal(875, 1, 0, 0, 1)"},
                                     "msA",
                                     "PeakN"},
                      ModeButtonCase{"Peak",
                                     &Form1::Image6_MouseDown,
                                     "0",
                                     {"QM_Parar()", "QM_Normal(875, 0, 0, 0, 1)"},
                                     "msN",
                                     "PeakA"}),
    [](const ::testing::TestParamInfo<ModeButtonCase>& info) { return std::string(info.param.name); });

struct SwitchOffCase {
    const char* name;
    // A plain function pointer: each case passes a lambda without captures, which converts to one.
    void (*switchOff)(PanelStack&);
};

class SwitchOff : public TopPanel, public ::testing::WithParamInterface<SwitchOffCase> {};

TEST_P(SwitchOff, StopsTheUnitSavesThePresetAndEnds) {
    Module1.station().PresetNumber = "12";
    // Both ways must stop the unit, terminate the driver, save preset "12" on the first line and
    // request a quit.
    GetParam().switchOff(*panels);

    EXPECT_EQ(fake.calls(), (std::vector<std::string>{"QM_Parar()", "QM_Terminate()"}));
    EXPECT_EQ(dir.read("qm-40.dat"), "12\r\n2.5\r\n0\r\n1\r\n1\r\n0\r\n0\r\n3\r\n");
    EXPECT_TRUE(platform::quitRequested());
    EXPECT_FALSE(top().Timer5->isActive());

    // Once only, however often it is asked.
    top().Image_Power_MouseUp();
    panels->close();
    // The second power press and the second close add no driver calls.
    EXPECT_EQ(fake.calls().size(), 2u);
    EXPECT_TRUE(panels->isHidden());
}

INSTANTIATE_TEST_SUITE_P(
    ByWay, SwitchOff,
    ::testing::Values(SwitchOffCase{"PowerButton", [](PanelStack& p) { p.form1().Image_Power_MouseUp(); }},
                      SwitchOffCase{"WindowManagerClose", [](PanelStack& p) { p.close(); }}),
    [](const ::testing::TestParamInfo<SwitchOffCase>& info) { return std::string(info.param.name); });

TEST_F(TopPanel, AboutBoxAsksTheDriverAndShowsThreeLines) {
    // The hardware version is zeroed so the about box has to ask the driver for it; afterwards it
    // holds 1.7.
    Module1.HardwareVersion = 0.0f;
    fake.setDriverVersion(4.24f);
    fake.setHardwareVersion(1.7f);
    top().Picture3_DblClick();
    // The prompt is not shown synchronously, so the test waits up to a second for it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !prompts.seen.empty(); }, 1000));

    // The three lines are joined with '\r'. A positive driver version follows two spaces, while -1
    // follows one, as the second prompt shows.
    EXPECT_EQ(prompts.seen[0].text, "Software Version: 4.5\rDriver Version:  4.24\rHardware Version:  1.7");
    EXPECT_EQ(prompts.seen[0].caption, "Sondrel");
    EXPECT_EQ(prompts.seen[0].buttons, platform::Buttons::Ok);
    EXPECT_FLOAT_EQ(Module1.HardwareVersion, 1.7f);
    EXPECT_EQ(fake.calls(), (std::vector<std::string>{"QM_getHardwareVersion()", "QM_getDriverVersion()"}));

    fake.setDriverVersion(-1.0f);
    top().Picture3_DblClick();
    ASSERT_TRUE(QTest::qWaitFor([this] { return prompts.seen.size() == 2; }, 1000));
    EXPECT_EQ(prompts.seen[1].text, "Software Version: 4.5\rDriver Version: -1\rHardware Version:  1.7");
}

TEST_F(TopPanel, DraggingMovesTheWindowWithTheLeftButtonAlone) {
    const QPoint start = panels->pos();
    // Moves with button 0, 2 or 3 leave the window where it was, even when the point changes.
    top().Picture3_MouseMove(0, 0, 3000, 1500);
    top().Picture3_MouseMove(2, 0, 3600, 1800);
    top().Picture3_MouseMove(3, 0, 3600, 1800);
    EXPECT_EQ(panels->pos(), start);

    // With button 1 the window moves by the point's change from 3000,1500 to 3600,1800: 600 by 300
    // twips, or 40 by 20 pixels at 15 twips a pixel.
    top().Picture3_MouseMove(1, 1, 3600, 1800);
    EXPECT_EQ(panels->pos(), start + QPoint(40, 20));
    // The remembered point stays while the button is down.
    top().Picture3_MouseMove(1, 0, 3600, 1800);
    // The same point again moves another 40 by 20, because the remembered start point is not
    // updated while the button is down.
    EXPECT_EQ(panels->pos(), start + QPoint(80, 40));
}

TEST_F(TopPanel, MinimiseHidesTheLowerPanels) {
    // The button shows MinA while pressed and goes back to MinN on release, when the panels are
    // hidden and the window minimised.
    top().Image7_MouseDown();
    EXPECT_EQ(top().Image7->picture(), "MinA");
    top().Image7_MouseUp();
    EXPECT_EQ(top().Image7->picture(), "MinN");
    EXPECT_TRUE(panels->formB().isHidden());
    EXPECT_TRUE(panels->formC().isHidden());
    EXPECT_TRUE(panels->formD().isHidden());
    EXPECT_TRUE(panels->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(top().ResizeState, 0);
}

TEST_F(TopPanel, RefreshesInsideARefreshSkipAndASwitchOffWaitsForItsEnd) {
    // Runs the lambda during the first QM_Data call, so Timer4, Timer1 and the power button are
    // all pressed while a refresh is in progress.
    fake.inside("QM_Data", 1, [this] {
        top().Timer4_Timer();
        top().Timer1_Timer();
        top().Image_Power_MouseUp();
    });
    top().Timer4_Timer();

    // Eight data reads and one RDS read are exactly one Timer4 refresh, so the nested refreshes
    // added nothing.
    std::vector<std::string> oneRefresh(8, "QM_Data()");
    oneRefresh.push_back("QM_DataRDS()");
    EXPECT_EQ(fake.calls(), oneRefresh);
    // The switch-off runs only after the outer refresh returns, so the test waits for its quit
    // request.
    ASSERT_TRUE(QTest::qWaitFor([] { return platform::quitRequested(); }, 1000));
    EXPECT_EQ(fake.commands(), (std::vector<std::string>{"QM_Parar()", "QM_Terminate()"}));
}

TEST_F(TopPanel, AWindowManagerCloseInsideADriverCallKeepsTheWindowUntilTheSwitchOff) {
    bool closed = true;
    // A close during a driver call must be refused: close() returns false and the window stays
    // shown.
    fake.inside("QM_Data", 1, [this, &closed] { closed = panels->close(); });
    top().Timer4_Timer();
    EXPECT_FALSE(closed);
    EXPECT_FALSE(panels->isHidden());
    ASSERT_TRUE(QTest::qWaitFor([] { return platform::quitRequested(); }, 1000));
    EXPECT_EQ(fake.commands(), (std::vector<std::string>{"QM_Parar()", "QM_Terminate()"}));
}

TEST_F(TopPanel, ASwitchOffInsideARetuneComesAfterIt) {
    fake.inside("QM_Normal", 1, [this] { top().Image_Power_MouseUp(); });
    // A retune from the tuning panel's Image2, with the power press arriving inside its QM_Normal
    // call.
    panels->formB().Image2_MouseDown();

    // Commands only: the tuning panel's display timer reads the driver while the test waits.
    const std::vector<std::string> retune = fake.commands();
    ASSERT_TRUE(QTest::qWaitFor([] { return platform::quitRequested(); }, 1000));
    const std::vector<std::string> all = fake.commands();
    // Exactly the stop and terminate commands follow what the retune had sent by the time it
    // returned.
    ASSERT_EQ(all.size(), retune.size() + 2);
    EXPECT_EQ(std::vector<std::string>(all.end() - 2, all.end()),
              (std::vector<std::string>{"QM_Parar()", "QM_Terminate()"}));
    // QM_Normal was sent once, so the retune was not repeated or cut short by the switch-off.
    EXPECT_EQ(std::count(retune.begin(), retune.end(), "QM_Normal(875, 0, 1, 0, 1)"), 1);
}

TEST_F(TopPanel, OverAndReadoutTextsFitInView) {
    Form1& t = top();
    const QRect client = t.rect();
    EXPECT_TRUE(client.contains(t.Label_OVER->geometry()));
    // "Over" sits wholly below both the deviation readout and "BAD".
    EXPECT_GE(t.Label_OVER->y(), t.Label_CarrierDeviation->geometry().bottom());
    EXPECT_GE(t.Label_OVER->y(), t.Label_Bad_CarrierDev->geometry().bottom());
    // Each label is paired with the widest text it is expected to show.
    const std::pair<const QLabel*, QString> widest[] = {{t.Label_FMod_Porcentaje, "150,0"},
                                                        {t.Label_FMod, "120,0"},
                                                        {t.Label_PicosPorMinuto, "999"},
                                                        {t.Label_FieldIntensity, "127,5"},
                                                        {t.Label_CarrierDeviation, "-99,9"},
                                                        {t.Label_OVER, "Over"},
                                                        {t.multygood, "GOOD"},
                                                        {t.Label_Bad_CarrierDev, "BAD"}};
    for (const auto& [label, text] : widest) {
        EXPECT_TRUE(client.contains(label->geometry())) << label->objectName().toStdString();
        // The text's advance in the label's own font must not exceed the label's width.
        EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(text), label->width())
            << label->objectName().toStdString();
    }
}

TEST_F(TopPanel, RefreshesWithNewValuesAskNoPanelToLayOutAgain) {
    // Every LayoutRequest the panels get: a readout whose size may change
    // posts one to its panel for each new text.
    struct Requests : QObject {
        int count = 0;
        // Counts layout requests and returns false, so every event still reaches the panel.
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } requests;
    // New values on every output each round: every readout gets a new text.
    // The field stays strong and the residual AM low, so the multipath plates
    // keep their state: a plate shown or hidden is a real change, and Qt asks
    // the parent to lay out on any show or hide.
    const auto refresh = [&](int round) {
        Outputs o{};
        for (std::size_t k = 0; k < o.size(); ++k)
            o[k] = static_cast<float>(round * 7 + static_cast<int>(k)) / 3.0f;
        // Declares indices are 0-based and used directly, unlike the 1-based outputs() helper.
        o[Declares::OutputField] = 60.0f + static_cast<float>(round) / 3.0f;
        o[Declares::OutputResidual] = 2.0f;
        fake.setData(o);
        top().Timer4_Timer();
        top().Timer1_Timer();
        panels->formB().Timer2_Timer();
    };
    // One multipath period first, so its display has settled.
    for (int round = 0; round < 12; ++round)
        refresh(round);
    // The filter goes on only after the settling rounds, so their layout requests are not counted.
    for (QWidget* panel : std::initializer_list<QWidget*>{&top(), &panels->formB(), &panels->formC()})
        panel->installEventFilter(&requests);
    // Delivers any requests still queued, then zeroes the count, so only the second twelve rounds
    // are measured.
    QCoreApplication::sendPostedEvents();
    requests.count = 0;
    const std::vector<QLabel*> readouts{top().Label_FieldIntensity,      top().Label_PicosPorMinuto,
                                        top().Label_CarrierDeviation,    panels->formC().Label_PilotLevel,
                                        panels->formC().Label_LeftNoise, panels->formB().PromL};
    std::vector<QString> before;
    for (const QLabel* label : readouts)
        before.push_back(label->text());

    for (int round = 12; round < 24; ++round)
        refresh(round);
    for (std::size_t k = 0; k < readouts.size(); ++k)
        EXPECT_NE(readouts[k]->text(), before[k]) << readouts[k]->objectName().toStdString();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(requests.count, 0);
}

TEST_F(TopPanel, TheMultipathIndicatorsPartsStayInsideTheirWell) {
    using namespace top_panel_layout;
    Form1& t = top();
    // Inside the well's one-pixel edge, and clear of each other.
    const QRect inside =
        platform::gui::twipsRect(MultipathWellLeft, MultipathWellTop, MultipathWellWidth, MultipathWellHeight)
            .adjusted(1, 1, -1, -1);
    std::vector<const QWidget*> parts{t.multygood, t.multybad};
    parts.insert(parts.end(), t.multypath.begin(), t.multypath.end());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_TRUE(inside.contains(parts[i]->geometry()))
            << parts[i]->objectName().toStdString() << " " << parts[i]->geometry().right() << " past "
            << inside.right();
        // Starting j at i + 1 checks each pair of parts once.
        for (std::size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                << parts[i]->objectName().toStdString() << " " << parts[j]->objectName().toStdString();
    }
}

TEST_F(TopPanel, ThePowerMeterStandsAsDesignedAndNothingCoversIt) {
    Form_B& tuning = panels->formB();
    const PowerMeter& meter = *tuning.Picture13;
    EXPECT_EQ(meter.geometry(), platform::gui::twipsRect(7680, 600, 2535, 1425));
    EXPECT_EQ(meter.Shape1->geometry(), platform::gui::twipsRect(240, 950, 2175, 950));
    EXPECT_EQ(meter.SSPanel26->geometry(), platform::gui::twipsRect(1000, 960, 660, 495));
    EXPECT_EQ(tuning.LinePo->borderColor(), QColor(255, 0, 0));
    // The needle under the oval, the readout in front of both.
    const QObjectList& inMeter = meter.children();
    // Qt paints later children over earlier ones, so the needle must come before the oval, and the
    // oval before the readout.
    EXPECT_LT(inMeter.indexOf(tuning.LinePo), inMeter.indexOf(meter.Shape1));
    EXPECT_LT(inMeter.indexOf(meter.Shape1), inMeter.indexOf(meter.SSPanel26));

    const QObjectList& onPanel = tuning.children();
    // Siblings after the meter are painted above it, so no shown one may overlap it.
    for (qsizetype i = onPanel.indexOf(tuning.Picture13) + 1; i < onPanel.size(); ++i) {
        const auto* widget = qobject_cast<const QWidget*>(onPanel[i]);
        if (widget && !widget->isHidden()) {
            EXPECT_FALSE(widget->geometry().intersects(meter.geometry()))
                << widget->objectName().toStdString();
        }
    }
}

TEST_F(TopPanel, DemoModeShowsTheDriversFixedValuesAndTheProgramsOwn) {
    Form1& t = top();
    StationRecord& station = Module1.station();
    // "si" switches demo mode on, and ModulationNow supplies the percentage shown instead of
    // output 1's 99.
    station.DemoFlag = "si";
    station.ModulationNow = 42;
    // The driver's demo outputs.
    fake.setData(outputs({{1, 99}, {5, 1.5f}, {6, 1}, {8, 9}, {13, 1.9f}, {14, 59}, {16, 50}}));

    for (int i = 0; i < 50; ++i)
        t.Timer4_Timer();
    // In demo mode the deviation readout rises a tenth every 50 ticks: "0,1" after 50 and "0,2"
    // after 100.
    EXPECT_EQ(t.Label_CarrierDeviation->text(), "0,1");
    for (int i = 50; i < 100; ++i)
        t.Timer4_Timer();
    EXPECT_EQ(t.Label_CarrierDeviation->text(), "0,2");
    EXPECT_EQ(t.Label_FMod_Porcentaje->text(), "42,0");
    EXPECT_EQ(t.Label_PicosPorMinuto->text(), "50");
    // 59 plus the settings' correction of 2.5 dB.
    EXPECT_EQ(t.Label_FieldIntensity->text(), "61,5");
    EXPECT_TRUE(t.Label_OVER->isHidden());

    // "Over" takes its own sample in demo mode, whatever the driver says.
    fake.setData(outputs({{13, 100}, {14, 10}, {15, 40}}));
    // Output 13 at 100 for four ticks, which shows "Over" outside demo mode, leaves it hidden
    // here.
    for (int i = 0; i < 4; ++i)
        t.Timer4_Timer();
    EXPECT_TRUE(t.Label_OVER->isHidden());

    fake.reset();
    for (int i = 0; i < 30; ++i)
        t.DrawMultyPath();
    // Demo multipath asks the driver nothing and lights all five segments.
    EXPECT_TRUE(fake.calls().empty());
    EXPECT_EQ(pictures(t), std::vector<std::string>(5, "multyon"));
    EXPECT_TRUE(t.multybad->isHidden());

    fake.setData(outputs({{5, 1.5f}}));
    for (int i = 0; i < 40; ++i)
        t.Timer1_Timer();
    const QLine needle = panels->formB().LinePo->ends();
    // After 40 Timer1 ticks at 1.5 the needle end and the readout show 1.5.
    EXPECT_EQ(needle.p2(), QPoint(1350 - 324, 2315 - 1837));
    EXPECT_EQ(powerReadout(panels->formB()), "1.5");
}

} // namespace
