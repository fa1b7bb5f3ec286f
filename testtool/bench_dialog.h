#pragma once
// The bench dialog of the test tool: one button per operation of the
// driver's class, the unit's raw frame and values, the spectrum bars and
// the message log. It is the driver object's owner window, so the driver's
// trace, new-frequency and spectrum messages come to its windowProc.
#include "platform/pumped_calls.h"
#include "platform/windows.h"
#include "testtool/log_message.h"

#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QM40;
class QRadioButton;
class QTimer;
class TGauge;
class TMyGauge;

class QM40testDlgClient : public QWidget, public platform::Window {
public:
    explicit QM40testDlgClient(QWidget* parent = nullptr);
    ~QM40testDlgClient() override;

    // Creates the driver, opens the log and the unit, starts the timers.
    // Ends the process (exit code 2 or 3) when the unit or a data folder is
    // not usable.
    void SetupWindow();
    // Deletes the driver and closes the log; safe to call twice.
    void CleanupWindow();

    platform::LRESULT windowProc(platform::UINT msg, platform::WPARAM wParam,
                                 platform::LPARAM lParam) override;

    // The numbers of the driver's registered messages, registered at the first call.
    static platform::UINT newFrequencyMessage();
    static platform::UINT spectrumDataMessage();

    // Controls by template id.
    QWidget* control(int id) const;
    template <class T> T* control(int id) const { return dynamic_cast<T*>(control(id)); }

    // Commands and handlers, as the buttons, timers and driver call them.
    void CmNormal();
    void CmStop();
    void CmSuper();
    void CmFrequencyResponse();
    void CmReset(int kind);
    void CmSpectrum();
    void CmDialServer();
    void CmHangUp();
    void CmResume();
    void CmHardId();
    void CmLoop();
    void CmModeAm();
    void CmModeSca2();
    void CmAbort();
    void EvFrequencySpin(int delta);
    void EvTimer(int id);
    platform::LRESULT EvNotify(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT EvNewFrequency(platform::WPARAM wParam, platform::LPARAM lParam);
    platform::LRESULT EvSpectrumData(platform::WPARAM wParam, platform::LPARAM lParam);

    void ShowFrequency(std::uint32_t kHz);
    void ReadFrequency();
    void LogMessage(const char* text);

    // True while a button's driver command or a tick runs (the driver keeps
    // the window's events flowing meanwhile).
    bool commandRunning() const { return calls_.busy(); }
    // The window's close as the frame asks it, from the window manager or
    // a signal: false when it may run now; true when it waits for the
    // set-up or a command to return, and then runs once. The driver's wait
    // that runs meanwhile is aborted: the set-up's search for the unit ends
    // as one that found nothing, a command as one that failed.
    bool holdClose();

    // What tests and the frame read.
    QM40* driver() const { return qm_; }
    std::uint32_t tunedFrequency() const { return tuned_; }
    bool spectrumFlag() const { return spectrumFlag_; }
    int loopCounter() const { return loopCounter_; }
    int normalCount() const { return normalCount_; }
    static int refreshCounter();

protected:
    void SetStatusText(QWidget* control, const std::string& text);
    void SetStatusNumber(QWidget* control, long n);

private:
    void buildControls();
    void fitCaptions();
    void connectCommands();
    void setUp();
    void command(const std::function<void()>& run);
    void setupBars();
    void showTunerMode();
    void refreshMeasurement();
    // `lineMayBeReset`: no other handler is inside a driver call.
    void refreshQueueAndLoop(bool lineMayBeReset);
    void loopStep();
    void showMessage(const std::string& text, const std::string& caption);
    int tunerMode() const;
    bool checked(int id) const;

    std::map<int, QWidget*> controls_;
    QM40* qm_ = nullptr;
    std::uint32_t tuned_ = 102300;
    int spectrumFirst_ = 0;
    bool spectrumFlag_ = false;
    std::array<QLabel*, 19> values_{};
    std::array<QLabel*, 19> raws_{};
    std::array<TMyGauge*, 81> bars_{};
    class LogMessage log_;
    float hardwareVersion_ = 0.0f;
    int loopCounter_ = 0;
    int normalCount_ = 0;
    QTimer* timer1_ = nullptr;
    QTimer* timer2_ = nullptr;
    // The set-up's, the buttons' and the ticks' driver calls.
    PumpedCalls calls_;
    // The marks of the two ticks, which must not run inside themselves.
    bool inTimer1_ = false;
    bool inTimer2_ = false;
    bool cleanedUp_ = false;
};
