#pragma once
// The program's start-up as main runs it, in a working folder of its own:
// the splash, the driver, the top panel's load and the stacking of the
// panels, up to the hand-off of the first tune or the end of the program.
#include "analyzer/main/form_b.h"
#include "analyzer/main/form_wait_load.h"
#include "analyzer/main/module1.h"
#include "analyzer/main/panel_stack.h"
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
        QObject::connect(&panels->formB(), &Form_B::startupRecallRequested, [this] { ++handOffs; });
        splash = new Form_WaitLoad(*panels);
    }

    // Starts as main does and runs the program until the first tune is
    // handed over or the program asked to end.
    void start(int timeoutMs = 5000) {
        makeWindows();
        splash->Form_Load();
        splash->show();
        if (!QTest::qWaitFor([this] { return handOffs > 0 || platform::quitRequested(); }, timeoutMs))
            ADD_FAILURE() << "the start-up neither handed over the first tune nor ended";
    }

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
    int handOffs = 0;

private:
    char previousDir_[4096];
};
