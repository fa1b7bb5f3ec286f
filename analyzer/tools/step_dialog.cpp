#include "analyzer/tools/step_dialog.h"

#include "analyzer/tools/tool_controls.h"

#include <QComboBox>
#include <QGroupBox>

StepDialogControls makeStepDialog(QWidget* back, const char* stepName) {
    toolLabel(back, "Label3", "Values for NEW spectrum run:", QRect(120, 120, 2775, 255));
    StepDialogControls c{};
    c.Combo1 = new QComboBox(back);
    c.Combo1->setObjectName("Combo1");
    c.Combo1->setGeometry(platform::gui::twipsRect(480, 480, 2140, 315));
    auto* frame = new QGroupBox("Frequency: BW", back);
    frame->setObjectName("Frame1");
    frame->setGeometry(platform::gui::twipsRect(480, 960, 2175, 855));
    toolLabel(frame, "Label1", "Step", QRect(360, 435, 420, 255));
    c.step = toolLabel(frame, stepName, "25", QRect(810, 360, 585, 315));
    c.step->setAutoFillBackground(true);
    QPalette white = c.step->palette();
    white.setColor(QPalette::Window, Qt::white);
    c.step->setPalette(white);
    toolLabel(frame, "Label2", "Khz", QRect(1410, 435, 375, 255));
    c.Command3D1 = toolButton(back, "Command3D1", "&New Run", QRect(360, 2040, 1095, 375));
    c.Command3D2 = toolButton(back, "Command3D2", "&Cancel", QRect(1680, 2040, 1095, 375));
    return c;
}
