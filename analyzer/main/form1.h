#pragma once
// The top panel and main window of the program: the title strip with its
// picture buttons, the modulation readouts' captions, and the start-up of
// the main screen (its load and the stacking of the other panels at each
// resize).
#include "analyzer/main/panel_stack.h"

#include <string>

class QLabel;
class QPushButton;
class QTimer;
namespace platform::gui {
class PictureButton;
class PictureImage;
} // namespace platform::gui

class Form1 : public StackedPanel {
public:
    explicit Form1(PanelStack& stack);

    void Form_Load();
    void Form_Resize();

    // Field intensity and multipath of the tuned frequency, redrawn by
    // every retune.
    void RefrescoIntensidadDeCampo();
    void DrawMultyPath();
    // The modulation markers, from the live and held modulation of the
    // station record.
    void ActualizarModulacion();

    // 2 first start, 1 being minimised by the panel's own button, 0 normal.
    int ResizeState = 0;
    // Line 2 of "qm-40.dat" as last read, written back unchanged by the
    // panel's rewrites of that file.
    std::string CorrectionLineText;

    QWidget* Picture3;
    QLabel* Label_NivelDeModulacion;
    QLabel* Label_NivelModulacionFrecuencia;
    QLabel* Label_PeakPerMinute;
    QLabel* Label_IntensidadDeCampo;
    QLabel* Label_DesviacionDePortadora;
    QLabel* Label_Bad_CarrierDev;
    QLabel* Label1;
    platform::gui::PictureImage* Image_Average;
    platform::gui::PictureImage* Image6;
    platform::gui::PictureButton* Image9;
    platform::gui::PictureButton* Image7;
    platform::gui::PictureButton* Image_Power;
    QPushButton* SSbAMmode;
    // The refresh timers of the readouts, 100 ms each; every retune stops
    // them around its driver calls and starts them again.
    QTimer* Timer1;
    QTimer* Timer4;
};
