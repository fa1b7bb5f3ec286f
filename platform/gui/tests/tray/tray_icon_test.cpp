// A tray icon as a StatusNotifier host sees it: tip, clicks, menu, removal
// and a host that restarts.
#include "platform/gui/testing/status_notifier_host.h"
#include "platform/gui/tray_icon.h"
#include "platform/windows.h"

#include <QAction>
#include <QDBusConnectionInterface>
#include <QMenu>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using namespace platform::gui;
using namespace platform::gui::testing;

namespace {

struct RecordingWindow : Window {
    struct Call {
        UINT msg;
        WPARAM wParam;
        LPARAM lParam;
    };
    LRESULT windowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        calls.push_back({msg, wParam, lParam});
        return 0;
    }
    std::vector<Call> calls;
};

QIcon squareIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::red);
    return QIcon(pixmap);
}

class TrayIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.start());
        callback = RegisterWindowMessage("K7_TRAY_CallbackMessage");
    }

    FakeStatusNotifierWatcher host;
    RecordingWindow window;
    UINT callback = 0;
};

TEST_F(TrayIconTest, HostReadsTheTipCutTo63Characters) {
    TrayIcon icon(window.handle(), 1, callback);
    ASSERT_TRUE(TrayIcon::trayAvailable());
    ASSERT_TRUE(icon.add(squareIcon(), "rostrel"));
    const auto item = host.nextItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(trayToolTipTitle(*item), "rostrel");

    const QString longTip(70, 'x');
    ASSERT_TRUE(icon.modifyTip(longTip));
    EXPECT_EQ(trayToolTipTitle(*item), longTip.left(63));
    EXPECT_EQ(icon.tip(), longTip.left(63));
}

TEST_F(TrayIconTest, ActivationReachesTheWindowAsItsCallbackMessage) {
    TrayIcon icon(window.handle(), 1, callback);
    ASSERT_TRUE(icon.add(squareIcon(), "tip"));
    const auto item = host.nextItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(activateTrayItem(*item));
    ASSERT_TRUE(pumpEventsUntil([&] { return !window.calls.empty(); }));
    ASSERT_EQ(window.calls.size(), 1u);
    EXPECT_EQ(window.calls[0].msg, callback);
    EXPECT_EQ(window.calls[0].wParam, 1u);
    EXPECT_EQ(window.calls[0].lParam, static_cast<LPARAM>(TrayLeftButtonDown));
}

TEST_F(TrayIconTest, HostShowsTheMenuAndItsClickTriggersTheEntry) {
    QMenu menu;
    menu.addAction("&Open...");
    menu.addSeparator();
    QAction* save = menu.addAction("&Save");
    save->setEnabled(false);
    QAction* exit = menu.addAction("E&xit\tAlt+F4");
    int exits = 0;
    QObject::connect(exit, &QAction::triggered, [&] { ++exits; });

    TrayIcon icon(window.handle(), 1, callback);
    ASSERT_TRUE(icon.add(squareIcon(), "tip", &menu));
    const auto item = host.nextItem();
    ASSERT_TRUE(item);
    const auto layout = trayMenuLayout(*item);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->size(), 4u);
    EXPECT_EQ((*layout)[0].label, "_Open...");
    EXPECT_TRUE((*layout)[1].separator);
    EXPECT_EQ((*layout)[2].label, "_Save");
    EXPECT_FALSE((*layout)[2].enabled);
    EXPECT_EQ((*layout)[3].label, "E_xit\tAlt+F4");
    EXPECT_TRUE((*layout)[3].enabled);

    ASSERT_TRUE(clickTrayMenuEntry(*item, (*layout)[3].id));
    EXPECT_TRUE(pumpEventsUntil([&] { return exits == 1; }));
}

TEST_F(TrayIconTest, RemovedIconLeavesTheBus) {
    TrayIcon icon(window.handle(), 1, callback);
    ASSERT_TRUE(icon.add(squareIcon(), "tip"));
    const auto item = host.nextItem();
    ASSERT_TRUE(item);
    auto* names = QDBusConnection::sessionBus().interface();
    EXPECT_TRUE(names->isServiceRegistered(*item).value());
    EXPECT_TRUE(icon.remove());
    EXPECT_FALSE(icon.shown());
    EXPECT_TRUE(pumpEventsUntil([&] { return !names->isServiceRegistered(*item).value(); }));
    EXPECT_FALSE(icon.remove());
    EXPECT_FALSE(icon.modifyTip("late"));
}

TEST_F(TrayIconTest, RestartedHostGetsTheIconAgain) {
    TrayIcon icon(window.handle(), 1, callback);
    ASSERT_TRUE(icon.add(squareIcon(), "again"));
    ASSERT_TRUE(host.nextItem());
    ASSERT_TRUE(host.start());
    const auto item = host.nextItem();
    ASSERT_TRUE(item);
    EXPECT_EQ(trayToolTipTitle(*item), "again");
}

} // namespace
