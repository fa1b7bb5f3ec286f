// The tuning panel against the fake driver: the start-up recall, the
// retune and its files, next and previous, the stereo modes, and tunes
// asked for while the driver waits.
#include "analyzer/main/digit_panel.h"
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/keypad_tuner.h"
#include "analyzer/main/level_bar.h"
#include "analyzer/main/print_header.h"
#include "analyzer/main/seven_segment.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/main/tuning_wait_notice.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"
#include "platform/testing/captions_fit.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <functional>

namespace {

using platform::testing::expectTextsFit;

// Preset 1 on, peak, L/R, no daily log; line 8 kept by every rewrite.
const char* const Settings = "5\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n-3\r\n";

// Exercises the tuning panel, its keypad and the tools panel through a fake driver that records
// each call as text, and checks what start-up, preset steps, recall by number, keypad tunes and
// the stereo-mode buttons send to the driver and leave in files and displays. The TuningPanel
// fixture writes qm-40.dat and virtual.dat, starts the application and waits for the first tune.
// It then marks how many calls have been made, so that newCalls returns only what each later step
// adds. memoryDigit and memoryLeadingOne read the seven-segment memory cell back from its line
// colours. Hooks on the fake run code in the middle of a driver call to look at the timers, the
// hidden panels and tunes asked for while the driver waits.
std::string settingsWithLine7(const char* mode) {
    return std::string("5\r\n0\r\n0\r\n1\r\n0\r\n0\r\n") + mode + "\r\n-3\r\n";
}

class TuningPanel : public StartupFixture {
protected:
    // Hardware version 1.7 keeps start-up off the demo path, which the 0.0 test takes and which
    // opens a modal dialog. The mark is taken after the first tune, so the start-up calls never
    // appear in newCalls.
    void startWith(const std::string& presets, const std::string& settings = Settings) {
        dir.write("qm-40.dat", settings);
        dir.write("virtual.dat", presets);
        fake.setHardwareVersion(1.7f);
        start();
        ASSERT_TRUE(firstTuneDone());
        mark_ = fake.commands().size();
    }

    // The driver calls since the start-up, or since the last look.
    std::vector<std::string> newCalls() {
        // Returns the calls from the mark to the end and moves the mark there. For example, five
        // start-up calls leave the mark at 5; a step that adds two calls gets exactly those two,
        // and the mark becomes 7.
        const std::vector<std::string> all = fake.commands();
        std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(mark_), all.end());
        mark_ = all.size();
        return fresh;
    }

    Form_B& tuning() { return panels->formB(); }
    const StationRecord& station() { return Module1.station(); }

    // True only while all four timers run; the other helper, anyTimerRunning, is true while any
    // one of them runs.
    bool timersRunning() {
        Form1& top = panels->form1();
        return top.Timer1->isActive() && top.Timer4->isActive() && tuning().Timer2->isActive() &&
               tuning().Timer3->isActive();
    }
    // The digit the memory number's cell shows: -1 all dark, -2 no digit.
    int memoryDigit() {
        // Listed in seven_segment::Segment order, so lit[i] can be compared with
        // seven_segment::lit(d, segment i).
        const char* const lines[] = {"Line28", "Line26", "Line25", "Line24", "Line22", "Line23", "Line27"};
        bool lit[7];
        bool any = false;
        for (int i = 0; i < 7; ++i) {
            lit[i] = tuning().SSPanel10->lineColor(lines[i]) == tuning().LitColor;
            any = any || lit[i];
        }
        // No segment lit means the cell is dark, which is what a manual tune or an empty preset
        // leaves.
        if (!any)
            return -1;
        for (int d = 0; d <= 9; ++d) {
            bool same = true;
            for (int i = 0; i < 7; ++i)
                same = same && lit[i] == seven_segment::lit(d, static_cast<seven_segment::Segment>(i));
            if (same)
                return d;
        }
        // Some segments are lit, but the pattern matches none of the digits 0 to 9.
        return -2;
    }
    // The tens digit, which can only be a one, is drawn by these two lines. Presets 10 to 16 light
    // both of them, as the tests with 12 and 16 check.
    bool memoryLeadingOne() {
        return tuning().SSPanel10->lineColor("Line45") == tuning().LitColor &&
               tuning().SSPanel10->lineColor("Line46") == tuning().LitColor;
    }

    // What the screen shows where a line of the memory number's panel runs.
    QColor memoryOnScreen(const QString& line) {
        const DigitPanel& digits = *tuning().SSPanel10;
        // Line ends are in twips. The centre is converted to pixels and offset by the panel's
        // position, so the pixel is read where the line lies on the tuning panel.
        const QPointF mid = digits.lineEnds(line).center();
        const QPoint at = digits.pos() + platform::gui::twipsPoint(qRound(mid.x()), qRound(mid.y()));
        // Reads the rendered panel rather than the line's colour property, so a widget drawn over
        // the line would show through here.
        return tuning().grab().toImage().pixelColor(at);
    }

    // Used inside the first tune to check that every timer is stopped, not just some of them.
    bool anyTimerRunning() {
        Form1& top = panels->form1();
        return top.Timer1->isActive() || top.Timer4->isActive() || tuning().Timer2->isActive() ||
               tuning().Timer3->isActive();
    }

    FakeDriver fake;

private:
    // Count of fake.commands() already handed out by newCalls.
    std::size_t mark_ = 0;
};

TEST_F(TuningPanel, StartUpRecallsTheStoredPresetWithTheTimersOffInsideTheDriver) {
    // Preset slots are 16 characters each, and slot n starts at offset 16*n. Each slot holds a
    // dash, the name, a dash and the frequency in tenths of a megahertz, padded with spaces.
    std::string presets(300, ' ');
    presets.replace(16 * 5, 16, "-RADIO UNO-981  ");
    presets.replace(16 * 6, 16, "-RADIO DOS-1005 ");
    dir.write("Qm-res.dat", "0\r\n0\r\n0\r\n");
    dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n1\r\n1\r\n0\r\n0\r\n");
    dir.write("virtual.dat", presets);
    fake.setHardwareVersion(1.7f);
    bool timersOffInside = false;
    bool hiddenInside = false;
    // Runs during the first QM_Normal call and records whether the timers were stopped and the
    // tuning panel hidden at that moment.
    fake.inside("QM_Normal", 1, [&] {
        timersOffInside = !anyTimerRunning();
        hiddenInside = tuning().isHidden();
    });

    start();

    ASSERT_TRUE(firstTuneDone());
    // Start-up tunes once: init, version query, mode set, then a stop before the tune with the
    // stored preset's 981.
    EXPECT_EQ(fake.commands(),
              (std::vector<std::string>{"QM_Init()", "QM_getHardwareVersion()", "QM_setSintoMode(0)",
                                        "QM_Parar()", "QM_Normal(981, 1, 0, 0, 1)"}));
    EXPECT_TRUE(timersOffInside);
    EXPECT_TRUE(hiddenInside);
    // After the driver call returns, the timers are running again and the panel is shown again.
    EXPECT_TRUE(timersRunning());
    EXPECT_FALSE(tuning().isHidden());
    EXPECT_EQ(tuning().HideDuringRetune, "0");
    EXPECT_EQ(tuning().Label_FrecRadio->text(), "98,10");
    EXPECT_EQ(tuning().Label_RadioName->text(), "RADIO UNO");
    EXPECT_EQ(tuning().Label_MemoryNumber->text(), "5");
    EXPECT_EQ(memoryDigit(), 5);
    EXPECT_FALSE(memoryLeadingOne());
    EXPECT_TRUE(panels->form3().isHidden());
    // The scroll position is the frequency minus 875, the bottom of the band: 981 - 875 = 106.
    EXPECT_EQ(tuning().HScroll1->value(), 106);
    EXPECT_EQ(station().PresetNumber, "5");
    EXPECT_EQ(station().TunerModeSet, "00");
    EXPECT_EQ(station().Frequency, "981");
    EXPECT_EQ(station().FrequencyText, "981  ");
    EXPECT_EQ(station().StationName, "RADIO UNO");
    EXPECT_EQ(station().HalfStep, "0");
    EXPECT_EQ(station().ModulationText, "0");
    EXPECT_EQ(tuning().ManualTuneFlag, 0);
    // The first tune lays out the level-bar segments.
    for (const LevelBar* bar : {tuning().LineAudL, tuning().LineAudR}) {
        // Each bar gets 62 segments. The test pins the first two x positions and the last one.
        ASSERT_EQ(bar->segmentCount(), 62);
        EXPECT_EQ(bar->segmentX(0), 0);
        EXPECT_EQ(bar->segmentX(1), 50);
        EXPECT_EQ(bar->segmentX(61), 2750);
    }
}

class BottomPreset : public TuningPanel, public ::testing::WithParamInterface<const char*> {};

// Both "875" and the half-step "8755" (875.5) sit at scroll position 0. This checks that position
// 0 still leads to a tune and to the timers starting.
TEST_P(BottomPreset, FirstTuneRunsAlsoWhenThePresetIsAtPositionZero) {
    const std::string field = GetParam();
    startWith(virtualDat({{5, {"BOTTOM", field}}}));
    EXPECT_TRUE(timersRunning());
    EXPECT_TRUE(panels->form3().isHidden());
    EXPECT_EQ(tuning().HScroll1->value(), 0);
    // A four-digit field ending in 5 is sent with its half step, for example 8755 -> 875.5.
    EXPECT_EQ(fake.commands().back(),
              "QM_Normal(" + std::string(field == "875" ? "875" : "875.5") + ", 0, 0, 0, 0)");
}

INSTANTIATE_TEST_SUITE_P(Fields, BottomPreset, ::testing::Values("875", "8755"));

TEST_F(TuningPanel, NextAndPreviousWrapAndSkipEmptyAndUnreadableSlots) {
    std::map<int, std::pair<std::string, std::string>> filled;
    // Preset n holds 880 + 10n, so preset 5 holds 930, 8 holds 960, 10 holds 980 and 16 holds
    // 1040.
    for (int n = 1; n <= 16; ++n)
        filled[n] = {"P" + std::to_string(n), std::to_string(880 + 10 * n)};
    filled[6] = {"EMPTY", ""};
    filled[7] = {"BAD", "abc"};
    // Slot 9 is readable but its frequency is out of the band, so next and previous skip it like
    // the empty slot 6 and the unreadable slot 7.
    filled[9] = {"FAR", "12000"};
    startWith(virtualDat(filled));
    ASSERT_EQ(station().PresetNumber, "5");

    struct Step {
        bool next;
        const char* preset;
        const char* frequency;
    };
    // From 5, next skips 6 and 7 to reach 8, then skips 9 to reach 10. Previous goes from 10 back
    // to 8, then skips 7 and 6 to reach 5.
    const Step steps[] = {{true, "8", "960"}, {true, "10", "980"}, {false, "8", "960"}, {false, "5", "930"}};
    for (const Step& s : steps) {
        (s.next ? tuning().SSCommand1 : tuning().SSCommand2)->click();
        EXPECT_EQ(station().PresetNumber, s.preset);
        EXPECT_EQ(tuning().Label_MemoryNumber->text(), s.preset);
        // The preset found is recalled once.
        EXPECT_EQ(newCalls(), (std::vector<std::string>{
                                  "QM_Parar()", "QM_Normal(" + std::string(s.frequency) + ", 0, 0, 0, 0)"}));
    }

    // Setting PresetIndex directly puts the panel at the last slot, so next must wrap to 1 (890)
    // and previous back to 16 (1040).
    tuning().PresetIndex = 16;
    tuning().SSCommand1->click();
    EXPECT_EQ(station().PresetNumber, "1");
    EXPECT_EQ(newCalls().back(), "QM_Normal(890, 0, 0, 0, 0)");
    tuning().SSCommand2->click();
    EXPECT_EQ(station().PresetNumber, "16");
    // Preset 16 shows as the leading one plus a 6 in the cell.
    EXPECT_EQ(memoryDigit(), 6);
    EXPECT_TRUE(memoryLeadingOne());
    EXPECT_EQ(newCalls().back(), "QM_Normal(1040, 0, 0, 0, 0)");
}

// A window that takes the main screen inside a retune keeps it: the panel
// that the retune hid around its driver calls, or a restore of the main
// screen, shows nothing over that window until its close shows the panels.
TEST_F(TuningPanel, APanelShownAgainAfterItsDriverCallsLeavesAWindowThatTookTheScreenOverIt) {
    startWith(virtualDat({{5, {"RADIO UNO", "981"}}, {6, {"RADIO DOS", "1005"}}}));
    // Besides the tuning and top panels, the tools panel and formC are also expected to stay
    // hidden.
    const std::vector<QWidget*> mainPanels{&panels->form1(), &tuning(), &panels->formC(), &panels->formD()};
    const struct {
        const char* name;
        std::function<void()> act;
        // The window takes the screen inside the retune's tune, else before the act.
        bool takesInsideTheTune;
    } paths[] = {{"a preset step's retune, which hides the tuning panel around its calls",
                  [this] { tuning().SSCommand1->click(); }, true},
                 {"a restore of the main screen", [this] { panels->form1().Form_Resize(); }, false}};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        int tunes = 0;
        // Only the retune path hides the panels, and only during its first QM_Normal call. The
        // restore path hides them before acting and makes no tune call, which the tunes check
        // below confirms.
        fake.onCall([&](const std::string& function, int) {
            if (function == "QM_Normal" && ++tunes == 1 && path.takesInsideTheTune)
                panels->hideMainPanels();
        });
        if (!path.takesInsideTheTune)
            panels->hideMainPanels();
        path.act();
        // Clears the hook so the next path and later steps run without it.
        fake.onCall(nullptr);
        EXPECT_EQ(tunes > 0, path.takesInsideTheTune);
        for (QWidget* panel : mainPanels)
            EXPECT_TRUE(panel->isHidden()) << panel->objectName().toStdString();
        // The container holding the panels stays hidden too.
        EXPECT_TRUE(panels->isHidden());
        // Stands in for what the window's close does, and must show every main panel again.
        panels->showMainPanels();
        for (QWidget* panel : mainPanels)
            EXPECT_FALSE(panel->isHidden()) << panel->objectName().toStdString();
    }
}

TEST_F(TuningPanel, RecallByNumberTunesOnlyAPresetThatHoldsAFrequency) {
    startWith(virtualDat({{5, {"RADIO UNO", "981"}}, {7, {"BAD", "1200"}}, {8, {"RADIO DOS", "1005"}}}));
    // Out-of-range numbers, non-numbers, a number too large for an int, preset 7 (whose 1200 is
    // out of the band) and the empty preset 6 each leave the driver untouched and the scroll at
    // 106.
    for (const char* number : {"0", "17", "-3", "abc", "99999999999", "7", "6"}) {
        Module1.station().PresetNumber = number;
        tuning().Command11();
        EXPECT_EQ(newCalls(), std::vector<std::string>{}) << number;
        EXPECT_EQ(tuning().HScroll1->value(), 106) << number;
    }
    Module1.station().PresetNumber = "8";
    tuning().Command11();
    // A recall stops the unit and then tunes it, as a preset step does.
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"QM_Parar()", "QM_Normal(1005, 0, 0, 0, 0)"}));
    EXPECT_EQ(tuning().Label_RadioName->text(), "RADIO DOS");
    EXPECT_EQ(tuning().Label_MemoryNumber->text(), "8");
    EXPECT_EQ(tuning().ManualTuneFlag, 0);
}

TEST_F(TuningPanel, WithEveryPresetEmptyNextAndPreviousTuneTheCurrentPositionOnce) {
    // With all slots blank, start-up falls back to the band's bottom, 875, and keeps preset number
    // 5.
    startWith(std::string(300, ' '));
    EXPECT_EQ(fake.commands().back(), "QM_Normal(875, 0, 0, 0, 0)");
    for (QPushButton* button : {tuning().SSCommand1, tuning().SSCommand2}) {
        button->click();
        // Each button still stops and retunes once at the current position. The "cero" mark and
        // the dark cell show that no preset is recalled.
        EXPECT_EQ(newCalls(), (std::vector<std::string>{"QM_Parar()", "QM_Normal(875, 0, 0, 0, 0)"}));
        EXPECT_EQ(station().PresetNumber, "5");
        EXPECT_EQ(tuning().PresetDisplayMark, "cero");
        EXPECT_EQ(memoryDigit(), -1);
    }
}

// No "virtual.dat" (a fresh run folder), or one whose slots are all blank.
class TuningPanelWithoutPresets : public TuningPanel, public ::testing::WithParamInterface<const char*> {};

TEST_P(TuningPanelWithoutPresets, TheStationNameIsBlankAndTheMemoryDigitsDark) {
    dir.write("qm-40.dat", Settings);
    // A null parameter writes no virtual.dat; otherwise a line of spaces is written.
    if (GetParam())
        dir.write("virtual.dat", GetParam());
    fake.setHardwareVersion(1.7f);
    start();
    ASSERT_TRUE(firstTuneDone());
    EXPECT_EQ(tuning().Label_RadioName->text(), "");
    EXPECT_EQ(tuning().PresetDisplayMark, "cero");
    EXPECT_EQ(memoryDigit(), -1);

    // A preset stored and recalled in the editor makes the tuned station a preset.
    dir.write("virtual.dat", virtualDat({{2, {"CLASSIC", "981"}}}));
    Module1.station().PresetNumber = "2";
    tuning().Command11();
    // The name is compared trimmed because it comes back padded from its slot.
    EXPECT_EQ(tuning().Label_RadioName->text().trimmed(), "CLASSIC");
    EXPECT_EQ(tuning().PresetDisplayMark, "");
    EXPECT_EQ(memoryDigit(), 2);
}

// Names the two cases after whether the file exists.
INSTANTIATE_TEST_SUITE_P(Start, TuningPanelWithoutPresets,
                         ::testing::Values(nullptr, "                                                  "),
                         [](const auto& info) { return info.param ? "BlankSlots" : "NoFile"; });

TEST_F(TuningPanel, HalfStepPresetsTuneTheFiftyKilohertzStep) {
    // The trailing 5 in "9815" is the 50 kHz half step, so preset 5 tunes 981.5 and HalfStep holds
    // "5".
    startWith(virtualDat({{5, {"HALF", "9815"}}, {6, {"ODD", "9817"}}}));
    EXPECT_EQ(fake.commands().back(), "QM_Normal(981.5, 0, 0, 0, 0)");
    EXPECT_EQ(station().HalfStep, "5");
    EXPECT_EQ(station().FrequencyText, "981.5");
    EXPECT_EQ(station().Frequency, "981.5");
    // The label shows megahertz with two decimals: 981.5 -> "98,15".
    EXPECT_EQ(tuning().Label_FrecRadio->text(), "98,15");

    // Same position: the recall retunes through cambfre.
    tuning().SSCommand1->click();
    // Preset 6's "9817" lands on the same 981.5 as preset 5, so the call list is the same as for a
    // recall.
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"QM_Parar()", "QM_Normal(981.5, 0, 0, 0, 0)"}));
    EXPECT_EQ(station().FrequencyText, "981.5");
    // The station name keeps its slot padding.
    EXPECT_EQ(station().StationName, "ODD      ");
    EXPECT_EQ(tuning().ManualTuneFlag, 0);
}

TEST_F(TuningPanel, AfterAKeypadTuneNextRecallsTheCurrentPresetFirst) {
    startWith(virtualDat({{5, {"RADIO UNO", "981"}}, {6, {"RADIO DOS", "1005"}}}));
    tuning().Image4_MouseUp();
    ASSERT_TRUE(tuning().Tuner);
    Form_bTuner& keypad = *tuning().Tuner;
    // 1000 is keyed on the keypad and sent with its enter button.
    keypad.Text1->setText("1000");
    keypad.SSCommand10_Click();
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"QM_Parar()", "QM_Normal(1000, 0, 0, 0, 0)"}));
    // A manual tune clears the name and darkens the cell, but the memory number label keeps 5, and
    // ManualTuneFlag becomes 1.
    EXPECT_EQ(tuning().Label_RadioName->text(), "");
    EXPECT_EQ(tuning().PresetDisplayMark, "cero");
    EXPECT_EQ(memoryDigit(), -1);
    EXPECT_EQ(tuning().Label_MemoryNumber->text(), "5");
    EXPECT_EQ(tuning().ManualTuneFlag, 1);
    EXPECT_EQ(station().StationName, "");
    EXPECT_EQ(station().FrequencyText, "1000");

    // After a manual tune, the first next recalls the current preset 5 (981) rather than stepping
    // on; only the second next moves to 6.
    tuning().SSCommand1->click();
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)"}));
    EXPECT_EQ(station().PresetNumber, "5");
    EXPECT_EQ(tuning().Label_RadioName->text(), "RADIO UNO");
    EXPECT_EQ(memoryDigit(), 5);
    tuning().SSCommand1->click();
    EXPECT_EQ(station().PresetNumber, "6");
}

// The print pages' header names the tuned station only while it is the
// recalled preset, as the tuning panel does.
TEST_F(TuningPanel, ThePrintHeaderNamesOnlyTheStationOnTheTunedFrequency) {
    // Preset 4 in Windows-1252, as the editor stores it.
    const std::string nandu = "\xD1"
                              "AND\xDA XYZ";
    const QString named = QStringLiteral("\u00D1AND\u00DA XYZ");
    const QDate day(2026, 3, 5);
    const QString date = "  jueves 5, marzo 2026";
    struct Case {
        const char* what;
        const char* recall; // the preset number recalled
        const char* keyed;  // then keyed on the keypad, or nothing
        QString header;
    };
    // The name is printed only when the tuned frequency is the recalled preset's own frequency,
    // half step included: keyed 10805 keeps the name, while 1080 and 1015 drop it.
    const Case cases[] = {
        {"recall", "4", nullptr, named + "  108.05 mhz" + date},
        {"recall, then another frequency", "4", "1015", "  101.5 mhz" + date},
        {"recall, then its position without the half step", "4", "1080", "  108 mhz" + date},
        {"recall, then its own frequency", "4", "10805", named + "  108.05 mhz" + date},
        {"recall of the tuned preset, then another frequency", "5", "1015", "  101.5 mhz" + date},
    };
    startWith(virtualDat({{4, {nandu, "10805"}}, {5, {"RADIO UNO", "981"}}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Recalling 5 first makes each case start from a known recalled preset, even when c.recall
        // is 4 again.
        for (const char* preset : {"5", c.recall}) {
            Module1.station().PresetNumber = preset;
            tuning().Command11();
        }
        if (c.keyed) {
            tuning().Image4_MouseUp();
            ASSERT_TRUE(tuning().Tuner);
            tuning().Tuner->Text1->setText(c.keyed);
            tuning().Tuner->SSCommand10_Click();
        }
        EXPECT_EQ(printHeader(station(), day).toStdString(), c.header.toStdString());
        // The tuning panel names the same station, or none.
        EXPECT_EQ(tuning().Label_RadioName->text().isEmpty(), c.header.startsWith(' '));
    }
}

TEST_F(TuningPanel, MemoryDigitsStandInViewWithNothingOverThem) {
    startWith(virtualDat({{12, {"RADIO UNO", "981"}}}), "12\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n-3\r\n");
    const QWidget& digits = *tuning().SSPanel10;
    EXPECT_TRUE(digits.isVisible());
    EXPECT_TRUE(tuning().rect().contains(digits.geometry()));
    // Every visible child of the tuning panel other than the digit cell must stay clear of the
    // cell's rectangle.
    for (const QObject* child : tuning().children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling && sibling != &digits && !sibling->isHidden()) {
            EXPECT_FALSE(sibling->geometry().intersects(digits.geometry()))
                << sibling->objectName().toStdString();
        }
    }

    // 12 after the recall: the leading one and segment b of the 2 lit, c dark.
    EXPECT_EQ(memoryDigit(), 2);
    EXPECT_TRUE(memoryLeadingOne());
    // The colours are read from the rendered panel, so these checks also fail if anything is drawn
    // over the lines.
    EXPECT_EQ(memoryOnScreen("Line45"), tuning().LitColor);
    EXPECT_EQ(memoryOnScreen("Line26"), tuning().LitColor);
    EXPECT_EQ(memoryOnScreen("Line25"), seven_segment::colors::Dark);

    // A manual tune darkens them, and the dark segments show.
    tuning().Image4_MouseUp();
    ASSERT_TRUE(tuning().Tuner);
    tuning().Tuner->Text1->setText("1000");
    tuning().Tuner->SSCommand10_Click();
    EXPECT_EQ(memoryDigit(), -1);
    for (const char* line : {"Line45", "Line26", "Line25"})
        EXPECT_EQ(memoryOnScreen(line), seven_segment::colors::Dark) << line;
}

TEST_F(TuningPanel, StoredResultsOfTheTunedFrequency) {
    startWith(virtualDat({{5, {"RADIO UNO", "981"}}}));
    std::string stored;
    // Seventeen filler lines come before the five results this test checks.
    for (int i = 1; i <= 17; ++i)
        stored += "1\r\n";
    // cambfre reads the results from the file named after the tuned frequency.
    dir.write("0981.dat", stored + "-61.5\r\n-60\r\n23.9\r\n-3.2\r\n0.35\r\n");
    tuning().cambfre();
    EXPECT_EQ(station().NoiseLeft, "-61.5");
    EXPECT_EQ(station().NoiseRight, "-60");
    // The separations are rounded down to whole numbers: 23.9 -> "23", -3.2 -> "-4". The
    // distortion is shown times 100: 0.35 -> "35".
    EXPECT_EQ(station().SeparationLeft, "23");
    EXPECT_EQ(station().SeparationRight, "-4");
    EXPECT_EQ(station().Distortion, "35");

    // A file cut to fifteen lines has none of the results, so the noise values show "xx" and the
    // others show "0".
    dir.write("0981.dat", stored.substr(0, 15 * 3));
    tuning().cambfre();
    EXPECT_EQ(station().NoiseLeft, "xx");
    EXPECT_EQ(station().NoiseRight, "xx");
    EXPECT_EQ(station().SeparationLeft, "0");
    EXPECT_EQ(station().SeparationRight, "0");
    EXPECT_EQ(station().Distortion, "0");
}

TEST_F(TuningPanel, SettingsThatAreNoNumbersPassTheirDefaults) {
    startWith(virtualDat({{5, {"RADIO UNO", "981"}}}));
    dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\non\r\n\r\nL/R\r\n0\r\n");
    dir.write("Qm-res.dat", "yes\r\n");
    tuning().cambfre();
    EXPECT_EQ(newCalls().back(), "QM_Normal(981, 1, 0, 0, 0)");
    // A one-line qm-40.dat and an empty Qm-res.dat give the same call, and qm-40.dat is not
    // rewritten to its full length.
    dir.write("qm-40.dat", "5\r\n");
    dir.write("Qm-res.dat", "");
    tuning().cambfre();
    EXPECT_EQ(newCalls().back(), "QM_Normal(981, 1, 0, 0, 0)");
    EXPECT_EQ(dir.read("qm-40.dat"), "5\r\n");
}

TEST_F(TuningPanel, FirstChangeRestoresTheCaptureAndTheNextDisarmsIt) {
    // An armed capture with its two reference values; the spaces around 18 are kept byte for byte.
    dir.write("Qm-res.dat", "1\r\n-12.5\r\n 18 \r\n");
    startWith(virtualDat({{5, {"RADIO UNO", "981"}}}), settingsWithLine7("1"));
    // The fourth argument carries the armed capture, and the third carries the stored stereo mode.
    EXPECT_EQ(fake.commands().back(), "QM_Normal(981, 0, 0, 1, 0)");
    // Armed by the tune, taken over by the stereo panel's refresh after it.
    EXPECT_EQ(station().CaptureState, "sisi");
    EXPECT_EQ(station().ReferenceShown, "si");
    EXPECT_EQ(panels->formD().Image5->picture(), "OffA");
    EXPECT_EQ(dir.read("qm-40.dat"), settingsWithLine7("0"));
    EXPECT_EQ(dir.read("Qm-res.dat"), "1\r\n-12.5\r\n 18 \r\n");

    // cambfre keeps the capture armed.
    tuning().cambfre();
    EXPECT_EQ(newCalls().back(), "QM_Normal(981, 0, 0, 1, 0)");
    EXPECT_EQ(station().CaptureState, "sisi");

    // Position 125 is 875 + 125 = 1000. Moving the scroll is a frequency change, which disarms the
    // capture and resets Qm-res.dat to three zeros.
    tuning().HScroll1->setValue(125);
    EXPECT_EQ(newCalls().back(), "QM_Normal(1000, 0, 0, 0, 0)");
    EXPECT_EQ(dir.read("Qm-res.dat"), "0\r\n0\r\n0\r\n");
    EXPECT_EQ(station().CaptureState, "no");
    EXPECT_EQ(station().ReferenceShown, "");
    EXPECT_EQ(panels->formD().Image5->picture(), "OffN");

    // From the second change on a stored L+R/L-R mode is passed and kept.
    dir.write("qm-40.dat", settingsWithLine7("1"));
    tuning().HScroll1->setValue(126);
    EXPECT_EQ(newCalls().back(), "QM_Normal(1001, 0, 1, 0, 0)");
    EXPECT_EQ(dir.read("qm-40.dat"), settingsWithLine7("1"));
}

TEST_F(TuningPanel, StereoModeButtonsChangeLineSevenAndRestartTheUnit) {
    startWith(virtualDat({{5, {"RADIO UNO", "981"}}}));
    tuning().Image2_MouseDown();
    EXPECT_EQ(dir.read("qm-40.dat"), settingsWithLine7("1"));
    EXPECT_EQ(tuning().Image2->picture(), "LRA");
    EXPECT_EQ(tuning().Image1->picture(), "LyRN");
    EXPECT_EQ(newCalls(),
              (std::vector<std::string>{"QM_Parar()", "QM_Parar()", "QM_Normal(981, 0, 1, 0, 0)"}));

    // The L/R button writes 0 back, which restores the fixture's Settings text exactly.
    tuning().Image1_MouseDown();
    EXPECT_EQ(dir.read("qm-40.dat"), Settings);
    EXPECT_EQ(tuning().Image1->picture(), "LyRA");
    EXPECT_EQ(tuning().Image2->picture(), "LRN");
    EXPECT_EQ(newCalls(),
              (std::vector<std::string>{"QM_Parar()", "QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)"}));

    // A short file gets its missing lines as defaults.
    dir.write("qm-40.dat", "7\r\n");
    tuning().GuardoModo_LmasR_LmenosR();
    EXPECT_EQ(dir.read("qm-40.dat"), "7\r\n0\r\n0\r\n1\r\n0\r\n1\r\n1\r\n0\r\n");
    EXPECT_EQ(newCalls(), std::vector<std::string>{});
}

// The stereo mode buttons stop and retune the unit: with the driver's turn
// taken, so that no tick and no window opening runs inside their calls, and
// after the call another handler is in.
TEST_F(TuningPanel, StereoModeButtonsTakeTheDriversTurnAndFollowACallUnderWay) {
    startWith(virtualDat({{5, {"RADIO UNO", "981"}}}));
    for (const bool sumAndDifference : {true, false}) {
        SCOPED_TRACE(sumAndDifference);
        const auto press = [&] {
            sumAndDifference ? tuning().Image2_MouseDown() : tuning().Image1_MouseDown();
        };
        bool turnTakenInEveryCall = true;
        // Each driver call made by the press must run while PumpedCalls holds the driver's turn.
        fake.onCall([&](const std::string&, int) { turnTakenInEveryCall &= PumpedCalls::turnTaken(); });
        press();
        fake.onCall(nullptr);
        EXPECT_TRUE(turnTakenInEveryCall);
        newCalls();

        {
            // While another scope holds the turn, the press sends nothing itself; only the
            // explicit stop appears.
            const PumpedCalls::Scope another(panels->calls());
            Declares::QM_Parar();
            press();
            EXPECT_EQ(newCalls(), std::vector<std::string>{"QM_Parar()"});
        }
        std::vector<std::string> followed;
        // Once the scope ends, the press runs its calls later from the event loop. The test waits
        // up to five seconds for its three calls.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const std::vector<std::string> calls = newCalls();
                followed.insert(followed.end(), calls.begin(), calls.end());
                return followed.size() >= 3;
            },
            5000));
        EXPECT_EQ(followed, (std::vector<std::string>{"QM_Parar()", "QM_Parar()",
                                                      sumAndDifference ? "QM_Normal(981, 0, 1, 0, 0)"
                                                                       : "QM_Normal(981, 0, 0, 0, 0)"}));
    }
}

TEST_F(TuningPanel, InDemoModeOnlyTheModeButtonStopsTheUnit) {
    dir.write("virtual.dat", virtualDat({{5, {"RADIO UNO", "981"}}}));
    dir.write("qm-40.dat", Settings);
    // Version 0.0 starts in demo mode, which opens a modal dialog during start-up.
    fake.setHardwareVersion(0.0f);
    // Polls every 10 ms and clicks Command1 on the first modal dialog it finds, then deletes
    // itself, so start() does not block.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (auto* dialog = QApplication::activeModalWidget()) {
            dialog->findChild<QPushButton*>("Command1")->click();
            poll->deleteLater();
        }
    });
    poll->start(10);
    start();
    ASSERT_TRUE(firstTuneDone());
    const std::size_t before = fake.commands().size();
    EXPECT_EQ(station().Frequency, "981");
    EXPECT_TRUE(timersRunning());
    EXPECT_EQ(tuning().HideDuringRetune, "1");

    tuning().Image2_MouseDown();
    const std::vector<std::string> calls = fake.commands();
    EXPECT_EQ(std::vector<std::string>(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end()),
              std::vector<std::string>{"QM_Parar()"});
    EXPECT_EQ(dir.read("qm-40.dat"), settingsWithLine7("1"));
}

TEST_F(TuningPanel, ATuneAskedForInsideTheDriverFollowsTheRunningOneLatestWinning) {
    startWith(virtualDat({{5, {"RADIO UNO", "981"}}}));
    tuning().Image4_MouseUp();
    Form_bTuner& keypad = *tuning().Tuner;
    // Runs during the second QM_Normal since start-up, which is cambfre's tune. It asks for two
    // keypad tunes while the driver is in that call.
    fake.onCall([&](const std::string& function, int nth) {
        if (function != "QM_Normal" || nth != 2)
            return;
        keypad.Text1->setText("1000");
        keypad.SSCommand10_Click();
        keypad.Text1->setText("1005");
        keypad.SSCommand10_Click();
    });
    tuning().cambfre();
    // Only the latest request, 1005, runs, and only after the running tune returns: one more stop
    // and tune, with no call for 1000.
    EXPECT_EQ(newCalls(), (std::vector<std::string>{"QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)", "QM_Parar()",
                                                    "QM_Normal(1005, 0, 0, 0, 0)"}));
    EXPECT_EQ(station().Frequency, "1005");
    // 1005 is 100.5 MHz, shown with two decimals.
    EXPECT_EQ(tuning().Label_FrecRadio->text(), "100,50");
    EXPECT_EQ(tuning().ManualTuneFlag, 1);
    EXPECT_TRUE(timersRunning());
}

TEST_F(TuningPanel, RemoteHidesThePanelsAndTheKeypadsCloseShowsThemAgain) {
    startWith(virtualDat({{5, {"RADIO UNO", "981"}}}));
    for (const bool fromWindowManager : {false, true}) {
        // Opening the keypad hides the four main panels and their container.
        tuning().Image4_MouseUp();
        ASSERT_TRUE(tuning().Tuner);
        EXPECT_TRUE(tuning().Tuner->isVisible());
        EXPECT_EQ(tuning().Tuner->size(), QSize(161, 241));
        for (QWidget* panel :
             {static_cast<QWidget*>(&panels->form1()), static_cast<QWidget*>(&tuning()),
              static_cast<QWidget*>(&panels->formC()), static_cast<QWidget*>(&panels->formD())})
            EXPECT_TRUE(panel->isHidden()) << panel->objectName().toStdString();
        EXPECT_TRUE(panels->isHidden());

        // The keypad is closed both through the window manager and through its own close button,
        // and each way must end the same.
        if (fromWindowManager)
            tuning().Tuner->close();
        else
            tuning().Tuner->SSCommand[12]->click();
        // Tuner becomes null once the keypad is deleted, after which the panels must be shown
        // again.
        EXPECT_TRUE(QTest::qWaitFor([this] { return tuning().Tuner.isNull(); }, 1000));
        for (QWidget* panel :
             {static_cast<QWidget*>(&panels->form1()), static_cast<QWidget*>(&tuning()),
              static_cast<QWidget*>(&panels->formC()), static_cast<QWidget*>(&panels->formD())})
            EXPECT_FALSE(panel->isHidden()) << panel->objectName().toStdString();
    }
}

class TuningLanguage : public TuningPanel,
                       public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(TuningLanguage, CaptionsFollowTheLanguageAndFit) {
    // The locale is set before start(), so the captions and the decimal separator are chosen
    // during start-up.
    QLocale::setDefault(QLocale(GetParam().first));
    startWith(virtualDat({{5, {"RADIO UNO", "10805"}}, {16, {"RADIO DOS", "981"}}}));
    EXPECT_EQ(tuning().Label_AudioLevel->text(), GetParam().second);
    const bool english = std::string(GetParam().second) == "Audio level";
    EXPECT_EQ(tuning().Label_StereoPhaseVector->text(),
              english ? "Stereo phase vector" : "Vector de fase estereo");
    EXPECT_EQ(tuning().Label_AudioProcessingRelativePower->text(),
              english ? "Audio processing relative power" : "Potencia relativa del procesador de audio");
    // The frequency label uses the locale's decimal separator.
    EXPECT_EQ(tuning().Label_FrecRadio->text(), english ? "108.05" : "108,05");
    // With slot 16 selected, the fit check also covers the two-digit memory display before moving
    // on to the keypad's captions.
    tuning().PresetIndex = 16;
    tuning().Command5();
    expectTextsFit(tuning());
    tuning().Image4_MouseUp();
    ASSERT_TRUE(tuning().Tuner);
    expectTextsFit(*tuning().Tuner);
}

// Each case is named after its locale; Portuguese falls back to the Spanish captions.
INSTANTIATE_TEST_SUITE_P(Languages, TuningLanguage,
                         ::testing::Values(std::pair{"es_ES", "Nivel de audio"},
                                           std::pair{"pt_BR", "Nivel de audio"},
                                           std::pair{"en_US", "Audio level"}),
                         [](const auto& info) { return std::string(info.param.first); });

} // namespace
