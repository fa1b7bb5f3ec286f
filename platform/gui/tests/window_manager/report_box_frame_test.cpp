// Report boxes under openbox, on a display of the test's own: the frames a
// real window manager gives them, not the offscreen model's.
#include "platform/gui/message_box_prompts.h"
#include "platform/gui/report_box_place.h"
#include "platform/gui/testing/window_manager.h"

#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

// Failures in a burst open and grow a box before openbox has framed it, and
// the frame is then guessed from the program's main window. That window is
// resizable: openbox adds a grip along its bottom that a box's frame lacks,
// and the box was placed by a height that much larger than its frame, so the
// next box opened that much lower.
TEST(ReportBoxFrame, ABoxGrownBeforeItIsFramedIsPlacedByTheFrameItGets) {
    platform::gui::testing::Openbox openbox;
    ASSERT_TRUE(openbox.running()) << "openbox did not take the display";
    QWidget main;
    main.resize(600, 400);
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.windowHandle()->frameMargins().isNull(); }, 5000));
    const QMargins mainFrame = main.windowHandle()->frameMargins();
    ASSERT_GT(mainFrame.bottom(), mainFrame.left())
        << "no grip along the bottom of a resizable window's frame";

    platform::gui::MessageBoxPrompts prompts;
    platform::ReportFailure("datagram", "first", "Error");
    platform::ReportFailure("datagram", "and again", "Error");
    platform::ReportFailure("mail", "second", "Send Failed");
    QMessageBox* first = prompts.reportBox("datagram");
    QMessageBox* second = prompts.reportBox("mail");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto frameOf = [](const QMessageBox* box) { return box->frameGeometry(); };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !first->windowHandle()->frameMargins().isNull() &&
                   !second->windowHandle()->frameMargins().isNull() &&
                   frameOf(second).top() > frameOf(first).top();
        },
        5000));
    QTest::qWait(300);
    // A cascade step right of the first, and as near below as leaves it whole.
    EXPECT_EQ(frameOf(second).topLeft(),
              frameOf(first).bottomLeft() + QPoint(platform::gui::ReportCascadeStep, 1))
        << "first " << frameOf(first).y() << "+" << frameOf(first).height() << ", second at "
        << frameOf(second).y();
}
