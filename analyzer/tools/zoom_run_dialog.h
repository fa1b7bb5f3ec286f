#pragma once
// The zoom spectrum dialog: the width and step of a narrow band around the
// tuned station, and the run that measures it point by point into the
// stored-spectrum view and the station's "NNNN.spc".
#include "analyzer/tools/tool_window.h"

#include <memory>

class Class1;
class QComboBox;
class QLabel;
class QPushButton;

class Form_NewSpectro : public ToolWindow, public LoadedWindow<Form_NewSpectro> {
public:
    ~Form_NewSpectro() override;

    void Combo1_Click();
    void Command3D1_Click();
    void Command3D2_Click();

    QComboBox* Combo1;
    QLabel* Text_Step;
    QPushButton* Command3D1;
    QPushButton* Command3D2;
    QString SpanText;

private:
    // The run cannot be stopped: a close inside its set-up ends it before
    // it measures, one during its points waits for its end.
    void stopForClose() override {}
    // Cancel's work: the stored-spectrum view shown again.
    void runOwnClose() override;
    friend class LoadedWindow<Form_NewSpectro>;
    explicit Form_NewSpectro(PanelStack& panels);
    void Form_Load();

    std::unique_ptr<Class1> RunGraph;
};
