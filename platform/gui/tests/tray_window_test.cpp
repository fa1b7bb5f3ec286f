// What a click on a tray icon asks of its window, and a minimised or hidden
// window restored: by the person, active; by an alert, leaving the keyboard
// with the window in use.
#include "platform/gui/tray_window.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace platform::gui;

TEST(TrayWindow, OnlyClicksAndTheRightButtonAskAnythingOfTheWindow) {
    const struct {
        platform::UINT mouseMessage;
        TrayRequest request;
    } cases[] = {
        {TrayLeftButtonDown, TrayRequest::Restore}, {TrayLeftDoubleClick, TrayRequest::Restore},
        {TrayRightButtonDown, TrayRequest::Menu},   {TrayMouseMove, TrayRequest::None},
        {TrayMiddleButtonDown, TrayRequest::None},  {0x202, TrayRequest::None}, // left button up
    };
    for (const auto& c : cases)
        EXPECT_EQ(trayRequest(c.mouseMessage), c.request) << std::hex << c.mouseMessage;
}

TEST(TrayWindow, RestoreShowsAMinimisedOrHiddenWindowNormal) {
    for (const RestoreBy by : {RestoreBy::Person, RestoreBy::Alert}) {
        QWidget window;
        window.showMinimized();
        restoreWindow(&window, by);
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isMinimized());

        window.hide();
        restoreWindow(&window, by);
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isMinimized());
    }
}

// Someone typing in another window goes on typing there when an alert
// brings the window back; a click on the tray icon gives it the keyboard.
TEST(TrayWindow, OnlyThePersonsRestoreActivatesTheWindow) {
    QWidget typing;
    typing.show();
    QWidget window;
    leaveKeyboardWhenShown(&window);
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    window.show();
    typing.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&typing));

    restoreWindow(&window, RestoreBy::Alert);
    // The offscreen platform activates a window asked to at once; give it the time a desktop takes.
    QTest::qWait(100);
    EXPECT_EQ(QApplication::activeWindow(), &typing);

    restoreWindow(&window, RestoreBy::Person);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

} // namespace
