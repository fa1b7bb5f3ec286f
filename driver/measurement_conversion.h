#pragma once
// Turns the unit's 19 raw measurement bytes into the 19 values every reader
// of the driver sees. Pure functions: the module state they read or change is
// handed in through ConversionContext, so they run the same in tests.
#include "driver/calibration.h"
#include "driver/measurement_slots.h"
#include "driver/unit_frame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

// Data bytes b0..b18 of the last 'D' frame (or an AM 'd' frame placed into
// it by placeAmData).
using RawPacket = std::array<std::uint8_t, 19>;

// The last AM carrier-deviation codes, oldest first, with their running sum.
struct DeviationHistory {
    static constexpr std::int32_t capacity = 100;

    std::array<std::int32_t, capacity> codes{};
    std::int32_t count = 0;
    std::int32_t sum = 0;

    void clear() {
        count = 0;
        sum = 0;
    }
    // Appends a code, dropping the oldest when the history is full.
    void add(std::int32_t code);
};

// How long after an AM tune the levels are held, in ms: the unit's AM levels
// settle only some seconds after it.
inline constexpr std::uint32_t AmHoldMs = 15000;

// Everything the conversion reads or changes besides the packet and the
// vector. The references point at the driver's module state.
struct ConversionContext {
    std::int32_t tunerMode;  // 1 AM; 0 and every other value FM
    float hardwareVersion;   // major + minor / 10 + patch / 100, as the unit reported it
    std::uint32_t tickCount; // now, in ms
    std::uint32_t& amHoldUntil;
    DeviationHistory& deviationHistory;
    const CalibrationTables& tables;
    FILE* debugLog; // null when the host handed no log
};

// One measurement: every slot but 16, which the statistics step owns. Slots
// 10 and 11 keep their value when the unit reports an invalid separation;
// 17 and 18 keep theirs in AM and before hardware 1.5.
void convertMeasurement(const RawPacket& packet, MeasurementVector& vector, const ConversionContext& context);

// Recomputes noise, separation and distortion (slots 8..12) after clearing
// the raw bytes of a reset kind: 'R' noise, 'D' distortion, 'S' separation;
// 0 and the other letters clear nothing.
void applyResetBytes(int kind, RawPacket& packet, MeasurementVector& vector,
                     const ConversionContext& context);

// The synthesised values of test mode, in place of a conversion. Advances
// testCounter, which starts again at 0 after 7100 calls.
void fillTestPattern(std::int32_t& testCounter, std::int32_t tunerMode, MeasurementVector& vector);

// Places the seven data bytes of an AM 'd' frame into b0..b14; b15..b18
// keep what they held.
void placeAmData(std::span<const std::uint8_t, 7> data, RawPacket& packet);
