#pragma once
// The driver's plain function interface, bound by name (dlopen/dlsym) by
// programs that do not link the class. Every function works on the one
// driver object of the process that QM_Init makes and QM_Terminate deletes.
// Frequencies are in tenths of MHz in FM (981 is 98.1 MHz) and in kHz in AM;
// results are driver status codes unless said otherwise. A function that
// needs the object returns 5 while there is none.
#include "platform/win_types.h"

#include <cstdint>

extern "C" {

std::int32_t QM_Init();
std::int32_t QM_DemoMode();
std::int32_t QM_Directorio(const char* dir);
// Tunes f and starts the measurement. The switches count as on when nonzero:
// `average` measures by average (off: by peak), `stereoMode` shows L+R/L-R
// (off: L/R) and on a modem link hands the line over to the telephone,
// `reference` measures with the frequency-response reference captured, and
// `dailyLog` keeps the daily log files of this frequency.
std::int32_t QM_Normal(float f, std::int32_t average, std::int32_t stereoMode, std::int32_t reference,
                       std::int32_t dailyLog);
// The tuner mode: 0 FM, 1 AM; 0 without a driver object.
std::int32_t QM_getSintoMode();
std::int32_t QM_Parar();
// `level` is the field intensity in dBuV.
std::int32_t QM_Super(float f, float* level);
// `step` in kHz.
std::int32_t QM_StartEspectro(float start, float end, std::int32_t step);
std::int32_t QM_GetEspectro(float f, float* level);
// 1 when a sweep frame arrived since the last call, else 0.
std::int32_t QM_TramaEspectroRecibida();
// 1 noise, 2 distortion, 3 separation, 4 L+R/L-R on, 5 L+R/L-R off.
std::int32_t QM_Reset(std::int32_t kind);
// The measurement but its slot 6, all from one moment.
std::int32_t QM_Data(float* o1, float* o2, float* o3, float* o4, float* o5, float* o6, float* o7, float* o8,
                     float* o9, float* o10, float* o11, float* o12, float* o13, float* o14, float* o15,
                     float* o16);
std::int32_t QM_DataRDS(float* o1, float* o2);
// Eight frequency-response points as (frequency, level in tenths of dB) pairs.
std::int32_t QM_RespFrecuencia(std::int32_t* o1, std::int32_t* o2, std::int32_t* o3, std::int32_t* o4,
                               std::int32_t* o5, std::int32_t* o6, std::int32_t* o7, std::int32_t* o8,
                               std::int32_t* o9, std::int32_t* o10, std::int32_t* o11, std::int32_t* o12,
                               std::int32_t* o13, std::int32_t* o14, std::int32_t* o15, std::int32_t* o16);
std::int32_t QM_getDriverVersion(float* v);
std::int32_t QM_getHardwareVersion(float* v);
std::int32_t QM_dialRemoteServer(const char* number);
std::int32_t QM_dialHangUp();
std::int32_t QM_dialResumeConnection();
// `second` is not used.
std::int32_t QM_ATCommand(const char* cmd, std::int32_t second);
std::int32_t QM_Terminate();
// From a handler inside a driver call's wait for the unit (QM_Init's search
// for the unit among them): ends the wait, and the call returns as aborted.
// 0, or 5 without a driver object.
std::int32_t QM_Abort();
void QM_setSintoMode(std::int32_t mode);
void QM_calibrateMode(std::int32_t mode);
std::int32_t QM_setClient(platform::HWND window);

// Older names of the same functions.
std::int32_t Init();
std::int32_t Parar();
std::int32_t Directorio(const char* dir);
std::int32_t Normal(float f, std::int32_t average, std::int32_t stereoMode, std::int32_t reference,
                    std::int32_t dailyLog);
std::int32_t Data(float* o1, float* o2, float* o3, float* o4, float* o5, float* o6, float* o7, float* o8,
                  float* o9, float* o10, float* o11, float* o12, float* o13, float* o14, float* o15,
                  float* o16);
std::int32_t Reset(std::int32_t kind);
std::int32_t Super(float f, float* level);
}
