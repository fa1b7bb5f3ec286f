#pragma once
// The tuning panel, second of the four: the audio level bars and the stereo
// phase with their display timers, the tuned frequency, the station name
// and the memory number, the retune that every change of frequency or
// restart of measuring ends in, the recall of the stored presets, and the
// stereo-mode, Set and Remote buttons, and the power meter that the top
// panel's Timer1 drives.
#include "analyzer/main/demo_random.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/readout_rules.h"
#include "platform/gui/paint_cache.h"
#include "platform/pumped_calls.h"

#include <QColor>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class DigitPanel;
class DigitRenderer;
class Form_bSetMemories;
class Form_bTuner;
class LevelBar;
class PhaseDial;
class PowerMeter;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;
namespace platform::gui {
class LineShape;
class PictureButton;
class PictureImage;
} // namespace platform::gui

class Form_B : public StackedPanel {
    Q_OBJECT
public:
    explicit Form_B(PanelStack& stack);
    ~Form_B() override;

    void Form_Load();

    // Retune to the frequency of the scroll position and the half step, and
    // restart measuring with the stored settings.
    void cambfre();
    // Tunes `whole` tenths of MHz: HScroll1 holds the tuned frequency, and
    // its change retunes; at the same position the retune runs at once, a
    // manual tune when the half step changed.
    void tuneTo(int whole);
    // The scroll position's change: cambfre, with the first tune's work,
    // the capture disarmed from the second change on, and a tune that is
    // not a recall marked manual.
    void HScroll1_Change();

    // Frequency, station name and memory number.
    void Command13();
    void Command1();
    void Command5();

    // Preset recall: slot PresetIndex, the preset StationRecord.PresetNumber,
    // the start-up recall, next and previous.
    void Command9();
    void Command11();
    void InicioForm();
    void SSCommand1_Click();
    void SSCommand2_Click();

    // Stereo modes: shown on the two buttons and kept in line 7 of
    // "qm-40.dat"; the buttons also restart measuring in the new mode.
    void showStereoMode(bool sumAndDifference);
    void GuardoModo_LR();
    void GuardoModo_LmasR_LmenosR();
    void Image1_MouseDown();
    void Image2_MouseDown();

    // Set: the presets editor over the hidden panels, handed the memory
    // number and offered the tuned frequency after a manual tune; Remote:
    // the keypad. Neither opens while another window has the main screen.
    void Image3_MouseUp();
    void Image4_MouseUp();

    // The display ticks: level bars, modulation markers and phase every
    // 30 ms, the fall of the bars' peak markers every 300 ms.
    void Timer2_Timer();
    void Timer3_Timer();
    void RefrescoFase();

    // Frequency in tenths of MHz, whole or with .5 for the half step.
    double TunedFrequency = 875;
    int PresetIndex = 1;
    // flag::NoPreset while the tuned frequency is not a recalled preset.
    std::string PresetDisplayMark{flag::NoPreset};
    std::string RadioNameText;
    int ManualTuneFlag = 0;
    int ChangedSinceRecall = 0;
    // flag::On: the next retune hides the panel around its driver calls.
    std::string HideDuringRetune;
    int FirstTuneDone = 0;
    int ResetCaptureOnChange = 0;
    double PiValue = 0;
    QColor LitColor;

    // Display state of the level bars and the phase; a retune keeps it.
    double LevelLeft = 0;
    double LevelRight = 0;
    std::int16_t MaxLevelLeft = 0;
    std::int16_t MaxLevelRight = 0;
    std::int16_t LevelLabelTicks = 0;
    double PeakLeft = 0;
    double PeakRight = 0;
    std::int16_t DemoTickSkip = 0;
    double PhaseValue = 0;
    double PhaseForDigits = 0;
    double PhaseAngle = 0;
    // PhaseTrail1 to PhaseTrail5, the newest first.
    std::array<double, 5> PhaseTrail{};
    double TrailTicks = 0;
    std::int16_t HeldPhaseDigits = 0;
    double PhaseDigitHoldTicks = 0;
    // The random numbers of demo mode.
    DemoRandom Rnd;

    // The level bars: segment 0 as designed, 1 to 61 made by the first tune.
    LevelBar* LineAudL;
    LevelBar* LineAudR;
    QWidget* SSPanel1;
    QWidget* SSPanel3;
    QLabel* PromL;
    QLabel* PromR;
    // The phase area with its vector, trail and digits.
    PhaseDial* Picture10;
    platform::gui::LineShape* Line1;
    // Line2 to Line6, the newest first.
    std::array<platform::gui::LineShape*, 5> TrailLines;
    QWidget* Picture14;
    DigitPanel* Picture12;

    // The power readout, `power` in tenths: held, then drawn.
    void RefrescoPotencia(std::int16_t& power);
    // The needle LinePo from its designed foot to where `needle` moves for
    // `power` (0.1 of the meter's unit).
    void movePowerNeedle(readouts::Needle& needle, double power);
    readouts::PowerHold Power;
    // The meter with its needle LinePo and the readout's panel SSPanel26.
    PowerMeter* Picture13;
    platform::gui::LineShape* LinePo;

    // The memory number's digit cell and leading one.
    DigitPanel* SSPanel10;
    // Hidden: holds the tuned frequency, in 100 kHz above 87.5 MHz (tuneTo).
    QScrollBar* HScroll1;
    QTimer* Timer2;
    QTimer* Timer3;
    QLabel* Label_MemoryNumber;
    QLabel* Label_FrecRadio;
    QLabel* Label_RadioName;
    QLabel* Label_AudioLevel;
    QLabel* Label_StereoPhaseVector;
    QLabel* Label_AudioProcessingRelativePower;
    platform::gui::PictureImage* Image1;
    platform::gui::PictureImage* Image2;
    platform::gui::PictureButton* Image3;
    platform::gui::PictureButton* Image4;
    QPushButton* SSCommand1;
    QPushButton* SSCommand2;
    // The keypad tuner while it is open.
    QPointer<Form_bTuner> Tuner;
    // The presets editor while it is open.
    QPointer<Form_bSetMemories> Memories;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Request { None, Cambfre, Change };

    // A retune asked for while one runs follows it, once; a change outranks
    // a plain retune, and either reads the position when it runs.
    bool deferWhileRetuning(Request request);
    void runDeferred();
    void selectFrequency();
    void loadStoredResults();
    void restartMeasuring(std::int32_t average, std::int32_t stereoMode, std::int32_t reference,
                          std::int32_t dailyLog);
    void refreshPanels();
    void stepPreset(int step);
    // A tune that recalls no preset: no station name, the memory number dark.
    void markManualTune();
    void selectStereoMode();
    void buildDisplays();
    void levelTick(float output, double& level, std::int16_t& maxLevel, double& peak, LevelBar& bar,
                   QLabel& label, bool lastOfTick);

    platform::gui::PaintCache art_;
    std::unique_ptr<DigitRenderer> memoryDigits_;
    std::unique_ptr<DigitRenderer> phaseDigits_;
    std::unique_ptr<DigitRenderer> powerDigits_;
    bool loaded_ = false;
    // The retune's driver calls, and their mark: what follows a retune runs
    // when it has returned, no longer marked.
    PumpedCalls retunes_;
    bool retuning_ = false;
    // The retune that follows the one that runs.
    Request deferred_ = Request::None;
};
