// The driver's class QM40: normal measurement, stop and tuner mode.
#include "driver/qm40.h"

#include "driver/collector.h"
#include "driver/data_files.h"
#include "driver/measurement_conversion.h"
#include "driver/serial_port.h"
#include "driver/services.h"
#include "platform/clock.h"
#include "platform/sio.h"

#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t TransmitTimeoutMs = 8500;

} // namespace

int QM40::normal(unsigned long kHz, bool average, bool stereoMode, bool reference, bool dailyLog) {
    DriverState& s = driverState();
    // Another frequency would be tuned while this one is kept as the current one; a mode the
    // flags byte cannot carry would tune another mode, or cut the frame short.
    if (!codeCarries(kHz) || !tuneFlagsCarry(tunerMode, average, stereoMode, reference))
        return lastStatus = StatusOutOfRange;
    if (demo) {
        running = 1;
        return StatusOk;
    }
    if (running)
        return StatusRefused;
    CS guard;
    if (!guard.taken())
        return StatusBusy;
    s.logFlag = dailyLog ? 1 : 0;
    // A sweep left running would make the collector wait for a sweep's worth of bytes before each read.
    s.spectrumMode = 0;

    if (s.testMode) {
        running = 1;
        processPacket();
        lastStatus = StatusOk;
    } else {
        unsigned char hi = 0, lo = 0;
        setupFrec(kHz, hi, lo);
        const Command6 cmd = tuneCommand(tuneFlags(tunerMode, average, stereoMode, reference), {hi, lo});
        if (modemLink) {
            // On a modem link the stereo switch also asks for the hand-over to audio.
            if (const std::optional<int> ended = modemDialogue(cmd, stereoMode))
                return *ended;
        }
        // The status of the stop that follows a rejected answer is not this command's outcome.
        std::int32_t status = StatusNoAnswer;
        const bool notSent = runTries(cmd.data(), 10, [&](const unsigned char* reply, int) {
            if (reply[1] == 'N') {
                status = startCollect();
                port->linkState = LinkData;
                return Verdict::Done;
            }
            if (reply[1] == 'D' || reply[1] == 'E') {
                port->trace("respuesta ambigua rechazada!!!\n");
                stopSimple();
            }
            return Verdict::NextTry;
        });
        lastStatus = notSent ? StatusNotSent : status;
        running = lastStatus == StatusOk ? 1 : 0;
    }

    if (running) {
        if (kHz != s.currentFrequency) {
            saveFrequencyFile(s, 0);
            s.currentFrequency = static_cast<std::uint32_t>(kHz);
            s.deviationHistory.clear();
        }
        if (tunerMode == TunerAM)
            s.amHoldUntil = platform::GetTickCount() + AmHoldMs;
    }
    return lastStatus;
}

int QM40::stop() {
    DriverState& s = driverState();
    if (demo)
        return StatusOk;
    s.amHoldUntil = 0;
    if (lineDown()) {
        // Nothing can be sent, but the measurement ends here all the same.
        stopCollect();
        running = 0;
        s.spectrumMode = 0;
        return StatusOk;
    }
    CS guard;
    if (!guard.taken())
        return StatusBusy;
    return stopSimple();
}

bool QM40::drained() {
    // A line held by flow control (CTS low, or an XOFF from the far end) never drains: give it
    // the transmit time-out of a send.
    const std::uint32_t start = platform::GetTickCount();
    for (int counter = 100; SioTxQue(port->port) > 0; counter += 100) {
        if (platform::GetTickCount() - start >= TransmitTimeoutMs)
            return false;
        platform::Sleep(20);
        Event draining{Event::Attempt, counter};
        notify(draining);
    }
    return true;
}

int QM40::stopSimple() {
    DriverState& s = driverState();
    stopCollect();
    if (demo)
        return StatusOk;
    const int count = Ini(ModuleDirectory() + "serial.ini", "comm").GetInt("stopBytes", 1, 500, 50);
    const std::vector<unsigned char> burst(static_cast<std::size_t>(count), 0x41);
    lastStatus = StatusNoAnswer;
    for (int pass = 0; pass < 100; ++pass) {
        Event attempt{Event::Attempt, pass};
        notify(attempt);
        port->clearQueue(false);
        if (!port->send(burst.data(), count, true)) {
            lastStatus = StatusNotSent;
            break;
        }
        if (!drained()) {
            lastStatus = StatusNotSent;
            break;
        }
        port->clearQueue(true);
        platform::Sleep(150);
        const int queued = SioRxQue(port->port);
        if (queued == 0) {
            lastStatus = StatusOk;
            break;
        }
        if (queued < 0) {
            port->lineFault(queued);
            lastStatus = StatusNotSent;
            break;
        }
    }
    if (s.testMode)
        lastStatus = StatusOk;
    running = 0;
    s.spectrumMode = 0;
    return lastStatus;
}

void QM40::setSintoMode(int mode) {
    DriverState& s = driverState();
    if (mode == tunerMode)
        return;
    saveFrequencyFile(s, 0);
    s.currentFrequency = 0;
    stop();
    if (mode == TunerAM || tunerMode == TunerAM) {
        setTunerMode(mode);
        normal(0, false, false, false, false);
        stop();
        clearHour(s.hourStatistics);
    }
    setTunerMode(mode);
}

int QM40::getDatos(float* values) {
    if (driverState().testMode)
        processPacket();
    copyMeasurement(values);
    return 19;
}

void copyMeasurement(float* values) {
    DriverState& s = driverState();
    while (s.dataLock) {
        DispatchOneMessage();
        platform::PumpWaitInput(-1, 1);
    }
    s.dataLock = 1;
    std::memcpy(values, s.measurementVector.data(), sizeof(float) * s.measurementVector.size());
    s.dataLock = 0;
}
