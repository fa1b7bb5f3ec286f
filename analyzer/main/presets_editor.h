#pragma once
// The presets and general options editor: a frameless window, not modal,
// opened by the tuning panel's Set button over the hidden main panels. Its
// preset buttons recall at once; Save and Delet write "virtual.dat" at once;
// Ok keeps them and saves the general options of "qm-40.dat"; Cancel, and a
// close by the window manager, put the presets back as they were when the
// window opened. Both show the main panels again and unload the window.
#include "platform/pumped_calls.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <memory>
#include <string>

class DigitPanel;
class DigitRenderer;
class PanelStack;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Form_bSetMemories : public QWidget {
    Q_OBJECT
public:
    // `currentPreset`: the memory number of the tuning panel, the preset the
    // editor shows unless it offers the tuned frequency as a new preset.
    Form_bSetMemories(PanelStack& stack, int currentPreset);
    ~Form_bSetMemories() override;

    void Form_Load();
    void Form_Activate();

    // Show the current preset; the preset-number display; load the general
    // options; paint the preset buttons; save the general options.
    void Command1();
    void Command2();
    void Command4();
    void Command5();
    void advan();

    // A preset button, k from 1 to 16.
    void presetClicked(int k);
    void SSCommand17_Click();
    void SSCommand18_Click();
    void SSCommand19_Click();
    void SSCommand20_Click();
    void SSCommand21_Click();
    void SSCommand22_Click();
    void SSCheck1_Click();
    void SSCheck2_Click();

    // The preset shown and acted on, as text; flag::NoPreset while a new preset is
    // offered and no number is shown yet.
    std::string CurrentPreset;
    bool EmptyPresetShown = false;
    // The block of "virtual.dat" at the first activation.
    std::string OpeningBlock;
    bool Activated = false;
    bool OptionsOpen = false;
    // The tuning option chosen (1 odd, 2 all, 0 none yet) and the guard of
    // the check pair.
    int TuningChoice = 0;
    int TuningGuard = 1;
    QColor LitColor;

    // SSCommand1 to SSCommand16 at index 1 to 16; index 0 is unused.
    std::array<QPushButton*, 17> PresetButtons{};
    QLineEdit* Text1;
    QLineEdit* Text2;
    DigitPanel* MemoryNumber;
    QPushButton* SSCommand17;
    QPushButton* SSCommand18;
    QPushButton* SSCommand19;
    QPushButton* SSCommand20;
    QPushButton* SSCommand21;
    QPushButton* SSCommand22;
    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* label_dbCorrection;
    QCheckBox* SSCheck1;
    QCheckBox* SSCheck2;
    QCheckBox* SSCheck3;
    QWidget* SSPanel1;
    QWidget* SSPanel9;

signals:
    // A key the correction box refuses sounded the system beep.
    void beeped();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int currentNumber() const;
    // The preset recalled through the tuning panel, the editor hidden meanwhile.
    void recall(int n);
    void frequencyError();
    void finish();
    // A click on the tuning option box of `choice` (1 or 2): when the guard
    // holds that choice it becomes the choice and unchecks its partner; the
    // guard passes to the partner, and the chosen box stays checked.
    void tuningBoxClicked(int choice, QCheckBox* box, QCheckBox* partner);

    PanelStack& stack_;
    int handedPreset_;
    std::unique_ptr<DigitRenderer> digits_;
    // The recalls' driver calls: the editor's buttons wait until they end.
    PumpedCalls calls_;
    bool finished_ = false;
};
