#pragma once
// The top panel and main window of the program: the title strip with its
// picture buttons, the live readouts and their refresh timers, and the
// start-up of the main screen (its load and the stacking of the other
// panels at each resize).
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/readout_rules.h"

#include <array>
#include <string>

class QLabel;
class QPushButton;
class QTimer;
namespace platform::gui {
class LineShape;
class PictureButton;
class PictureImage;
class WindowDrag;
} // namespace platform::gui

class Form1 : public StackedPanel {
public:
    explicit Form1(PanelStack& stack);

    void Form_Load();
    void Form_Resize();
    // The print button: Form6's logo and the four panels on a landscape page.
    void Image9_MouseUp();

    // Refresh timers: Timer4 the readouts and the stereo panel, Timer1 the
    // power needle and the held peak's fall, Timer5 the hour summary.
    void Timer4_Timer();
    void Timer1_Timer();
    // A retune holds Timer1 and Timer4 around its driver calls.
    void stopRefreshTimers();
    void startRefreshTimers();
    // A new modulation peak: Timer1 lets it fall (a running Timer1 keeps its count).
    void wakePeakDecay();
    void Timer5_Timer();

    void ActualizarModulacion();
    void ActualizarModulacion_Displays();
    void DrawMultyPath();
    void carrier1();
    void RefrescoIntensidadDeCampo();
    // The frequency-response capture, run by the armed trigger.
    void respolee();
    // A capture's read of the unit is under way (the trigger's, or the one
    // that ends a disarmed capture after its lamp has gone out).
    static bool responseReadRunning();

    // Title-strip buttons and the background picture.
    void Image_Average_MouseDown();
    void Image6_MouseDown();
    void Image7_MouseDown();
    void Image7_MouseUp();
    void Image_Power_MouseDown();
    void Image_Power_MouseUp();
    void Picture3_DblClick();
    // `button`: 1 left, 2 right, 4 middle, added together; x and y in twips.
    void Picture3_MouseMove(int button, int shift, int x, int y);
    void SSbAMmode_Click();
    // Minimises the main screen.
    void Command9();
    // Line 2 of "qm-40.dat" as another window has just written it, kept in
    // CorrectionLineText.
    void keepCorrectionLine(const std::string& text);

    // 2 first start, 1 being minimised by the panel's own button, 0 normal.
    int ResizeState = 0;
    // Line 2 of "qm-40.dat" as last read, written back unchanged by the
    // panel's rewrites of that file.
    std::string CorrectionLineText;

    readouts::HeldModulation Held;
    readouts::DeviationWindow DeviationWindow;
    readouts::OverSamples DeviationSamples;
    readouts::Multipath Multipath;
    readouts::BarMarkers Markers;
    readouts::Needle Needle;
    readouts::PeakDecay PeakDecay;
    // flag::On once the first Timer4 tick has read the settings.
    std::string SettingsLoaded;

    QTimer* Timer1;
    QTimer* Timer4;
    QTimer* Timer5;

    QWidget* Picture3;
    // Drags the main screen by Picture3.
    platform::gui::WindowDrag* Picture3Drag;
    QLabel* Label_NivelDeModulacion;
    QLabel* Label_NivelModulacionFrecuencia;
    QLabel* Label_PeakPerMinute;
    QLabel* Label_IntensidadDeCampo;
    QLabel* Label_DesviacionDePortadora;
    QLabel* Label_Bad_CarrierDev;
    QLabel* Label_FMod_Porcentaje;
    QLabel* Label_FMod;
    QLabel* Label_PicosPorMinuto;
    QLabel* Label_FieldIntensity;
    QLabel* Label_CarrierDeviation;
    QLabel* Label_OVER;
    // The modulation bar's moving parts.
    QLabel* Label10;
    platform::gui::PictureImage* Picture1;
    platform::gui::PictureImage* Picture2;
    platform::gui::LineShape* Line1;
    // The multipath indicator.
    std::array<platform::gui::PictureImage*, 5> multypath;
    QLabel* multygood;
    platform::gui::PictureImage* multybad;
    QLabel* Label1;
    platform::gui::PictureImage* Image_Average;
    platform::gui::PictureImage* Image6;
    platform::gui::PictureButton* Image9;
    platform::gui::PictureButton* Image7;
    platform::gui::PictureButton* Image_Power;
    QPushButton* SSbAMmode;

private:
    void buildReadouts();
    void fillHourSummary();
    void showMultipath(const readouts::MultipathView& view);
    // Writes "qm-40.dat" with one line replaced, line 2 copied from
    // CorrectionLineText.
    void rewriteSettingsLine(int line, const std::string& value);

    bool poweredOff_ = false;
};
