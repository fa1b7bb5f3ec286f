#pragma once
// The wait notice that stands where the tuning panel goes until the first
// tune is done.
#include "analyzer/main/panel_stack.h"

class QLabel;

class Form3 : public StackedPanel {
public:
    explicit Form3(PanelStack& stack);

    QLabel* Label1;

protected:
    void paintEvent(QPaintEvent* event) override;
};
