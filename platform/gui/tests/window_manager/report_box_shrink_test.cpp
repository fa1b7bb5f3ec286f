// A report box that shrinks, under openbox on a display of the test's own.
// Its own program: openbox is started once a process, as a second one there
// leaves Qt without the frames it gives.
#include "platform/gui/message_box_prompts.h"
#include "platform/gui/testing/window_manager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

// A box that shrinks stayed where the larger size it was placed by had put
// it. A later failure with a shorter text than the one before shrinks a box:
// over the alarm receiver, "2 more failures" fitting on the line where "One
// more failure" took two left "Send Failed" 14 rows higher than its size
// needed, covering that much more of the receiver. A box laid out smaller
// after it opened (the desktop's font shrank) did the same. It stands where
// its final size puts it, as a box of that size from the start would; with
// room where it stands, or moved since by the person, it stays there.
TEST(ReportBoxFrame, ABoxThatShrinksStandsWhereItsFinalSizePutsIt) {
    platform::gui::testing::Openbox openbox;
    ASSERT_TRUE(openbox.running()) << "openbox did not take the display";
    // A window of the program framed already, as the programs have, which
    // gives a box its frame before openbox frames the box.
    QWidget main;
    main.setFixedSize(300, 200);
    main.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main.windowHandle()->frameMargins().isNull(); }, 5000));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QFont font = QApplication::font();
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() * 1.5);
    const auto keepFont = qScopeGuard([&] { QApplication::setFont(font); });
    const struct {
        const char* what;
        // A window over all but a band at the bottom too low for a box: a box
        // covers the least of it at the bottom of the screen.
        bool overAWindow;
        // Opened under a larger font and shrunk by the usual one, or grown
        // by a failure and shrunk by the next.
        bool byFont;
        // Moved up, as by the person, before it shrinks.
        bool movedByHand;
    } cases[] = {
        {"a shorter text, over a window", true, false, false},
        {"a shorter text, with room", false, false, false},
        {"a smaller font after it opened, over a window", true, true, false},
        {"a shorter text, over a window, moved by the person", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::gui::MessageBoxPrompts prompts;
        prompts.keepReportsClearOf([&] {
            return c.overAWindow ? std::vector<QRect>{screen.adjusted(0, 0, 0, -20)} : std::vector<QRect>{};
        });
        if (c.byFont)
            QApplication::setFont(larger);
        platform::ReportFailure("datagram", "first", "Error");
        QMessageBox* box = prompts.reportBox("datagram");
        ASSERT_NE(box, nullptr);
        // The frame as the window system has it: Qt's own can lag behind.
        const auto frameOf = [&] {
            return box->geometry().marginsAdded(box->windowHandle()->frameMargins());
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return !box->windowHandle()->frameMargins().isNull(); }, 5000));
        QTest::qWait(300);
        const QRect opened = frameOf();
        if (!c.byFont) {
            platform::ReportFailure("datagram", "second\nover\nfour\nlines", "Error");
            QTest::qWait(300);
        }
        const QRect grown = frameOf();
        if (c.movedByHand) {
            box->setGeometry(box->geometry().translated(0, -300));
            ASSERT_TRUE(QTest::qWaitFor([&] { return frameOf().top() < grown.top(); }, 5000));
            QTest::qWait(300);
        }
        const QRect before = frameOf();
        if (c.byFont)
            QApplication::setFont(font);
        else
            platform::ReportFailure("datagram", "third", "Error");
        ASSERT_TRUE(QTest::qWaitFor([&] { return frameOf().height() < grown.height(); }, 2000))
            << "the box kept its size";
        QTest::qWait(300);
        const QRect shrunk = frameOf();

        ASSERT_TRUE(screen.contains(grown));
        if (c.movedByHand) {
            EXPECT_EQ(shrunk.topLeft(), before.topLeft())
                << "moved to " << before.y() << ", shrunk at " << shrunk.y();
        } else if (c.overAWindow) {
            ASSERT_EQ(grown.bottom(), screen.bottom()) << "the larger box did not stand at the bottom";
            EXPECT_EQ(shrunk.bottom(), screen.bottom())
                << "larger " << grown.y() << "+" << grown.height() << ", shrunk " << shrunk.y() << "+"
                << shrunk.height();
            EXPECT_EQ(shrunk.left(), grown.left());
        } else {
            EXPECT_EQ(grown.topLeft(), opened.topLeft());
            EXPECT_EQ(shrunk.topLeft(), opened.topLeft());
        }
    }

    // The person closed the other box, which leaves more room above the window than below it, though
    // no place that is clear: the box that shrinks stays within the room its larger size took, it does
    // not jump across the window, as a box placed again from where it was first wanted did.
    {
        platform::gui::MessageBoxPrompts prompts;
        // A window across the screen's middle and one on its right: one box fits above it, one below.
        const QRect receiver(0, 240, screen.width(), screen.height() - 440);
        const QRect right(520, 0, screen.width() - 520, screen.height());
        prompts.keepReportsClearOf([&] { return std::vector<QRect>{receiver, right}; });
        const auto frameOf = [](const QMessageBox* b) {
            return b->geometry().marginsAdded(b->windowHandle()->frameMargins());
        };
        const std::string wide = "A failure whose first line is wide enough to fill the box's width";
        const std::string lines = "\nover\nmany\nlines\nof\ntext";
        // The alert's box opens above the window, the mail's below it and grows.
        platform::ReportFailure("datagram", wide + lines, "Error");
        platform::ReportFailure("mail", wide + lines, "Send Failed");
        QMessageBox* box = prompts.reportBox("mail");
        QPointer<QMessageBox> other = prompts.reportBox("datagram");
        ASSERT_TRUE(box && other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !other->windowHandle()->frameMargins().isNull(); }, 5000));
        QTest::qWait(300);
        platform::ReportFailure("mail", wide + lines + "\nthat\nmake\nit\ntaller\nthan\nthe\nroom", "Error");
        QTest::qWait(300);
        const QRect grown = frameOf(box);
        ASSERT_GT(grown.top(), receiver.top()) << "the larger box is not the one below";
        ASSERT_GT(grown.height(), screen.bottom() - receiver.bottom()) << "the larger box has room below";
        other->accept();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !other; }, 5000));
        platform::ReportFailure("mail", wide + "\nover\nsome\nlines", "Send Failed");
        ASSERT_TRUE(QTest::qWaitFor([&] { return frameOf(box).height() < grown.height(); }, 2000));
        QTest::qWait(300);
        const QRect shrunk = frameOf(box);
        EXPECT_TRUE(grown.contains(shrunk)) << "larger " << grown.y() << "+" << grown.height() << ", shrunk "
                                            << shrunk.y() << "+" << shrunk.height();
    }
}
