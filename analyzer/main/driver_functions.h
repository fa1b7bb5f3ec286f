#pragma once
// Declares, the program's module of the driver's plain functions, bound by
// name from the driver library at their first call and kept bound until the
// program ends. A library or function that cannot be bound stops the
// program at that call: the system's error text is shown in a message box
// and the program exits with DriverMissingExitCode. The results are the
// driver's status codes.
#include "driver/measurement_slots.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

inline constexpr int DriverMissingExitCode = 3;

// One library bound by name. Nothing is loaded before the first resolve.
class DriverBinding {
public:
    using Failure = std::function<void(const std::string& errorText)>;

    DriverBinding(std::string library, Failure onFailure);
    ~DriverBinding();
    DriverBinding(const DriverBinding&) = delete;
    DriverBinding& operator=(const DriverBinding&) = delete;

    // The function's address, looked up once; after a failure has been
    // reported, nullptr.
    void* resolve(const char* name);

private:
    std::string library_;
    Failure onFailure_;
    void* handle_ = nullptr;
    std::map<std::string, void*, std::less<>> functions_;
};

// The library the program binds: the file named by the environment
// variable QM40_DRIVER, else "libqm-40.so" by the system's library search.
std::string driverLibraryName();

namespace Declares {

// QM_Data's sixteen outputs, output 1 first.
using DataOutputs = std::array<float, 16>;
// Where each value stands in DataOutputs; the driver's slot of the same name
// says what it holds.
enum DataOutput : std::size_t {
    OutputModulation = dataOutputOf(SlotModulation),
    OutputAudioLeft = dataOutputOf(SlotAudioLeft),
    OutputAudioRight = dataOutputOf(SlotAudioRight),
    OutputPhase = dataOutputOf(SlotPhase),
    OutputPower = dataOutputOf(SlotPower),
    OutputPilotError = dataOutputOf(SlotPilotError),
    OutputPilotLevel = dataOutputOf(SlotPilotLevel),
    OutputNoiseLeft = dataOutputOf(SlotNoiseLeft),
    OutputNoiseRight = dataOutputOf(SlotNoiseRight),
    OutputSeparationLeft = dataOutputOf(SlotSeparationLeft),
    OutputSeparationRight = dataOutputOf(SlotSeparationRight),
    OutputDistortion = dataOutputOf(SlotDistortion),
    OutputDeviation = dataOutputOf(SlotDeviation),
    OutputField = dataOutputOf(SlotField),
    OutputResidual = dataOutputOf(SlotResidual),
    OutputPeaks = dataOutputOf(SlotPeaks),
};
static_assert(std::tuple_size_v<DataOutputs> == DataOutputSlots.size());
// QM_RespFrecuencia's sixteen outputs: frequency and level of eight points.
using ResponseOutputs = std::array<std::int32_t, 16>;

std::int32_t QM_Init();
std::int32_t QM_Terminate();
// Ends the wait of the driver call that runs, from a handler inside it.
std::int32_t QM_Abort();
std::int32_t QM_DemoMode();
std::int32_t QM_getHardwareVersion(float* version);
std::int32_t QM_getDriverVersion(float* version);
void QM_setSintoMode(std::int32_t mode);
std::int32_t QM_Normal(float frequency, std::int32_t average, std::int32_t stereoMode, std::int32_t reference,
                       std::int32_t dailyLog);
std::int32_t QM_Parar();
std::int32_t QM_Reset(std::int32_t kind);
std::int32_t QM_Data(DataOutputs& outputs);
std::int32_t QM_DataRDS(float* frequencyError, float* level);
std::int32_t QM_RespFrecuencia(ResponseOutputs& outputs);
std::int32_t QM_Super(float frequency, float* level);
std::int32_t QM_StartEspectro(float start, float end, std::int32_t step);
std::int32_t QM_GetEspectro(float frequency, float* level);
std::int32_t QM_TramaEspectroRecibida();

// The user's default language id (primary language in the low 10 bits).
int GetUserDefaultLangID();

} // namespace Declares
