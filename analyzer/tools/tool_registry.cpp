// The analysis tools in the tool panel's list of windows.
#include "analyzer/tools/tool_registry.h"

#include "analyzer/main/panel_stack.h"
#include "analyzer/main/tool_openers.h"
#include "analyzer/tools/band_scanner_window.h"
#include "analyzer/tools/daily_log_preview.h"
#include "analyzer/tools/daily_log_window.h"
#include "analyzer/tools/modulation_bandwidth_window.h"
#include "analyzer/tools/spectrum_analyzer_window.h"
#include "analyzer/tools/zoom_run_dialog.h"

#include <QScreen>

#include <algorithm>

namespace {

// Over the panels it stands for, its title on the screen: a window taller
// or wider than the panels would otherwise reach above or left of it.
void showNew(ToolWindow* window) {
    // Centres the window on the panels, because its top-left is the panels' centre minus the
    // window's own centre.
    QRect place(window->panels().geometry().center() - window->rect().center(), window->size());
    // The clamps run right and bottom first, then left and top. A window larger than the screen's
    // free area therefore ends flush with its left and top edges. For example, a place whose right
    // is 100 px past the area's right shifts 100 px left.
    if (const QScreen* screen = window->panels().screen()) {
        const QRect room = screen->availableGeometry();
        place.moveRight(std::min(place.right(), room.right()));
        place.moveBottom(std::min(place.bottom(), room.bottom()));
        place.moveLeft(std::max(place.left(), room.left()));
        place.moveTop(std::max(place.top(), room.top()));
    }
    window->move(place.topLeft());
    // Raising and activating after showing brings the new window to the front with focus.
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

// Each opener builds a new window under its form's name, runs Form_Load, then places and shows it.
// Form_NewSpectro and Form4 instead go through their static load, and this code neither places nor
// shows them.
void registerTools() {
    tool_openers::set("FormD1a", [](PanelStack& panels) {
        auto* window = new FormD1a(panels);
        window->Form_Load();
        showNew(window);
    });
    tool_openers::set("Form_BandSCanner", [](PanelStack& panels) {
        auto* window = new Form_BandSCanner(panels);
        window->Form_Load();
        showNew(window);
    });
    tool_openers::set("frmSpectrumAnalizer", [](PanelStack& panels) {
        auto* window = new frmSpectrumAnalizer(panels);
        window->Form_Load();
        showNew(window);
    });
    tool_openers::set("Form_NewSpectro", [](PanelStack& panels) { Form_NewSpectro::load(panels); });
    tool_openers::set("Form4", [](PanelStack& panels) { Form4::load(panels); });
    tool_openers::set("Form_D4A", [](PanelStack& panels) {
        auto* window = new Form_D4A(panels);
        window->Form_Load();
        showNew(window);
    });
}
