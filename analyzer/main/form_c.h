#pragma once
// The stereo readouts panel, third of the four.
#include "analyzer/main/panel_stack.h"

class Form_C : public StackedPanel {
public:
    explicit Form_C(PanelStack& stack);

protected:
    void paintEvent(QPaintEvent* event) override;
};
