// The driver's calibration tables from qm-40.ini.
#include "driver/calibration.h"

#include "driver/services.h"
#include "platform/profile.h"

#include <cstddef>

namespace {

// Each entry is its own key read, so a missing or bad entry is 0 and leaves
// its neighbours alone.
template <std::size_t N>
void readTable(const std::string& iniPath, const char* section, std::array<float, N>& table) {
    // One Ini object per section serves all N key reads of that table.
    const Ini ini(iniPath, section);
    for (std::size_t i = 0; i < N; ++i)
        table[i] = ini.GetFloat(std::to_string(i).c_str(), 0.0f);
}

} // namespace

CalibrationTables& calibration() {
    // One zero-filled set per process, made at the first call.
    static CalibrationTables tables;
    return tables;
}

CalibrationTables readCalibration(const std::string& iniPath) {
    CalibrationTables t;
    readTable(iniPath, "Campo", t.Campo);
    readTable(iniPath, "Distorsion", t.Distorsion);
    readTable(iniPath, "Constantes", t.Constantes);
    readTable(iniPath, "CampoAM", t.CampoAM);
    readTable(iniPath, "DistorsionAM", t.DistorsionAM);
    readTable(iniPath, "Campo17", t.Campo17);
    return t;
}

void loadCalibration() {
    // The whole set is replaced at once, so a missing file turns every table to zeros rather than
    // keeping the previous values.
    calibration() = readCalibration(ModuleDirectory() + "qm-40.ini");
}

// Values outside 90..100 are pulled to the nearer end: 120 gives 100, 50 gives 90, 95 stays 95.
int clampOverModulationThreshold(int value) {
    if (value < 90)
        value = 90;
    if (value > 100)
        value = 100;
    return value;
}

DriverIniSettings readDriverIniSettings(const std::string& iniPath) {
    const platform::Profile comm("comm", iniPath);
    DriverIniSettings s;
    s.testMode = comm.GetInt("testMode", 0);
    // The value passes through the clamp, so an out-of-range setting in the file cannot reach
    // callers.
    s.umbralDeSobreModulacion = clampOverModulationThreshold(comm.GetInt("umbralDeSobreModulacion", 95));
    return s;
}
