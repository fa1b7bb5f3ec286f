#pragma once
// The program's start-up as main runs it, in a working folder of its own:
// the splash, the driver, the top panel's load and the stacking of the
// panels, up to the first tune or the end of the program.
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/splash_window.h"
#include "analyzer/main/tuning_panel.h"
#include "platform/pump.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

// The text of "virtual.dat" with the given slots: a 16-character slot of a
// blank, the 9-character name and a blank, and the 5-character frequency
// field; every other slot blank.
inline std::string virtualDat(const std::map<int, std::pair<std::string, std::string>>& filled) {
    std::string block(300, ' ');
    for (const auto& [n, slot] : filled) {
        block.replace(static_cast<std::size_t>(16 * n + 1), 9,
                      (slot.first + std::string(9, ' ')).substr(0, 9));
        block.replace(static_cast<std::size_t>(16 * n + 11), 5,
                      (slot.second + std::string(5, ' ')).substr(0, 5));
    }
    return block;
}

// A working folder whose program finds the unit at `devicePath` as COM2 (the
// driver looks for its port's device in the folder's serial.ini) and starts
// on preset 5, "RADIO UNO" on 98.1 MHz.
inline void writeUnitFolder(const platform::testing::TempDir& dir, const std::string& devicePath) {
    dir.write("serial.ini", "[devices]\r\nCOM2=" + devicePath + "\r\n");
    dir.write("qm-40.dat", "5\r\n0\r\n0\r\n1\r\n0\r\n1\r\n0\r\n0\r\n");
    dir.write("virtual.dat", virtualDat({{5, {"RADIO UNO", "981"}}}));
}

class StartupFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(previousDir_, sizeof previousDir_), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        Module1 = Module1State{};
        platform::clearQuitRequest();
        QLocale::setDefault(QLocale("es_ES"));
    }

    void TearDown() override {
        delete splash.data();
        panels.reset();
        if (platform::quitRequested()) {
            // After a quit Qt ends every event loop at once until its main
            // loop has run; run it once so later dialogs of this process work.
            QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
        }
        platform::clearQuitRequest();
        QLocale::setDefault(QLocale::c());
        EXPECT_EQ(chdir(previousDir_), 0);
    }

    void makeWindows() {
        panels = std::make_unique<PanelStack>();
        splash = new Form_WaitLoad(*panels);
    }

    // Starts as main does and runs the program until the first tune is
    // done or the program asked to end. A sanitized build on a busy
    // machine can take several seconds for it.
    void start(int timeoutMs = 20000) {
        makeWindows();
        splash->Form_Load();
        splash->show();
        if (!QTest::qWaitFor([this] { return firstTuneDone() || platform::quitRequested(); }, timeoutMs))
            ADD_FAILURE() << "the start-up neither tuned nor ended";
    }

    bool firstTuneDone() const { return panels && panels->formB().FirstTuneDone == 1; }

    // Every file of the working folder with its contents.
    std::map<std::string, std::string> files() const {
        std::map<std::string, std::string> all;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            all[e.path().filename().string()] = dir.read(e.path().filename().string());
        return all;
    }

    platform::testing::TempDir dir;
    platform::testing::ScriptedPrompts prompts;
    std::unique_ptr<PanelStack> panels;
    QPointer<Form_WaitLoad> splash;

private:
    char previousDir_[4096];
};
