/*
 * Gives each test a panel in a fresh temporary folder. SetUp makes that folder current, so the
 * panel reads and writes its settings file there. open() builds and shows the frame, and control()
 * finds widgets by the decimal form of their template id. TearDown destroys the frame before
 * restoring the previous directory; files() lists the folder so tests can see what was written.
 */
#pragma once
// A panel in a folder of its own, made as the program makes it, with its
// boxes recorded; controls are found by their template ids.
#include "alertpanel/alert_panel_dialog.h"
#include "alertpanel/alert_panel_window.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"

#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
    }
    void TearDown() override {
        // The frame is destroyed while the test folder is still current, before the directory is
        // switched back.
        frame.reset();
        QDir::setCurrent(previous_);
    }

    TSDIDecFrame& open() {
        frame = std::make_unique<TSDIDecFrame>("Rostrel");
        frame->show();
        return *frame;
    }
    TRostrelDlgClient& dialog() { return *frame->client(); }

    template <class Control = QLineEdit> Control* control(int id) {
        auto* c = frame->findChild<Control*>(QString::number(id));
        // A missing id records a failure naming the id instead of ending the test.
        EXPECT_NE(c, nullptr) << id;
        return c;
    }
    QString textOf(int id) { return control<QLineEdit>(id)->text(); }

    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.insert(e.path().filename().string());
        return names;
    }

    platform::testing::TempDir dir;
    // This records each message box as it is shown; tests read its seen list for text and caption.
    platform::testing::ScriptedPrompts prompts;
    std::unique_ptr<TSDIDecFrame> frame;

private:
    QString previous_;
};
