// The tool panel's icons open the program's tools: the daily log analysis,
// the band scanner, the modulation bandwidth and the spectrum analyzer.
#include "analyzer/main/stereo_panel.h"
#include "analyzer/main/tests/fake_driver_control.h"
#include "analyzer/main/tests/startup_fixture.h"
#include "analyzer/main/tool_openers.h"
#include "analyzer/main/tool_panel.h"
#include "analyzer/main/top_panel.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/tools/daily_log_preview.h"
#include "analyzer/tools/daily_log_window.h"
#include "analyzer/tools/spectrum_analyzer_window.h"
#include "analyzer/tools/tool_registry.h"
#include "analyzer/tools/zoom_run_dialog.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/print_preview.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

// Starts on the fake driver with preset 5 holding "RADIO UNO" at code 981 and hardware version
// 1.7. The start-up calls are then cleared, so each test sees only the calls it causes.
class ToolRegistry : public StartupFixture {
protected:
    void SetUp() override {
        StartupFixture::SetUp();
        // Registers the tool openers before start, so the tool panel's icons have windows to open.
        registerTools();
        dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n");
        dir.write("Qm-res.dat", "0\r\n0\r\n0\r\n");
        dir.write("virtual.dat", virtualDat({{5, {"RADIO UNO", "981"}}}));
        fake.setHardwareVersion(1.7f);
        start();
        ASSERT_TRUE(firstTuneDone());
        fake.newCalls();
    }
    // Deletes every remaining tool window and clears each named opener before the base teardown,
    // so no window or opener pointer carries into the next test.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<ToolWindow*>(w))
                delete w;
        for (const char* name :
             {"FormD1a", "Form_BandSCanner", "frmSpectrumAnalizer", "Form_D4A", "Form_NewSpectro", "Form4"})
            tool_openers::set(name, nullptr);
        StartupFixture::TearDown();
    }

    // Returns the first visible top-level widget with that object name, cast to Window. It returns
    // nullptr when none is visible or the widget is not a Window.
    template <typename Window = ToolWindow> Window* shown(const char* name) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return dynamic_cast<Window*>(w);
        return nullptr;
    }

    // True only when each of the four main panels has the asked visibility; a single mismatch
    // gives false.
    bool panelsShown(bool shown) {
        for (QWidget* panel : std::initializer_list<QWidget*>{&panels->form1(), &panels->formB(),
                                                              &panels->formC(), &panels->formD()})
            if (panel->isHidden() == shown)
                return false;
        return true;
    }

    FakeDriver fake;
};

// Each tool lists the commands its opening sends: the daily log sends none, while the band scanner
// also stops and retunes to 981 a second time.
TEST_F(ToolRegistry, TheIconsOfTheBuiltToolsOpenThem) {
    const struct {
        QWidget* icon;
        const char* name;
        std::vector<std::string> openCalls;
    } tools[] = {{panels->formD().Image4, "Form_D4A", {}},
                 {panels->formD().Image2,
                  "Form_BandSCanner",
                  {"QM_Parar()", "QM_getHardwareVersion()", "QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)"}},
                 {panels->formD().Image1, "FormD1a", {"QM_Parar()", "QM_getHardwareVersion()"}},
                 {panels->formD().Image6, "frmSpectrumAnalizer", {"QM_Parar()", "QM_getHardwareVersion()"}}};
    for (const auto& t : tools) {
        // Discards the commands sent by the previous tool's close, so the comparison sees only
        // this opening.
        fake.newCommands(); // the close of the tool before
        QTest::mouseClick(t.icon, Qt::LeftButton);
        ToolWindow* window = shown(t.name);
        ASSERT_TRUE(window) << t.name;
        EXPECT_TRUE(panelsShown(false)) << t.name;
        EXPECT_EQ(fake.newCommands(), t.openCalls) << t.name;
        window->close();
        // The close may finish later, so the test waits up to a second for the window to go before
        // checking the panels.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(t.name); }, 1000)) << t.name;
        EXPECT_TRUE(panelsShown(true)) << t.name;
    }
}

// The hook records the panels' state at the moment QM_Normal is called, so the test proves that
// the panels are back before the closing retune runs.
TEST_F(ToolRegistry, TheSpectrumAnalyzerShowsThePanelsBeforeItRetunes) {
    QTest::mouseClick(panels->formD().Image6, Qt::LeftButton);
    ToolWindow* window = shown("frmSpectrumAnalizer");
    ASSERT_TRUE(window);
    // Taller than the panels, it still opens with its top on the screen.
    EXPECT_GE(window->y(), window->screen()->availableGeometry().top());
    EXPECT_GE(window->x(), window->screen()->availableGeometry().left());
    fake.newCommands();
    bool panelsUpInsideRetune = false;
    fake.onCall([&](const std::string& function, int) {
        if (function == "QM_Normal")
            panelsUpInsideRetune = panelsShown(true);
    });
    window->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown("frmSpectrumAnalizer"); }, 1000));
    EXPECT_TRUE(panelsUpInsideRetune);
    EXPECT_EQ(fake.newCommands(), (std::vector<std::string>{"QM_Parar()", "QM_Normal(981, 0, 0, 0, 0)"}));
}

// CAPTURE, then the spectrum analyzer's ZOOM and the band scanner's OPEN
// while the capture's retune waits for the unit: one tool opens, the one
// pressed last, and no other once it is closed.
TEST_F(ToolRegistry, IconsPressedInsideTheCapturesRetuneOpenOneToolTheLastPressed) {
    Form_D& d = panels->formD();
    // Both icons are pressed during the first QM_Normal of CAPTURE's retune (Image5), with ZOOM
    // before OPEN.
    fake.insideNext("QM_Normal", 1, [&] {
        QTest::mouseClick(d.Image6, Qt::LeftButton);
        QTest::mouseClick(d.Image2, Qt::LeftButton);
    });
    QTest::mouseClick(d.Image5, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("Form_BandSCanner") != nullptr; }, 2000));
    // The extra 300 ms gives a deferred open of the analyzer time to appear if one were queued.
    QTest::qWait(300);
    EXPECT_EQ(shown("frmSpectrumAnalizer"), nullptr);
    EXPECT_TRUE(panelsShown(false));

    shown("Form_BandSCanner")->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panelsShown(true); }, 1000));
    QTest::qWait(300);
    EXPECT_EQ(shown("frmSpectrumAnalizer"), nullptr);
    EXPECT_TRUE(panelsShown(true));
}

// Counts the windows over the main screen each time a window shows.
class OverMainScreen : public QObject {
public:
    // Installed on the application, the filter sees the Show events of every widget until the
    // object is destroyed.
    OverMainScreen() { qApp->installEventFilter(this); }
    ~OverMainScreen() override { qApp->removeEventFilter(this); }
    int most = 0;

protected:
    // On each Show, counts the visible tool windows plus the tuner, memories and chart windows and
    // keeps the highest count. It returns false, so the event still reaches its widget.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            int shown = 0;
            for (const QWidget* w : QApplication::topLevelWidgets())
                shown += w->isVisible() &&
                         (dynamic_cast<const ToolWindow*>(w) || w->objectName() == "Form_bTuner" ||
                          w->objectName() == "Form_bSetMemories" || w->objectName() == "Form_Dd3");
            most = std::max(most, shown);
        }
        return false;
    }
};

// The spectrum analyzer's close shows the main panels, then retunes:
// Remote, Set, an icon or the chart pressed in that retune opens its window
// once the analyzer has gone, never beside it.
TEST_F(ToolRegistry, AWindowAskedForInsideTheAnalyzersClosingRetuneOpensAfterItHasGone) {
    // For each opener, the press lands in the analyzer's closing retune. The panels must already
    // be up, the window must not open inside the retune, and most == 1 shows the analyzer and the
    // new window were never visible together.
    Form_D& d = panels->formD();
    Form_B& b = panels->formB();
    const struct {
        std::function<void()> press;
        const char* opens;
    } openers[] = {{[&] { b.Image4_MouseUp(); }, "Form_bTuner"},
                   {[&] { b.Image3_MouseUp(); }, "Form_bSetMemories"},
                   {[&] { d.Image2_MouseUp(); }, "Form_BandSCanner"},
                   {[&] { d.Image3_MouseUp(); }, "Form_Dd3"}};
    for (const auto& o : openers) {
        SCOPED_TRACE(o.opens);
        QTest::mouseClick(d.Image6, Qt::LeftButton);
        ToolWindow* analyzer = shown("frmSpectrumAnalizer");
        ASSERT_TRUE(analyzer);
        const OverMainScreen windows;
        bool panelsUpWhenPressed = false;
        bool openedInsideTheRetune = true;
        fake.insideNext("QM_Normal", 1, [&] {
            panelsUpWhenPressed = panelsShown(true);
            o.press();
            openedInsideTheRetune = shown<QWidget>(o.opens) != nullptr;
        });
        analyzer->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown<QWidget>(o.opens) != nullptr; }, 2000));
        EXPECT_TRUE(panelsUpWhenPressed);
        EXPECT_FALSE(openedInsideTheRetune);
        EXPECT_EQ(shown("frmSpectrumAnalizer"), nullptr);
        EXPECT_EQ(windows.most, 1);
        EXPECT_TRUE(panelsShown(false));
        shown<QWidget>(o.opens)->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panelsShown(true); }, 2000));
        // Removes the hook, so the next case's open and close run without an earlier press.
        fake.onCall(nullptr);
    }
}

// A print page goes with the window that showed it: none is left over the
// main panels when they come back.
TEST_F(ToolRegistry, APrintPageGoesWithItsWindowWhenTheMainPanelsComeBack) {
    Form_D& d = panels->formD();
    const struct {
        QWidget* icon;
        const char* window;
        const char* page;
    } cases[] = {{d.Image2, "Form_BandSCanner", "Form_PrintBandScan"},
                 {d.Image6, "frmSpectrumAnalizer", "Form6"},
                 {d.Image1, "FormD1a", "FormD1aP"},
                 {d.Image4, "Form_D4A", "Form4"},
                 {d.Image3, "Form_Dd3", "Form7"}};
    // Each window's SSCommand1 shows its print page; closing the window must take the page with it
    // when the panels return.
    for (const auto& c : cases) {
        QTest::mouseClick(c.icon, Qt::LeftButton);
        QWidget* window = shown<QWidget>(c.window);
        ASSERT_TRUE(window) << c.window;
        window->findChild<QPushButton*>("SSCommand1")->click();
        ASSERT_TRUE(shown<QWidget>(c.page)) << c.page;
        window->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shown<QWidget>(c.window); }, 1000)) << c.window;
        EXPECT_TRUE(panelsShown(true)) << c.window;
        EXPECT_FALSE(shown<QWidget>(c.page)) << c.page;
    }

    // The analyzer shows the panels before its closing retune: Print mode
    // pressed in that retune opens nothing.
    QTest::mouseClick(d.Image6, Qt::LeftButton);
    auto* analyzer = shown<frmSpectrumAnalizer>("frmSpectrumAnalizer");
    ASSERT_TRUE(analyzer);
    // Presses the analyzer's print button inside its closing retune; Form6 must never appear.
    fake.insideNext("QM_Normal", 1, [&] { analyzer->SSCommand1->click(); });
    analyzer->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("frmSpectrumAnalizer"); }, 1000));
    EXPECT_FALSE(shown<QWidget>("Form6"));
}

// The program ends with tools still made: the daily log hidden behind its
// day view, the band scanner shown, the zoom dialog loaded hidden. They go
// with the panels they refer to, not left behind at the end.
TEST_F(ToolRegistry, TheToolsStillMadeGoWithTheMainPanels) {
    // QPointer becomes null when its widget is deleted, which is how the test sees each tool go.
    std::vector<QPointer<QWidget>> tools;
    for (const char* name : {"Form_D4A", "Form_BandSCanner"})
        tool_openers::open(name, *panels);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (dynamic_cast<ToolWindow*>(w))
            tools.emplace_back(w);
    ASSERT_NE(shown("Form_BandSCanner"), nullptr);
    ASSERT_NE(Form_NewSpectro::loaded(), nullptr);
    // Three tool windows exist: the daily log, the band scanner and the zoom dialog made by the
    // panel's load.
    ASSERT_EQ(tools.size(), 3u);
    ASSERT_NE(shown("Form_D4A"), nullptr);
    shown("Form_D4A")->hide();

    // Destroying the panels must delete every tool, including the one hidden and the one never
    // shown.
    panels.reset();

    for (const QPointer<QWidget>& tool : tools)
        EXPECT_TRUE(tool.isNull());
}

// The tool panel's load alone leaves the zoom dialog made and hidden, with its step at "25" and
// its span at "200K".
TEST_F(ToolRegistry, TheToolPanelsLoadMakesTheZoomDialogExistHidden) {
    Form_NewSpectro* dialog = Form_NewSpectro::loaded();
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->Text_Step->text(), "25");
    EXPECT_EQ(dialog->SpanText, "200K");
}

TEST_F(ToolRegistry, TheMainPrintLoadsTheLogPreviewHiddenAndChangesNothingElse) {
    // The variable points PDF printing at the temporary folder, so the print writes there and the
    // file comparison can drop those files.
    qputenv("QM40_PRINT_PDF", QByteArray::fromStdString(dir.path()));
    const auto before = files();
    EXPECT_EQ(Form4::loaded(), nullptr);
    panels->form1().Image9_MouseUp();
    qunsetenv("QM40_PRINT_PDF");
    ASSERT_NE(Form4::loaded(), nullptr);
    EXPECT_FALSE(Form4::loaded()->isVisible());
    EXPECT_TRUE(Form4::loaded()->ViewPro1->items().empty());
    // The print sends no driver commands and leaves the preview's page list empty.
    EXPECT_TRUE(fake.newCommands().empty());
    auto after = files();
    for (auto it = after.begin(); it != after.end();)
        it = it->first.ends_with(".pdf") ? after.erase(it) : std::next(it);
    EXPECT_EQ(after, before);
}

} // namespace
