#pragma once
// The tuning panel, second of the four. Its displays, the retune and the
// preset recall fill it in; at start-up the top panel hands the first tune
// to InicioForm.
#include "analyzer/main/panel_stack.h"

#include <QObject>

class Form_B : public StackedPanel {
    Q_OBJECT
public:
    explicit Form_B(PanelStack& stack);

    // The start-up recall: tunes the stored preset. Called by the top
    // panel's resizes until its own minimise button is first used.
    void InicioForm();

signals:
    // The start-up recall was asked for; the recall of the stored preset
    // follows from here.
    void startupRecallRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
};
