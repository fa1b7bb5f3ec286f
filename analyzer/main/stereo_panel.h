#pragma once
// The stereo readouts panel, third of the four: pilot error and level,
// noise, harmonic distortion, channel separation and RDS, each as a live
// value label, most also as seven-segment digits, and the resets of the
// stored noise, distortion and separation.
#include "analyzer/main/panel_stack.h"
#include "platform/gui/paint_cache.h"

#include <QColor>

#include <memory>
#include <string>

class DigitPanel;
class DigitRenderer;
class QLabel;
namespace platform::gui {
class PictureImage;
} // namespace platform::gui

class Form_C : public StackedPanel {
public:
    explicit Form_C(PanelStack& stack);
    ~Form_C() override;

    void Form_Load();

    // The refreshes: value labels and separation digits; pilot error, pilot
    // level, noise and distortion digits.
    void Command1();
    void Command4();
    void Command6();
    void Command11();
    void Command13();

    // The reset buttons, for any mouse button: pressed look on the way down,
    // the reset of their measurement on the way up.
    void Image_Reset1_MouseDown();
    void Image2_MouseDown();
    void Image3_MouseDown();
    void Image_Reset1_MouseUp();
    void Image2_MouseUp();
    void Image3_MouseUp();

    QColor LitColor;
    // The pilot values the pilot digits show while the captured reference
    // is shown, as texts: the reference's lines, else the last live values.
    std::string HeldPilotError;
    std::string HeldPilotLevel;

    QLabel* Label_57KhzError;
    QLabel* Label_NivelRDS;
    QLabel* Label_ErrorFrecuencia19Khz;
    QLabel* Label_NivelPiloto;
    QLabel* Label_PisoDeRuido;
    QLabel* Label_DistorsionArmonica;
    QLabel* Label_SeparacionDeCanales;
    QLabel* Label_57K_FrecError;
    QLabel* Label_RDSLevel;
    QLabel* Label_19K_FrecError;
    QLabel* Label_PilotLevel;
    QLabel* Label_LeftNoise;
    QLabel* Label_RightNoise;
    QLabel* Label_HarmonicDistortion;
    QLabel* Label_ChannelSep_Left;
    QLabel* Label_ChannelSep_Right;
    DigitPanel* SSPanel5;
    DigitPanel* SSPanel2;
    DigitPanel* SSPanel30;
    DigitPanel* SSPanel31;
    DigitPanel* SSPanel37;
    DigitPanel* SSPanel18;
    DigitPanel* SSPanel3;
    platform::gui::PictureImage* Image_Reset1;
    platform::gui::PictureImage* Image2;
    platform::gui::PictureImage* Image3;
    // The hidden holders of the reset buttons' released and pressed pictures.
    platform::gui::PictureImage* ResN;
    platform::gui::PictureImage* ResA;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void resetMeasurement(platform::gui::PictureImage* button, int kind);
    // Two digits of a two-by-two display.
    static void drawPair(DigitRenderer& renderer, double first, double value);

    std::unique_ptr<DigitRenderer> Command3_;
    std::unique_ptr<DigitRenderer> Command5_;
    std::unique_ptr<DigitRenderer> Command10_;
    std::unique_ptr<DigitRenderer> Command12_;
    std::unique_ptr<DigitRenderer> Command2_;
    platform::gui::PaintCache art_;
};
