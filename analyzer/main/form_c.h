#pragma once
// The stereo readouts panel, third of the four.
#include "analyzer/main/panel_stack.h"

class Form_C : public StackedPanel {
public:
    explicit Form_C(PanelStack& stack);

    // Pilot frequency error and pilot level, redrawn by every retune.
    void Command4();
    void Command6();

protected:
    void paintEvent(QPaintEvent* event) override;
};
