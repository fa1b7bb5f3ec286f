// The tool panel against the fake driver: its load, the stored-spectrum
// graph, the icons, the capture switch, the frequency-response read and
// the chart window with its print page.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/graph_plotter.h"
#include "analyzer/main/keypad_tuner.h"
#include "analyzer/main/presets_editor.h"
#include "analyzer/main/response_chart_window.h"
#include "analyzer/main/response_print_page.h"
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/tool_openers.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/gui/chart_control.h"
#include "platform/gui/picture_box.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

using platform::gui::ChartControl;

namespace {

// Peak, no daily log, the stereo mode in line 7; line 8 kept by every rewrite.
std::string settingsWithLine7(const char* mode) {
    return std::string("5\r\n0\r\n0\r\n1\r\n0\r\n0\r\n") + mode + "\r\n-3\r\n";
}

// Puts the pairs in order into slots 2k (frequency) and 2k + 1 (level), leaving the rest 0. For
// example, {{1000, 5}} gives 1000, 5 and then zeros.
std::array<std::int32_t, 16>
responseOutputs(std::initializer_list<std::pair<std::int32_t, std::int32_t>> pairs) {
    std::array<std::int32_t, 16> outputs{};
    std::size_t k = 0;
    for (const auto& [frequency, level] : pairs) {
        outputs[2 * k] = frequency;
        outputs[2 * k + 1] = level;
        ++k;
    }
    return outputs;
}

// The chart as rows of (value, label).
using ChartRows = std::vector<std::pair<double, QString>>;
// Chart rows count from 1; each pair is the value in column 1 with its row label.
ChartRows rowsOf(const ChartControl& chart) {
    ChartRows rows;
    for (int r = 1; r <= chart.rowCount(); ++r)
        rows.emplace_back(chart.value(r, 1), chart.rowLabel(r));
    return rows;
}

// Shown whenever no usable stored read exists: the eight bands at value 10. Its labels write "12k"
// and "15k" in lower case, while a chart built from a read writes "15K".
const ChartRows DefaultChart{{10, "30"}, {10, "125"}, {10, "400"}, {10, "1K"},
                             {10, "4K"}, {10, "8K"},  {10, "12k"}, {10, "15k"}};

class ToolPanel : public StartupFixture {
protected:
    // The openers registered by tests capture the tests' local variables, so they are removed
    // before the next test can press an icon that would call them.
    void TearDown() override {
        for (const char* name : {"FormD1a", "Form_BandSCanner", "frmSpectrumAnalizer", "Form_D4A"})
            tool_openers::set(name, nullptr);
        StartupFixture::TearDown();
    }

    // A zeroed Qm-res.dat leaves the capture off. newCalls after the first tune makes newCommands
    // report only what the test itself causes.
    void startAt(const char* frequency = "981", const std::string& settings = settingsWithLine7("0")) {
        dir.write("qm-40.dat", settings);
        dir.write("Qm-res.dat", "0\r\n0\r\n0\r\n");
        dir.write("virtual.dat", virtualDat({{5, {"RADIO UNO", frequency}}}));
        fake.setHardwareVersion(1.7f);
        start();
        ASSERT_TRUE(firstTuneDone());
        fake.newCalls();
    }

    Form_D& tools() { return panels->formD(); }
    StationRecord& station() { return Module1.station(); }
    ChartControl& windowChart() { return *panels->formDd3().Graph1; }
    ChartControl& pageChart() { return *panels->form7().Graph1; }

    // When all four are hidden, a tool or the chart window has the main screen.
    std::vector<QWidget*> mainPanels() {
        return {&panels->form1(), &panels->formB(), &panels->formC(), &panels->formD()};
    }
    bool panelsHidden() {
        for (QWidget* panel : mainPanels())
            if (!panel->isHidden())
                return false;
        return true;
    }
    bool panelsShown() {
        for (QWidget* panel : mainPanels())
            if (panel->isHidden())
                return false;
        return true;
    }

    // The capture armed and its reference loaded, as the stereo panel leaves it.
    void armForTrigger() {
        station().CaptureState = "sisi";
        station().ReferenceShown = "si";
        tools().Image5->setPicture("OffA");
        dir.write("Qm-res.dat", "1\r\n-12.5\r\n 18 \r\n");
    }

    FakeDriver fake;
};

// The bool says whether Spanish captions are expected: es_ES and pt_BR do, fr_FR and en_US get
// English.
class ToolPanelLanguage : public ToolPanel,
                          public ::testing::WithParamInterface<std::pair<const char*, bool>> {};

TEST_P(ToolPanelLanguage, CaptionsByLanguageIconsAndGraphAsDesigned) {
    // Set before the start so the panel is built in this language.
    QLocale::setDefault(QLocale(GetParam().first));
    startAt();
    const bool spanish = GetParam().second;
    Form_D& d = tools();
    EXPECT_EQ(d.Label_SpectrumAnalyzer->text(), spanish ? "Analizador de espectro" : "Spectrum analyzer");
    EXPECT_EQ(d.Label_bandScanner->text(), spanish ? "Scanner de banda" : "Band scanner");
    EXPECT_EQ(d.Label_FrequencyResponse->text(), spanish ? "Respuesta a frecuencia" : "Frequency response");
    EXPECT_EQ(d.Label_OnAirPerformance->text(), spanish ? "Performance On-Air" : "On-Air performance");
    EXPECT_EQ(d.Label_RadiatedPower->text(), "Radiated Power:");

    const struct {
        QWidget* icon;
        const char* picture;
        QRect twips;
    } icons[] = {{d.Image1, "OpenN", {1560, 1760, 975, 315}}, {d.Image2, "OpenN", {4320, 1760, 975, 315}},
                 {d.Image6, "ZoomN", {5520, 1760, 960, 315}}, {d.Image5, "OffN", {8040, 1760, 975, 315}},
                 {d.Image3, "OpenN", {9480, 1760, 975, 315}}, {d.Image4, "LogN", {11880, 1720, 2100, 360}}};
    for (const auto& i : icons) {
        const auto* image = static_cast<platform::gui::PictureImage*>(i.icon);
        EXPECT_EQ(image->picture(), i.picture) << i.picture;
        EXPECT_EQ(image->geometry(),
                  platform::gui::twipsRect(i.twips.left(), i.twips.top(), i.twips.width(), i.twips.height()))
            << image->objectName().toStdString();
    }
    EXPECT_EQ(d.Image6->toolTip(), "'Spectral Zoom' Analyzer");
    // Below the client area, where it was designed.
    EXPECT_EQ(d.PictureGraph1->geometry(), platform::gui::twipsRect(1320, 2520, 2460, 1365));
    EXPECT_GT(d.PictureGraph1->y(), d.height());

    ASSERT_TRUE(d.SpectrumGraph);
    EXPECT_EQ(d.SpectrumGraph->RangeY, 50);
    EXPECT_EQ(d.SpectrumGraph->MarginRight, 50);
    EXPECT_EQ(d.SpectrumGraph->TraceColor, "16754077");

    // Only the width is checked here, with the alignment flags alone.
    for (const QLabel* label : d.findChildren<QLabel*>()) {
        const QRect needed = label->fontMetrics().boundingRect(
            label->contentsRect(), static_cast<int>(label->alignment()), label->text());
        EXPECT_LE(needed.width(), label->contentsRect().width()) << label->objectName().toStdString();
    }
}

// The locale name becomes the test name, so a failure names its language.
INSTANTIATE_TEST_SUITE_P(Languages, ToolPanelLanguage,
                         ::testing::Values(std::pair{"es_ES", true}, std::pair{"pt_BR", true},
                                           std::pair{"fr_FR", false}, std::pair{"en_US", false}),
                         [](const auto& info) { return std::string(info.param.first); });

// Where the bar of point x stands in the graph's picture, halfway down.
QRgb barPixel(Form_D& d, int x) {
    // The midpoint of bar x, at half the picture's scale height, converted to a pixel. For x = 1
    // the bar runs from one xStep to the right margin, since (1 - 1) * xStep + MarginRight is
    // MarginRight alone.
    const Class1& graph = *d.SpectrumGraph;
    // Bar x spans from x steps to the right margin past x - 1 steps.
    const double left = double(x) * graph.xStep();
    const double right = double(x - 1) * graph.xStep() + graph.MarginRight;
    const QPoint at = d.PictureGraph1->toPixels({(left + right) / 2, d.PictureGraph1->scaleHeight() / 2});
    return d.PictureGraph1->image().pixel(at);
}

TEST_F(ToolPanel, StoredSpectrumDrawsOneBarAPointOrAnEmptyGraph) {
    startAt();
    Form_D& d = tools();
    // The same text as the graph's TraceColor, read through the same conversion, so the pixel
    // check does not depend on what the number means.
    const QColor trace = colorFromBgrText("16754077");
    const QColor background = Qt::black;

    // 200 points, all at the bottom but points 1 and 200, which stand full height.
    std::string spc = "200\r\n25\r\n97.9\r\n0\r\n";
    for (int x = 2; x < 200; ++x)
        spc += "50\r\n";
    spc += "-0.4\r\n";
    dir.write("0981.spc", spc);
    d.spect();
    EXPECT_EQ(d.SpectrumGraph->RangeX, 200);
    EXPECT_EQ(QColor(barPixel(d, 1)), trace);
    EXPECT_EQ(QColor(barPixel(d, 200)), trace);
    EXPECT_EQ(QColor(barPixel(d, 100)), background);

    // No file: a clean graph, the range kept.
    std::remove((dir.path() + "/0981.spc").c_str());
    // With no file the graph is cleared, but RangeX keeps the 200 from before.
    d.spect();
    EXPECT_EQ(d.SpectrumGraph->RangeX, 200);
    EXPECT_EQ(QColor(barPixel(d, 1)), background);

    // Files that would divide by zero or read past their end.
    for (const char* bad : {"0\r\n25\r\n97.9\r\n0\r\n", "abc\r\n", "", "-8\r\n25\r\n97.9\r\n0\r\n"}) {
        dir.write("0981.spc", bad);
        d.spect();
        EXPECT_EQ(QColor(barPixel(d, 1)), background) << bad;
    }
    // The count says 4 but only one point follows: point 1 is drawn and point 3 stays empty, while
    // RangeX still takes the count.
    dir.write("0981.spc", "4\r\n25\r\n97.9\r\n0\r\n");
    d.spect();
    EXPECT_EQ(d.SpectrumGraph->RangeX, 4);
    EXPECT_EQ(QColor(barPixel(d, 1)), trace);
    EXPECT_EQ(QColor(barPixel(d, 3)), background);

    // A retune draws the graph of the new frequency.
    dir.write("1000.spc", "2\r\n25\r\n99.9\r\n50\r\n0\r\n");
    // The scroll value is the frequency in tenths less 875: 125 tunes to 1000, that is 100.0 MHz,
    // whose file is 1000.spc. Likewise 106 tunes to 981.
    panels->formB().HScroll1->setValue(125);
    EXPECT_EQ(d.SpectrumGraph->RangeX, 2);
    EXPECT_EQ(QColor(barPixel(d, 2)), trace);
}

// A press only shows the pressed picture; the release restores it and opens the tool. Each opener
// checks that the panels were hidden before it was called. The press is made with the right
// button, and it still reacts.
TEST_F(ToolPanel, IconsHideThePanelsInOrderAndOpenTheirTools) {
    startAt();
    Form_D& d = tools();
    std::vector<std::string> opened;
    for (const char* name : {"FormD1a", "Form_BandSCanner", "frmSpectrumAnalizer", "Form_D4A"})
        tool_openers::set(name, [this, name, &opened](PanelStack&) {
            EXPECT_TRUE(panelsHidden()) << name;
            opened.push_back(name);
        });

    const struct {
        platform::gui::PictureImage* icon;
        const char* pressed;
        const char* normal;
        const char* tool;
    } icons[] = {{d.Image1, "OpenA", "OpenN", "FormD1a"},
                 {d.Image2, "OpenA", "OpenN", "Form_BandSCanner"},
                 {d.Image4, "LogA", "LogN", "Form_D4A"}};
    for (const auto& i : icons) {
        panels->showMainPanels();
        QTest::mousePress(i.icon, Qt::RightButton);
        EXPECT_EQ(i.icon->picture(), i.pressed);
        EXPECT_TRUE(opened.empty() || opened.back() != i.tool);
        QTest::mouseRelease(i.icon, Qt::RightButton);
        EXPECT_EQ(i.icon->picture(), i.normal);
        EXPECT_EQ(opened.back(), i.tool);
    }
    panels->showMainPanels();
    // The zoom icon opens on a click and sends the driver nothing.
    QTest::mouseClick(d.Image6, Qt::LeftButton);
    EXPECT_EQ(opened.back(), "frmSpectrumAnalizer");
    EXPECT_EQ(d.Image6->picture(), "ZoomN");
    EXPECT_EQ(fake.newCommands(), std::vector<std::string>{});

    // A tool the program has not got keeps the panels up.
    panels->showMainPanels();
    // With no opener registered for the tool, the click leaves the main panels showing.
    tool_openers::set("FormD1a", nullptr);
    QTest::mouseClick(d.Image1, Qt::LeftButton);
    EXPECT_TRUE(panelsShown());
}

// The release during the read only queues the opening; the tool opens from the event loop once the
// read has finished with its retune.
TEST_F(ToolPanel, AnIconReleasedDuringTheCaptureReadOpensItsToolAfterTheRead) {
    startAt();
    armForTrigger();
    fake.setResponse(responseOutputs({{1000, 5}}));
    std::string lastCommandAtOpening;
    tool_openers::set("FormD1a", [&](PanelStack&) { lastCommandAtOpening = fake.commands().back(); });
    // The hook fires once, on the next QM_RespFrecuencia call, and then the call hook is cleared
    // so later calls run plain.
    fake.insideNext("QM_RespFrecuencia", 1, [this] { tools().Image1_MouseUp(); });
    panels->form1().respolee();
    fake.onCall(nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lastCommandAtOpening.empty(); }, 2000));
    // The tool's own stop of the unit comes after the read's retune.
    EXPECT_EQ(lastCommandAtOpening, "QM_Normal(981, 0, 0, 0, 0)");
    EXPECT_TRUE(panelsHidden());
}

// What each icon opens, as the fake openers and the chart window show it.
class OneWindowAtATime : public ToolPanel {
protected:
    void SetUp() override {
        ToolPanel::SetUp();
        startAt();
        for (const char* name : {"FormD1a", "Form_BandSCanner", "frmSpectrumAnalizer", "Form_D4A"})
            tool_openers::set(name, [this, name](PanelStack&) {
                opened.push_back(name);
                if (insideOpening)
                    insideOpening();
            });
    }

    // The windows over the main screen once one has it and any other
    // opening that waits has had its turn: the tools opened, then the chart
    // when it shows.
    std::vector<std::string> windowsOpened() {
        // Waits for a window to take the main screen, then 200 ms so that any deferred opening has
        // had its chance to run.
        EXPECT_TRUE(QTest::qWaitFor([this] { return panelsHidden(); }, 2000));
        QTest::qWait(200);
        std::vector<std::string> windows = opened;
        if (panels->formDd3().isVisible())
            windows.push_back("Form_Dd3");
        return windows;
    }

    // Back to the main screen, the capture idle.
    void closeAll() {
        // The chart window's OK is pressed even when the window is not open, so every case starts
        // from the main screen with nothing recorded and no hooks set.
        panels->formDd3().Command3D2_Click();
        panels->showMainPanels();
        tools().Image5->setPicture("OffN");
        opened.clear();
        insideOpening = nullptr;
        fake.onCall(nullptr);
    }

    using Icon = std::function<void(Form_D&)>;
    static void capture(Form_D& d) { d.Image5_MouseUp(); }
    static void modulation(Form_D& d) { d.Image1_MouseUp(); }
    static void scanner(Form_D& d) { d.Image2_MouseUp(); }
    static void chart(Form_D& d) { d.Image3_MouseUp(); }
    static void logs(Form_D& d) { d.Image4_MouseUp(); }
    static void zoom(Form_D& d) { d.Image6_Click(); }

    std::vector<std::string> opened;
    std::function<void()> insideOpening;
};

// The icons pressed inside the capture switch's retune wait for it; of
// them only the last pressed opens.
TEST_F(OneWindowAtATime, IconsPressedInsideADriverCallOfThePanelsOpenOnlyTheLastAfterIt) {
    // The icons are pressed inside the capture switch's retune. Nothing opens there; afterwards
    // only the last icon pressed opens, and the chart icon's window is Form_Dd3.
    const struct {
        std::vector<Icon> pressed;
        std::vector<std::string> opens;
    } cases[] = {
        {{zoom, scanner}, {"Form_BandSCanner"}},
        {{scanner, zoom, modulation, logs}, {"Form_D4A"}},
        {{scanner, chart}, {"Form_Dd3"}},
        {{chart, modulation}, {"FormD1a"}},
    };
    for (const auto& c : cases) {
        std::string lastCommandAtOpening;
        insideOpening = [&] { lastCommandAtOpening = fake.commands().back(); };
        fake.insideNext("QM_Normal", 1, [&] {
            for (const Icon& icon : c.pressed)
                icon(tools());
            EXPECT_TRUE(opened.empty());
            EXPECT_FALSE(panels->formDd3().isVisible());
        });
        capture(tools());
        EXPECT_EQ(windowsOpened(), c.opens) << c.opens.front();
        EXPECT_TRUE(panelsHidden());
        // A tool's opening follows the capture's retune, armed.
        if (!opened.empty()) {
            // The tool opens only after the switch's armed retune, the one with 1 as its fourth
            // argument.
            EXPECT_EQ(lastCommandAtOpening, "QM_Normal(981, 0, 0, 1, 0)");
        }
        closeAll();
    }
}

// The modulation tool stops the unit while it opens, and every other icon is pressed inside that
// stop. Nothing else opens, either then or while the tool holds the screen.
TEST_F(OneWindowAtATime, AnIconPressedWhileAWindowOpensOrIsOpenOpensNothing) {
    const std::vector<Icon> others{modulation, scanner, chart, logs, zoom};
    // A tool that stops the unit as it opens, every icon pressed in that call.
    insideOpening = [&] { Declares::QM_Parar(); };
    fake.insideNext("QM_Parar", 1, [&] {
        for (const Icon& icon : others)
            icon(tools());
    });
    modulation(tools());
    EXPECT_EQ(windowsOpened(), std::vector<std::string>{"FormD1a"});
    // Open, with icon clicks still on their way to the hidden panel.
    for (const Icon& icon : others)
        icon(tools());
    EXPECT_EQ(windowsOpened(), std::vector<std::string>{"FormD1a"});
    closeAll();

    // The chart's window has the main screen as a tool does.
    chart(tools());
    ASSERT_TRUE(panels->formDd3().isVisible());
    for (const Icon& icon : others)
        icon(tools());
    EXPECT_EQ(windowsOpened(), std::vector<std::string>{"Form_Dd3"});
    // Given back, the main screen opens the next one.
    panels->formDd3().Command3D2_Click();
    EXPECT_TRUE(panelsShown());
    zoom(tools());
    EXPECT_EQ(windowsOpened(), std::vector<std::string>{"frmSpectrumAnalizer"});
}

// While a tool holds the main screen, the tuning panel's keypad (Image4) and memories (Image3)
// open nothing.
TEST_F(OneWindowAtATime, SetAndRemoteOpenNothingWhileAToolHasTheMainScreenAndWaitForTheDriverAsTheIconsDo) {
    Form_B& tuning = panels->formB();
    scanner(tools());
    ASSERT_EQ(opened, std::vector<std::string>{"Form_BandSCanner"});
    tuning.Image4_MouseUp();
    tuning.Image3_MouseUp();
    EXPECT_FALSE(tuning.Tuner);
    EXPECT_FALSE(tuning.Memories);
    closeAll();

    // The keypad asked for while the panels wait for the driver opens once the wait is over, in the
    // place of the tool asked for before it.
    bool openedInsideTheCapture = true;
    // Pressed inside the capture's retune, the keypad does not open there. It opens after the
    // retune and takes the place of the zoom pressed before it, so no tool opens at all.
    fake.insideNext("QM_Normal", 1, [&] {
        zoom(tools());
        tuning.Image4_MouseUp();
        openedInsideTheCapture = !tuning.Tuner.isNull();
    });
    capture(tools());
    EXPECT_FALSE(openedInsideTheCapture);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tuning.Tuner && tuning.Tuner->isVisible(); }, 2000));
    EXPECT_EQ(windowsOpened(), std::vector<std::string>{});
    tuning.Tuner->close();
    QTest::qWait(200);
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(panelsShown());
}

TEST_F(ToolPanel, ArmingInStereoSumModeForcesLeftRightAndRetunesTwice) {
    startAt("981", settingsWithLine7("1"));
    // The start-up's first tune measures in L/R; the mode of the file is what counts.
    dir.write("qm-40.dat", settingsWithLine7("1"));
    std::array<float, 16> data{};
    data[Declares::OutputPilotError] = -12.5f;
    data[Declares::OutputPilotLevel] = 18.0f;
    fake.setData(data);
    // Values after the snapshot must not reach the file.
    fake.onCall([&](const std::string& f, int) {
        if (f == "QM_Parar") {
            std::array<float, 16> later{};
            later[5] = 3.0f;
            later[6] = 4.0f;
            fake.setData(later);
        }
    });
    QTest::mouseClick(tools().Image5, Qt::LeftButton);

    EXPECT_EQ(fake.newCommands(),
              (std::vector<std::string>{"QM_Parar()", "QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)",
                                        "QM_Parar()", "QM_Normal(981, 0, 0, 1, 0)"}));
    EXPECT_EQ(dir.read("qm-40.dat"), settingsWithLine7("0"));
    EXPECT_EQ(panels->formB().Image1->picture(), "LyRA");
    EXPECT_EQ(panels->formB().Image2->picture(), "LRN");
    // The level is written with a space on each side, " 18 ", while the error "-12.5" has none; in
    // the next test a negative level gives "-3 ".
    EXPECT_EQ(dir.read("Qm-res.dat"), "1\r\n-12.5\r\n 18 \r\n");
    EXPECT_EQ(tools().Image5->picture(), "OffA");
    // Armed, and taken over by the stereo panel's refresh after the retune.
    EXPECT_EQ(station().CaptureState, "sisi");
    EXPECT_EQ(station().ReferenceShown, "si");
}

TEST_F(ToolPanel, ArmingInLeftRightModeRetunesOnce) {
    startAt();
    std::array<float, 16> data{};
    data[Declares::OutputPilotError] = 0.25f;
    data[Declares::OutputPilotLevel] = -3.0f;
    fake.setData(data);
    tools().Image5_MouseUp();
    EXPECT_EQ(fake.newCommands(), (std::vector<std::string>{"QM_Parar()", "QM_Normal(981, 0, 0, 1, 0)"}));
    EXPECT_EQ(dir.read("qm-40.dat"), settingsWithLine7("0"));
    EXPECT_EQ(dir.read("Qm-res.dat"), "1\r\n0.25\r\n-3 \r\n");
}

// The read runs between stops and ends with a plain retune, with Qm-res.dat still armed during it.
// Band rows take 15 + level / 10, so 25 gives 17.5, 0 gives 15 and -150 gives 0. The 100 Hz point
// matches no band and is left out.
TEST_F(ToolPanel, TheTriggerReadChartsTheBandsStoresThePointsAndEndsTheCapture) {
    startAt();
    armForTrigger();
    fake.setResponse(responseOutputs({{15000, 25}, {30, -150}, {1000, 0}, {100, -7}}));
    std::string qmResInsideRead;
    fake.inside("QM_RespFrecuencia", 1, [&] { qmResInsideRead = dir.read("Qm-res.dat"); });

    panels->form1().respolee();

    EXPECT_EQ(fake.newCommands(), (std::vector<std::string>{"QM_Parar()", "QM_RespFrecuencia()", "QM_Parar()",
                                                            "QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)"}));
    EXPECT_EQ(qmResInsideRead, "1\r\n-12.5\r\n 18 \r\n");
    const ChartRows expected{{0, "30"}, {15, "1K"}, {17.5, "15K"}};
    EXPECT_EQ(rowsOf(windowChart()), expected);
    EXPECT_EQ(rowsOf(pageChart()), expected);
    // The user's locale writes the value; the chart reads it back whole.
    windowChart().setRow(3);
    EXPECT_EQ(windowChart().data(), "17,5");
    // The result file has the eight levels, then the eight frequencies, each in read order and
    // padded with zeros.
    EXPECT_EQ(dir.read("0981.res"), "25\r\n-150\r\n0\r\n-7\r\n0\r\n0\r\n0\r\n0\r\n"
                                    "15000\r\n30\r\n1000\r\n100\r\n0\r\n0\r\n0\r\n0\r\n");
    EXPECT_EQ(tools().Image5->picture(), "OffN");
    EXPECT_EQ(station().CaptureState, "no");
    EXPECT_EQ(station().ReferenceShown, "");
    EXPECT_EQ(dir.read("Qm-res.dat"), "0\r\n0\r\n0\r\n");

    // Every retune loads the stored read back.
    panels->formB().HScroll1->setValue(125);
    EXPECT_EQ(rowsOf(windowChart()), DefaultChart);
    panels->formB().HScroll1->setValue(106);
    EXPECT_EQ(rowsOf(windowChart()), expected);
    EXPECT_EQ(rowsOf(pageChart()), expected);
}

TEST_F(ToolPanel, AStationRecalledDuringTheReadKeepsTheReadOnTheFrequencyItWasMadeOn) {
    startAt();
    dir.write("virtual.dat", virtualDat({{5, {"RADIO UNO", "981"}}, {6, {"RADIO DOS", "1005"}}}));
    for (const bool withPoints : {true, false}) {
        SCOPED_TRACE(withPoints);
        // Each pass starts tuned to 98.1 with no stored result, armed.
        panels->formB().HScroll1->setValue(106);
        std::filesystem::remove(dir.file("0981.res"));
        armForTrigger();
        fake.setResponse(withPoints ? responseOutputs({{1000, 5}}) : responseOutputs({}));
        // The station recall is made inside the read. The read still goes to 0981.res, while the
        // chart and the retune follow 100.5.
        fake.insideNext("QM_RespFrecuencia", 1, [this] { panels->formB().SSCommand1_Click(); });
        fake.newCalls();
        panels->form1().respolee();
        fake.onCall(nullptr);
        EXPECT_EQ(station().Frequency, "1005");
        EXPECT_EQ(dir.read("0981.res").substr(0, 3), withPoints ? "5\r\n" : "");
        EXPECT_FALSE(std::filesystem::exists(dir.file("1005.res")));
        EXPECT_EQ(rowsOf(windowChart()), DefaultChart); // the new station's own, none stored
        EXPECT_EQ(station().CaptureState, "no");
        // The unit measures on the station recalled.
        EXPECT_EQ(fake.newCommands().back(), "QM_Normal(1005, 0, 0, 0, 0)");
    }
}

// A release during a retune leaves the switch at OffN until that retune has returned. The arming
// then runs from the event loop as a stop and an armed retune.
TEST_F(ToolPanel, TheSwitchReleasedInsideARetuneWaitsForIt) {
    startAt();
    fake.inside("QM_Normal", 2, [&] { tools().Image5_MouseUp(); });
    panels->formB().cambfre();
    EXPECT_EQ(tools().Image5->picture(), "OffN");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tools().Image5->picture() == "OffA"; }, 2000));
    EXPECT_EQ(fake.newCommands(), (std::vector<std::string>{"QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)",
                                                            "QM_Parar()", "QM_Normal(981, 0, 0, 1, 0)"}));
}

// Values reaching the trigger start exactly one read; the capture ends, and the values that stay
// trigger nothing more. A level of 30 charts as 18.
TEST_F(ToolPanel, TheReadoutsTriggerOneReadOnTheTriggerValues) {
    startAt();
    armForTrigger();
    std::array<float, 16> data{};
    data[Declares::OutputPilotError] = 11583.9f;
    data[Declares::OutputPilotLevel] = 18.2f;
    fake.setData(data);
    fake.setResponse(responseOutputs({{125, 30}}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return station().CaptureState == "no"; }, 2000));
    // The values stay; the capture, ended, does not read again.
    QTest::qWait(300);
    const std::vector<std::string> commands = fake.newCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "QM_RespFrecuencia()"), 1);
    EXPECT_EQ(rowsOf(windowChart()), (ChartRows{{18, "125"}}));
    EXPECT_EQ(commands.back(), "QM_Normal(981, 0, 0, 0, 0)");
}

// A read that returns no points keeps the capture armed and rearms with the armed retune. The
// stored chart and the stored file stay as they were.
TEST_F(ToolPanel, AnEmptyReadFromTheTriggerMeasuresAgainStillArmed) {
    startAt();
    dir.write("0981.res",
              "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n30\r\n125\r\n400\r\n1000\r\n4000\r\n8000\r\n"
              "12000\r\n15000\r\n");
    panels->formB().cambfre();
    const ChartRows stored = rowsOf(windowChart());
    armForTrigger();
    fake.newCalls();

    panels->form1().respolee();

    EXPECT_EQ(fake.newCommands(), (std::vector<std::string>{"QM_Parar()", "QM_RespFrecuencia()", "QM_Parar()",
                                                            "QM_Parar()", "QM_Normal(981, 0, 0, 1, 0)"}));
    EXPECT_EQ(station().CaptureState, "sisi");
    EXPECT_EQ(station().ReferenceShown, "si");
    EXPECT_EQ(tools().Image5->picture(), "OffA");
    EXPECT_EQ(dir.read("Qm-res.dat"), "1\r\n-12.5\r\n 18 \r\n");
    EXPECT_EQ(rowsOf(windowChart()), stored);
    EXPECT_EQ(dir.read("0981.res").substr(0, 3), "1\r\n");
}

// A timer tick and a second read asked for inside the running read start no second
// QM_RespFrecuencia. A level of 5 gives 15.5.
TEST_F(ToolPanel, ATriggerDuringAReadStartsNoSecondRead) {
    startAt();
    armForTrigger();
    fake.setResponse(responseOutputs({{1000, 5}}));
    std::array<float, 16> data{};
    data[Declares::OutputPilotError] = 11583.5f;
    data[Declares::OutputPilotLevel] = 18.5f;
    fake.setData(data);
    fake.inside("QM_RespFrecuencia", 1, [&] {
        panels->form1().Timer4_Timer();
        panels->form1().respolee();
    });
    panels->form1().respolee();
    const std::vector<std::string> calls = fake.newCommands();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "QM_RespFrecuencia()"), 1);
    EXPECT_EQ(rowsOf(windowChart()), (ChartRows{{15.5, "1K"}}));
}

TEST_F(ToolPanel, DisarmingWritesTheZerosBeforeTheReadAndRetunesAfterIt) {
    startAt();
    armForTrigger();
    station().CaptureState = "si";
    std::string qmResInsideRead;
    fake.inside("QM_RespFrecuencia", 1, [&] { qmResInsideRead = dir.read("Qm-res.dat"); });

    // No points: charts and files stay; the switch's own retune follows.
    const ChartRows before = rowsOf(windowChart());
    tools().Image5_MouseUp();
    EXPECT_EQ(qmResInsideRead, "0\r\n0\r\n0\r\n");
    EXPECT_EQ(fake.newCommands(), (std::vector<std::string>{"QM_Parar()", "QM_RespFrecuencia()", "QM_Parar()",
                                                            "QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)"}));
    EXPECT_EQ(rowsOf(windowChart()), before);
    EXPECT_FALSE(std::filesystem::exists(dir.file("0981.res")));
    EXPECT_EQ(tools().Image5->picture(), "OffN");
    EXPECT_EQ(station().CaptureState, "no");

    // With points: the read retunes, and the switch once more.
    tools().Image5->setPicture("OffA");
    fake.setResponse(responseOutputs({{400, 10}}));
    tools().Image5_MouseUp();
    EXPECT_EQ(fake.newCommands(), (std::vector<std::string>{"QM_Parar()", "QM_RespFrecuencia()", "QM_Parar()",
                                                            "QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)",
                                                            "QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)"}));
    EXPECT_EQ(rowsOf(windowChart()), (ChartRows{{16, "400"}}));
    EXPECT_TRUE(std::filesystem::exists(dir.file("0981.res")));
}

// 50 Hz and 100 Hz match no band, so the chart is left with no rows rather than the default.
// Reloading the stored read gives the same empty chart.
TEST_F(ToolPanel, PointsThatAllMissTheBandsGiveAnEmptyChart) {
    startAt();
    armForTrigger();
    fake.setResponse(responseOutputs({{50, 0}, {100, 0}}));
    panels->form1().respolee();
    EXPECT_EQ(windowChart().rowCount(), 0);
    EXPECT_EQ(pageChart().rowCount(), 0);
    EXPECT_EQ(station().CaptureState, "no");
    // Loaded back the same way.
    panels->formB().cambfre();
    EXPECT_EQ(windowChart().rowCount(), 0);
}

// A stored file needs all sixteen lines, numbers only, and at least one frequency other than 0, or
// the default chart shows. The good file is loaded before each bad one so a change is seen: its
// eighth level, 8, gives 15.8.
TEST_F(ToolPanel, ARetuneWithoutAUsableStoredReadShowsTheDefaultChart) {
    startAt();
    EXPECT_EQ(rowsOf(windowChart()), DefaultChart);
    EXPECT_EQ(rowsOf(pageChart()), DefaultChart);
    const std::string frequencies = "30\r\n125\r\n400\r\n1000\r\n4000\r\n8000\r\n12000\r\n15000\r\n";
    const struct {
        const char* what;
        std::string text;
    } unusable[] = {
        {"ten lines", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n30\r\n125\r\n"},
        {"a word", "1\r\n2\r\nthree\r\n4\r\n5\r\n6\r\n7\r\n8\r\n" + frequencies},
        {"every frequency 0",
         "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"},
    };
    for (const auto& u : unusable) {
        dir.write("0981.res", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n" + frequencies);
        panels->formB().cambfre();
        ASSERT_EQ(windowChart().rowCount(), 8);
        EXPECT_DOUBLE_EQ(windowChart().value(8, 1), 15.8);
        dir.write("0981.res", u.text);
        panels->formB().cambfre();
        EXPECT_EQ(rowsOf(windowChart()), DefaultChart) << u.what;
        EXPECT_EQ(rowsOf(pageChart()), DefaultChart) << u.what;
    }
}

// OK and a close from the window manager both hide the window and bring the panels back. The same
// Form_Dd3 object is reused, so its chart is kept.
TEST_F(ToolPanel, TheChartWindowOpensFromItsIconAndOkShowsThePanelsAgain) {
    startAt();
    for (const bool fromWindowManager : {false, true}) {
        QTest::mouseClick(tools().Image3, Qt::LeftButton);
        Form_Dd3& window = panels->formDd3();
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(panelsHidden());
        EXPECT_EQ(window.windowTitle(), "Frecuency response");
        EXPECT_EQ(window.Label1->text(), "Frecuency Response");
        if (fromWindowManager)
            window.close();
        else
            window.Command3D2->click();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(panelsShown());
        // Hidden, not gone: the chart stays.
        EXPECT_EQ(&panels->formDd3(), &window);
    }
}

TEST_F(ToolPanel, PrintFormHeadsThePageAndShowsItWithTheWindowsChart) {
    startAt();
    station().StationName = "RADIO UNO";
    station().FrequencyText = "981";
    Form_Dd3& window = panels->formDd3();
    // The date is fixed so the header's day and month names can be compared exactly.
    window.Today = [] { return QDate(2026, 3, 5); };
    window.SSCommand1->click();
    Form7& page = panels->form7();
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(page.Label2->text(), "RADIO UNO  98.1 mhz  jueves 5, marzo 2026");
    EXPECT_EQ(rowsOf(*page.Graph1), DefaultChart);

    // A print unloads the page; the next Print Form fills it from the window.
    // Tuned by hand to 101.55 MHz first: the header follows the tuning and
    // names no station, as the tuning panel does.
    station().HalfStep = "5";
    panels->formB().HScroll1->setValue(1015 - 875);
    armForTrigger();
    fake.setResponse(responseOutputs({{4000, -20}}));
    panels->form1().respolee();
    // Deleting the page stands in for the print unloading it; Print Form then builds a new page
    // from the window's chart, where -20 gives 13 at 4K.
    delete &panels->form7();
    window.SSCommand1->click();
    EXPECT_EQ(rowsOf(*panels->form7().Graph1), (ChartRows{{13, "4K"}}));
    EXPECT_EQ(panels->form7().Label2->text(), "  101.55 mhz  jueves 5, marzo 2026");
}

} // namespace
