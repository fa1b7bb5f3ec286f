// Sondrel, the main analyzer program: the splash starts it and hands over
// to the four stacked panels of the main screen.
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/splash_window.h"
#include "analyzer/tools/tool_registry.h"
#include "platform/exit_signals.h"
#include "platform/gui/message_box_prompts.h"

#include <QApplication>

int main(int argc, char** argv) {
    // First of all, so that no signal ends the program outright while it starts.
    platform::catchExitSignals();
    QApplication app(argc, argv);
    app.setApplicationName("Sondrel");
    platform::gui::MessageBoxPrompts prompts;

    registerTools();
    PanelStack panels;
    platform::closeOnExitSignals([&panels] { panels.requestClose(); });
    auto* splash = new Form_WaitLoad(panels);
    splash->Form_Load();
    splash->show();
    return app.exec();
}
