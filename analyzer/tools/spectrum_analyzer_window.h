#pragma once
// The spectrum analyzer: sweeps the FM band over the current session's range
// again and again while acquiring, counts each completed sweep into the
// session's density table and shows it on the zoom or the probability view;
// the session list and buttons choose, create, edit, delete and print
// sessions.
#include "analyzer/tools/session_sweep.h"
#include "analyzer/tools/session_window.h"
#include "analyzer/tools/tool_window.h"

#include <QColor>
#include <QPointer>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Class1;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;
class SpectralDensity;
class frmEditMeasurement;
namespace platform::gui {
class PictureBox;
class PictureButton;
} // namespace platform::gui

class frmSpectrumAnalizer : public ToolWindow, public SessionWindow {
public:
    explicit frmSpectrumAnalizer(PanelStack& panels);
    ~frmSpectrumAnalizer() override;

    // The window's load, run again after a session is deleted.
    void Form_Load();

    void butStart_Click();
    void butPause_Click();
    void butSpecMode_Click();
    void Timer1_Timer();
    // The window's own close; while a sweep runs it stops acquiring and the
    // close follows when the sweep has left.
    void Form_Unload();

    // SessionWindow.
    void setFieldText(SessionField field, const std::string& text) override;
    void clearSessionList() override;
    void addSessionEntry(const std::string& name) override;
    int sessionEntryCount() const override;
    std::string sessionEntry(int index) const override;
    void selectSessionEntry(int index) override;
    void setSessionListVisible(bool visible) override;
    void runScanOld() override;
    void ShowSpectrum_3D() override;

    void ShowSpectrum_SpectralZoom(const std::string& fileName);

    // Session controls.
    void cboCurrentMeasurementFile_Click();
    void picAddMeasurement_Click();
    void picEditMeasurement_Click();
    void picDelMeasurement_Click();
    void SSCommand1_Click();

    // Zoom width and scrolling.
    void btnDetail_Higher_Click();
    void btnDetail_Lower_Click();
    void HScroll1_Change();

    bool zoomViewShown() const;
    // `graph` set to draw `points` bars on the zoom picture PictureZoom: the
    // window's sweeps, and the span dialog's run.
    void plotOnZoom(Class1& graph, std::int16_t points);
    // Acquiring, a sweep still running after a Pause, or a handler inside
    // its driver calls (a Start setting up).
    bool acquiring() const;
    // A point-by-point loop is running.
    bool sweepLoopRunning() const { return loopRunning_; }
    // The session editor while it is open.
    frmEditMeasurement* editor() const;

    platform::gui::PictureButton* butStart;
    platform::gui::PictureButton* butStart_BW;
    platform::gui::PictureButton* butPause;
    platform::gui::PictureButton* butPause_BW;
    QGroupBox* FrameStatus;
    QPushButton* butSpecMode;
    QLabel* LabelMode;
    QWidget* Panel3D1;
    platform::gui::PictureBox* PictureZoom;
    platform::gui::PictureBox* Picture3d;
    QScrollBar* HScroll1;
    platform::gui::PictureButton* btnDetail_Higher;
    platform::gui::PictureButton* btnDetail_Lower;
    QGroupBox* Frame_Probabilidad;
    QLabel* Label_Alta;
    QLabel* Label_Baja;
    QGroupBox* FrameInfo;
    QLabel* MeasurementNameField;
    QLabel* MeasurementAquisitonsField;
    QComboBox* cboCurrentMeasurementFile;
    platform::gui::PictureButton* picAddMeasurement;
    platform::gui::PictureButton* picEditMeasurement;
    platform::gui::PictureButton* picDelMeasurement;
    QPushButton* SSCommand1;
    QPushButton* butClose;
    QTimer* Timer1;

    float SpecHardwareVersion = 0;
    float SweepStartMHz = BandStartMHz;
    float SweepStopMHz = BandStopMHz;
    std::int16_t SweepStepKHz = ::SweepStepKHz;
    bool SweepBusy = false;
    QString Caption3D;
    QString CaptionZoom;

private:
    // The session editor closed and acquisition stopped.
    void stopForClose() override;
    // The closing's retune and the panels shown again.
    void runOwnClose() override;
    SpectralDensity& store() const;
    void setCaptions();
    void showPausedButtons();
    void showAcquiringButtons();
    void showZoomView();
    // The timer's blink puts the grey picture in the coloured one's place;
    // the point-by-point loop's leaves the place empty.
    enum class StartBlink { WithGrey, Alone };
    void blinkStart(StartBlink blink);
    void toggleCountColour();
    // One point of a sweep: its level from the driver's raw level, into
    // `sweep`, and its bar on the zoom plot when `drawn`.
    void takePoint(int i, float raw, double correction, bool drawn, SweepLevels& sweep);
    // Counts one completed sweep of points range.iStart.. into the table,
    // shows and saves it and writes the sweep's spectrum file.
    void countSweep(const SweepRange& range, const SweepLevels& sweep, bool redrawProbability);
    // The sweeps are no longer counted, and a unit that sweeps by itself is
    // stopped, once the driver calls that run have returned.
    void stopAcquiring();
    void showBusyPointer();
    void restorePointer();
    void refuseEmptyRange();
    void refuseWhileAcquiring(bool choosing);
    void openEditor(bool isNew);
    QLabel* infoLabel(QWidget* frame, const char* name, QRect twips);

    std::unique_ptr<Class1> SpecGraph;
    std::map<std::string, QLabel*> fields_;
    std::vector<QLabel*> captionLabels_;
    QColor countColour_;
    SweepRange range_;
    QPointer<frmEditMeasurement> editor_;
    // The point loop's mark.
    bool loopRunning_ = false;
    int busyPointers_ = 0;
};
