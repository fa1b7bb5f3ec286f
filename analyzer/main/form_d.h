#pragma once
// The tool panel, bottom of the four: for now the hour summary of the
// driver beside its four captions.
#include "analyzer/main/panel_stack.h"

class QLabel;
namespace platform::gui {
class PictureImage;
} // namespace platform::gui

class Form_D : public StackedPanel {
public:
    explicit Form_D(PanelStack& stack);

    // The stored-spectrum thumbnail and the frequency-response charts of
    // the tuned frequency, redrawn by every retune.
    void spect();
    void respo();

    QLabel* Label_RadiatedPower;
    QLabel* Label_MaxModulation;
    QLabel* Label_3secSilence;
    QLabel* Label_InvertedPhase;
    // The hour-summary values, written by the top panel from "normal.qm".
    QLabel* Text1;
    QLabel* Text2;
    QLabel* Text3;
    QLabel* Text4;
    // The capture switch: "OffA" while the capture is armed, "OffN" idle.
    platform::gui::PictureImage* Image5;

protected:
    void paintEvent(QPaintEvent* event) override;
};
