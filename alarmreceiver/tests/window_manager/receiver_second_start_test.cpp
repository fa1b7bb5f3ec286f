// The receiver under a real window manager: a second start of the program
// brings the first copy's window back, from its icon or hidden, raised and
// with the keyboard, as the person asked for it.
#include "alarmreceiver/receiver_app.h"
#include "alarmreceiver/receiver_window.h"
#include "alarmreceiver/single_instance.h"
#include "alarmreceiver/tests/receiver_working_folder.h"
#include "platform/gui/testing/window_manager.h"
#include "platform/testing/child_program.h"
#include "platform/testing/pump_until.h"
#include "platform/testing/scripted_prompts.h"

#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::testing::pumpUntil;

TEST(ReceiverUnderAWindowManager, ASecondStartBringsItBackWithTheKeyboard) {
    platform::gui::testing::Openbox openbox;
    ASSERT_TRUE(openbox.running()) << "openbox did not take the display";
    const ReceiverWorkingFolder folder;
    platform::testing::ScriptedPrompts prompts;
    {
        // The first copy, as the program makes it; the test's session bus is the desktop's.
        TKordelApp app;
        app.InitMainWindow();
        TSDIDecFrame* frame = app.GetMainWindow();
        SingleInstance instance;
        ASSERT_TRUE(instance.claim());
        QObject::connect(&instance, &SingleInstance::showRequested, frame, [&app] { app.ShowMainWindow(); });
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
        platform::gui::testing::TypingWindow typing;
        ASSERT_TRUE(typing.exposed());
        const auto frameId = static_cast<xcb_window_t>(frame->winId());
        const xcb_window_t typingId = typing.id();

        // Without a tray on the desktop its own Minimize button minimises it.
        const struct {
            const char* how;
            std::function<void()> away;
        } cases[] = {
            {"minimised by its own button", [&] { frame->findChild<QPushButton*>("102")->click(); }},
            {"minimised by the window manager", [&] { openbox.iconify(frameId); }},
            {"hidden, as to the tray", [&] { frame->hide(); }},
            {"minimised by its own button again", [&] { frame->findChild<QPushButton*>("102")->click(); }},
        };
        for (const auto& [how, away] : cases) {
            SCOPED_TRACE(how);
            openbox.activate(typingId);
            ASSERT_TRUE(pumpUntil([&] { return openbox.inputFocus() == typingId; }));
            away();
            ASSERT_TRUE(pumpUntil([&] { return !openbox.viewable(frameId); }));

            platform::testing::ChildProgram second(BELTOWER_PATH, {},
                                                   QProcessEnvironment::systemEnvironment(), false,
                                                   QString::fromStdString(folder.dir.path()));
            ASSERT_TRUE(second.started());
            // It asks the first copy over the bus and ends: this copy answers meanwhile.
            EXPECT_TRUE(pumpUntil([&] { return !second.running(); }));
            EXPECT_TRUE(second.finish()) << second.err();
            EXPECT_TRUE(pumpUntil([&] {
                return openbox.viewable(frameId) && !frame->isMinimized() && openbox.inputFocus() == frameId;
            })) << "viewable "
                << openbox.viewable(frameId) << ", minimised " << frame->isMinimized()
                << ", the keyboard with " << openbox.inputFocus() << ", the window is " << frameId;
        }
    }
    EXPECT_TRUE(prompts.seen.empty());
}

} // namespace
