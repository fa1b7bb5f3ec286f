// The receiver's tray icon as a tray host sees it: its tip, a click that
// brings the window back, the menu whose About restores and whose Exit does
// nothing, Minimize that hides, and Close that takes the icon away.
#include "alarmreceiver/tkordel_dlg_client.h"
#include "alarmreceiver/tsdi_dec_frame.h"
#include "platform/gui/testing/status_notifier_host.h"
#include "platform/testing/free_udp_port.h"
#include "platform/testing/scripted_prompts.h"
#include "platform/testing/temp_dir.h"

#include <QDBusConnectionInterface>
#include <QDir>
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
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(QString::fromStdString(dir.path()));
        dir.write("rostrel.INI",
                  "[Settings]\r\nport=" + std::to_string(platform::testing::freeUdpPort()) + "\r\n");
        frame = std::make_unique<TSDIDecFrame>("Beltower");
        frame->show();
        item = host.nextItem();
        ASSERT_TRUE(item);
    }
    void TearDown() override {
        frame.reset();
        QDir::setCurrent(previousDir_);
    }

    FakeStatusNotifierWatcher host;
    platform::testing::TempDir dir;
    platform::testing::ScriptedPrompts prompts;
    std::unique_ptr<TSDIDecFrame> frame;
    std::optional<QString> item;

private:
    QString previousDir_;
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

TEST_F(ReceiverTray, MenuAboutRestoresAndExitDoesNothing) {
    const auto layout = trayMenuLayout(*item);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->size(), 3u);
    EXPECT_EQ((*layout)[0].label, "_About...");
    EXPECT_TRUE((*layout)[1].separator);
    EXPECT_EQ((*layout)[2].label, "E_xit\tAlt+F4");

    QSignalSpy closed(frame.get(), &TSDIDecFrame::closed);
    frame->hide();
    ASSERT_TRUE(clickTrayMenuEntry(*item, (*layout)[2].id));
    pumpEventsUntil([] { return false; }, 300);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(frame->client()->trayShown());

    ASSERT_TRUE(clickTrayMenuEntry(*item, (*layout)[0].id));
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
