#pragma once
// One point-by-point sweep of the whole band into the spectrum analyzer's
// zoom view and the current session, then the analyzer's own sweeps go on.
// No window of the program opens it.
#include "analyzer/tools/tool_window.h"

#include <QPointer>

#include <memory>

class Class1;
class QComboBox;
class QLabel;
class QPushButton;
class frmSpectrumAnalizer;

class frmSpectrumAnalizerSpan : public ToolWindow {
public:
    frmSpectrumAnalizerSpan(PanelStack& panels, frmSpectrumAnalizer& analyzer);
    ~frmSpectrumAnalizerSpan() override;

    void InitSpanDialog();
    void Combo1_Click();
    void Command3D1_Click();
    void Command3D2_Click();

    QComboBox* Combo1;
    QLabel* Text2;
    QPushButton* Command3D1;
    QPushButton* Command3D2;
    double SpanKHz = 10000;
    float HardwareVersion = 0;

private:
    // The run cannot be cancelled: a close inside its set-up ends it before
    // it measures, one during its sweep waits for its end.
    void stopForClose() override {}
    // Cancel's work: back to the analyzer.
    void runOwnClose() override { backToAnalyzer(); }
    void backToAnalyzer();

    std::unique_ptr<Class1> SpanGraph;
    QPointer<frmSpectrumAnalizer> analyzer_;
    bool running_ = false;
};
