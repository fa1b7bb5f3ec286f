// Which of the analyzer's files the random-order runs read back: the
// station files by the names the program and its driver give them, the
// sessions in "Logs", and no other file.
#include "analyzer/main/stored_results.h"
#include "analyzer/tools/tests/random_order/sondrel_files.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(SondrelFiles, EveryStationAndSessionFileIsReadBackAndNoOther) {
    const struct {
        std::string name;
        bool taken;
    } cases[] = {
        {"0985.dat", true},
        {"0981.5.dat", true},
        {"A0530.dat", true},
        {retune::frequencyFileName(985, ".res"), true},
        {retune::frequencyFileName(981.5, ".res"), true},
        {retune::frequencyFileName(1015, ".spc"), true},
        {retune::frequencyFileName(981.5, ".spc"), true},
        {"Logs/Test.3Ds", true},
        {"Logs/Sin Nombre.spc", true},
        {"985.res", false},
        {"09855.spc", false},
        {"0985.res.bak", false},
        {"band.spc", false},
        {"Test.3Ds", false},
        {".tmp.4242.Ab12Cd", false},
        {"Logs/0985.dat", false},
        {"Logs/.tmp.4242.Ab12Cd", false},
    };
    for (const auto& c : cases) {
        platform::testing::TempDir dir;
        std::filesystem::create_directory(dir.file("Logs"));
        // No rule reads this as whole.
        dir.write(c.name, "x");
        const std::string broken = brokenSondrelFile(dir.path());
        EXPECT_EQ(broken.empty(), !c.taken) << c.name << ": " << broken;
        const std::string shown = c.name.substr(c.name.find('/') + 1);
        if (c.taken && !broken.empty()) {
            EXPECT_NE(broken.find('"' + shown + '"'), std::string::npos) << broken;
        }
    }
}

} // namespace
