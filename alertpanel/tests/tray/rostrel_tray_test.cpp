// The panel's tray icon as a desktop's tray host sees it.
#include "platform/gui/testing/status_notifier_host.h"
#include "platform/testing/child_program.h"
#include "platform/testing/temp_dir.h"

#include <QCursor>

#include <gtest/gtest.h>

namespace {

using namespace platform::gui::testing;
using platform::testing::ChildProgram;
using platform::testing::TempDir;

QProcessEnvironment panelEnvironment() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_LOGGING_RULES", "rostrel.alert.info=true");
    return env;
}

TEST(RostrelTray, IconTipMenuAndClicks) {
    FakeStatusNotifierWatcher host;
    ASSERT_TRUE(host.start());
    TempDir folder;
    ChildProgram panel(ROSTREL_PATH, {}, panelEnvironment(), true, QString::fromStdString(folder.path()));
    const auto item = host.nextItem();
    ASSERT_TRUE(item) << panel.out();
    EXPECT_EQ(trayToolTipTitle(*item), "rostrel");

    // The panel opens its menu itself, beside the pointer of the display it shares with the test.
    QCursor::setPos(400, 300);
    ASSERT_TRUE(pumpEventsUntil([] { return QCursor::pos() == QPoint(400, 300); }));
    ASSERT_TRUE(contextMenuTrayItem(*item, 400, 300));
    EXPECT_TRUE(panel.waitFor("tray menu at 380,290")) << panel.out();

    ASSERT_TRUE(activateTrayItem(*item));
    EXPECT_TRUE(panel.waitFor("restore")) << panel.out();

    // A tray host that restarts gets the icon again.
    ASSERT_TRUE(host.start());
    const auto again = host.nextItem();
    ASSERT_TRUE(again) << panel.out();
    EXPECT_EQ(trayToolTipTitle(*again), "rostrel");

    // A second panel shows an icon of its own.
    TempDir secondFolder;
    ChildProgram second(ROSTREL_PATH, {}, panelEnvironment(), true,
                        QString::fromStdString(secondFolder.path()));
    const auto secondItem = host.nextItem();
    ASSERT_TRUE(secondItem) << second.out();
    EXPECT_NE(*secondItem, *again);
    EXPECT_EQ(trayToolTipTitle(*secondItem), "rostrel");
}

// A panel started before the desktop's tray used to stay on the taskbar
// without an icon for the whole run.
TEST(RostrelTray, APanelStartedBeforeTheTrayGetsItsIconWhenTheTrayComes) {
    TempDir folder;
    ChildProgram panel(ROSTREL_PATH, {}, panelEnvironment(), true, QString::fromStdString(folder.path()));
    ASSERT_TRUE(panel.waitFor("started")) << panel.out();
    FakeStatusNotifierWatcher host;
    ASSERT_TRUE(host.start());
    const auto item = host.nextItem();
    ASSERT_TRUE(item) << panel.out();
    EXPECT_EQ(trayToolTipTitle(*item), "rostrel");
}

} // namespace
