// Declares: the program's calls into the driver's plain functions.
#include "analyzer/main/driver_functions.h"

#include "platform/gui/language.h"
#include "platform/prompt.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// Nothing is loaded here; the library is opened by the first resolve.
DriverBinding::DriverBinding(std::string library, Failure onFailure)
    : library_(std::move(library)), onFailure_(std::move(onFailure)) {}

// Unloading makes every cached address in functions_ invalid.
DriverBinding::~DriverBinding() {
    if (handle_)
        dlclose(handle_);
}

void* DriverBinding::resolve(const char* name) {
    // A cached name returns at once, without loading or touching dlerror.
    if (const auto it = functions_.find(name); it != functions_.end())
        return it->second;
    if (!handle_) {
        // RTLD_NOW binds all of the library's symbols at load, so missing dependencies fail here
        // rather than inside a later call; RTLD_LOCAL keeps its symbols from the global lookup.
        handle_ = dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            const char* error = dlerror();
            // If onFailure_ returns, handle_ stays null and the next resolve tries to load again.
            onFailure_(error ? error : library_ + ": cannot be loaded");
            return nullptr;
        }
    }
    // Clears any earlier error so that the dlerror after dlsym reports only this lookup.
    dlerror();
    void* address = dlsym(handle_, name);
    // A symbol whose address is null is reported as a failure as well.
    if (!address) {
        const char* error = dlerror();
        onFailure_(error ? error : library_ + ": undefined symbol: " + name);
        return nullptr;
    }
    // Only found addresses are cached, so a failed name is looked up and reported again on each
    // call.
    functions_.emplace(name, address);
    return address;
}

std::string driverLibraryName() {
    const char* named = std::getenv("QM40_DRIVER");
    // An empty variable counts as unset; a name without a slash is found through the dynamic
    // linker's search path.
    return named && *named ? named : "libqm-40.so";
}

namespace {

// As the run-time error of a call that cannot be bound: the text in a box,
// then the program ends where it stands.
[[noreturn]] void bindingFailed(const std::string& errorText) {
    platform::MessageBox(errorText, "Sondrel");
    // std::_Exit runs no atexit handlers, static destructors or stdio flushing, so C streams are
    // flushed here; the library is never closed on this path.
    std::fflush(nullptr);
    std::_Exit(DriverMissingExitCode);
}

DriverBinding& driver() {
    // A function-local static: built on the first driver call, so nothing is loaded before it.
    static DriverBinding binding(driverLibraryName(), bindingFailed);
    return binding;
}

// The function bound to `name`; a failed binding never returns here.
template <typename Function> Function bound(const char* name) {
    // Function must match the library's signature exactly; a mismatch goes undetected.
    // bindingFailed never returns, so a null result never reaches the caller.
    return reinterpret_cast<Function>(driver().resolve(name));
}

} // namespace

namespace Declares {

std::int32_t QM_Init() {
    // Each wrapper binds once, at its first call; later calls skip the map lookup.
    static const auto fn = bound<std::int32_t (*)()>("QM_Init");
    return fn();
}

std::int32_t QM_Terminate() {
    static const auto fn = bound<std::int32_t (*)()>("QM_Terminate");
    return fn();
}

std::int32_t QM_Abort() {
    static const auto fn = bound<std::int32_t (*)()>("QM_Abort");
    return fn();
}

std::int32_t QM_DemoMode() {
    static const auto fn = bound<std::int32_t (*)()>("QM_DemoMode");
    return fn();
}

std::int32_t QM_getHardwareVersion(float* version) {
    static const auto fn = bound<std::int32_t (*)(float*)>("QM_getHardwareVersion");
    return fn(version);
}

std::int32_t QM_getDriverVersion(float* version) {
    static const auto fn = bound<std::int32_t (*)(float*)>("QM_getDriverVersion");
    return fn(version);
}

void QM_setSintoMode(std::int32_t mode) {
    static const auto fn = bound<void (*)(std::int32_t)>("QM_setSintoMode");
    fn(mode);
}

std::int32_t QM_Normal(float frequency, std::int32_t average, std::int32_t stereoMode, std::int32_t reference,
                       std::int32_t dailyLog) {
    static const auto fn =
        bound<std::int32_t (*)(float, std::int32_t, std::int32_t, std::int32_t, std::int32_t)>("QM_Normal");
    return fn(frequency, average, stereoMode, reference, dailyLog);
}

std::int32_t QM_Parar() {
    static const auto fn = bound<std::int32_t (*)()>("QM_Parar");
    return fn();
}

std::int32_t QM_Reset(std::int32_t kind) {
    static const auto fn = bound<std::int32_t (*)(std::int32_t)>("QM_Reset");
    return fn(kind);
}

std::int32_t QM_Data(DataOutputs& o) {
    using Fn = std::int32_t (*)(float*, float*, float*, float*, float*, float*, float*, float*, float*,
                                float*, float*, float*, float*, float*, float*, float*);
    static const auto fn = bound<Fn>("QM_Data");
    // The driver receives the address of each array element in order, output 1 as o[0].
    return fn(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10], &o[11], &o[12],
              &o[13], &o[14], &o[15]);
}

std::int32_t QM_DataRDS(float* frequencyError, float* level) {
    static const auto fn = bound<std::int32_t (*)(float*, float*)>("QM_DataRDS");
    return fn(frequencyError, level);
}

std::int32_t QM_RespFrecuencia(ResponseOutputs& o) {
    using P = std::int32_t*;
    using Fn = std::int32_t (*)(P, P, P, P, P, P, P, P, P, P, P, P, P, P, P, P);
    static const auto fn = bound<Fn>("QM_RespFrecuencia");
    // Outputs arrive as frequency and level pairs for each point in turn, as pointsOf reads them.
    return fn(&o[0], &o[1], &o[2], &o[3], &o[4], &o[5], &o[6], &o[7], &o[8], &o[9], &o[10], &o[11], &o[12],
              &o[13], &o[14], &o[15]);
}

std::int32_t QM_Super(float frequency, float* level) {
    static const auto fn = bound<std::int32_t (*)(float, float*)>("QM_Super");
    return fn(frequency, level);
}

std::int32_t QM_StartEspectro(float start, float end, std::int32_t step) {
    static const auto fn = bound<std::int32_t (*)(float, float, std::int32_t)>("QM_StartEspectro");
    return fn(start, end, step);
}

std::int32_t QM_GetEspectro(float frequency, float* level) {
    static const auto fn = bound<std::int32_t (*)(float, float*)>("QM_GetEspectro");
    return fn(frequency, level);
}

std::int32_t QM_TramaEspectroRecibida() {
    static const auto fn = bound<std::int32_t (*)()>("QM_TramaEspectroRecibida");
    return fn();
}

int GetUserDefaultLangID() {
    // Answered by the platform layer, not the driver library.
    return platform::gui::userDefaultLangId();
}

} // namespace Declares
