// Every tool window keeps the guard's rules: a close from the desktop is
// kept, whatever runs in the window and wherever the close lands, the window
// waits for it out of sight and goes once what runs has stopped, and its
// next close is a close again; a tick skips while any window is inside its
// driver calls.
#include "analyzer/main/panel_stack.h"
#include "analyzer/tools/band_scanner_window.h"
#include "analyzer/tools/daily_log_lists_window.h"
#include "analyzer/tools/daily_log_preview.h"
#include "analyzer/tools/daily_log_window.h"
#include "analyzer/tools/modulation_bandwidth_window.h"
#include "analyzer/tools/session_store.h"
#include "analyzer/tools/span_sweep_dialog.h"
#include "analyzer/tools/spectrum_analyzer_window.h"
#include "analyzer/tools/stored_spectrum_window.h"
#include "analyzer/tools/tests/tool_fixture.h"
#include "analyzer/tools/zoom_run_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

class ToolWindowsGuard : public ToolFixture {
protected:
    void TearDown() override {
        closeAll();
        ToolFixture::TearDown();
    }
    void closeAll() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<ToolWindow*>(w))
                delete w;
        spectralDensity().AcquiringFlag = false;
    }
    template <class Form> Form* opened(Form* form) {
        form->Form_Load();
        form->show();
        return form;
    }
};

struct DesktopCloseCase {
    const char* name;
    float version;
    // Opens the window and starts its run, where it has one.
    std::function<void(PanelStack&)> open;
    // The window that the desktop closes, looked up when the close lands.
    std::function<QWidget*()> target;
    // The driver call that the close lands in, from `run` on; none closes
    // before `run`.
    const char* function;
    int nth;
    // What runs when the close lands.
    std::function<void()> run;
    // The window's close shows the main panels again.
    bool panelsBack;
    // The window outlives its close, hidden and still loaded.
    bool staysLoaded = false;
};

template <class Form> QWidget* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<Form*>(w); form && form->isVisible())
            return form;
    return nullptr;
}

bool isAcquisition(const std::string& command) {
    for (const char* f : {"QM_Super(", "QM_StartEspectro(", "QM_GetEspectro(", "QM_TramaEspectroRecibida("})
        if (command.rfind(f, 0) == 0)
            return true;
    return false;
}

// The unit's own sweep, once started, was stopped or retuned after.
bool sweepLeftRunning(const std::vector<std::string>& commands) {
    bool sweeping = false;
    for (const std::string& c : commands) {
        if (c.rfind("QM_StartEspectro(", 0) == 0)
            sweeping = true;
        else if (c.rfind("QM_Parar(", 0) == 0 || c.rfind("QM_Normal(", 0) == 0)
            sweeping = false;
    }
    return sweeping;
}

// Every wait of the table ends within this, run or no run.
constexpr int BoundMs = 5000;

// Each window is opened and closed from the desktop twice: the second close
// is a close as the first was, also for a window that stays loaded. The
// close lands between or inside the run's driver calls; the window goes (or
// hides), and what it ran has stopped: no acquisition after it, no sweep of
// the unit's left on.
TEST_F(ToolWindowsGuard, EveryToolWindowClosesTwiceFromTheDesktopAndItsRunStops) {
    startTuned("981", 1.5f, 60);
    QPointer<FormD1a> bandwidth;
    QPointer<Form_BandSCanner> scanner;
    QPointer<frmSpectrumAnalizer> analyzer;
    QPointer<frmSpectrumAnalizerSpan> span;
    QPointer<Form_D4A> analysis;
    QPointer<Form15> lists;
    const auto openAnalysis = [&](PanelStack& p) {
        if (!analysis)
            analysis = opened(new Form_D4A(p));
    };
    const DesktopCloseCase cases[] = {
        {"modulation bandwidth, inside a tick of its run", 1.5f,
         [&](PanelStack& p) {
             bandwidth = opened(new FormD1a(p));
             bandwidth->Command3D1_Click();
         },
         [&] { return bandwidth.data(); }, "QM_Super", 2, [&] { bandwidth->Timer1_Timer(); }, true},
        {"modulation bandwidth, between ticks of its run",
         1.7f,
         [&](PanelStack& p) {
             bandwidth = opened(new FormD1a(p));
             bandwidth->Command3D1_Click();
         },
         [&] { return bandwidth.data(); },
         nullptr,
         0,
         {},
         true},
        {"band scanner, inside its point run", 1.0f,
         [&](PanelStack& p) { scanner = opened(new Form_BandSCanner(p)); }, [&] { return scanner.data(); },
         "QM_Super", 5, [&] { scanner->Command3D1_Click(); }, true},
        {"band scanner, between the frames of its sweep run",
         1.7f,
         [&](PanelStack& p) {
             scanner = opened(new Form_BandSCanner(p));
             scanner->Command3D1_Click();
         },
         [&] { return scanner.data(); },
         nullptr,
         0,
         {},
         true},
        {"spectrum analyzer, inside its point-by-point loop", 1.5f,
         [&](PanelStack& p) { analyzer = opened(new frmSpectrumAnalizer(p)); },
         [&] { return analyzer.data(); }, "QM_Super", 10, [&] { analyzer->butStart_Click(); }, true},
        {"spectrum analyzer, acquiring from the unit's sweeps",
         1.7f,
         [&](PanelStack& p) {
             analyzer = opened(new frmSpectrumAnalizer(p));
             analyzer->butStart_Click();
         },
         [&] { return analyzer.data(); },
         nullptr,
         0,
         {},
         true},
        {"zoom spectrum dialog, inside its run's set-up", 1.5f,
         [&](PanelStack& p) { Form_NewSpectro::load(p).show(); }, [] { return Form_NewSpectro::loaded(); },
         "QM_Parar", 1, [] { Form_NewSpectro::loaded()->Command3D1_Click(); }, false},
        {"stored-spectrum view, inside the zoom run that draws into it", 1.5f,
         [&](PanelStack& p) { Form_NewSpectro::load(p); }, [] { return Form_D1::loaded(); }, "QM_Super", 3,
         [] { Form_NewSpectro::loaded()->Command3D1_Click(); }, true},
        {"span sweep dialog, inside its run", 1.5f,
         [&](PanelStack& p) {
             analyzer = opened(new frmSpectrumAnalizer(p));
             span = new frmSpectrumAnalizerSpan(p, *analyzer);
             span->show();
         },
         [&] { return span.data(); }, "QM_Super", 1, [&] { span->Command3D1_Click(); }, false},
        {"daily log analysis",
         1.5f,
         [&](PanelStack& p) { analysis = opened(new Form_D4A(p)); },
         [&] { return analysis.data(); },
         nullptr,
         0,
         {},
         true},
        {"daily log text report",
         1.5f,
         [&](PanelStack& p) {
             openAnalysis(p);
             lists = new Form15(p, *analysis);
             lists->show();
         },
         [&] { return lists.data(); },
         nullptr,
         0,
         {},
         false},
        {"daily log print preview",
         1.5f,
         [&](PanelStack& p) {
             openAnalysis(p);
             analysis->SSCommand1_Click();
         },
         [] { return shownWindow<Form4>(); },
         nullptr,
         0,
         {},
         false,
         true},
    };
    for (const DesktopCloseCase& c : cases) {
        for (const int round : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", close " + std::to_string(round));
            fake.setHardwareVersion(c.version);
            fake.setResult("QM_Super", 0);
            panels->hideMainPanels();
            c.open(*panels);
            fake.newCalls();
            QPointer<QWidget> window;
            bool heldInside = false;
            bool landed = false;
            bool overran = false;
            int seen = 0;
            QElapsedTimer sinceClose;
            const auto closeFromTheDesktop = [&] {
                landed = true;
                sinceClose.start();
                window = c.target();
                ASSERT_TRUE(window);
                ASSERT_TRUE(window->isVisible());
                window->close();
            };
            fake.onCall([&](const std::string& function, int) {
                if (!landed && c.function && function == c.function && ++seen == c.nth) {
                    closeFromTheDesktop();
                    // As the driver's wait would: a window closed meanwhile goes now.
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    heldInside = !window.isNull() && !window->isVisible();
                    return;
                }
                // A close that no longer stops the run fails here, not at CTest's time-out.
                if (landed && !overran && sinceClose.hasExpired(BoundMs)) {
                    overran = true;
                    ADD_FAILURE() << "the run went on for " << BoundMs << " ms after the close";
                    spectralDensity().StopAcquiring();
                    fake.setResult("QM_Super", 1);
                }
            });
            if (c.function) {
                c.run();
                EXPECT_TRUE(landed);
                // Held until the run's driver calls return, out of sight meanwhile.
                EXPECT_TRUE(heldInside);
            } else {
                closeFromTheDesktop();
            }
            const auto closed = [&] {
                return c.staysLoaded ? !window.isNull() && !window->isVisible() : window.isNull();
            };
            EXPECT_TRUE(QTest::qWaitFor(closed, BoundMs));
            const std::vector<std::string> afterClose = fake.newCommands();
            QTest::qWait(300);
            fake.onCall(nullptr);
            const std::vector<std::string> later = fake.newCommands();
            EXPECT_TRUE(std::none_of(later.begin(), later.end(), isAcquisition)) << later.front();
            EXPECT_FALSE(sweepLeftRunning(afterClose));
            EXPECT_FALSE(spectralDensity().AcquiringFlag);
            if (c.panelsBack) {
                EXPECT_TRUE(panels->formB().isVisibleTo(panels.get()));
            }
            panels->showMainPanels();
        }
        closeAll();
    }
}

// A window whose own close may forget the retune that its Stop left owed.
class StoppingWindow : public ToolWindow {
public:
    StoppingWindow(PanelStack& panels, bool retunesOnClose)
        : ToolWindow(panels, "StoppingWindow", "Stopping", QSize(1500, 1500)),
          retunesOnClose_(retunesOnClose) {}
    // The unit as a Stop leaves it.
    void stopUnit() { setRetuneOwed(true); }

private:
    void stopForClose() override {}
    void runOwnClose() override {
        if (retunesOnClose_)
            retuneIfOwed();
        closeWindow();
    }
    bool retunesOnClose_;
};

// The close hands the unit back once: the window's own close retunes, or the
// base does when the own close forgot it; a Stop inside the retune's waits
// owes no second one, and a close with nothing owed retunes nothing.
TEST_F(ToolWindowsGuard, TheCloseMakesTheRetuneOwedOnceEvenWhenTheWindowsOwnCloseForgetsIt) {
    startTuned("981", 1.5f, 60);
    const struct {
        const char* name;
        bool stopped;
        bool retunesOnClose;
        // A Stop again inside the close's retune: the unit is being retuned.
        bool stoppedInsideRetune;
        std::size_t retunes;
    } cases[] = {{"own close forgets the retune", true, false, false, 1},
                 {"own close retunes", true, true, false, 1},
                 {"own close retunes, owed again inside it", true, true, true, 1},
                 {"own close forgets, owed again inside the retune", true, false, true, 1},
                 {"nothing owed", false, false, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<StoppingWindow> window = new StoppingWindow(*panels, c.retunesOnClose);
        window->show();
        if (c.stopped)
            window->stopUnit();
        if (c.stoppedInsideRetune)
            fake.insideNext("QM_Normal", 1, [&] {
                window->stopUnit();
                // As the driver's wait would: a window closed meanwhile goes now.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            });
        fake.newCalls();
        window->close();
        fake.onCall(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(only(fake.newCommands(), "QM_Normal(981,").size(), c.retunes);
    }
}

// The unit answers one call at a time: a tool's tick that lands inside the
// main screen's driver calls, or another window's, reads nothing.
TEST_F(ToolWindowsGuard, EveryToolsTickSkipsInsideAnyWindowsDriverCalls) {
    startTuned("981", 1.7f, 60);
    fake.setResult("QM_TramaEspectroRecibida", 1);
    FormD1a* bandwidth = opened(new FormD1a(*panels));
    bandwidth->Command3D1_Click();
    Form_BandSCanner* scanner = opened(new Form_BandSCanner(*panels));
    scanner->Command3D1_Click();
    frmSpectrumAnalizer* analyzer = opened(new frmSpectrumAnalizer(*panels));
    analyzer->butStart_Click();
    const struct {
        std::function<void()> tick;
        PumpedCalls& another; // a tool's other than the ticking one
    } ticks[] = {{[&] { bandwidth->Timer1_Timer(); }, scanner->calls()},
                 {[&] { scanner->Timer1_Timer(); }, analyzer->calls()},
                 {[&] { analyzer->Timer1_Timer(); }, bandwidth->calls()}};
    for (const auto& t : ticks) {
        fake.newCalls();
        for (PumpedCalls* inside : {&panels->calls(), &t.another}) {
            const PumpedCalls::Scope scope(*inside);
            t.tick();
        }
        EXPECT_TRUE(fake.newCalls().empty());
        t.tick();
        EXPECT_EQ(only(fake.newCalls(), "QM_TramaEspectroRecibida(").size(), 1u);
    }
}

} // namespace
