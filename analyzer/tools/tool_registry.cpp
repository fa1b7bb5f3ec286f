#include "analyzer/tools/tool_registry.h"

#include "analyzer/main/declares.h"
#include "analyzer/main/form_b.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/tool_openers.h"
#include "analyzer/tools/form4.h"
#include "analyzer/tools/form_band_scanner.h"
#include "analyzer/tools/form_d1a.h"
#include "analyzer/tools/form_d4a.h"
#include "analyzer/tools/form_new_spectro.h"
#include "analyzer/tools/tool_placeholder.h"

namespace {

// Over the panels it stands for.
void showNew(ToolWindow* window) {
    window->move(window->panels().geometry().center() - window->rect().center());
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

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
        showNew(new ToolPlaceholder(panels, "frmSpectrumAnalizer", "Spectrum Analyzer", [&panels] {
            Declares::QM_Parar();
            panels.showMainPanels();
            panels.formB().cambfre();
        }));
    });
    tool_openers::set("Form_NewSpectro", [](PanelStack& panels) { Form_NewSpectro::load(panels); });
    tool_openers::set("Form4", [](PanelStack& panels) { Form4::load(panels); });
    tool_openers::set("Form_D4A", [](PanelStack& panels) {
        auto* window = new Form_D4A(panels);
        window->Form_Load();
        showNew(window);
    });
}
