#pragma once
// The stereo readouts panel, third of the four.
#include "analyzer/main/panel_stack.h"

class Form_C : public StackedPanel {
public:
    explicit Form_C(PanelStack& stack);

    // The stereo readouts the top panel's Timer4 refreshes and every retune
    // redraws; they show nothing until the stereo panel's displays are built.
    void Command4();
    void Command6();
    void Command11();
    void Command13();
    void Command1();

protected:
    void paintEvent(QPaintEvent* event) override;
};
