#pragma once
// The tool panel, bottom of the four: the icons that open the analysis
// tools and the frequency-response chart, the switch that arms and clears
// the frequency-response capture, the hour summary of the driver, and the
// stored-spectrum graph of the tuned frequency.
#include "analyzer/main/frequency_response.h"
#include "analyzer/main/panel_stack.h"
#include "platform/gui/paint_cache.h"

#include <memory>
#include <string>

class Class1;
namespace settings {
struct HourSummaryFields;
}
class QLabel;
namespace platform::gui {
class PictureBox;
class PictureButton;
class PictureImage;
} // namespace platform::gui

class Form_D : public StackedPanel {
public:
    explicit Form_D(PanelStack& stack);
    ~Form_D() override;

    // Captions by language, the graph, the icons' pictures. Any of the
    // panel's routines loads it first when it has not been loaded.
    void Form_Load();

    // The stored-spectrum graph of the tuned frequency, redrawn by every
    // retune.
    void spect();
    // The frequency-response charts of the tuned frequency, loaded by every
    // retune, or the default chart.
    void respo();
    void resborra();
    // Both charts from eight points, in band order.
    void fillCharts(const response::Points& points);

    // The capture switch: arms an idle capture, or disarms an armed one and
    // reads the frequency response.
    void Image5_MouseUp();
    // The capture lamp Image5, whose picture is also the switch's state:
    // "OffA" armed, "OffN" idle.
    void showCaptureLamp(bool armed);
    // The hour summary of "normal.qm" in Text1 to Text4.
    void showHourSummary(const settings::HourSummaryFields& summary);
    // The icons: each hides the four panels and opens its window, once no
    // handler is inside a driver call, and not while a window has the main
    // screen.
    void Image1_MouseUp();
    void Image2_MouseUp();
    void Image3_MouseUp();
    void Image4_MouseUp();
    void Image6_Click();

    QLabel* Label_SpectrumAnalyzer;
    QLabel* Label_bandScanner;
    QLabel* Label_FrequencyResponse;
    QLabel* Label_OnAirPerformance;
    QLabel* Label_RadiatedPower;
    QLabel* Label_MaxModulation;
    QLabel* Label_3secSilence;
    QLabel* Label_InvertedPhase;
    // The hour-summary values from "normal.qm" (showHourSummary).
    QLabel* Text1;
    QLabel* Text2;
    QLabel* Text3;
    QLabel* Text4;
    platform::gui::PictureButton* Image1;
    platform::gui::PictureButton* Image2;
    platform::gui::PictureButton* Image3;
    platform::gui::PictureButton* Image4;
    platform::gui::PictureImage* Image6;
    // The capture switch: "OffA" while the capture is armed, "OffN" idle.
    platform::gui::PictureImage* Image5;
    // Below the panel's client area, as designed: drawn on, never seen.
    platform::gui::PictureBox* PictureGraph1;
    // The plotter of PictureGraph1, made by the load.
    std::unique_ptr<Class1> SpectrumGraph;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void load();
    void toggleCapture();
    void openTool(const std::string& name);

    bool loaded_ = false;
    platform::gui::PaintCache art_;
};
