// QM40test, the bench test tool of the analyzer unit.
#include "platform/exit_signals.h"
#include "platform/gui/message_box_prompts.h"
#include "testtool/bench_tool_app.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // First of all, so that no signal ends the program outright while it starts.
    platform::catchExitSignals();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts(QM40testVersion);
            return 0;
        }
    QM40testApp app(argc, argv);
    platform::gui::MessageBoxPrompts prompts;
    app.InitMainWindow();
    return app.exec();
}
