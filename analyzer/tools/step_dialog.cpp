// The design the zoom spectrum dialog and the span sweep dialog share.
#include "analyzer/tools/step_dialog.h"

#include "platform/gui/form_controls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

using platform::gui::fillBackground;
using platform::gui::formButton;
using platform::gui::formControl;
using platform::gui::formLabel;

// Only the step list, the step box and the two buttons are returned. The title label and the
// frame's labels stay as children of `back`, which owns them.
StepDialogControls makeStepDialog(QWidget* back, const char* stepName) {
    formLabel(back, "Label3", "Values for NEW spectrum run:", QRect(120, 120, 2775, 255));
    StepDialogControls c{};
    c.Combo1 = formControl<QComboBox>(back, "Combo1", QRect(480, 480, 2140, 315));
    // The frame is the parent of the next three labels, so their rectangles are measured from the
    // frame, not from `back`.
    auto* frame = formControl<QGroupBox>(back, "Frame1", QRect(480, 960, 2175, 855), "Frequency: BW");
    formLabel(frame, "Label1", "Step", QRect(360, 435, 420, 255));
    // The box starts at 25 and takes the caller's name, so each dialog can find its own box by
    // that name.
    c.step = formLabel(frame, stepName, "25", QRect(810, 360, 585, 315));
    fillBackground(c.step, Qt::white);
    formLabel(frame, "Label2", "Khz", QRect(1410, 435, 375, 255));
    c.Command3D1 = formButton(back, "Command3D1", "&New Run", QRect(360, 2040, 1095, 375));
    c.Command3D2 = formButton(back, "Command3D2", "&Cancel", QRect(1680, 2040, 1095, 375));
    return c;
}
