#pragma once
// The driver's state kept once per process, shared by every QM40 object and
// the plain functions: flags, limits, buffers, the measurement and the
// statistics' time marks.
#include "driver/measurement_conversion.h"
#include "platform/clock.h"
#include "platform/win_types.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class QM40;
class TSerialPort;

// One frequency-response point: the unit's 16-bit frequency value and the
// level in tenths of dB.
struct RespFrec {
    std::int32_t frequency;
    std::int32_t level;
};
using RespFrecPoints = std::array<RespFrec, 8>;

// The letter sent with the reset command.
enum TipoReset : std::int32_t {
    ResetNoise = 'R',
    ResetDistortion = 'D',
    ResetSeparation = 'S',
    ResetStereoOn = 'L',
    ResetStereoOff = 'A',
};

// Kinds of the alarm broadcast (wParam of "Beltower").
enum AlarmKind : std::int32_t { AlarmModulation = 0, AlarmCarrier = 1, AlarmSilence = 2 };

using HourStatistics = std::array<float, 11>;
using SpectrumBuffer = std::array<std::uint8_t, 1024>;

struct DriverState {
    QM40* driverInstance = nullptr;
    std::uint8_t busyFlag = 0;
    std::int32_t dataLock = 0;
    platform::HWND clientWindow = platform::NullWindow;
    TSerialPort* collectorPort = nullptr;
    std::uint32_t collectorTimer = 0;
    std::uint32_t currentFrequency = 0;  // kHz
    std::uint32_t respFrecFrequency = 0; // kHz; 0 when none or already written
    RespFrecPoints lastRespFrec{};
    std::int32_t tunerModeCopy = 0;
    float hardwareVersionCopy = 1.0f;
    FILE* debugLog = nullptr;
    std::uint32_t amHoldUntil = 0; // tick count
    std::int32_t testMode = 0;
    std::int32_t umbralDeSobreModulacion = 95;
    std::uint8_t logFlag = 0;
    std::string dataDir;

    // Alarm limits and switches, read from the alert panel's settings by init.
    std::int32_t maxModLevel = 200;
    std::int32_t minCarrierLevel = 0;
    std::int32_t maxSilenceTime = -1;
    std::uint8_t pCheck_Carrier = 0;
    std::uint8_t pCheck_Overmodulation = 0;
    std::uint8_t pCheck_Silence = 0;

    RawPacket rawPacket{};
    MeasurementVector measurementVector{};
    HourStatistics hourStatistics{};
    SpectrumBuffer spectrumBuffer{};
    std::int32_t spectrumStart = 0;
    std::int32_t spectrumEnd = 0;
    std::int32_t spectrumStep = 1;
    std::uint8_t spectrumReceived = 0;
    std::uint8_t spectrumMode = 0;
    DeviationHistory deviationHistory;

    // Statistics timing. Spans (silence, inversions) are measured in whole
    // seconds of the monotonic tick counter so that a step of the wall clock
    // cannot fake one; the hour marks are keyed by date and hour (date code x 24 + hour,
    // -1 for none), so a new day is seen even after a night without samples.
    std::optional<std::uint32_t> silenceStart;              // tick count, ms
    std::uint32_t lastInversion = platform::GetTickCount(); // tick count, ms; load time at first
    std::int32_t lastHourlyWrite = -1;                      // date and hour
    std::int32_t lastPeakMark = -1;                         // second of the minute
    std::array<std::int32_t, 3> alarmHour{-1, -1, -1};      // date and hour, per AlarmKind

    std::int32_t badReadCount = 0;
    // Tick of the collector's last try to open a line that failed.
    std::optional<std::uint32_t> collectorReopenTry;

    // Calls into the driver now on the stack, and what was ended meanwhile
    // (driver_call.h).
    std::int32_t callDepth = 0;
    std::vector<QM40*> retiredDrivers;
    std::vector<TSerialPort*> retiredPorts;
    std::int32_t testCounter = 0;

    // Values read back from a per-frequency data file.
    std::array<float, 17> storedValues{};
    std::array<RespFrec, 8> filePoints{};
};

// The state of this process.
DriverState& driverState();
