#pragma once
// The qm-40.ini a driver needs to read the simulated unit's levels as meant:
// its field codes are twice the level in dBuV.
#include <string>

namespace unitsim::testing {

inline std::string calibrationIni() {
    std::string ini = "[comm]\r\ntestMode=0\r\n";
    for (const char* table : {"Campo", "Campo17", "CampoAM"}) {
        ini += std::string("[") + table + "]\r\n";
        for (int i = 0; i < 256; ++i)
            ini += std::to_string(i) + "=" + std::to_string(i / 2.0) + "\r\n";
    }
    return ini;
}

} // namespace unitsim::testing
