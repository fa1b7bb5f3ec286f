#pragma once
// The unit's calibration: five tables of 256 floats that turn a raw code
// byte into a field intensity or a distortion figure, read from qm-40.ini in
// the driver's folder. One set per process.
#include <array>
#include <string>

struct CalibrationTables {
    std::array<float, 256> Campo{};
    std::array<float, 256> Distorsion{};
    std::array<float, 7> Constantes{};
    std::array<float, 256> CampoAM{};
    std::array<float, 256> DistorsionAM{};
    std::array<float, 256> Campo17{};
};

// The tables of the process, as the last loadCalibration left them.
CalibrationTables& calibration();

// Reads every table from ModuleDirectory() + "qm-40.ini"; a missing file,
// key or number gives 0 for that entry.
void loadCalibration();
// The same from a given file, for callers that know the path.
CalibrationTables readCalibration(const std::string& iniPath);

// [comm] testMode (default 0) and the AM over-modulation threshold
// umbralDeSobreModulacion (default 95, kept within 90..100).
struct DriverIniSettings {
    int testMode = 0;
    int umbralDeSobreModulacion = 95;
};
DriverIniSettings readDriverIniSettings(const std::string& iniPath);
int clampOverModulationThreshold(int value);
