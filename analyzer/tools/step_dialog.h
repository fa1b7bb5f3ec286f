#pragma once
// The design the zoom spectrum dialog and the span sweep dialog share: the
// step list, the step in kHz in a white box, New Run
// and Cancel.
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

struct StepDialogControls {
    QComboBox* Combo1;
    QLabel* step;
    QPushButton* Command3D1;
    QPushButton* Command3D2;
};

// The controls on `background`, the step box named `stepName`.
StepDialogControls makeStepDialog(QWidget* background, const char* stepName);
