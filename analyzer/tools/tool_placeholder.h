#pragma once
// A tool window whose tool is not there yet: its title, a note, and a
// "Close" button that does what the tool's own close does for the main
// screen (a retune, a stop of the unit, the four panels shown again).
#include "analyzer/tools/tool_window.h"

#include <functional>

class QLabel;
class QPushButton;

class ToolPlaceholder : public ToolWindow {
public:
    // `onClose` runs once, before the window closes.
    ToolPlaceholder(PanelStack& panels, const char* name, const QString& title,
                    std::function<void()> onClose);

    QLabel* Title;
    QPushButton* Close;

protected:
    void closeRequested() override;

private:
    std::function<void()> onClose_;
    bool closing_ = false;
};
