// The driver's class QM40: its level, sweep, frequency-response, reset and identify commands.
#include "driver/qm40.h"

#include "driver/calibration.h"
#include "driver/collector.h"
#include "driver/data_files.h"
#include "driver/hardware_version.h"
#include "driver/serial_port.h"
#include "driver/services.h"
#include "platform/clock.h"

#include <cmath>

namespace {

// Spectrum indices run from 0 to 1023.
constexpr std::int64_t SpectrumPoints = 1024;
// This is how long each try of a one-point sweep in super waits for its frame.
constexpr std::uint32_t SweepFrameWaitMs = 1000;

bool inSpectrum(std::int64_t index) {
    return index >= 0 && index < SpectrumPoints;
}

} // namespace

int QM40::super(unsigned long kHz, float& level, int* raw) {
    DriverState& s = driverState();
    // The range check comes before the running check, so an unreachable frequency is recorded as
    // OutOfRange even while running.
    if (!codeCarries(kHz))
        return lastStatus = StatusOutOfRange;
    if (running)
        return StatusRefused;
    // Test mode answers with fixed values without taking the guard or sending anything.
    if (s.testMode) {
        level = 1.23f;
        if (raw)
            *raw = 1;
        lastStatus = StatusOk;
        return StatusOk;
    }
    CS guard;
    if (!guard.taken())
        return StatusBusy;

    // Sweep-capable units read the level through a one-point sweep; older units use the level
    // command below.
    if (atLeastSweepVersion(s.hardwareVersionCopy)) {
        const std::int64_t index = spectrumIndex(static_cast<std::uint32_t>(kHz), tunerMode);
        if (!inSpectrum(index))
            return lastStatus = StatusOutOfRange;
        if (s.spectrumMode)
            stopSimple();
        s.spectrumMode = 0;
        s.spectrumStart = static_cast<std::int32_t>(index);
        s.spectrumEnd = s.spectrumStart + 1;
        // A one-point sweep: the collector steps one point at a time.
        s.spectrumStep = 1;
        unsigned char hi = 0, lo = 0;
        setupFrec(kHz, hi, lo);
        CodeBytes end{hi, static_cast<std::uint8_t>(lo + 1)};
        // An end byte of 0xFF would be read as the frame end, so the end moves to the next high
        // byte and the sweep spans two points. For example, hi 3 and lo 0xFE give end {4, 0} and
        // spectrumEnd = start + 2.
        if (lo + 1 == 0xFF) {
            end = {static_cast<std::uint8_t>(hi + 1), 0};
            s.spectrumEnd = s.spectrumStart + 2;
        }
        const Command9 cmd = sweepCommand({hi, lo}, end, 1, 5);
        std::int32_t status = StatusNoAnswer;
        // The flag is cleared before the tries, so only a frame from this sweep counts.
        s.spectrumReceived = 0;
        const bool notSent = runTries(
            cmd.data(), 10,
            [&](const unsigned char* reply, int) {
                if (reply[1] != 'A') {
                    status = StatusBadAnswer;
                    return Verdict::NextTry;
                }
                startCollect();
                const std::uint32_t start = platform::GetTickCount();
                while (!s.spectrumReceived && abortRequest == 0 &&
                       platform::GetTickCount() - start < SweepFrameWaitMs) {
                    DispatchOneMessage();
                    if (!s.spectrumReceived)
                        platform::PumpWaitInput(-1, 1);
                }
                const bool arrived = s.spectrumReceived != 0;
                stopSimple();
                // The level is read from the buffer even when no frame arrived; the status then
                // says BadAnswer.
                const std::uint8_t byte = s.spectrumBuffer[static_cast<std::size_t>(index)];
                level = calibration().Campo17[byte];
                if (raw)
                    *raw = byte;
                status = arrived ? StatusOk : StatusBadAnswer;
                return Verdict::Done;
            },
            [&] { status = StatusBadAnswer; });
        lastStatus = notSent ? StatusNotSent : status;
        // After super, no sweep is considered running.
        s.spectrumMode = 0;
        return lastStatus;
    }

    unsigned char hi = 0, lo = 0;
    setupFrec(kHz, hi, lo);
    const Command6 cmd = levelCommand({hi, lo});
    std::int32_t status = StatusNoAnswer;
    const bool notSent = runTries(cmd.data(), 10, [&](const unsigned char* reply, int length) {
        // The level sits in byte 5: a shorter answer carries none.
        if (reply[1] != 'A' || length < 7)
            return Verdict::NextTry;
        const std::uint8_t byte = reply[5];
        // AM and FM use different conversion tables for the same raw byte.
        level = tunerMode == TunerAM ? calibration().CampoAM[byte] : calibration().Campo[byte];
        if (raw)
            *raw = byte;
        status = StatusOk;
        return Verdict::Done;
    });
    lastStatus = notSent ? StatusNotSent : status;
    return lastStatus;
}

int QM40::espectro(unsigned long startKHz, unsigned long endKHz, int step, int delay) {
    DriverState& s = driverState();
    // The delay goes out as a byte of its own: 0xFF would end the frame there.
    if (!codeCarries(startKHz) || !codeCarries(endKHz) || delay < 0 || delay >= FrameEnd)
        return lastStatus = StatusOutOfRange;
    if (running)
        return StatusRefused;
    if (s.testMode) {
        lastStatus = StatusOk;
        s.spectrumMode = 1;
        return StatusOk;
    }
    CS guard;
    if (!guard.taken())
        return StatusBusy;
    unsigned char sHi = 0, sLo = 0, eHi = 0, eLo = 0;
    setupFrec(startKHz, sHi, sLo);
    setupFrec(endKHz, eHi, eLo);
    std::int64_t first = spectrumIndex(static_cast<std::uint32_t>(startKHz), tunerMode);
    std::int64_t last = spectrumIndex(static_cast<std::uint32_t>(endKHz), tunerMode);
    // The step byte is step/25 clamped to 1..40. For example, 100 kHz gives 4, 10 kHz gives 1 (0
    // clamped up), and 2000 kHz gives 40.
    std::int32_t points = step / 25;
    points = points < 1 ? 1 : (points > 40 ? 40 : points);
    // Equal start and end codes are widened by one point. The end moves up unless its low byte is
    // 0xFE, since +1 would make the frame-end byte; in that case the start moves down instead. The
    // indices move with the codes.
    if (sHi == eHi && sLo == eLo) {
        if (eLo != 0xFE) {
            ++eLo;
            ++last;
        } else {
            --sLo;
            --first;
        }
    }
    // A range outside the buffer would have the collector write past it.
    if (!inSpectrum(first) || !inSpectrum(last))
        return lastStatus = StatusOutOfRange;
    // The range is stored before the tries because the collector reads it when it starts.
    s.spectrumStart = static_cast<std::int32_t>(first);
    s.spectrumEnd = static_cast<std::int32_t>(last);
    s.spectrumStep = points;
    const Command9 cmd = sweepCommand({sHi, sLo}, {eHi, eLo}, static_cast<std::uint8_t>(points),
                                      static_cast<std::uint8_t>(delay));
    std::int32_t status = StatusNoAnswer;
    const bool notSent = runTries(cmd.data(), 10, [&](const unsigned char* reply, int) {
        if (reply[1] != 'A')
            return Verdict::NextTry;
        s.spectrumReceived = 0;
        // The result is whatever startCollect returns. If every try is silent, the status stays
        // NoAnswer, since no silent handler is given.
        status = startCollect();
        port->linkState = LinkData;
        s.spectrumMode = 1;
        return Verdict::Done;
    });
    lastStatus = notSent ? StatusNotSent : status;
    return lastStatus;
}

char QM40::getEspectro(int index, float* level) {
    return spectrumLevel(index, level);
}

char spectrumLevel(int index, float* level) {
    const DriverState& s = driverState();
    // Needs no driver object. An index out of range yields level 0 and OutOfRange.
    if (!inSpectrum(index)) {
        *level = 0.0f;
        return StatusOutOfRange;
    }
    const std::uint8_t byte = s.spectrumBuffer[static_cast<std::size_t>(index)];
    *level =
        atLeastSweepVersion(s.hardwareVersionCopy) ? calibration().Campo17[byte] : calibration().Campo[byte];
    return StatusOk;
}

char QM40::getEspectro(unsigned long kHz, float* level) {
    // The index is always computed as for FM, whatever the tuner mode.
    const std::int64_t index = spectrumIndex(static_cast<std::uint32_t>(kHz), TunerFM);
    if (!inSpectrum(index)) {
        *level = 0.0f;
        return StatusOutOfRange;
    }
    return getEspectro(static_cast<int>(index), level);
}

bool QM40::tramaEspectroRecibida() {
    DriverState& s = driverState();
    // The read clears the flag, so two frames arriving between calls give one 1 and then 0.
    const bool received = s.spectrumReceived != 0;
    s.spectrumReceived = 0;
    return received;
}

int QM40::respFrec(RespFrec* points) {
    DriverState& s = driverState();
    if (running)
        return StatusRefused;
    // Unlike super and reset, the test-mode path here also needs the guard.
    CS guard;
    if (!guard.taken())
        return StatusBusy;
    if (s.testMode) {
        for (int i = 0; i < 8; ++i)
            points[i] = {(i + 1) * 257, static_cast<std::int32_t>(std::trunc(((i + 1) * 0.5 - 64) * 10))};
        lastStatus = StatusOk;
    } else {
        const Command6 cmd = responseCommand();
        std::int32_t status = StatusNoAnswer;
        const bool notSent = runTries(cmd.data(), 10, [&](const unsigned char* reply, int) {
            // The 'F' answer only announces the data frame, which is read next without waiting.
            if (reply[1] != 'F')
                return Verdict::NextTry;
            unsigned char frame[MaxFrameSearch];
            const int n = port->receiveFrame(frame, 100, 0);
            // A time-out retries the whole command; any other read error ends the command as
            // BadAnswer.
            if (n == 0) {
                if (port->lastError == SerialTimeout)
                    return Verdict::NextTry;
                status = StatusBadAnswer;
                return Verdict::Done;
            }
            // Eight points of three bytes each follow the letter.
            if (n < 27)
                return Verdict::NextTry;
            for (int i = 0; i < 8; ++i) {
                const unsigned char* p = frame + 2 + i * 3;
                // Frequency is p0·256 + p1; level is (p2·0.5 − 64) dB in tenths. For example, p2 =
                // 100 gives -140, and p2 = 129 gives 5.
                points[i] = {p[0] * 256 + p[1],
                             static_cast<std::int32_t>(std::trunc((p[2] * 0.5 - 64) * 10))};
            }
            status = StatusOk;
            return Verdict::Done;
        });
        lastStatus = notSent ? StatusNotSent : status;
    }
    // Only a success replaces the cached points and their frequency; a failure keeps the previous
    // ones.
    if (lastStatus == StatusOk) {
        for (int i = 0; i < 8; ++i)
            s.lastRespFrec[static_cast<std::size_t>(i)] = points[i];
        s.respFrecFrequency = s.currentFrequency;
    }
    return lastStatus;
}

int QM40::reset(TipoReset kind) {
    DriverState& s = driverState();
    if (running)
        return StatusRefused;
    if (s.testMode) {
        lastStatus = StatusOk;
    } else {
        CS guard;
        if (!guard.taken())
            return StatusBusy;
        // With the line down nothing is sent: Ok is returned and lastStatus, the packet and the
        // files are left unchanged.
        if (lineDown())
            return StatusOk;
        const Command6 cmd = resetCommand(static_cast<std::uint8_t>(kind));
        std::int32_t status = StatusNoAnswer;
        const bool notSent = runTries(cmd.data(), 10, [&](const unsigned char* reply, int) {
            if (reply[1] != 'R')
                return Verdict::NextTry;
            status = StatusOk;
            return Verdict::Done;
        });
        lastStatus = notSent ? StatusNotSent : status;
    }
    if (lastStatus == StatusOk) {
        // A successful reset, including in test mode, updates the raw packet and measurement, then
        // writes the frequency file.
        applyResetBytes(kind, s.rawPacket, s.measurementVector, conversionContext(s));
        saveFrequencyFile(s, kind);
    }
    return lastStatus;
}

void QM40::getHardwareVersion(float* version) {
    DriverState& s = driverState();
    if (demo) {
        // Demo mode reports the first sweep-capable version and sets both copies, so the sweep
        // paths are taken.
        hardwareVersion = s.hardwareVersionCopy = FirstSweepVersion;
        if (version)
            *version = FirstSweepVersion;
        return;
    }
    CS guard;
    if (!guard.taken()) {
        // Another command owns the line: the version known so far is the answer.
        if (version)
            *version = hardwareVersion;
        return;
    }
    // A port that fails to open zeroes the version, but identification is still attempted unless
    // the line is down or a measurement is running.
    if (!port->openPort())
        hardwareVersion = 0.0f;
    if (version)
        *version = hardwareVersion;
    // On a modem link that is not in data mode nothing could answer: the
    // cached version stands rather than a 0 that reads as a missing unit.
    if (running || (modemLink && lineDown()))
        return;
    const Command6 cmd = identifyCommand();
    std::int32_t status = StatusNoAnswer;
    const bool notSent = runTries(
        cmd.data(), 3,
        [&](const unsigned char* reply, int length) {
            if (reply[1] == 'I' && length >= 6) {
                // For example, bytes 1, 7 and 0 give version 1.7.
                hardwareVersion = static_cast<float>(reply[2] + reply[3] * 0.1 + reply[4] * 0.01);
            } else if (reply[1] == 'E') {
                // An 'E' answer is taken as a unit without the identify command, and the version
                // is set to 1.0.
                hardwareVersion = 1.0f;
            } else {
                return Verdict::NextTry;
            }
            status = StatusOk;
            return Verdict::Done;
        },
        [&] { hardwareVersion = 0.0f; });
    lastStatus = notSent ? StatusNotSent : status;
    // The copy the conversions use follows every identification.
    s.hardwareVersionCopy = hardwareVersion;
    if (version)
        *version = hardwareVersion;
}
