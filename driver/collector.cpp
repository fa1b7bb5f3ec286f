// The driver's collector: the frames the unit streams.
#include "driver/collector.h"

#include "driver/calibration.h"
#include "driver/data_files.h"
#include "driver/driver_call.h"
#include "driver/hour_statistics.h"
#include "driver/qm40.h"
#include "driver/serial_port.h"
#include "driver/services.h"
#include "driver/unit_frame.h"
#include "platform/clock.h"
#include "platform/pump.h"
#include "platform/sio.h"
#include "platform/windows.h"

#include <span>

namespace {

constexpr int MinQueued = 6;
constexpr int BadReadsBeforeReopen = 30;
constexpr std::uint32_t ReopenIntervalMs = 1000;
constexpr int DataFrameLength = 22;  // 01 'D' + 19 bytes + FF
constexpr int AmFrameLength = 10;    // 01 'd' + 7 bytes + FF
constexpr int ReportFrameLength = 6; // 01 'N' x hi lo FF

void fileSpectrum(DriverState& s, const std::uint8_t* frame, int length, bool ascending) {
    s.spectrumReceived = 1;
    s.spectrumMode = 1;
    const int data = length - 3;
    const std::int32_t step = s.spectrumStep < 1 ? 1 : s.spectrumStep;
    const std::int32_t low = s.spectrumStart < 0 ? 0 : s.spectrumStart;
    const std::int32_t high = s.spectrumEnd > 1023 ? 1023 : s.spectrumEnd;
    std::int32_t index = ascending ? s.spectrumStart : s.spectrumEnd;
    for (int i = 0; i < data; ++i, index += ascending ? step : -step) {
        if (ascending ? index > high : index < low)
            break;
        if (index >= low && index <= high)
            s.spectrumBuffer[static_cast<std::size_t>(index)] = frame[2 + i];
    }
    const auto address = ascending ? reinterpret_cast<std::uintptr_t>(s.spectrumBuffer.data()) : 0;
    const platform::UINT msg = platform::RegisterWindowMessage("QM_ESPECTRODATA");
    platform::PostMessage(s.clientWindow != platform::NullWindow ? s.clientWindow : platform::HWND_BROADCAST,
                          msg, address, static_cast<platform::LPARAM>(address));
}

// False for a report outside the tuner's band: a damaged frame, whose frequency
// would name a nonsense data file.
bool fileReport(DriverState& s, const std::uint8_t* frame) {
    const std::int64_t reported = frequencyOfCode(frame[3], frame[4], s.tunerModeCopy);
    if (!inTunerBand(reported, s.tunerModeCopy))
        return false;
    const auto kHz = static_cast<std::uint32_t>(reported);
    if (kHz == s.currentFrequency)
        return true;
    saveFrequencyFile(s, 0);
    s.currentFrequency = kHz;
    s.deviationHistory.clear();
    if (s.clientWindow != platform::NullWindow)
        platform::SendMessage(s.clientWindow, platform::RegisterWindowMessage("QM_NEWFREC"), kHz,
                              static_cast<platform::LPARAM>(kHz));
    return true;
}

void tick(bool woken);

void timerTick() {
    tick(false);
}

void wake() {
    DriverState& s = driverState();
    if (s.collectorParkedPort < 0)
        return;
    s.collectorParkedPort = -1;
    s.collectorTimer = platform::pump().startTimer(1, timerTick);
    if (s.collectorTimer == 0)
        s.collectorOwner = nullptr;
    // Inside a driver call or a unit command the bytes may be the command's answer: there the
    // timer takes them up as it always did.
    if (s.collectorTimer != 0 && !driverCallRunning() && s.busyFlag == 0)
        tick(true);
}

// Stops the 1 ms ticks until the port has input: a quiet line costs no wake-ups.
void park(DriverState& s) {
    if (s.collectorTimer == 0 || s.collectorParkedPort >= 0 || !s.collectorPort)
        return;
    const int port = s.collectorPort->port;
    if (!platform::serialWatchInput(port, wake))
        return;
    if (!platform::pump().killTimer(s.collectorTimer)) {
        platform::serialUnwatchInput(port);
        return;
    }
    s.collectorParkedPort = port;
}

void tick(bool woken) {
    // A wake-up that finds nothing (a descriptor readable for another reason) ticks on once
    // before parking again, so such a descriptor cannot spin the loop.
    if (collectorStep() == CollectorStep::Quiet && !woken)
        park(driverState());
}

} // namespace

ConversionContext conversionContext(DriverState& s) {
    return ConversionContext{s.tunerModeCopy, s.hardwareVersionCopy, platform::GetTickCount(),
                             s.amHoldUntil,   s.deviationHistory,    calibration(),
                             s.debugLog};
}

void processPacket() {
    DriverState& s = driverState();
    if (s.testMode)
        fillTestPattern(s.testCounter, s.tunerModeCopy, s.measurementVector);
    else
        convertMeasurement(s.rawPacket, s.measurementVector, conversionContext(s));
    statisticsStep(s);
}

bool fileFrame(DriverState& s, const std::uint8_t* frame, int length) {
    if (length < 3)
        return false;
    switch (frame[1]) {
    case 'D':
        if (length != DataFrameLength)
            return false;
        std::copy(frame + 2, frame + 2 + s.rawPacket.size(), s.rawPacket.begin());
        return true;
    case 'd':
        if (length != AmFrameLength)
            return false;
        placeAmData(std::span<const std::uint8_t, 7>(frame + 2, 7), s.rawPacket);
        return true;
    case '>':
    case '<': fileSpectrum(s, frame, length, frame[1] == '>'); return true;
    case 'N': return length >= ReportFrameLength && fileReport(s, frame);
    default: return false;
    }
}

namespace {

CollectorStep runStep(DriverState& s, std::uint32_t run) {
    const DriverCall call;
    TSerialPort* port = s.collectorPort;
    if (!port)
        return CollectorStep::Idle;
    if (!port->open) {
        // The line failed and was let go: try the device again, at most once a second.
        const std::uint32_t now = platform::GetTickCount();
        if (s.collectorReopenTry && now - *s.collectorReopenTry < ReopenIntervalMs)
            return CollectorStep::Idle;
        s.collectorReopenTry = now;
        return port->openPort() ? CollectorStep::PortReopened : CollectorStep::Idle;
    }
    const int queued = SioRxQue(port->port);
    if (queued < 0 && port->lineFault(queued)) {
        s.collectorReopenTry = platform::GetTickCount();
        return CollectorStep::LineLost;
    }
    if (queued == 0)
        return CollectorStep::Quiet;
    if (queued < MinQueued)
        return CollectorStep::Idle;
    if (s.spectrumMode) {
        const std::int32_t step = s.spectrumStep < 1 ? 1 : s.spectrumStep;
        if (queued < (s.spectrumEnd - s.spectrumStart) / step * 4 / 5)
            return CollectorStep::Idle;
    }
    std::uint8_t frame[MaxFrameSearch];
    // A stop of the collector by one of the handlers that the read runs ends the read: nothing waits
    // for a frame that the collector started since may take.
    const int length =
        port->receiveFrame(frame, MaxFrameSearch, 8500, [&s, run] { return s.collectorRun != run; });
    // The read ran the caller's handlers: the collector may have been stopped, or the port ended, let go
    // or replaced by a new object's meanwhile.
    if (s.collectorRun != run || s.collectorPort != port)
        return CollectorStep::Idle;
    if (!port->open) {
        s.collectorReopenTry = platform::GetTickCount();
        return CollectorStep::LineLost;
    }
    if (length == 0 || !fileFrame(s, frame, length)) {
        if (++s.badReadCount > BadReadsBeforeReopen) {
            port->closePort();
            port->openPort();
            s.badReadCount = 0;
            return CollectorStep::PortReopened;
        }
        return CollectorStep::BadRead;
    }
    while (s.dataLock) {
        DispatchOneMessage();
        if (s.dataLock)
            platform::PumpWaitInput(-1, 1);
    }
    s.dataLock = 1;
    processPacket();
    s.dataLock = 0;
    s.badReadCount = 0;
    return CollectorStep::Filed;
}

} // namespace

CollectorStep collectorStep() {
    DriverState& s = driverState();
    // A tick from inside a step's read would take the frame the read waits for, and leave that read
    // waiting its whole time-out. A stop of the collector ends the step below and clears the mark, so
    // that a collector started again there reads.
    if (s.collectorStepRunning)
        return CollectorStep::Idle;
    s.collectorStepRunning = true;
    const std::uint32_t run = s.collectorRun;
    const CollectorStep step = runStep(s, run);
    if (s.collectorRun == run)
        s.collectorStepRunning = false;
    return step;
}

int QM40::startCollect() {
    DriverState& s = driverState();
    if (shutDown_)
        return StatusNoTimer;
    if (s.collectorTimer != 0)
        return StatusOk;
    s.collectorTimer = platform::pump().startTimer(1, timerTick);
    if (s.collectorTimer == 0)
        return StatusNoTimer;
    s.collectorOwner = this;
    return StatusOk;
}

int QM40::stopCollect() {
    DriverState& s = driverState();
    // Stopped at the shut-down; a timer now running belongs to a newer object.
    if (shutDown_)
        return StatusOk;
    // Nor does an older object stop what an object made since has started.
    if (s.collectorOwner != this && s.collectorPort != port)
        return StatusOk;
    return stopCollector() ? StatusOk : StatusNoTimer;
}

bool stopCollector() {
    DriverState& s = driverState();
    if (s.collectorParkedPort >= 0) {
        platform::serialUnwatchInput(s.collectorParkedPort);
        s.collectorParkedPort = -1;
    } else if (s.collectorTimer != 0 && !platform::pump().killTimer(s.collectorTimer)) {
        return false;
    }
    s.collectorTimer = 0;
    s.collectorOwner = nullptr;
    ++s.collectorRun;
    s.collectorStepRunning = false;
    return true;
}
