// The unit's raw bytes as measurement values: a table of cases, the AM hold, resets, the test pattern.
#include "driver/measurement_conversion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

// The driver's module state around one conversion; FM on hardware 1.0 with
// empty tables unless a test says otherwise.
struct Scenario {
    // Inputs and module state for one conversion. The tests read the conversion's effects back
    // from vector, amHoldUntil and history between calls.
    RawPacket packet{};
    MeasurementVector vector{};
    CalibrationTables tables{};
    DeviationHistory history;
    std::uint32_t amHoldUntil = 0;
    // Any tick from the default 100000 is past a zero hold mark, so AM cases without a hold read
    // normally.
    std::uint32_t tickCount = 100000;
    std::int32_t tunerMode = TunerFM;
    float hardwareVersion = 1.0f;
    // Stays null unless a test wants the separation filter's debug lines.
    FILE* debugLog = nullptr;

    ConversionContext context() {
        return {tunerMode, hardwareVersion, tickCount, amHoldUntil, history, tables, debugLog};
    }
    void convert() { convertMeasurement(packet, vector, context()); }
};

struct SlotValue {
    std::size_t slot;
    float value;
};

// One table row: a setup that changes a default Scenario and the slots checked afterwards. Slots
// not listed are not checked.
struct ConversionCase {
    const char* name;
    void (*setup)(Scenario&);
    std::vector<SlotValue> expected;
};

// googletest calls this to print a parameter in failure messages; it shows the case name instead
// of raw bytes.
void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

// Modulation codes that the FM conversion turns into exactly 50 % and 25 %.
constexpr std::uint8_t fmModulation50 = 76;
constexpr std::uint8_t fmModulation25 = 38;

// The same field code in the three field tables, each with its own value, so
// a case shows which table the conversion took.
void distinctFieldTables(Scenario& s) {
    s.packet[14] = 9;
    s.tables.Campo[9] = 61;
    s.tables.Campo17[9] = 62;
    s.tables.CampoAM[9] = 63;
}

// Puts the same intensity in both FM field tables, so the field value is the same whichever table
// the hardware version selects. Byte 15 is the second input to the residual.
void field(Scenario& s, float hardwareVersion, float intensity, std::uint8_t b15) {
    s.hardwareVersion = hardwareVersion;
    s.packet[14] = 7;
    s.tables.Campo[7] = intensity;
    s.tables.Campo17[7] = intensity;
    s.packet[15] = b15;
}

// Fills the RDS slots with 3 and 4, and sets bytes that would give error 10 with a strong level
// (200). A case then shows whether the conversion kept the slots, cleared them or recomputed them.
void priorRds(Scenario& s) {
    s.vector[SlotRdsError] = 3;
    s.vector[SlotRdsLevel] = 4;
    s.packet[16] = 0xDE;
    s.packet[17] = 0xB2;
    s.packet[18] = 200;
}

const std::vector<ConversionCase> conversionCases = {
    {"FmModulationFullScale", [](Scenario& s) { s.packet[0] = 255; }, {{SlotModulation, 167.0f}}},
    {"FmModulationRoundsToNearestHalf", [](Scenario& s) { s.packet[0] = 100; }, {{SlotModulation, 65.5f}}},
    {"FmModulationSmallestStep", [](Scenario& s) { s.packet[0] = 1; }, {{SlotModulation, 0.5f}}},
    {"FmModulationZero", [](Scenario& s) { s.vector[SlotModulation] = 12; }, {{SlotModulation, 0.0f}}},
    {"FmAudioMidAndTop",
     [](Scenario& s) {
         // Audio bytes 1 and 2 are left and right: 128 reads 0 and 255 reads 63.5. The empty next
         // case shows that code 0 reads -64.
         s.packet[1] = 128;
         s.packet[2] = 255;
     },
     {{SlotAudioLeft, 0.0f}, {SlotAudioRight, 63.5f}}},
    {"FmAudioBottom", [](Scenario&) {}, {{SlotAudioLeft, -64.0f}, {SlotAudioRight, -64.0f}}},
    {"AmModulationAndAudioInPercent",
     [](Scenario& s) {
         // In AM the first three bytes read as percentages: 152 gives 100, and its half (76) and
         // quarter (38) give 50 and 25.
         s.tunerMode = TunerAM;
         s.packet[0] = 152;
         s.packet[1] = 76;
         s.packet[2] = 38;
     },
     {{SlotModulation, 100.0f}, {SlotAudioLeft, 50.0f}, {SlotAudioRight, 25.0f}}},

    {"LinearPhaseOnOldHardware",
     [](Scenario& s) {
         // On hardware 1.0, phase code 128 gives 90, the same as 128 × 180 / 256.
         s.packet[0] = fmModulation50;
         s.packet[3] = 128;
     },
     {{SlotModulation, 50.0f}, {SlotPhase, 90.0f}}},
    {"PhaseZeroAtModulation25",
     [](Scenario& s) {
         // At modulation 25 the phase slot reads 0 even with the phase byte set. Code 39 (25.5 %)
         // is the first at which the phase shows.
         s.packet[0] = fmModulation25;
         s.packet[3] = 128;
     },
     {{SlotModulation, 25.0f}, {SlotPhase, 0.0f}}},
    {"PhaseShownJustAboveModulation25",
     [](Scenario& s) {
         s.packet[0] = fmModulation25 + 1;
         s.packet[3] = 128;
     },
     {{SlotModulation, 25.5f}, {SlotPhase, 90.0f}}},
    {"PiecewisePhaseOnHardware17",
     [](Scenario& s) {
         // Hardware 1.6 and 1.7 use the piecewise phase scale, where 100 gives 58. Versions 1.5
         // and 2.0 stay linear, where 100 gives 70.3125 (100 × 180 / 256).
         s.hardwareVersion = 1.7f;
         s.packet[0] = fmModulation50;
         s.packet[3] = 100;
     },
     {{SlotPhase, 58.0f}}},
    {"PiecewisePhaseOnHardware16",
     [](Scenario& s) {
         s.hardwareVersion = 1.6f;
         s.packet[0] = fmModulation50;
         s.packet[3] = 100;
     },
     {{SlotPhase, 58.0f}}},
    {"LinearPhaseOnHardware15",
     [](Scenario& s) {
         s.hardwareVersion = 1.5f;
         s.packet[0] = fmModulation50;
         s.packet[3] = 100;
     },
     {{SlotPhase, 70.3125f}}},
    {"LinearPhaseOnHardware20",
     [](Scenario& s) {
         s.hardwareVersion = 2.0f;
         s.packet[0] = fmModulation50;
         s.packet[3] = 128;
     },
     {{SlotPhase, 90.0f}}},
    {"PiecewisePhaseZeroUpToCode5",
     [](Scenario& s) {
         // Edges of the piecewise scale: codes up to 5 read 0, 240 reads 175 and anything above
         // 240 reads 180.
         s.hardwareVersion = 1.7f;
         s.packet[0] = fmModulation50;
         s.packet[3] = 5;
     },
     {{SlotPhase, 0.0f}}},
    {"PiecewisePhaseAtCode240",
     [](Scenario& s) {
         s.hardwareVersion = 1.7f;
         s.packet[0] = fmModulation50;
         s.packet[3] = 240;
     },
     {{SlotPhase, 175.0f}}},
    {"PiecewisePhaseAboveCode240",
     [](Scenario& s) {
         s.hardwareVersion = 1.7f;
         s.packet[0] = fmModulation50;
         s.packet[3] = 250;
     },
     {{SlotPhase, 180.0f}}},

    {"PowerPilotAndEmptySlot",
     [](Scenario& s) {
         // Byte 4 at 48 gives power 1.5 and byte 7 at 64 gives pilot level 5. With bytes 5 and 6
         // at zero the pilot error is -19000. The unused slot is zeroed even though it held 6.
         s.packet[4] = 48;
         s.packet[7] = 64;
         s.vector[SlotUnused] = 6;
     },
     {{SlotPower, 1.5f}, {SlotPilotError, -19000.0f}, {SlotUnused, 0.0f}, {SlotPilotLevel, 5.0f}}},
    {"PilotAt38kHzIsNoError",
     [](Scenario& s) {
         // Read big-endian, bytes 5 and 6 make 0x9470, which is 38000, and that gives no pilot
         // error.
         s.packet[5] = 0x94;
         s.packet[6] = 0x70;
     },
     {{SlotPilotError, 0.0f}}},
    {"NoiseAndSeparation",
     [](Scenario& s) {
         // Noise bytes 8 and 9 read as minus half the code. Separation bytes 10 and 11 read as
         // half the code, and 184 (giving 92) is the largest code accepted.
         s.packet[8] = 56;
         s.packet[9] = 57;
         s.packet[10] = 184;
         s.packet[11] = 100;
     },
     {{SlotNoiseLeft, -28.0f},
      {SlotNoiseRight, -28.5f},
      {SlotSeparationLeft, 92.0f},
      {SlotSeparationRight, 50.0f}}},
    {"SeparationAbove92KeepsLastValue",
     [](Scenario& s) {
         // Separation codes above 184 are rejected: the slot keeps its previous value instead of a
         // new reading.
         s.vector[SlotSeparationLeft] = 40;
         s.vector[SlotSeparationRight] = 41;
         s.packet[10] = 185;
         s.packet[11] = 255;
     },
     {{SlotSeparationLeft, 40.0f}, {SlotSeparationRight, 41.0f}}},
    {"FmDistortionTable",
     [](Scenario& s) {
         // Byte 12 indexes Distorsion in FM and DistorsionAM in AM. The two tables hold different
         // values at index 3, so the case shows which one was read.
         s.packet[12] = 3;
         s.tables.Distorsion[3] = 0.25f;
         s.tables.DistorsionAM[3] = 0.75f;
     },
     {{SlotDistortion, 0.25f}}},
    {"AmDistortionTable",
     [](Scenario& s) {
         s.tunerMode = TunerAM;
         s.packet[12] = 3;
         s.tables.Distorsion[3] = 0.25f;
         s.tables.DistorsionAM[3] = 0.75f;
     },
     {{SlotDistortion, 0.75f}}},

    {"FmDeviationOldHardware", [](Scenario& s) { s.packet[13] = 100; }, {{SlotDeviation, -14.0f}}},
    {"FmDeviationOldHardwareHasNoOffScaleCodes",
     [](Scenario& s) { s.packet[13] = 254; },
     {{SlotDeviation, 63.0f}}},
    {"FmDeviationRoundsUp",
     [](Scenario& s) {
         // From hardware 1.5 the deviation is centred on code 127: 200 gives 47 and 100 gives -17.
         // Hardware 1.0 reads 100 as -14 and 254 as 63, with no off-scale codes.
         s.hardwareVersion = 1.5f;
         s.packet[13] = 200;
     },
     {{SlotDeviation, 47.0f}}},
    {"FmDeviationNegativeRoundsTowardZero",
     [](Scenario& s) {
         s.hardwareVersion = 1.5f;
         s.packet[13] = 100;
     },
     {{SlotDeviation, -17.0f}}},
    {"FmDeviationCentre",
     [](Scenario& s) {
         s.hardwareVersion = 1.5f;
         s.packet[13] = 127;
     },
     {{SlotDeviation, 0.0f}}},
    {"FmDeviationOffScaleLow",
     [](Scenario& s) {
         // From hardware 1.5, 254 and 253 are off-scale markers, giving -DeviationOffScale and
         // +DeviationOffScale.
         s.hardwareVersion = 1.5f;
         s.packet[13] = 254;
     },
     {{SlotDeviation, -DeviationOffScale}}},
    {"FmDeviationOffScaleHigh",
     [](Scenario& s) {
         s.hardwareVersion = 1.5f;
         s.packet[13] = 253;
     },
     {{SlotDeviation, DeviationOffScale}}},
    {"AmDeviationFirstCode",
     [](Scenario& s) {
         // AM deviation shows 128 minus the mean of the recent codes, so a single code 100 gives
         // 28. Code 29 gives 99 and code 227 gives -99; codes beyond these read off-scale.
         s.tunerMode = TunerAM;
         s.packet[13] = 100;
     },
     {{SlotDeviation, 28.0f}}},
    {"AmDeviationLargestShown",
     [](Scenario& s) {
         s.tunerMode = TunerAM;
         s.packet[13] = 29;
     },
     {{SlotDeviation, 99.0f}}},
    {"AmDeviationAbove99",
     [](Scenario& s) {
         s.tunerMode = TunerAM;
         s.packet[13] = 20;
     },
     {{SlotDeviation, AmDeviationOffScale}}},
    {"AmDeviationSmallestShown",
     [](Scenario& s) {
         s.tunerMode = TunerAM;
         s.packet[13] = 227;
     },
     {{SlotDeviation, -99.0f}}},
    {"AmDeviationBelowMinus99",
     [](Scenario& s) {
         s.tunerMode = TunerAM;
         s.packet[13] = 240;
     },
     {{SlotDeviation, -AmDeviationOffScale}}},
    {"AmDeviationOffScaleLow",
     [](Scenario& s) {
         s.tunerMode = TunerAM;
         s.packet[13] = 254;
     },
     {{SlotDeviation, -AmDeviationOffScale}}},
    {"AmDeviationOffScaleHigh",
     [](Scenario& s) {
         s.tunerMode = TunerAM;
         s.packet[13] = 253;
     },
     {{SlotDeviation, AmDeviationOffScale}}},

    {"RdsAtCentreFrequency",
     [](Scenario& s) {
         // Level byte 13 gives 0.5078125, which is 130 / 256. Byte 17 at 0xA8 gives no frequency
         // error, and 0xB2, ten codes higher, gives 10.
         s.hardwareVersion = 1.7f;
         s.packet[16] = 0xDE;
         s.packet[17] = 0xA8;
         s.packet[18] = 13;
     },
     {{SlotRdsError, 0.0f}, {SlotRdsLevel, 0.5078125f}}},
    {"RdsFrequencyError",
     [](Scenario& s) {
         s.hardwareVersion = 1.7f;
         s.packet[16] = 0xDE;
         s.packet[17] = 0xB2;
         s.packet[18] = 13;
     },
     {{SlotRdsError, 10.0f}, {SlotRdsLevel, 0.5078125f}}},
    {"WeakRdsClearsBoth",
     [](Scenario& s) {
         // Level 12 is too weak, so both slots are cleared even though they held 3 and 4.
         priorRds(s);
         s.hardwareVersion = 1.7f;
         s.packet[18] = 12;
     },
     {{SlotRdsError, 0.0f}, {SlotRdsLevel, 0.0f}}},
    {"NoRdsBelowHardware17",
     [](Scenario& s) {
         // Hardware 1.69 clears the RDS slots, while below 1.5 and in AM the previous values stay.
         priorRds(s);
         s.hardwareVersion = 1.69f;
     },
     {{SlotRdsError, 0.0f}, {SlotRdsLevel, 0.0f}}},
    {"RdsKeptBelowHardware15",
     [](Scenario& s) {
         priorRds(s);
         s.hardwareVersion = 1.4f;
     },
     {{SlotRdsError, 3.0f}, {SlotRdsLevel, 4.0f}}},
    {"RdsKeptInAm",
     [](Scenario& s) {
         priorRds(s);
         s.tunerMode = TunerAM;
         s.hardwareVersion = 1.7f;
     },
     {{SlotRdsError, 3.0f}, {SlotRdsLevel, 4.0f}}},

    {"FieldTableBelowHardware17",
     [](Scenario& s) {
         // Campo is used below hardware 1.7 and Campo17 from 1.7 on; in AM the field comes from
         // CampoAM whatever the version.
         distinctFieldTables(s);
         s.hardwareVersion = 1.69f;
     },
     {{SlotField, 61.0f}}},
    {"FieldTableFromHardware17",
     [](Scenario& s) {
         distinctFieldTables(s);
         s.hardwareVersion = 1.7f;
     },
     {{SlotField, 62.0f}}},
    {"FieldTableInAm",
     [](Scenario& s) {
         distinctFieldTables(s);
         s.tunerMode = TunerAM;
         s.hardwareVersion = 1.7f;
     },
     {{SlotField, 63.0f}}},

    {"ResidualLowField",
     [](Scenario& s) { field(s, 1.0f, 60, 51); },
     {{SlotField, 60.0f}, {SlotResidual, 25.0f}}},
    {"ResidualAtField64", [](Scenario& s) { field(s, 1.0f, 64, 10); }, {{SlotResidual, 4.9019607843f}}},
    {"ResidualAtField79", [](Scenario& s) { field(s, 1.0f, 79, 10); }, {{SlotResidual, 11.436981132f}}},
    {"ResidualAtField92", [](Scenario& s) { field(s, 1.0f, 92, 10); }, {{SlotResidual, 3.904f}}},
    {"ResidualHighField", [](Scenario& s) { field(s, 1.0f, 100, 10); }, {{SlotResidual, 11.518360656f}}},
    {"Residual17WeakField", [](Scenario& s) { field(s, 1.7f, 30, 99); }, {{SlotResidual, 50.0f}}},
    {"Residual17AtField40", [](Scenario& s) { field(s, 1.7f, 40, 10); }, {{SlotResidual, 50.0f}}},
    {"Residual17MidField", [](Scenario& s) { field(s, 1.7f, 52, 0); }, {{SlotResidual, 0.0f}}},
    {"Residual17AtField64", [](Scenario& s) { field(s, 1.7f, 64, 0); }, {{SlotResidual, 18.0f}}},
    {"Residual17AtField70", [](Scenario& s) { field(s, 1.7f, 70, 10); }, {{SlotResidual, 5.7142857143f}}},
    {"Residual17StrongField", [](Scenario& s) { field(s, 1.7f, 80, 21); }, {{SlotResidual, 9.25f}}},
};

class ConversionTable : public testing::TestWithParam<ConversionCase> {};

TEST_P(ConversionTable, GivesExpectedSlots) {
    const ConversionCase& c = GetParam();
    Scenario s;
    // The setup changes only what the case needs, on top of Scenario's defaults.
    c.setup(s);
    s.convert();
    for (const SlotValue& e : c.expected)
        EXPECT_FLOAT_EQ(s.vector[e.slot], e.value) << "slot " << e.slot;
}

// googletest needs each generated test name to be unique and made of letters, digits and
// underscores, which the case names are.
INSTANTIATE_TEST_SUITE_P(MeasurementConversion, ConversionTable, testing::ValuesIn(conversionCases),
                         [](const testing::TestParamInfo<ConversionCase>& info) {
                             return std::string(info.param.name);
                         });

// Converts AM codes 1 to 100 in turn, which fills the deviation history to its full window of 100
// codes.
TEST(AmDeviationHistory, AveragesTheLastHundredCodes) {
    Scenario s;
    s.tunerMode = TunerAM;
    for (int code = 1; code <= 100; ++code) {
        s.packet[13] = static_cast<std::uint8_t>(code);
        s.convert();
    }
    EXPECT_EQ(s.history.count, 100);
    EXPECT_EQ(s.history.sum, 5050);
    // The mean 5050 / 100 = 50.5 is truncated to 50, so the deviation shown is 78 rather than
    // 77.5.
    EXPECT_FLOAT_EQ(s.vector[SlotDeviation], 128.0f - 50.0f);

    // Off-scale codes are shown but never averaged.
    s.packet[13] = 254;
    // Code 254 is the AM off-scale marker: it sets the slot but leaves the history sum at 5050.
    s.convert();
    EXPECT_FLOAT_EQ(s.vector[SlotDeviation], -AmDeviationOffScale);
    EXPECT_EQ(s.history.sum, 5050);

    // The 101st code pushes out code 1: (5050 - 1 + 201) / 100 = 52.
    s.packet[13] = 201;
    s.convert();
    EXPECT_EQ(s.history.count, 100);
    EXPECT_EQ(s.history.sum, 5250);
    // The oldest code leaves first: code 1 is gone, code 2 is now at the front and the new code
    // 201 is at the back.
    EXPECT_EQ(s.history.codes.front(), 2);
    EXPECT_EQ(s.history.codes.back(), 201);
    EXPECT_FLOAT_EQ(s.vector[SlotDeviation], 128.0f - 52.0f);
}

TEST(AmDeviationHistory, ClearStartsANewMean) {
    Scenario s;
    s.tunerMode = TunerAM;
    s.packet[13] = 20;
    s.convert();
    // Code 20 alone would be off-scale; after clear only code 100 counts, so the new mean is 100
    // and the deviation is 128 - 100 = 28.
    s.history.clear();
    s.packet[13] = 100;
    s.convert();
    EXPECT_EQ(s.history.count, 1);
    EXPECT_FLOAT_EQ(s.vector[SlotDeviation], 28.0f);
}

class AmHold : public testing::Test {
protected:
    // Outside the hold these bytes read 100, 50 and 25. The hold mark is set to one full hold of
    // 15000 ticks after tuneTick.
    void SetUp() override {
        s.tunerMode = TunerAM;
        s.packet = {152, 76, 38};
        s.amHoldUntil = tuneTick + 15000;
    }
    static constexpr std::uint32_t tuneTick = 1000;
    Scenario s;
};

TEST_F(AmHold, LevelsFollowNegativeModulationFor15Seconds) {
    // At both the first tick and the last tick inside the hold, all three slots show 25, the value
    // byte 2 gives on its own.
    for (std::uint32_t tick : {tuneTick, tuneTick + 14999}) {
        s.tickCount = tick;
        s.convert();
        EXPECT_FLOAT_EQ(s.vector[SlotModulation], 25.0f) << tick;
        EXPECT_FLOAT_EQ(s.vector[SlotAudioLeft], 25.0f) << tick;
        EXPECT_FLOAT_EQ(s.vector[SlotAudioRight], 25.0f) << tick;
    }

    // At the mark itself the hold has ended, so the normal values return; the mark stays set and
    // is not cleared.
    s.tickCount = tuneTick + 15000;
    s.convert();
    EXPECT_FLOAT_EQ(s.vector[SlotModulation], 100.0f);
    EXPECT_FLOAT_EQ(s.vector[SlotAudioLeft], 50.0f);
    EXPECT_EQ(s.amHoldUntil, tuneTick + 15000);
}

TEST_F(AmHold, MarkBeyondOneHoldIsDropped) {
    // Tick 999 puts the mark 15001 ticks ahead, more than one hold. The conversion drops the mark
    // to 0 and shows the normal values.
    s.tickCount = tuneTick - 1;
    s.convert();
    EXPECT_EQ(s.amHoldUntil, 0u);
    EXPECT_FLOAT_EQ(s.vector[SlotModulation], 100.0f);
    EXPECT_FLOAT_EQ(s.vector[SlotAudioLeft], 50.0f);
}

TEST(AmHoldInFm, IsIgnored) {
    Scenario s;
    // In FM the hold mark does not change the reading (255 still gives 167), and the conversion
    // does not touch the mark.
    s.packet[0] = 255;
    s.amHoldUntil = s.tickCount + 20000;
    s.convert();
    EXPECT_FLOAT_EQ(s.vector[SlotModulation], 167.0f);
    EXPECT_EQ(s.amHoldUntil, s.tickCount + 20000);
}

// Rewinds and reads to EOF, so each call returns the whole log. Because the read reaches
// end-of-file, the C standard lets the next convert write without a seek, and its lines are
// appended.
std::string readAll(FILE* f) {
    std::rewind(f);
    std::string text;
    for (int ch = std::fgetc(f); ch != EOF; ch = std::fgetc(f))
        text += static_cast<char>(ch);
    return text;
}

TEST(SeparationFilter, WritesOneDebugLinePerRejectedSlot) {
    FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    Scenario s;
    s.debugLog = log;
    s.vector[SlotSeparationLeft] = 40;
    s.vector[SlotSeparationRight] = 41;

    // Byte 10 at 184 is accepted and reads 92. Byte 11 at 185 is rejected: its slot keeps 41 and
    // one debug line names datos[11].
    s.packet[10] = 184;
    s.packet[11] = 185;
    s.convert();
    EXPECT_FLOAT_EQ(s.vector[SlotSeparationLeft], 92.0f);
    EXPECT_FLOAT_EQ(s.vector[SlotSeparationRight], 41.0f);
    EXPECT_EQ(readAll(log), "Debug: filtrado valor invalido datos[11]\n");

    // Both bytes at 200 are rejected. The left slot keeps the 92 from the previous convert, and
    // the log gains lines for datos[10] and then datos[11].
    s.packet[10] = 200;
    s.packet[11] = 200;
    s.convert();
    EXPECT_FLOAT_EQ(s.vector[SlotSeparationLeft], 92.0f);
    EXPECT_FLOAT_EQ(s.vector[SlotSeparationRight], 41.0f);
    EXPECT_EQ(readAll(log), "Debug: filtrado valor invalido datos[11]\n"
                            "Debug: filtrado valor invalido datos[10]\n"
                            "Debug: filtrado valor invalido datos[11]\n");
    std::fclose(log);
}

TEST(ResetBytes, ClearOnlyTheirKindAndRecompute) {
    struct Case {
        int kind;
        std::array<std::uint8_t, 5> bytes8to12;
        std::array<float, 5> slots8to12;
    };
    // Kind 'R' zeroes bytes 8 and 9, 'D' zeroes byte 12 and 'S' zeroes bytes 10 and 11. 'L', 'A'
    // and 0 leave bytes 8 to 12 as they were; each case recomputes slots 8 to 12 from the bytes.
    const std::vector<Case> cases = {
        {'R', {0, 0, 100, 101, 3}, {0.0f, 0.0f, 50.0f, 50.5f, 0.25f}},
        {'D', {56, 57, 100, 101, 0}, {-28.0f, -28.5f, 50.0f, 50.5f, 0.125f}},
        {'S', {56, 57, 0, 0, 3}, {-28.0f, -28.5f, 0.0f, 0.0f, 0.25f}},
        {'L', {56, 57, 100, 101, 3}, {-28.0f, -28.5f, 50.0f, 50.5f, 0.25f}},
        {'A', {56, 57, 100, 101, 3}, {-28.0f, -28.5f, 50.0f, 50.5f, 0.25f}},
        {0, {56, 57, 100, 101, 3}, {-28.0f, -28.5f, 50.0f, 50.5f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Scenario s;
        s.tables.Distorsion[0] = 0.125f;
        s.tables.Distorsion[3] = 0.25f;
        // With bytes 8 to 12 at 56, 57, 100, 101 and 3, a kind that leaves them gives the normal
        // readings. Filling the vector with -7 exposes every slot the call leaves alone.
        s.packet = {1, 2, 3, 4, 5, 6, 7, 8, 56, 57, 100, 101, 3, 13, 14, 15, 16, 17, 18};
        s.vector.fill(-7.0f);

        applyResetBytes(c.kind, s.packet, s.vector, s.context());

        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(s.packet[8 + i], c.bytes8to12[i]) << "b" << 8 + i;
            EXPECT_FLOAT_EQ(s.vector[8 + i], c.slots8to12[i]) << "slot " << 8 + i;
        }
        // Bytes 7 and 13 and their slots (pilot level, deviation) keep their values, so a reset
        // reaches only bytes and slots 8 to 12.
        EXPECT_EQ(s.packet[7], 8);
        EXPECT_EQ(s.packet[13], 13);
        EXPECT_FLOAT_EQ(s.vector[SlotPilotLevel], -7.0f);
        EXPECT_FLOAT_EQ(s.vector[SlotDeviation], -7.0f);
    }
}

// Slots 0 and 6 are the same in both sets.
const MeasurementVector testSetA{90, -10, -20,   30, 4,  -5, 6,  24.6f, 40, 44,
                                 30, 32,  0.33f, 14, 50, 15, 16, 2,     10};
const MeasurementVector testSetB{90, -20, -40,   15, 2,  2.5f, 3, 12.3f, 20, 22,
                                 15, 16,  0.17f, 7,  25, 7.5f, 8, -100,  5};

void expectVector(const MeasurementVector& actual, const MeasurementVector& expected) {
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "slot " << i;
}

TEST(TestPattern, AlternatesSetsAndRampsModulation) {
    std::int32_t testCounter = 0;
    MeasurementVector v{};

    // Starting from counter 0, the first call gives set B and the second gives set A.
    fillTestPattern(testCounter, TunerFM, v);
    expectVector(v, testSetB);
    fillTestPattern(testCounter, TunerFM, v);
    expectVector(v, testSetA);

    // Set A's left audio of -10 holds through call 50. Call 51 shows set B's -20, and the counter
    // equals the number of calls made.
    for (int call = 3; call <= 50; ++call) {
        fillTestPattern(testCounter, TunerFM, v);
        ASSERT_FLOAT_EQ(v[SlotAudioLeft], -10.0f) << "call " << call;
    }
    fillTestPattern(testCounter, TunerFM, v);
    EXPECT_FLOAT_EQ(v[SlotAudioLeft], -20.0f) << "call 51";
    EXPECT_EQ(testCounter, 51);

    // By call 7100 the counter has wrapped to 0 with modulation at 160. The next call starts over
    // at 90 with the counter at 1.
    for (int call = 52; call <= 7100; ++call)
        fillTestPattern(testCounter, TunerFM, v);
    EXPECT_FLOAT_EQ(v[SlotModulation], 160.0f);
    EXPECT_EQ(testCounter, 0);

    fillTestPattern(testCounter, TunerFM, v);
    EXPECT_FLOAT_EQ(v[SlotModulation], 90.0f);
    EXPECT_EQ(testCounter, 1);
}

TEST(TestPattern, ModulationClimbsEveryHundredCalls) {
    // Counter 199 gives modulation 91 and the following call gives 92, so the value steps up at
    // the hundred boundary.
    std::int32_t testCounter = 199;
    MeasurementVector v{};
    fillTestPattern(testCounter, TunerFM, v);
    EXPECT_FLOAT_EQ(v[SlotModulation], 91.0f);
    fillTestPattern(testCounter, TunerFM, v);
    EXPECT_FLOAT_EQ(v[SlotModulation], 92.0f);
}

TEST(TestPattern, AmDistortion) {
    std::int32_t testCounter = 0;
    MeasurementVector v{};
    // In AM the distortion slot takes 0.5 and then 0.99 on successive calls, in place of the sets'
    // FM values.
    fillTestPattern(testCounter, TunerAM, v);
    EXPECT_FLOAT_EQ(v[SlotDistortion], 0.5f);
    fillTestPattern(testCounter, TunerAM, v);
    EXPECT_FLOAT_EQ(v[SlotDistortion], 0.99f);
}

// getDatos hands the vector out whole and qm40test shows it row by row, so
// each quantity keeps its index: read here by number, not by slot name.
TEST(ConversionLayout, EveryQuantityAtItsIndex) {
    // Hardware 1.7 selects Campo17, so field code 9 reads 62. Distorsion[3] gives 0.25 for byte
    // 12.
    Scenario s;
    distinctFieldTables(s);
    s.hardwareVersion = 1.7f;
    s.tables.Distorsion[3] = 0.25f;
    // 132 and 120 land 2 above and 4 below the audio centre of 128. 0x94 0x72 is 38002 read
    // big-endian and gives pilot error 1. RDS bytes 0xDE 0xB2 give error 10.
    s.packet = {100, 132, 120, 100, 48, 0x94, 0x72, 64, 56, 57, 100, 101, 3, 200, 9, 0, 0xDE, 0xB2, 13};
    // Slot 16 is never written by the conversion, so it keeps this -1.
    s.vector.fill(-1.0f);
    s.convert();
    expectVector(s.vector, {65.5f, 2, -4, 58, 1.5f, 1, 0, 5, -28, -28.5f, 50, 50.5f, 0.25f, 47, 62, 15, -1,
                            10, 0.5078125f});
}

TEST(AmData, PlacedByMapping) {
    RawPacket packet;
    packet.fill(0xEE);
    const std::array<std::uint8_t, 7> data{11, 22, 33, 44, 55, 66, 77};

    // The seven bytes land as follows: the first in bytes 0 and 1, the second in 2, the third in
    // 4, the fourth in 8 and 9, the fifth in 12, the seventh in 13 and the sixth in 14. Bytes 3, 5
    // to 7, 10 and 11 are zeroed, and bytes 15 to 18 keep their old 0xEE.
    placeAmData(data, packet);

    const RawPacket expected{11, 11, 22, 0, 33, 0, 0, 0, 44, 44, 0, 0, 55, 77, 66, 0xEE, 0xEE, 0xEE, 0xEE};
    EXPECT_EQ(packet, expected);
}

} // namespace
