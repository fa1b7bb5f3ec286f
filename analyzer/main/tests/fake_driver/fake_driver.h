#pragma once
// The scripting side of the fake driver library: functions the tests
// resolve from the same loaded library as the program's bindings.
#include <cstdint>

extern "C" {

// Back to a driver that answers 0 everywhere, with no calls logged.
void fake_reset();
void fake_setHardwareVersion(float version);
void fake_setDriverVersion(float version);
void fake_setData(const float* sixteen);
void fake_setDataRDS(float frequencyError, float level);
void fake_setResponse(const std::int32_t* sixteen);
void fake_setLevel(float level);
// The result the named QM_ function returns from now on.
void fake_setResult(const char* function, std::int32_t result);
// The level QM_Super and QM_GetEspectro give at one frequency (tenths of
// MHz, as the caller passes it); other frequencies give fake_setLevel's.
void fake_setLevelAt(float frequency, float level);
// Results the named QM_ function returns at its next calls, one a call;
// once they are used up, fake_setResult's (or 0) again.
void fake_queueResults(const char* function, const std::int32_t* results, int count);
// QM_TramaEspectroRecibida returns 1 once after each QM_StartEspectro that
// returned 0, as a unit's sweep frame would make it (nonzero turns it on).
void fake_setFramePerSweep(int on);
// Every call since the last reset, one a line, as "QM_Normal(981.5, 1, 0, 0, 1)",
// floats with up to nine significant digits.
const char* fake_calls();

// Test code run inside every QM_ call once it is logged, as the real
// driver runs the program's handlers while it waits: it gets the function's
// name and the number of that function's calls since the reset, from 1. A
// call the hook makes is logged but does not run the hook again. nullptr
// removes it; a reset does too.
using fake_Hook = void (*)(const char* function, int nth, void* context);
void fake_setHook(fake_Hook hook, void* context);
}
