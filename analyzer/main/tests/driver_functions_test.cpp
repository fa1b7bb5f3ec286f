// Binding the driver by name: what passes through each function, when a
// missing library or function is found, and that nothing is looked up twice.
#include "analyzer/main/driver_functions.h"
#include "analyzer/main/tests/fake_driver_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The failure callback stays silent through construction; the first resolve must return nullptr
// and deliver exactly one message that carries both the path and the system's own error text.
TEST(DriverBinding, MissingLibraryIsReportedAtTheFirstCallWithTheSystemsText) {
    std::vector<std::string> failures;
    DriverBinding binding("/nonexistent/libqm-40.so", [&](const std::string& e) { failures.push_back(e); });
    EXPECT_TRUE(failures.empty());

    EXPECT_EQ(binding.resolve("QM_Init"), nullptr);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("/nonexistent/libqm-40.so"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("No such file or directory"), std::string::npos) << failures[0];
}

// Here the library loads, so a failure can only come from a function: the name that exists
// resolves cleanly, and the missing name is reported only when it is itself asked for.
TEST(DriverBinding, MissingFunctionIsReportedAtItsOwnFirstCall) {
    std::vector<std::string> failures;
    DriverBinding binding(FAKE_DRIVER_PATH, [&](const std::string& e) { failures.push_back(e); });

    void* init = binding.resolve("QM_Init");
    EXPECT_NE(init, nullptr);
    // A second resolve of the same name must give back the very same address and add no failure.
    EXPECT_EQ(binding.resolve("QM_Init"), init);
    EXPECT_TRUE(failures.empty());

    EXPECT_EQ(binding.resolve("QM_NoSuchFunction"), nullptr);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("QM_NoSuchFunction"), std::string::npos) << failures[0];
}

TEST(DriverBinding, LibraryComesFromTheEnvironmentOrTheSystemSearch) {
    // The overwrite flag of 1 replaces any value an earlier test left behind.
    setenv("QM40_DRIVER", "/opt/qm/libqm-40.so", 1);
    EXPECT_EQ(driverLibraryName(), "/opt/qm/libqm-40.so");
    unsetenv("QM40_DRIVER");
    // With the variable gone, the bare file name is expected, so the system loader's own search
    // decides where the library comes from.
    EXPECT_EQ(driverLibraryName(), "libqm-40.so");
}

// The fixture's FakeDriver points QM40_DRIVER at the fake library and resets its script, so each
// test's Declares calls land on a clean fake.
class DeclaresTest : public ::testing::Test {
protected:
    FakeDriver fake;
};

TEST_F(DeclaresTest, ArgumentsPassByValueAndResultsComeBack) {
    fake.setResult("QM_Normal", 8);
    fake.setResult("QM_Super", 4);
    fake.setResult("QM_TramaEspectroRecibida", 1);
    fake.setLevel(61.5f);

    EXPECT_EQ(Declares::QM_Normal(981.5f, 1, 0, 1, 1), 8);
    Declares::QM_setSintoMode(0);
    // QM_Reset has no scripted result, so the fake's default of 0 comes back.
    EXPECT_EQ(Declares::QM_Reset(2), 0);
    EXPECT_EQ(Declares::QM_StartEspectro(875, 1080, 100), 0);
    float level = 0;
    // The level arrives through the pointer from setLevel, while the log records only the
    // frequency argument.
    EXPECT_EQ(Declares::QM_Super(1001, &level), 4);
    EXPECT_FLOAT_EQ(level, 61.5f);
    EXPECT_EQ(Declares::QM_TramaEspectroRecibida(), 1);
    EXPECT_EQ(Declares::QM_Parar(), 0);

    // Floats are logged with up to nine significant digits, so 981.5 appears as "981.5".
    EXPECT_EQ(fake.calls(),
              (std::vector<std::string>{"QM_Normal(981.5, 1, 0, 1, 1)", "QM_setSintoMode(0)", "QM_Reset(2)",
                                        "QM_StartEspectro(875, 1080, 100)", "QM_Super(1001)",
                                        "QM_TramaEspectroRecibida()", "QM_Parar()"}));
}

// The values run 1.5, 3.0, … 24.0 and the points run -3, 97, 197, … 1497, so a swapped or shifted
// slot would show.
TEST_F(DeclaresTest, OutputsFillTheCallersVariablesInOrder) {
    Declares::DataOutputs values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i + 1) * 1.5f;
    fake.setData(values);
    Declares::ResponseOutputs points{};
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = static_cast<std::int32_t>(100 * i) - 3;
    fake.setResponse(points);
    fake.setHardwareVersion(1.7f);

    Declares::DataOutputs data{};
    // Each of the sixteen outputs must land in its own array element, in the order given.
    Declares::QM_Data(data);
    EXPECT_EQ(data, values);
    Declares::ResponseOutputs response{};
    Declares::QM_RespFrecuencia(response);
    EXPECT_EQ(response, points);
    float version = 0;
    Declares::QM_getHardwareVersion(&version);
    EXPECT_FLOAT_EQ(version, 1.7f);
}
