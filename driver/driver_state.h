#pragma once
// The driver's state kept once per process, shared by every QM40 object and
// the plain functions: flags, limits, buffers, the measurement and the
// statistics' time marks.
#include "driver/measurement_conversion.h"
#include "platform/clock.h"
#include "platform/win_types.h"

#include <algorithm>
#include <array>
#include <cstddef>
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

// The hour so far, by HourSlot.
using HourStatistics = std::array<float, 11>;

// What each slot of HourStatistics holds. The slots before HourPeaks are the
// hour's own, cleared after each hour's files.
enum HourSlot : std::size_t {
    HourSamples = 0,           // samples taken
    HourHighestModulation = 1, // %
    HourLeftSum = 2,           // sum of the left audio levels (AM: of the positive modulation)
    HourRightSum = 3,          // sum of the right audio levels (AM: the highest negative modulation)
    HourPhaseSum = 4,          // sum of the stereo phase
    HourPowerSum = 5,          // sum of the power
    HourHighestPower = 6,      // highest power
    HourOverModulated = 7,     // AM over-modulated samples
    HourSilences = 8,          // silences counted
    HourInversions = 9,        // phase inversions counted
    HourPeaks = 10,            // modulation peaks since the last five-second mark
};

// Clears the hour's own slots; the peaks count on to their next mark.
inline void clearHour(HourStatistics& statistics) {
    std::fill(statistics.begin(), statistics.begin() + HourPeaks, 0.0f);
}

using SpectrumBuffer = std::array<std::uint8_t, 1024>;

// Every writer runs in the caller's GUI thread: the plain functions, the QM40
// methods, and the collector's 1 ms timer, which also runs inside the pumped
// waits of a command, so a field can change while a command waits.
struct DriverState {
    // The driver object and the calls into it (driver_call.h).
    QM40* driverInstance = nullptr;    // the plain functions' object: QM_Init makes it, QM_Terminate ends it
    std::uint8_t busyFlag = 0;         // 1 while a unit command runs (CS); a second one returns status 7
    std::int32_t callDepth = 0;        // calls into the driver now on the stack
    std::vector<QM40*> retiredDrivers; // objects ended during a call, freed when the outermost returns
    std::vector<TSerialPort*> retiredPorts; // ports of such objects that a call still reads

    // Settings. init reads testMode and umbralDeSobreModulacion from qm-40.ini
    // [comm]; setDir sets dataDir; init takes the host's debugLog.
    std::int32_t testMode = 0; // nonzero: values are synthesised and commands succeed without the unit
    // %, 90..100: the AM over-modulation threshold of the hour statistics.
    std::int32_t umbralDeSobreModulacion = 95;
    std::string dataDir;      // prefix of every data file name; "" is the working folder
    FILE* debugLog = nullptr; // the conversion's debug lines; null when the host handed none

    // The tuning, as the driver's commands leave it; the collector also takes
    // a new frequency that the unit reports.
    std::uint32_t currentFrequency = 0; // kHz of the running measurement; 0 when none
    std::int32_t tunerModeCopy = 0;     // copy of the object's tuner mode: 0 FM, 1 AM
    float hardwareVersionCopy = 1.0f;   // as the unit reported it (1.7); 1.0 before, 2.0 on a modem link
    // Tick count, ms: until then an AM tune's readings 0 and 1 repeat slot 2; 0 for none.
    std::uint32_t amHoldUntil = 0;
    std::uint8_t logFlag = 0; // 1: normal asked for the daily log of this frequency

    // The collector (collector.h): its timer, its port and whom it tells.
    std::uint32_t collectorTimer = 0;     // pump timer id; 0 while the collector is stopped
    TSerialPort* collectorPort = nullptr; // the port it reads: the driver object's; null once that is gone
    // While the line is quiet the timer is parked: killed, its id kept, and the
    // collector waits for input on this port instead; -1 while the timer runs.
    std::int32_t collectorParkedPort = -1;
    // The object whose startCollect made the running collector; null while it is stopped. It, and the
    // object that now owns the module state (whose port is collectorPort), may stop it.
    QM40* collectorOwner = nullptr;
    // A step of the running collector is on the stack: a tick from inside its read does nothing.
    bool collectorStepRunning = false;
    std::uint32_t collectorRun = 0; // counts the stops: a step begun before the last one reads no more
    // Receiver of "QM_ESPECTRODATA" and "QM_NEWFREC": the owner's window, or
    // setClient's; null broadcasts the sweep data and tells nobody of a new frequency.
    platform::HWND clientWindow = platform::NullWindow;
    std::int32_t badReadCount = 0; // bad reads in a row; more than 30 reopen the port
    // Tick count, ms, of the last try to reopen a line that failed.
    std::optional<std::uint32_t> collectorReopenTry;

    // The measurement. The collector converts every data frame under dataLock;
    // getDatos copies the vector under it.
    std::int32_t dataLock = 0;             // 1 while measurementVector is written or copied
    RawPacket rawPacket{};                 // data bytes of the last data frame
    MeasurementVector measurementVector{}; // the 19 values every reader sees; slot 16 is the statistics'
    DeviationHistory deviationHistory;     // AM carrier deviation; emptied by a new frequency
    std::int32_t testCounter = 0;          // step of the test-mode pattern, 0..7099

    // The last frequency response (respFrec), kept for the frequency's file.
    RespFrecPoints lastRespFrec{};       // cleared by the constructor
    std::uint32_t respFrecFrequency = 0; // kHz it was read on; 0 when none or already written

    // The sweep (espectro, super): spectrum buffer indexes are 25 kHz steps
    // from 87.5 MHz in FM and from 530 kHz in AM.
    SpectrumBuffer spectrumBuffer{};   // one level code per index; the collector files the sweep frames here
    std::int32_t spectrumStart = 0;    // first index of the running sweep
    std::int32_t spectrumEnd = 0;      // last index
    std::int32_t spectrumStep = 1;     // indexes between two levels of a frame, 1..40
    std::uint8_t spectrumReceived = 0; // 1: a sweep frame arrived since it was last cleared
    std::uint8_t spectrumMode = 0;     // 1 while a sweep streams: the collector waits for most of it

    // The hour statistics and the alarms (hour_statistics.h).
    HourStatistics hourStatistics{}; // the hour's own slots cleared after each hour's files
    // Alarm limits and switches, read from the alert panel's settings by init.
    std::int32_t maxModLevel = 200;         // %, modulation above it alarms
    std::int32_t minCarrierLevel = 0;       // dBuV, carrier below it alarms
    std::int32_t maxSilenceTime = -1;       // s, compared unsigned: -1 never alarms
    std::uint8_t pCheck_Carrier = 0;        // 1: the carrier alarm is on
    std::uint8_t pCheck_Overmodulation = 0; // 1: the modulation alarm is on
    std::uint8_t pCheck_Silence = 0;        // 1: the silence alarm is on
    // Spans (silence, inversions) are measured in whole seconds of the
    // monotonic tick counter so that a step of the wall clock cannot fake one;
    // the hour marks are keyed by date and hour (date code x 24 + hour, -1 for
    // none), so a new day is seen even after a night without samples.
    std::optional<std::uint32_t> silenceStart;              // tick count, ms; none while there is sound
    std::uint32_t lastInversion = platform::GetTickCount(); // tick count, ms; load time at first
    std::int32_t lastHourlyWrite = -1;                      // date and hour
    std::int32_t lastPeakMark = -1;                         // second of the minute
    std::array<std::int32_t, 3> alarmHour{-1, -1, -1};      // date and hour, per AlarmKind

    // A per-frequency data file as readFrequencyFile read it back last.
    std::array<float, 17> storedValues{}; // its values, in measurement units
    std::array<RespFrec, 8> filePoints{}; // its frequency-response points
};

// The state of this process.
DriverState& driverState();
