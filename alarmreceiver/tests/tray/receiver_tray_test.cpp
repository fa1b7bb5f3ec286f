// The receiver's tray icon as a tray host sees it: its tip, a click that
// brings the window back, a right click that opens the menu beside the
// pointer, whose About restores and whose Exit does nothing, Minimize that
// hides, Close that takes the icon away, and a tray that comes late.
#include "alarmreceiver/receiver_dialog.h"
#include "alarmreceiver/receiver_window.h"
#include "alarmreceiver/tests/receiver_working_folder.h"
#include "platform/gui/testing/status_notifier_host.h"
#include "platform/testing/scripted_prompts.h"

#include <QCursor>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace platform::gui::testing;

namespace {

class ReceiverTray : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.start());
        frame = std::make_unique<TSDIDecFrame>("Beltower");
        frame->show();
        item = host.nextItem();
        ASSERT_TRUE(item);
    }
    void TearDown() override { frame.reset(); }

    FakeStatusNotifierWatcher host;
    const ReceiverWorkingFolder folder;
    platform::testing::ScriptedPrompts prompts;
    std::unique_ptr<TSDIDecFrame> frame;
    std::optional<QString> item;
};

} // namespace

TEST_F(ReceiverTray, MinimizeHidesToTheIconAndAClickBringsItBack) {
    EXPECT_EQ(trayToolTipTitle(*item), "Beltower");
    ASSERT_TRUE(frame->client()->trayShown());
    frame->findChild<QPushButton*>("102")->click();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(frame->isMinimized());
    ASSERT_TRUE(activateTrayItem(*item));
    EXPECT_TRUE(pumpEventsUntil([&] { return frame->isVisible(); }));
}

TEST_F(ReceiverTray, ARightClickOpensTheMenuWhoseAboutRestoresAndExitDoesNothing) {
    QCursor::setPos(400, 300);
    ASSERT_TRUE(pumpEventsUntil([] { return QCursor::pos() == QPoint(400, 300); }));
    ASSERT_TRUE(contextMenuTrayItem(*item, 400, 300));
    QMenu* menu = frame->client()->trayMenu();
    ASSERT_TRUE(pumpEventsUntil([&] { return menu->isVisible(); }));
    EXPECT_EQ(menu->pos(), QPoint(380, 290));
    const QList<QAction*> entries = menu->actions();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0]->text(), "&About...");
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_EQ(entries[2]->text(), "E&xit\tAlt+F4");
    menu->hide();

    QSignalSpy closed(frame.get(), &TSDIDecFrame::closed);
    frame->hide();
    entries[2]->trigger();
    pumpEventsUntil([] { return false; }, 300);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->client()->trayShown());

    entries[0]->trigger();
    EXPECT_TRUE(pumpEventsUntil([&] { return frame->isVisible(); }));
}

TEST_F(ReceiverTray, CloseTakesTheIconAway) {
    auto* names = QDBusConnection::sessionBus().interface();
    ASSERT_TRUE(names->isServiceRegistered(*item).value());
    QSignalSpy closed(frame.get(), &TSDIDecFrame::closed);
    frame->findChild<QPushButton*>("2")->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(frame->client()->trayShown());
    EXPECT_TRUE(pumpEventsUntil([&] { return !names->isServiceRegistered(*item).value(); }));
}

// A receiver started before the desktop's tray used to get no icon for the
// whole run, and Minimize could then only minimise it.
TEST(ReceiverTrayLate, TheIconComesWithTheTrayAndMinimizeThenHides) {
    const ReceiverWorkingFolder folder;
    platform::testing::ScriptedPrompts prompts;
    {
        TSDIDecFrame frame("Beltower");
        frame.show();
        EXPECT_FALSE(frame.client()->trayShown());
        FakeStatusNotifierWatcher host;
        ASSERT_TRUE(host.start());
        const auto item = host.nextItem();
        ASSERT_TRUE(item);
        EXPECT_EQ(trayToolTipTitle(*item), "Beltower");
        EXPECT_TRUE(frame.client()->trayShown());
        frame.findChild<QPushButton*>("102")->click();
        EXPECT_FALSE(frame.isVisible());
    }
}
