// The bench dialog's commands: one driver operation each, its outcome
// logged and, on failure, told in a box.
#include "driver/qm40.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/prompt.h"
#include "testtool/bench_dialog.h"
#include "testtool/dialog_values.h"
#include "testtool/horizontal_spin.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>

#include <dlfcn.h>
#include <unistd.h>

namespace {

const char* const ApplicationName = "QM40test";

// [modem] of "serial.ini" found as the driver finds it: the working
// folder's file first, else the one beside the loaded driver library.
std::string modemServerNumber() {
    // access with F_OK only tests whether the file exists.
    std::string path = platform::resolvePath("serial.ini");
    if (access(path.c_str(), F_OK) != 0) {
        // dlsym with RTLD_DEFAULT searches every loaded library for the driver's symbol; the file
        // is then looked for in that library's folder, or by its bare name when the symbol isn't
        // found.
        const void* driverCode = dlsym(RTLD_DEFAULT, "QM_getDriverVersion");
        path = driverCode ? platform::moduleDirectoryOf(driverCode) + "serial.ini" : "serial.ini";
    }
    return platform::Profile("modem", path).GetString("server1", "", 99);
}

std::string lineEditText(QWidget* edit) {
    // The cast assumes a QLineEdit; it is called only with the sweep edits.
    return static_cast<QLineEdit*>(edit)->text().toStdString();
}

} // namespace

void QM40testDlgClient::connectCommands() {
    // Every button but Abort runs through command(), which does nothing without a driver and marks
    // calls_ busy while the driver works.
    auto click = [this](int id, std::function<void()> run) {
        connect(control<QAbstractButton>(id), &QAbstractButton::clicked, this,
                [this, run = std::move(run)] { command(run); });
    };
    click(126, [this] { CmReset(ResetNoise); });
    click(127, [this] { CmReset(ResetSeparation); });
    click(128, [this] { CmReset(ResetDistortion); });
    click(131, [this] { CmReset(ResetStereoOff); });
    click(130, [this] { CmReset(ResetStereoOn); });
    click(123, [this] { CmStop(); });
    click(124, [this] { CmSuper(); });
    click(199, [this] { CmDialServer(); });
    click(200, [this] { CmHangUp(); });
    click(201, [this] { CmResume(); });
    click(202, [this] { CmHardId(); });
    click(203, [this] { CmLoop(); });
    click(205, [this] { CmModeAm(); });
    click(208, [this] { CmModeSca2(); });
    click(216, [this] { CmSpectrum(); });
    click(177, [this] { CmFrequencyResponse(); });
    click(101, [this] { CmNormal(); });
    // Enter in an edit presses the default button, as in a dialog.
    for (int id : {103, 217, 219, 220, 221})
        connect(control<QLineEdit>(id), &QLineEdit::returnPressed, this,
                [this] { control<QAbstractButton>(101)->click(); });
    // Abort must reach the driver while another command waits.
    connect(control<QAbstractButton>(136), &QAbstractButton::clicked, this, [this] { CmAbort(); });
    // The spin changes only the shown frequency, with no driver call, so it bypasses command().
    static_cast<HorizontalSpin*>(control(102))->onPositionChanging = [this](int delta) {
        EvFrequencySpin(delta);
    };
}

void QM40testDlgClient::showMessage(const std::string& text, const std::string& caption) {
    // A command that a close cut short says so in the log alone.
    if (calls_.closing())
        return;
    platform::MessageBox(text, caption);
}

void QM40testDlgClient::CmNormal() {
    // A close that arrives while stopping ends the command before the acquisition starts.
    CmStop();
    if (calls_.closing())
        return;
    // The three check boxes are read before the frequency edit, and all four go to normal().
    const bool b1 = checked(104), b2 = checked(105), b3 = checked(106);
    ReadFrequency();
    const int status = qm_->normal(tuned_, b1, b2, b3, true);
    // Every attempt is counted, successful or not; the count appears in the error box's caption.
    ++normalCount_;
    if (status == 0) {
        LogMessage("Normal OK");
    } else {
        LogMessage("Normal NOK");
        showMessage("Normal error!", "Total=" + std::to_string(normalCount_));
    }
}

void QM40testDlgClient::CmStop() {
    // spectrumFlag_ is cleared and the log flushed whatever stop returns.
    setCursor(Qt::WaitCursor);
    const int status = qm_->stop();
    if (status == 0) {
        LogMessage("Stop OK");
    } else {
        LogMessage("Stop NOK");
        showMessage("Stop error", ApplicationName);
    }
    log_.flush();
    spectrumFlag_ = false;
    setCursor(Qt::ArrowCursor);
}

void QM40testDlgClient::CmSuper() {
    ReadFrequency();
    // The version is asked for while its whole part is 0, so a version of 0.5 is asked for again
    // on the next press.
    if (static_cast<int>(hardwareVersion_) == 0)
        qm_->getHardwareVersion(&hardwareVersion_);
    if (calls_.closing())
        return;
    float level = 0.0f;
    int raw = 0;
    const int status = qm_->super(tuned_, level, &raw);
    if (status == 0) {
        LogMessage("Super OK");
        SetStatusText(control(125), qm40test::fixedText(level, 1, 3) + " [" + std::to_string(raw) + "]");
    } else {
        LogMessage("Super NOK");
        SetStatusText(control(125), "");
        showMessage("Super error", ApplicationName);
    }
}

void QM40testDlgClient::CmFrequencyResponse() {
    // The eight points start zeroed. Displays 186 to 193 show each point's frequency times 0.001
    // (15000 becomes 15), and 178 to 185 show its level times 0.1.
    RespFrec points[8]{};
    const int status = qm_->respFrec(points);
    if (status != 0) {
        LogMessage("Get RF NOK");
        showMessage("Get RF error", ApplicationName);
        return;
    }
    LogMessage("Get RF OK");
    for (int i = 0; i < 8; ++i) {
        const auto frequency = static_cast<std::uint32_t>(points[i].frequency);
        SetStatusText(control(186 + i), qm40test::fixedText(frequency * 0.001, 3));
        SetStatusText(control(178 + i), qm40test::fixedText(points[i].level * 0.1, 1));
    }
}

void QM40testDlgClient::CmReset(int kind) {
    if (qm_->reset(static_cast<TipoReset>(kind)) == 0) {
        LogMessage("Reset OK");
    } else {
        LogMessage("Reset NOK");
        showMessage("Reset error", ApplicationName);
    }
}

void QM40testDlgClient::CmSpectrum() {
    // A running acquisition, and then any sweep that is still flagged, is stopped before a new
    // sweep starts.
    if (qm_->isRunning())
        qm_->stop();
    if (spectrumFlag_)
        qm_->stop();
    if (calls_.closing())
        return;
    ReadFrequency();
    const auto edit = [this](int id) { return control<QLineEdit>(id); };
    const auto number = [&](int id) {
        return static_cast<float>(qm40test::leadingNumber(qm40test::editText(lineEditText(edit(id)), 31)));
    };
    const qm40test::SweepRange range = qm40test::sweepRange(number(217), number(219));
    // A start or end that was replaced gets its default back in the edit, and a raised end is
    // written back. The step is also written back in the form sweepStep gave it.
    if (range.startReplaced)
        edit(217)->setText("87.5");
    if (range.endReplaced)
        edit(219)->setText("108.5");
    if (range.endRaised)
        edit(219)->setText(QString::fromStdString(qm40test::fixedText(range.end, 6)));
    const int step = qm40test::sweepStep(qm40test::leadingInteger(lineEditText(edit(220))));
    edit(220)->setText(QString::number(step));
    const int delay = qm40test::sweepDelay(qm40test::leadingInteger(lineEditText(edit(221))));
    const int status =
        qm_->espectro(qm40test::sweepKHz(range.start), qm40test::sweepKHz(range.end), step, delay);
    // Only a sweep the driver accepts sets spectrumFlag_ and records the window's first index in
    // spectrumFirst_.
    if (status != 0) {
        spectrumFlag_ = false;
        return;
    }
    spectrumFlag_ = true;
    const qm40test::SpectrumWindow window = qm40test::spectrumWindow(tuned_);
    spectrumFirst_ = window.first;
}

void QM40testDlgClient::CmDialServer() {
    const std::string number = modemServerNumber();
    // With no server number in the profile, a box explains why and nothing is dialled.
    if (number.empty()) {
        showMessage(qm40test::missingServerText(), "QM-40 Client: Error.");
        return;
    }
    qm_->dialRemoteServer(number.c_str());
}

void QM40testDlgClient::CmHangUp() {
    qm_->HangUp();
}

void QM40testDlgClient::CmResume() {
    qm_->ResumeConnection();
}

void QM40testDlgClient::CmHardId() {
    qm_->getHardwareVersion(&hardwareVersion_);
    const qm40test::VersionParts v = qm40test::versionParts(hardwareVersion_);
    showMessage("Version: " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." +
                    std::to_string(v.patch),
                "QM-40 ID Result");
}

void QM40testDlgClient::CmLoop() {
    // The first press sets the counter to 1; the next press sets it back to 0 and stops the unit.
    if (loopCounter_ == 0) {
        loopCounter_ = 1;
        return;
    }
    loopCounter_ = 0;
    CmStop();
}

void QM40testDlgClient::CmModeAm() {
    // The mode is sent only when it differs from the current one.
    if (qm_->getSintoMode() != 1)
        qm_->setSintoMode(1);
}

void QM40testDlgClient::CmModeSca2() {
    if (qm_->getSintoMode() != 6)
        qm_->setSintoMode(6);
}

void QM40testDlgClient::CmAbort() {
    // Abort bypasses command(), so it checks for the driver itself.
    if (qm_)
        qm_->abort();
}

void QM40testDlgClient::EvFrequencySpin(int delta) {
    // The new frequency comes from tuned_, the spin's delta and the tuner mode; only the display
    // changes.
    ShowFrequency(qm40test::spunFrequency(tuned_, delta, tunerMode()));
}
