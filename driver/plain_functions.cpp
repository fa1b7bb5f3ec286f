// The plain function interface: argument ranges, frequency units and the one
// driver object of the process.
#include "driver/plain_functions.h"

#include "driver/driver_call.h"
#include "driver/measurement_slots.h"
#include "driver/qm40.h"
#include "driver/services.h"

#include <array>
#include <cstddef>

namespace {

// What a function that needs the driver object answers without one: as a
// command that could not be sent.
constexpr std::int32_t NoDriver = StatusNotSent;

constexpr std::uint32_t AmSecondLevelMs = 500;

// Module buffers of their own, so the outputs of one call come from one moment.
MeasurementVector dataSnapshot{};
MeasurementVector rdsSnapshot{};

QM40* instance() {
    return driverState().driverInstance;
}

bool amMode() {
    const QM40* d = instance();
    return d && d->tunerMode == TunerAM;
}

// Inclusive at both ends, on the caller's float before any conversion.
bool within(float f, float lowest, float highest) {
    return f >= lowest && f <= highest;
}

// In AM mode within the AM band (kHz), the same for every call; in FM within
// the call's own limits (tenths of MHz).
bool inBand(float f, bool am, float fmLowest, float fmHighest) {
    return am ? within(f, 530.0f, 1710.0f) : within(f, fmLowest, fmHighest);
}

// FM tenths of MHz: the product is taken in float, then truncated.
unsigned long fmKHz(float f) {
    return static_cast<unsigned long>(f * 100.0f);
}
unsigned long amKHz(float f) {
    return static_cast<unsigned long>(f);
}
unsigned long toKHz(float f, bool am) {
    return am ? amKHz(f) : fmKHz(f);
}

int sweepDelayCode(std::int32_t step) {
    static constexpr struct {
        std::int32_t upTo;
        int code;
    } codes[] = {{25, 6}, {50, 12}, {100, 20}, {200, 30}, {300, 40}, {400, 50}};
    for (const auto& c : codes)
        if (step <= c.upTo)
            return c.code;
    return 60;
}

void snapshot(MeasurementVector& into) {
    if (QM40* d = instance())
        d->getDatos(into.data());
    else
        copyMeasurement(into.data());
}

} // namespace

extern "C" {

std::int32_t QM_Init() {
    const DriverCall call;
    DriverState& s = driverState();
    if (s.driverInstance)
        return 0;
    QM40* d = new QM40(nullptr);
    s.driverInstance = d;
    const std::int32_t result = d->init();
    // A handler inside init's waits may have ended the object (and even made another).
    return s.driverInstance == d ? result : NoDriver;
}

std::int32_t QM_DemoMode() {
    const DriverCall call;
    if (QM40* d = instance())
        d->enterDemoMode();
    return 0;
}

std::int32_t QM_Directorio(const char* dir) {
    if (!dir)
        return StatusOutOfRange;
    return setDataDirectory(dir);
}

std::int32_t QM_Normal(float f, std::int32_t average, std::int32_t stereoMode, std::int32_t reference,
                       std::int32_t dailyLog) {
    const bool am = amMode();
    if (!inBand(f, am, 874.0f, 1085.0f))
        return StatusOutOfRange;
    const DriverCall call;
    QM40* d = instance();
    if (!d)
        return NoDriver;
    return d->normal(toKHz(f, am), average != 0, stereoMode != 0, reference != 0, dailyLog != 0);
}

std::int32_t QM_getSintoMode() {
    const QM40* d = instance();
    return d ? d->tunerMode : 0;
}

std::int32_t QM_Parar() {
    const DriverCall call;
    QM40* d = instance();
    return d ? d->stop() : NoDriver;
}

std::int32_t QM_Super(float f, float* level) {
    const bool am = amMode();
    if (!inBand(f, am, 875.0f, 1085.0f))
        return StatusOutOfRange;
    const DriverCall call;
    QM40* d = instance();
    if (!d)
        return NoDriver;
    const unsigned long kHz = toKHz(f, am);
    std::int32_t status = d->super(kHz, *level, nullptr);
    if (am) {
        // The AM level settles slowly: the second reading is the one kept.
        platform::PumpDelay(AmSecondLevelMs);
        d = instance();
        if (!d)
            return NoDriver;
        status = d->super(kHz, *level, nullptr);
    }
    return status;
}

std::int32_t QM_StartEspectro(float start, float end, std::int32_t step) {
    const bool am = amMode();
    if (!inBand(start, am, 875.0f, 1084.0f) || !inBand(end, am, 876.0f, 1085.0f))
        return StatusOutOfRange;
    const DriverCall call;
    QM40* d = instance();
    if (!d)
        return NoDriver;
    step = step < 25 ? 25 : (step > 500 ? 500 : step);
    return d->espectro(toKHz(start, am), toKHz(end, am), step, sweepDelayCode(step));
}

std::int32_t QM_GetEspectro(float f, float* level) {
    const bool am = amMode();
    if (!inBand(f, am, 875.0f, 1085.0f))
        return StatusOutOfRange;
    // From whole kHz: the float 0.04 is a shade low, and 108.5 MHz scaled by it
    // comes to 839.99..., one point short.
    const unsigned long kHz = toKHz(f, am);
    const auto index = static_cast<int>(am ? (kHz - 530) / 25 : (kHz - 87500) / 25);
    return spectrumLevel(index, level);
}

std::int32_t QM_TramaEspectroRecibida() {
    const DriverCall call;
    QM40* d = instance();
    return d && d->tramaEspectroRecibida() ? 1 : 0;
}

std::int32_t QM_Reset(std::int32_t kind) {
    static constexpr TipoReset kinds[] = {ResetNoise, ResetDistortion, ResetSeparation, ResetStereoOn,
                                          ResetStereoOff};
    if (kind < 1 || kind > 5)
        return StatusOutOfRange;
    const DriverCall call;
    QM40* d = instance();
    return d ? d->reset(kinds[kind - 1]) : NoDriver;
}

std::int32_t QM_Data(float* o1, float* o2, float* o3, float* o4, float* o5, float* o6, float* o7, float* o8,
                     float* o9, float* o10, float* o11, float* o12, float* o13, float* o14, float* o15,
                     float* o16) {
    float* const outputs[] = {o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12, o13, o14, o15, o16};
    static_assert(std::size(outputs) == DataOutputSlots.size());
    const DriverCall call;
    snapshot(dataSnapshot);
    for (std::size_t i = 0; i < std::size(outputs); ++i)
        *outputs[i] = dataSnapshot[DataOutputSlots[i]];
    return 0;
}

std::int32_t QM_DataRDS(float* o1, float* o2) {
    const DriverCall call;
    snapshot(rdsSnapshot);
    *o1 = rdsSnapshot[SlotRdsError];
    *o2 = rdsSnapshot[SlotRdsLevel];
    return 0;
}

std::int32_t QM_RespFrecuencia(std::int32_t* o1, std::int32_t* o2, std::int32_t* o3, std::int32_t* o4,
                               std::int32_t* o5, std::int32_t* o6, std::int32_t* o7, std::int32_t* o8,
                               std::int32_t* o9, std::int32_t* o10, std::int32_t* o11, std::int32_t* o12,
                               std::int32_t* o13, std::int32_t* o14, std::int32_t* o15, std::int32_t* o16) {
    const DriverCall call;
    QM40* d = instance();
    if (!d)
        return NoDriver;
    RespFrecPoints points{};
    const std::int32_t status = d->respFrec(points.data());
    if (status != StatusOk)
        return status;
    std::int32_t* const outputs[] = {o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12, o13, o14, o15, o16};
    for (std::size_t i = 0; i < points.size(); ++i) {
        *outputs[2 * i] = points[i].frequency;
        *outputs[2 * i + 1] = points[i].level;
    }
    return 0;
}

std::int32_t QM_getDriverVersion(float* v) {
    *v = DriverVersion;
    return 0;
}

std::int32_t QM_getHardwareVersion(float* v) {
    const DriverCall call;
    QM40* d = instance();
    if (!d)
        return NoDriver;
    d->getHardwareVersion(v);
    return 0;
}

std::int32_t QM_dialRemoteServer(const char* number) {
    const DriverCall call;
    QM40* d = instance();
    if (!d)
        return NoDriver;
    return d->dialRemoteServer(number) == StatusBusy ? StatusBusy : 0;
}

std::int32_t QM_dialHangUp() {
    const DriverCall call;
    QM40* d = instance();
    if (!d)
        return NoDriver;
    if (d->stop() == StatusBusy)
        return StatusBusy;
    // The stop ran the caller's handlers: the object may have been ended meanwhile.
    if (!(d = instance()))
        return NoDriver;
    d->HangUp();
    return 0;
}

std::int32_t QM_dialResumeConnection() {
    const DriverCall call;
    QM40* d = instance();
    if (!d)
        return NoDriver;
    return d->ResumeConnection() == StatusBusy ? StatusBusy : 0;
}

std::int32_t QM_ATCommand(const char* cmd, std::int32_t) {
    const DriverCall call;
    QM40* d = instance();
    if (!d)
        return NoDriver;
    return d->AT_Command(cmd, nullptr) == StatusBusy ? StatusBusy : 0;
}

std::int32_t QM_Terminate() {
    // From a handler inside a driver wait the object is only shut down here; the outermost
    // call frees it on its way out.
    terminateDriverInstance();
    return 0;
}

std::int32_t QM_Abort() {
    QM40* d = instance();
    if (!d)
        return NoDriver;
    d->abort();
    return 0;
}

void QM_setSintoMode(std::int32_t mode) {
    const DriverCall call;
    if (QM40* d = instance())
        d->setSintoMode(mode);
}

void QM_calibrateMode(std::int32_t) {}

std::int32_t QM_setClient(platform::HWND window) {
    const DriverCall call;
    if (QM40* d = instance())
        d->setClient(window);
    return 0;
}

std::int32_t Init() {
    return QM_Init();
}

std::int32_t Parar() {
    return QM_Parar();
}

std::int32_t Directorio(const char* dir) {
    return QM_Directorio(dir);
}

std::int32_t Normal(float f, std::int32_t average, std::int32_t stereoMode, std::int32_t reference,
                    std::int32_t dailyLog) {
    return QM_Normal(f, average, stereoMode, reference, dailyLog);
}

std::int32_t Data(float* o1, float* o2, float* o3, float* o4, float* o5, float* o6, float* o7, float* o8,
                  float* o9, float* o10, float* o11, float* o12, float* o13, float* o14, float* o15,
                  float* o16) {
    return QM_Data(o1, o2, o3, o4, o5, o6, o7, o8, o9, o10, o11, o12, o13, o14, o15, o16);
}

std::int32_t Reset(std::int32_t kind) {
    return QM_Reset(kind);
}

std::int32_t Super(float f, float* level) {
    return QM_Super(f, level);
}
}
