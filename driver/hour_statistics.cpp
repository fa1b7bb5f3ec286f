// The driver's hour statistics and alarm broadcast.
#include "driver/hour_statistics.h"

#include "driver/data_files.h"
#include "driver/hardware_version.h"
#include "driver/unit_frame.h"
#include "platform/bus_broadcast.h"
#include "platform/clock.h"
#include "platform/prompt.h"

#include <algorithm>
#include <string>

namespace {

constexpr float SilenceLevel = -30.0f;      // dB, both channels below it
constexpr std::uint32_t CountedSilence = 3; // seconds a silence must exceed to count
constexpr float InversionPhase = 155.0f;    // degrees
constexpr std::uint32_t InversionGap = 30;  // seconds between two counted inversions
constexpr float PeakModulation = 110.0f;    // %

// Spans are counted as the difference of whole-second stamps of the tick
// counter, not as floored milliseconds: 10:00:00.900 to 10:00:04.100 is four
// seconds. Taken from the wrap-safe difference, so a wrap of the counter
// makes no span.
std::uint32_t secondsBetween(std::uint32_t fromTick, std::uint32_t toTick) {
    const std::uint64_t elapsed = static_cast<std::uint32_t>(toTick - fromTick);
    return static_cast<std::uint32_t>((fromTick % 1000 + elapsed) / 1000);
}

void addSample(HourStatistics& s, const MeasurementVector& v, bool am, std::int32_t overModulation) {
    s[HourSamples] += 1;
    if (v[SlotModulation] >= s[HourHighestModulation])
        s[HourHighestModulation] = v[SlotModulation];
    s[HourLeftSum] += v[SlotAudioLeft];
    if (!am)
        s[HourRightSum] += v[SlotAudioRight];
    else if (v[SlotAudioRight] > s[HourRightSum])
        s[HourRightSum] = v[SlotAudioRight];
    s[HourPhaseSum] += v[SlotPhase];
    s[HourPowerSum] += v[SlotPower];
    if (v[SlotPower] > s[HourHighestPower])
        s[HourHighestPower] = v[SlotPower];
    if (am && (v[SlotAudioLeft] >= static_cast<float>(overModulation) || v[SlotModulation] >= PeakModulation))
        s[HourOverModulated] += 1;
}

void writeHour(DriverState& state, std::int32_t dateCode) {
    saveFrequencyFile(state, 0);
    writeHourSummary(state, state.dataDir + HourSummaryFile, SummaryMode::File);
    if (state.logFlag) {
        const std::string log = dailyLogName(state.dataDir, dateCode, state.tunerModeCopy);
        if (state.testMode)
            platform::MessageBox(log, "grabando NNNN.DAT desde process packet");
        writeHourSummary(state, log, SummaryMode::Log);
    }
    clearHour(state.hourStatistics);
}

// Posts the alarm unless this kind was already posted in this hour of this day.
void raiseAlarm(DriverState& state, AlarmKind kind, std::int32_t value, std::int32_t hourKey) {
    if (state.alarmHour[kind] == hourKey)
        return;
    postAlarm(kind, value);
    state.alarmHour[kind] = hourKey;
}

} // namespace

void statisticsStep(DriverState& state) {
    MeasurementVector& v = state.measurementVector;
    HourStatistics& s = state.hourStatistics;
    addSample(s, v, state.tunerModeCopy == TunerAM, state.umbralDeSobreModulacion);

    // One reading of each clock: the hour, the date and the second agree even at midnight.
    platform::Clock& clock = platform::clock();
    const std::uint32_t tick = clock.tickMs();
    const platform::LocalTime now = clock.localNow();
    const std::int32_t dateCode = now.year * 372 + (now.month - 1) * 31 + (now.day - 1);
    const std::int32_t hourKey = dateCode * 24 + now.hour;

    if (v[SlotAudioLeft] < SilenceLevel && v[SlotAudioRight] < SilenceLevel) {
        if (!state.silenceStart)
            state.silenceStart = tick;
    } else {
        if (state.silenceStart && secondsBetween(*state.silenceStart, tick) > CountedSilence)
            s[HourSilences] += 1;
        state.silenceStart.reset();
    }

    if (v[SlotPhase] > InversionPhase && secondsBetween(state.lastInversion, tick) > InversionGap) {
        s[HourInversions] += 1;
        state.lastInversion = tick;
    }

    if (v[SlotModulation] >= PeakModulation)
        s[HourPeaks] += 1;

    if (now.minute == 59 && state.lastHourlyWrite != hourKey) {
        // Marked first: a test-mode box inside the write runs nested steps.
        state.lastHourlyWrite = hourKey;
        writeHour(state, dateCode);
    }

    if (now.second != state.lastPeakMark && now.second % 5 == 0) {
        state.lastPeakMark = now.second;
        v[SlotPeaks] = s[HourPeaks] * (hasHardwareSweep(state.hardwareVersionCopy) ? 6.0f : 12.0f);
        s[HourPeaks] = 0;
    }

    if (state.pCheck_Overmodulation && v[SlotModulation] > static_cast<float>(state.maxModLevel))
        raiseAlarm(state, AlarmModulation, truncateToInt32(v[SlotModulation]), hourKey);
    if (state.pCheck_Carrier && v[SlotField] < static_cast<float>(state.minCarrierLevel))
        raiseAlarm(state, AlarmCarrier, truncateToInt32(v[SlotField]), hourKey);
    if (state.pCheck_Silence && state.silenceStart) {
        const std::uint32_t silence = secondsBetween(*state.silenceStart, tick);
        if (silence > static_cast<std::uint32_t>(state.maxSilenceTime))
            raiseAlarm(state, AlarmSilence, static_cast<std::int32_t>(silence), hourKey);
    }
}

void postAlarm(AlarmKind kind, std::int32_t value) {
    platform::broadcastToAllPrograms(platform::AlarmMessage, static_cast<platform::WPARAM>(kind), value);
}
