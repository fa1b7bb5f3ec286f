// The balloon window: its life on the monotonic clock, the keys and clicks
// that close it, its shape and colours, and the limit on open balloons.
#include "alarmreceiver/balloon.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "platform/testing/test_clock.h"

namespace {

// Records the key presses that reach a window.
class KeyRecorder : public QWidget {
public:
    // Text of every key press that reached this window, in order.
    QString typed;

protected:
    void keyPressEvent(QKeyEvent* e) override { typed += e->text(); }
};

// Returns a QPointer so that a test sees it turn null once the balloon deletes itself.
QPointer<TBallonDialog> makeBalloon(QPoint anchor, const QString& text,
                                    const QString& title = "Info Beltower", QWidget* keyTarget = nullptr) {
    auto* b = new TBallonDialog(anchor, text, title, keyTarget);
    b->SetupWindow();
    b->show();
    return b;
}

// Deferred deletes are delivered first, so a balloon that asked for deleteLater is gone and its
// QPointer null before other events run.
void settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

TEST(TBallonDialog, LivesOneSecondAnd70MsACharacterCountedInTicks) {
    // Close to the wrap of the tick count, at a time of day that made the old balloon close at once.
    platform::testing::TestClock clock({2025, 2, 3, 23, 59, 59, 0});
    // 7296 ms before the 32-bit tick count wraps (2^32 is 4294967296), so the fourth tick passes 0
    // and the elapsed time must be taken across the wrap.
    clock.ms = 4'294'960'000u;
    const QPointer<TBallonDialog> b = makeBalloon({720, 770}, QString(40, 'r'));
    // 1000 ms plus 40 characters at 70 ms: 1000 + 2800 = 3800.
    EXPECT_EQ(b->lifetimeMs(), 3800u);
    // Three timer periods stay below 3800 ms and the balloon lives; the fourth reaches it and
    // closes it.
    for (int tick = 1; tick <= 3; ++tick) {
        clock.ms += TBallonDialog::TimerPeriodMs;
        b->EvTimer();
        settle();
        ASSERT_TRUE(b) << "closed at tick " << tick;
        EXPECT_TRUE(b->isVisible());
    }
    clock.ms += TBallonDialog::TimerPeriodMs; // wraps past 0
    b->EvTimer();
    settle();
    EXPECT_TRUE(b.isNull());
}

TEST(TBallonDialog, EscapeAndClicksCloseOtherKeysGoToTheMainWindow) {
    KeyRecorder mainWindow;
    QPointer<TBallonDialog> b = makeBalloon({400, 400}, "Message too long", "Info Beltower", &mainWindow);
    // Ordinary keys are passed on to the key target, whose recorder collects "xy".
    QTest::keyClick(b, Qt::Key_X);
    QTest::keyClick(b, Qt::Key_Y);
    settle();
    EXPECT_EQ(mainWindow.typed, "xy");
    ASSERT_TRUE(b);
    // Escape closes the balloon and is not passed on, so the recorder still holds "xy".
    QTest::keyClick(b, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(mainWindow.typed, "xy");

    // Left and right clicks inside the client area both close a fresh balloon.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        b = makeBalloon({400, 400}, "text");
        QTest::mouseClick(b, button, {}, b->clientRect().center());
        settle();
        EXPECT_TRUE(b.isNull()) << button;
    }
}

TEST(TBallonDialog, IsARoundedBodyAndATailInPaleYellowWithAFramedEdge) {
    const QPointer<TBallonDialog> b = makeBalloon({720, 770}, "Message too long");
    const BalloonGeometry& g = b->geometryOfBalloon();
    ASSERT_EQ(g.quadrant, 4);
    EXPECT_EQ(b->geometry(), QRect(g.position, g.size));
    // 8-pixel margins on each side plus 20 pixels for the tail: 16 wider and 36 higher than the
    // client area.
    EXPECT_EQ(b->clientRect().size(), QSize(g.size.width() - 16, g.size.height() - 36));
    // In quadrant 4 the tail hangs below, so the client area starts right after the top margin.
    EXPECT_EQ(b->clientRect().topLeft(), QPoint(8, 8));

    // The window is shaped by its mask: the rounded corners and the area beside the tail are cut
    // out.
    const QRegion mask = b->mask();
    const QPoint apex = g.apex();
    EXPECT_TRUE(mask.contains(apex + QPoint(-3, -5)));           // inside the tail near its tip
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));                   // cut off by the rounded corner
    EXPECT_FALSE(mask.contains(QPoint(1, g.size.height() - 2))); // beside the tail, below the body
    EXPECT_TRUE(mask.contains(QPoint(g.size.width() / 2, 1)));   // the body's straight top edge

    const QImage image = b->grab().toImage();
    const int midX = g.size.width() / 2;
    // Along the top edge: a black outer pixel, then a light highlight; along the right edge, a
    // black pixel, then a darker shadow.
    EXPECT_EQ(image.pixelColor(midX, 0), QColor(0, 0, 0));       // the 1-pixel edge
    EXPECT_EQ(image.pixelColor(midX, 1), QColor(255, 255, 244)); // highlight inside it
    EXPECT_EQ(image.pixelColor(g.size.width() - 1, g.size.height() / 2), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(g.size.width() - 2, g.size.height() / 2), QColor(170, 170, 148)); // shadow
    EXPECT_EQ(image.pixelColor(b->clientRect().bottomRight()), TBallonDialog::BackgroundColor);
    b->close();
    settle();
}

TEST(TBallonDialog, WithoutTitleTheContentIsTheTextAndTheGap) {
    const QPointer<TBallonDialog> titled = makeBalloon({100, 100}, "text", "Info Beltower");
    const QPointer<TBallonDialog> bare = makeBalloon({100, 100}, "text", "");
    const QRect textRect =
        QFontMetrics(bare->font()).boundingRect(QRect(0, 0, 400, 800), Qt::TextWordWrap, "text");
    // Without a title the client height is the wrapped text height plus an 8-pixel gap.
    EXPECT_EQ(bare->clientRect().height(), textRect.height() + 8);
    EXPECT_LT(bare->clientRect().height(), titled->clientRect().height());
    EXPECT_EQ(bare->geometryOfBalloon().quadrant, 1);
    // In quadrant 1 the tail sits on top, so 20 for the tail plus 8 for the margin gives 28.
    EXPECT_EQ(bare->clientRect().top(), 28); // below the tail
    titled->close();
    bare->close();
    settle();
}

TEST(TBallonDialog, WrapsALongTextAtHalfTheScreen) {
    const QPointer<TBallonDialog> b = makeBalloon({720, 770}, QString("word ").repeated(50).trimmed());
    const int half = QGuiApplication::primaryScreen()->geometry().width() / 2;
    // Fifty words are wrapped within half the primary screen's width and need more than three
    // lines.
    EXPECT_LE(b->clientRect().width(), half);
    EXPECT_GT(b->clientRect().height(), 3 * QFontMetrics(b->font()).height());
    b->close();
    settle();
}

TEST(ShowBalloon, KeepsAtMostThreeClosingTheOldest) {
    QPointer<TBallonDialog> shown[5];
    // Each call beyond the third closes the oldest open balloon, so the first two are gone.
    for (int i = 0; i < 5; ++i)
        shown[i] = ShowBalloon({720, 770}, QString("reason %1").arg(i), "Info Beltower");
    settle();
    EXPECT_TRUE(shown[0].isNull());
    EXPECT_TRUE(shown[1].isNull());
    for (int i = 2; i < 5; ++i) {
        ASSERT_TRUE(shown[i]) << i;
        EXPECT_TRUE(shown[i]->isVisible()) << i;
        shown[i]->close();
    }
    settle();
}
