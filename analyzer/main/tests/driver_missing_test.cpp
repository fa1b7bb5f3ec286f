// A start without the driver library: the first driver call shows the
// system's error text and ends the program with a nonzero exit code.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/tests/startup_fixture.h"

#include <stdlib.h>

#include <gtest/gtest.h>

using MissingDriver = StartupFixture;

TEST_F(MissingDriver, FirstCallShowsTheSystemsTextAndEndsTheProgram) {
    // The box goes to the stderr sink in the dying child, where the test reads it.
    platform::setPromptSink(nullptr);
    EXPECT_EXIT(
        {
            setenv("QM40_DRIVER", "/nonexistent/qm/libqm-40.so", 1);
            start();
        },
        ::testing::ExitedWithCode(DriverMissingExitCode),
        "\\[Sondrel\\] /nonexistent/qm/libqm-40.so: cannot open shared object file");
}
