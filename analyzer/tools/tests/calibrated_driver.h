#pragma once
// A copy of the real driver library with the simulated unit's calibration
// beside it, for the tools' tests against the unit. The program binds its
// driver library once and keeps it for the life of the process, so the copy
// is made once too and outlives every case: a copy per case would leave the
// second case bound to the first case's removed folder.
#include "platform/testing/temp_dir.h"
#include "unitsim/testing/calibration_ini.h"

#include <stdlib.h>

#include <filesystem>

#ifndef REAL_DRIVER_PATH
#error "the tests are built with the path of the real driver library"
#endif

// The copy's folder, where the driver also reads the [comm] section of its
// serial.ini; QM40_DRIVER names the copy.
inline const platform::testing::TempDir& useCalibratedDriver() {
    static const platform::testing::TempDir folder;
    static const bool copied = [] {
        folder.write("qm-40.ini", unitsim::testing::calibrationIni());
        std::filesystem::copy_file(REAL_DRIVER_PATH, folder.file("libqm-40.so"));
        return true;
    }();
    (void)copied;
    setenv("QM40_DRIVER", folder.file("libqm-40.so").c_str(), 1);
    return folder;
}
