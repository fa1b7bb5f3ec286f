// Every tool window keeps the guard's rules: a close from the desktop is
// kept, whatever runs in the window and wherever the close lands, and the
// window goes once what runs has stopped; a tick skips while any window is
// inside its driver calls.
#include "analyzer/main/panel_stack.h"
#include "analyzer/tools/band_scanner_window.h"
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
#include <QPointer>
#include <QTest>

#include <functional>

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
};

template <class Form> QWidget* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = dynamic_cast<Form*>(w); form && form->isVisible())
            return form;
    return nullptr;
}

TEST_F(ToolWindowsGuard, EveryToolWindowKeepsADesktopClose) {
    startTuned("981", 1.5f, 60);
    QPointer<FormD1a> bandwidth;
    QPointer<Form_BandSCanner> scanner;
    QPointer<frmSpectrumAnalizer> analyzer;
    QPointer<frmSpectrumAnalizerSpan> span;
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
         [&](PanelStack& p) { opened(new Form_D4A(p)); },
         [] { return shownWindow<Form_D4A>(); },
         nullptr,
         0,
         {},
         true},
    };
    for (const DesktopCloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        fake.setHardwareVersion(c.version);
        panels->hideMainPanels();
        c.open(*panels);
        QPointer<QWidget> window;
        bool heldInside = false;
        if (c.function) {
            fake.insideNext(c.function, c.nth, [&] {
                window = c.target();
                ASSERT_TRUE(window);
                window->close();
                // As the driver's wait would: a window closed meanwhile goes now.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                heldInside = !window.isNull();
            });
            c.run();
            fake.onCall(nullptr);
            EXPECT_TRUE(heldInside);
        } else {
            window = c.target();
            ASSERT_TRUE(window);
            window->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
        if (c.panelsBack)
            EXPECT_TRUE(panels->formB().isVisibleTo(panels.get()));
        closeAll();
        panels->showMainPanels();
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
