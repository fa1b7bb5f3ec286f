// A stand-in for libqm-40.so in the program's tests: the same plain
// functions, answering what the test scripts and logging every call with
// its arguments.
#include "analyzer/main/tests/fake_driver/fake_driver.h"
#include "driver/plain_functions.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace {

// All scripted answers and the call log sit in one process-wide Script, and fake_reset replaces it
// whole.
struct Script {
    float hardwareVersion = 0.0f;
    float driverVersion = 0.0f;
    float data[16] = {};
    // rds[0] is the frequency error and rds[1] the level that QM_DataRDS hands out.
    float rds[2] = {};
    std::int32_t response[16] = {};
    float level = 0.0f;
    // The fixed result for each function name is used only when that name's queue is empty, and a
    // name missing here gives 0.
    std::map<std::string, std::int32_t> results;
    // The map is keyed by levelKey, the frequency times 100 rounded, so float noise in the
    // caller's frequency still finds the entry.
    std::map<long, float> levels;
    std::map<std::string, std::deque<std::int32_t>> queued;
    // When framePerSweep is on, QM_TramaEspectroRecibida ignores scripted results; framePending is
    // set by a QM_StartEspectro that returned 0 and is cleared by the next read.
    bool framePerSweep = false;
    bool framePending = false;
    std::string calls;
    // These per-name counts start at 1 and are what the hook receives as nth.
    std::map<std::string, int> callCounts;
    fake_Hook hook = nullptr;
    void* hookContext = nullptr;
    // The inHook guard lets a QM_ call made from inside the hook be logged and counted without
    // running the hook again.
    bool inHook = false;
};

Script& script() {
    static Script s;
    return s;
}

std::string text(float v) {
    char buf[32];
    // "%.9g" keeps enough digits to tell floats apart: 981.5 prints "981.5" and 0.1f prints
    // "0.100000001".
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

std::string text(std::int32_t v) {
    return std::to_string(v);
}

std::string text(const char* s) {
    // Strings are quoted, and a null pointer is logged as null.
    return s ? std::string("\"") + s + "\"" : "null";
}

std::string text(platform::HWND w) {
    return std::to_string(w);
}

// The call is logged and counted, the hook runs, and only then is the result picked: the queue
// first, then results, then 0. A hook can therefore script the result of the very call it runs in.
template <typename... Args> std::int32_t called(const char* name, Args... args) {
    const std::vector<std::string> arguments{text(args)...};
    std::string line = std::string(name) + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        line += (i ? ", " : "") + arguments[i];
    Script& s = script();
    s.calls += line + ")\n";
    const int nth = ++s.callCounts[name];
    if (s.hook && !s.inHook) {
        s.inHook = true;
        s.hook(name, nth, s.hookContext);
        s.inHook = false;
    }
    // operator[] creates an empty queue for a name not seen before, which simply falls through to
    // results.
    auto& queue = s.queued[name];
    if (!queue.empty()) {
        const std::int32_t result = queue.front();
        queue.pop_front();
        return result;
    }
    const auto it = s.results.find(name);
    return it == s.results.end() ? 0 : it->second;
}

long levelKey(float frequency) {
    // For example, 981.5 and 981.49999 both map to 98150.
    return std::lround(static_cast<double>(frequency) * 100);
}

float levelAt(float frequency) {
    const Script& s = script();
    const auto it = s.levels.find(levelKey(frequency));
    return it == s.levels.end() ? s.level : it->second;
}

} // namespace

extern "C" {

void fake_reset() {
    // A fresh Script also drops the hook, the log, the counts and every queue.
    script() = Script{};
}
void fake_setHardwareVersion(float version) {
    script().hardwareVersion = version;
}
void fake_setDriverVersion(float version) {
    script().driverVersion = version;
}
void fake_setData(const float* sixteen) {
    // The caller must supply exactly 16 values.
    std::copy(sixteen, sixteen + 16, script().data);
}
void fake_setDataRDS(float frequencyError, float level) {
    script().rds[0] = frequencyError;
    script().rds[1] = level;
}
void fake_setResponse(const std::int32_t* sixteen) {
    std::copy(sixteen, sixteen + 16, script().response);
}
void fake_setLevel(float level) {
    script().level = level;
}
void fake_setResult(const char* function, std::int32_t result) {
    script().results[function] = result;
}
void fake_setLevelAt(float frequency, float level) {
    script().levels[levelKey(frequency)] = level;
}
void fake_queueResults(const char* function, const std::int32_t* results, int count) {
    auto& queue = script().queued[function];
    // Each call appends to any results still waiting, and a count of 0 adds nothing.
    queue.insert(queue.end(), results, results + count);
}
void fake_setFramePerSweep(int on) {
    script().framePerSweep = on != 0;
}
const char* fake_calls() {
    // The pointer stays valid only until the log next grows or is reset.
    return script().calls.c_str();
}
void fake_setHook(fake_Hook hook, void* context) {
    script().hook = hook;
    script().hookContext = context;
}

std::int32_t QM_Init() {
    return called("QM_Init");
}
std::int32_t QM_DemoMode() {
    return called("QM_DemoMode");
}
std::int32_t QM_Directorio(const char* dir) {
    return called("QM_Directorio", dir);
}
std::int32_t QM_Normal(float f, std::int32_t b1, std::int32_t b2, std::int32_t b3, std::int32_t logSwitch) {
    return called("QM_Normal", f, b1, b2, b3, logSwitch);
}
std::int32_t QM_getSintoMode() {
    return called("QM_getSintoMode");
}
std::int32_t QM_Parar() {
    return called("QM_Parar");
}
std::int32_t QM_Super(float f, float* level) {
    *level = levelAt(f);
    // The level is written before the call is logged, so a hook that changes levels affects only
    // later calls.
    return called("QM_Super", f);
}
std::int32_t QM_StartEspectro(float start, float end, std::int32_t step) {
    const std::int32_t result = called("QM_StartEspectro", start, end, step);
    // A sweep start only arms a frame when its result, scripted or default, is 0.
    if (result == 0 && script().framePerSweep)
        script().framePending = true;
    return result;
}
std::int32_t QM_GetEspectro(float f, float* level) {
    *level = levelAt(f);
    return called("QM_GetEspectro", f);
}
std::int32_t QM_TramaEspectroRecibida() {
    const std::int32_t result = called("QM_TramaEspectroRecibida");
    Script& s = script();
    // Without framePerSweep, the result comes from the queue or results as for any function; with
    // it, the call is still logged and counted but the scripted value is dropped.
    if (!s.framePerSweep)
        return result;
    const bool frame = s.framePending;
    s.framePending = false;
    return frame ? 1 : 0;
}
std::int32_t QM_Reset(std::int32_t kind) {
    return called("QM_Reset", kind);
}
std::int32_t QM_Data(float* o1, float* o2, float* o3, float* o4, float* o5, float* o6, float* o7, float* o8,
                     float* o9, float* o10, float* o11, float* o12, float* o13, float* o14, float* o15,
                     float* o16) {
    // The out-parameters are gathered into an array so one loop fills them in order; every one of
    // them must point somewhere.
    float* outputs[] = {o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12, o13, o14, o15, o16};
    for (int i = 0; i < 16; ++i)
        *outputs[i] = script().data[i];
    return called("QM_Data");
}
std::int32_t QM_DataRDS(float* o1, float* o2) {
    *o1 = script().rds[0];
    *o2 = script().rds[1];
    return called("QM_DataRDS");
}
std::int32_t QM_RespFrecuencia(std::int32_t* o1, std::int32_t* o2, std::int32_t* o3, std::int32_t* o4,
                               std::int32_t* o5, std::int32_t* o6, std::int32_t* o7, std::int32_t* o8,
                               std::int32_t* o9, std::int32_t* o10, std::int32_t* o11, std::int32_t* o12,
                               std::int32_t* o13, std::int32_t* o14, std::int32_t* o15, std::int32_t* o16) {
    std::int32_t* outputs[] = {o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12, o13, o14, o15, o16};
    for (int i = 0; i < 16; ++i)
        *outputs[i] = script().response[i];
    return called("QM_RespFrecuencia");
}
std::int32_t QM_getDriverVersion(float* v) {
    *v = script().driverVersion;
    return called("QM_getDriverVersion");
}
std::int32_t QM_getHardwareVersion(float* v) {
    *v = script().hardwareVersion;
    return called("QM_getHardwareVersion");
}
std::int32_t QM_dialRemoteServer(const char* number) {
    return called("QM_dialRemoteServer", number);
}
std::int32_t QM_dialHangUp() {
    return called("QM_dialHangUp");
}
std::int32_t QM_dialResumeConnection() {
    return called("QM_dialResumeConnection");
}
std::int32_t QM_ATCommand(const char* cmd, std::int32_t second) {
    return called("QM_ATCommand", cmd, second);
}
std::int32_t QM_Terminate() {
    return called("QM_Terminate");
}
std::int32_t QM_Abort() {
    return called("QM_Abort");
}
void QM_setSintoMode(std::int32_t mode) {
    // Functions returning void still pass through called, so they are logged and run the hook, and
    // the result is discarded.
    called("QM_setSintoMode", mode);
}
void QM_calibrateMode(std::int32_t mode) {
    called("QM_calibrateMode", mode);
}
std::int32_t QM_setClient(platform::HWND window) {
    return called("QM_setClient", window);
}
}
