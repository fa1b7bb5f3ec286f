#pragma once
// The test dialog with the real driver against the simulated unit, in the
// driver tests' working folder that also holds the driver's serial.ini and
// qm-40.ini.
#include "driver/tests/driver_fixture.h"
#include "platform/testing/pump_until.h"
#include "testtool/bench_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class DialogFixture : public DriverFixture {
protected:
    void TearDown() override {
        dialog.reset();
        DriverFixture::TearDown();
    }

    // The unit streams from power-up, so the driver's start-up finds the tuner mode at once.
    void startStreamingUnit(std::vector<std::string> options) {
        options.insert(options.begin(), {"--power-up-stream", "fm"});
        startUnit(std::move(options));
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

    std::unique_ptr<QM40testDlgClient> dialog;
};
