// The receiver under a real window manager while its set-up waits on a box
// (its port taken, no window made yet): a second start of the program brings
// the box back, from its icon or from behind a window in use, with the
// keyboard. A program of its own: one window manager per test process.
#include "alarmreceiver/tests/receiver_working_folder.h"
#include "platform/gui/testing/window_manager.h"
#include "platform/testing/child_program.h"
#include "platform/testing/pump_until.h"

#include <QProcessEnvironment>
#include <QTest>
#include <QUdpSocket>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::testing::ChildProgram;
using platform::testing::pumpUntil;

TEST(ReceiverUnderAWindowManager, ASecondStartDuringTheSetUpsBoxBringsTheBoxBack) {
    platform::gui::testing::Openbox openbox;
    ASSERT_TRUE(openbox.running()) << "openbox did not take the display";
    const ReceiverWorkingFolder folder;
    QUdpSocket taker;
    ASSERT_TRUE(taker.bind(QHostAddress::AnyIPv4, folder.port));
    // Both copies on the test's display and session bus, the first's box a real one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_LOGGING_RULES", "beltower.events.info=true;qm40.prompts.info=true");
    const QString dir = QString::fromStdString(folder.dir.path());
    ChildProgram first(BELTOWER_PATH, {}, env, true, dir);
    ASSERT_TRUE(first.waitFor("asking: \"Error\"")) << first.out();
    xcb_window_t box = XCB_NONE;
    ASSERT_TRUE(pumpUntil([&] {
        box = openbox.windowTitled("Error");
        return box != XCB_NONE && openbox.viewable(box);
    })) << "no box titled Error on the screen";

    platform::gui::testing::TypingWindow typing;
    ASSERT_TRUE(typing.exposed());
    const xcb_window_t typingId = typing.id();

    for (const bool minimised : {false, true, false}) {
        SCOPED_TRACE(minimised ? "minimised by the window manager" : "behind a window that has the keyboard");
        openbox.activate(typingId);
        ASSERT_TRUE(pumpUntil([&] { return openbox.inputFocus() == typingId; }));
        if (minimised) {
            openbox.iconify(box);
            ASSERT_TRUE(pumpUntil([&] { return !openbox.viewable(box) && openbox.iconic(box); }));
        }

        ChildProgram second(BELTOWER_PATH, {}, env, true, dir);
        ASSERT_TRUE(second.started());
        EXPECT_TRUE(second.finish()) << second.out();
        EXPECT_TRUE(pumpUntil([&] {
            return openbox.viewable(box) && !openbox.iconic(box) && openbox.inputFocus() == box;
        })) << "viewable "
            << openbox.viewable(box) << ", minimised " << openbox.iconic(box) << ", the keyboard with "
            << openbox.inputFocus() << ", the box is " << box;
    }
    // Still at its set-up: the box is what was shown.
    EXPECT_EQ(first.out().find("ready"), std::string::npos) << first.out();
}

} // namespace
