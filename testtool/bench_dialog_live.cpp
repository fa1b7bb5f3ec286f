// What the bench dialog shows without a button: the 100 ms refresh of the
// raw frame and values, the 500 ms queue display (which lets a hung-up line
// go) and loop step, and the driver's trace, new-frequency and spectrum
// messages.
#include "driver/qm40.h"
#include "platform/sio.h"
#include "testtool/bench_dialog.h"
#include "testtool/dialog_template.h"
#include "testtool/dialog_values.h"
#include "testtool/spectrum_bar.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

int refreshes = 0;

} // namespace

int QM40testDlgClient::refreshCounter() {
    return refreshes;
}

void QM40testDlgClient::EvTimer(int id) {
    if (!qm_)
        return;
    // The driver's waits run timers: a tick that comes inside the same tick's wait is dropped.
    if (id == 1 && !inTimer1_) {
        const PumpedCalls::Scope tick(calls_, inTimer1_);
        refreshMeasurement();
    } else if (id == 2 && !inTimer2_) {
        const bool turnFree = !PumpedCalls::turnTaken();
        const PumpedCalls::Scope tick(calls_, inTimer2_);
        refreshQueueAndLoop(turnFree);
    }
}

void QM40testDlgClient::refreshMeasurement() {
    if (spectrumFlag_)
        return;
    unsigned char packet[19];
    qm_->getPacket(packet);
    for (std::size_t i = 0; i < 19; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%03u", packet[i]);
        SetStatusText(raws_[i], text);
    }
    float values[19];
    qm_->getDatos(values);
    for (std::size_t i = 0; i < 19; ++i)
        if (values_[i])
            SetStatusText(values_[i], qm40test::fixedText(values[i], 2));
    SetStatusNumber(control(139), refreshes);
    ++refreshes;
    control<QCheckBox>(140)->setChecked(qm_->isRunning());
    control<TGauge>(197)->SetValue(qm40test::audioGaugeValue(values[SlotAudioLeft]));
    control<TGauge>(198)->SetValue(qm40test::audioGaugeValue(values[SlotAudioRight]));
}

void QM40testDlgClient::refreshQueueAndLoop(bool lineMayBeReset) {
    const int queued = SioRxQue(qm_->portNumber());
    SetStatusNumber(control(134), queued);
    // A line that hung up while the tool stands idle is let go now, not kept open until the next
    // command; the reopen takes a unit that is back on its name. Inside a call, the call finds it.
    if (lineMayBeReset && platform::serialLineFailed(queued))
        qm_->resetPuerto();
    if (loopCounter_ == 0)
        return;
    ++loopCounter_;
    if (loopCounter_ >= 5)
        command([this] { loopStep(); });
}

void QM40testDlgClient::loopStep() {
    const std::string text = control<QLineEdit>(103)->text().toStdString();
    ShowFrequency(qm40test::loopFrequency(text, tunerMode()));
    CmNormal();
    // Loop mode switched off while the Normal waited stays off.
    if (loopCounter_ != 0)
        loopCounter_ = 1;
}

platform::LRESULT QM40testDlgClient::EvNotify(platform::WPARAM wParam, platform::LPARAM lParam) {
    if (wParam == Event::Trace)
        LogMessage(reinterpret_cast<const char*>(lParam));
    else if (wParam == Event::Attempt)
        SetStatusNumber(control(141), static_cast<long>(lParam));
    return 0;
}

platform::LRESULT QM40testDlgClient::EvNewFrequency(platform::WPARAM, platform::LPARAM lParam) {
    ShowFrequency(static_cast<std::uint32_t>(lParam));
    return 0;
}

platform::LRESULT QM40testDlgClient::EvSpectrumData(platform::WPARAM, platform::LPARAM) {
    spectrumFlag_ = true;
    if (!qm_)
        return 0;
    float level = 0.0f;
    for (int i = 0; i < qm40test::BarCount; ++i) {
        qm_->getEspectro(spectrumFirst_ + i, &level);
        bars_[static_cast<std::size_t>(i)]->SetValue(static_cast<int>(level));
    }
    qm_->getEspectro(spectrumFirst_ + 40, &level);
    SetStatusText(control(125), qm40test::fixedText(level, 1, 3) + " [x]");
    return 0;
}
