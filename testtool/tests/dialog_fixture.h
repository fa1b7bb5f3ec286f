#pragma once
// The test dialog with the real driver against the simulated unit, in a
// working folder of its own that also holds the driver's serial.ini and
// qm-40.ini.
#include "driver/module_state.h"
#include "driver/qm40.h"
#include "driver/util.h"
#include "platform/testing/pump_until.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"
#include "testtool/qm40test_dlg_client.h"
#include "unitsim/testing/calibration_ini.h"
#include "unitsim/testing/sim_process.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        driverState() = DriverState{};
        ASSERT_NE(getcwd(previousDir_, sizeof previousDir_), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        SetModuleDirectory(dir.path() + "/");
        dir.write("qm-40.ini", unitsim::testing::calibrationIni());
    }

    void TearDown() override {
        dialog.reset();
        EXPECT_EQ(chdir(previousDir_), 0);
    }

    // Starts the unit with these options and points COM2 at it.
    // It streams from power-up, so the driver's start-up finds the tuner mode at once.
    void startUnit(std::vector<std::string> options, const std::string& more = "") {
        options.insert(options.begin(), {"--power-up-stream", "fm"});
        unit = std::make_unique<unitsim::testing::SimProcess>(std::move(options));
        ASSERT_TRUE(unit->started());
        dir.write("serial.ini",
                  "[comm]\r\nstopBytes=10\r\n[devices]\r\nCOM2=" + unit->devicePath() + "\r\n" + more);
    }

    QM40testDlgClient& openDialog() {
        dialog = std::make_unique<QM40testDlgClient>();
        dialog->show();
        dialog->SetupWindow();
        return *dialog;
    }

    void click(int id) { dialog->control<QAbstractButton>(id)->click(); }
    std::string text(int id) const {
        if (auto* edit = dialog->control<QLineEdit>(id))
            return edit->text().toStdString();
        return dialog->control<QLabel>(id)->text().toStdString();
    }
    void setText(int id, const char* value) { dialog->control<QLineEdit>(id)->setText(value); }

    bool waitFor(const std::function<bool()>& condition, std::uint32_t ms = 5000) {
        return platform::testing::pumpUntil(condition, ms);
    }

    bool prompted(const std::string& textOfBox, const std::string& caption) const {
        for (const auto& p : prompts.seen)
            if (p.text == textOfBox && p.caption == caption)
                return true;
        return false;
    }

    // msg.txt as written so far (the dialog's stream is flushed first).
    std::string messageLog() {
        if (dialog && dialog->driver() && dialog->driver()->log)
            std::fflush(dialog->driver()->log);
        return dir.read("msg.txt");
    }

    platform::testing::TempDir dir;
    platform::testing::ScriptedPrompts prompts;
    std::unique_ptr<unitsim::testing::SimProcess> unit;
    std::unique_ptr<QM40testDlgClient> dialog;

private:
    char previousDir_[4096]{};
};
