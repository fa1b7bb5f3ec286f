#pragma once
// The driver's measurement values by name: the slots of its measurement
// vector, the sixteen outputs of QM_Data, and the deviation reported off
// scale. Header only, so that a program that binds the driver by name reads
// the values by the same names.
#include <array>
#include <cstddef>

using MeasurementVector = std::array<float, 19>;

// What each slot of a MeasurementVector holds. Units are those of FM; AM
// differs where it says so.
enum MeasurementSlot : std::size_t {
    SlotModulation = 0,       // modulation, %
    SlotAudioLeft = 1,        // left audio level, dB (AM: positive modulation, %)
    SlotAudioRight = 2,       // right audio level, dB (AM: negative modulation, %)
    SlotPhase = 3,            // stereo phase, degrees
    SlotPower = 4,            // radiated power, code / 32
    SlotPilotError = 5,       // 19 kHz pilot frequency error, Hz
    SlotUnused = 6,           // no quantity: 0 but in test mode; never handed out or stored
    SlotPilotLevel = 7,       // pilot level, code x 10 / 128
    SlotNoiseLeft = 8,        // left noise, dB (0 or below)
    SlotNoiseRight = 9,       // right noise, dB (0 or below)
    SlotSeparationLeft = 10,  // separation left to right, dB
    SlotSeparationRight = 11, // separation right to left, dB
    SlotDistortion = 12,      // harmonic distortion, %
    SlotDeviation = 13,       // carrier deviation, 100 Hz (off scale: see DeviationOffScale)
    SlotField = 14,           // field intensity, dBuV, without a program's field correction
    SlotResidual = 15,        // AM residual of the carrier, the multipath measure
    SlotPeaks = 16,           // modulation peaks per minute, set by the statistics step
    SlotRdsError = 17,        // RDS 57 kHz subcarrier frequency error, Hz
    SlotRdsLevel = 18,        // RDS level, code x 10 / 256
};

// The carrier deviation reported for a carrier off the scale, with the sign
// of the side it left by.
inline constexpr float DeviationOffScale = 100.0f;    // FM, from hardware 1.5
inline constexpr float AmDeviationOffScale = 1000.0f; // AM

// The slots QM_Data hands out, output 1 first: every slot through the
// peaks but SlotUnused.
inline constexpr std::array<MeasurementSlot, 16> DataOutputSlots{
    SlotModulation, SlotAudioLeft, SlotAudioRight, SlotPhase,          SlotPower,           SlotPilotError,
    SlotPilotLevel, SlotNoiseLeft, SlotNoiseRight, SlotSeparationLeft, SlotSeparationRight, SlotDistortion,
    SlotDeviation,  SlotField,     SlotResidual,   SlotPeaks};

// Where QM_Data hands out a slot: its place among the outputs (output k at
// k - 1). A slot it does not hand out does not compile.
consteval std::size_t dataOutputOf(MeasurementSlot slot) {
    for (std::size_t i = 0; i < DataOutputSlots.size(); ++i)
        if (DataOutputSlots[i] == slot)
            return i;
    throw "QM_Data does not hand out this slot";
}
