// The prompt sink of the programs: a modal QMessageBox, answered here from a timer.
#include "platform/gui/message_box_prompts.h"
#include "platform/gui/report_box_place.h"
#include "platform/testing/captions_fit.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Presses `answer` on the next message box that opens, after noting what it shows.
void answerNextBox(QMessageBox::StandardButton answer, SeenBox& seen) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.buttons = box->standardButtons();
        if (box->defaultButton())
            seen.defaultButton = box->standardButton(box->defaultButton());
        box->button(answer)->click();
        poll->deleteLater();
    });
    poll->start(10);
}

} // namespace

TEST(MessageBoxPrompts, ShowsTextCaptionAndButtonsAndReturnsTheAnswer) {
    platform::gui::MessageBoxPrompts prompts;
    SeenBox seen;
    answerNextBox(QMessageBox::No, seen);

    const int answer = platform::MessageBox("Hang up?", "Modem", platform::Buttons::YesNo, platform::IDYES);

    EXPECT_EQ(answer, platform::IDNO);
    EXPECT_EQ(seen.title, "Modem");
    EXPECT_EQ(seen.text, "Hang up?");
    EXPECT_EQ(seen.buttons, QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(seen.defaultButton, QMessageBox::Yes);
}

// A handler run while the box waits closes the window the box stands over:
// the box goes with it, and the question counts as closed without a button.
TEST(MessageBoxPrompts, TheWindowUnderTheBoxGoingWhileItWaitsEndsTheQuestion) {
    platform::gui::MessageBoxPrompts prompts;
    auto* window = new QWidget;
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    bool boxOverWindow = false;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        boxOverWindow = box && box->parentWidget() == window;
        delete window;
    });

    const int answer = platform::MessageBox("Save?", "Presets", platform::Buttons::YesNo, platform::IDYES);

    EXPECT_TRUE(boxOverWindow);
    EXPECT_EQ(answer, platform::IDNO);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// No one is there to answer any more (the program was asked to end by a
// signal): the questions that wait, one inside the other's wait, end
// unanswered, and a later question shows no box and takes the way out.
TEST(MessageBoxPrompts, EndedPromptsCloseTheWaitingBoxesAndShowNoMore) {
    platform::gui::MessageBoxPrompts prompts;
    // A box left open is answered with its default button, which the checks then see.
    bool shownAfterTheEnd = false;
    bool ended = false;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->defaultButton())
            return;
        shownAfterTheEnd = shownAfterTheEnd || ended;
        box->defaultButton()->click();
    });
    answerer.start(3000);
    int inner = -1;
    QTimer::singleShot(50, [&] {
        QTimer::singleShot(50, [&] {
            platform::endPrompts();
            ended = true;
            answerer.start(10);
        });
        inner = platform::MessageBox("Exit?", "Inner", platform::Buttons::YesNo, platform::IDYES);
    });

    const int outer = platform::MessageBox("Save?", "Outer", platform::Buttons::YesNoCancel, platform::IDYES);
    const int later = platform::MessageBox("Retry?", "Later", platform::Buttons::OkCancel, platform::IDOK);

    EXPECT_EQ(inner, platform::IDNO);
    EXPECT_EQ(outer, platform::IDCANCEL);
    EXPECT_EQ(later, platform::IDCANCEL);
    EXPECT_FALSE(shownAfterTheEnd);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MessageBoxPrompts, BreaksLinesAtCarriageReturnsAsWindowsDoes) {
    platform::gui::MessageBoxPrompts prompts;
    SeenBox seen;
    answerNextBox(QMessageBox::Ok, seen);

    platform::MessageBox("one\rtwo\r\nthree\nfour", "About");

    EXPECT_EQ(seen.text, "one\ntwo\nthree\nfour");
}

TEST(MessageBoxPrompts, ALongNameWithoutBlanksWrapsInsideTheBox) {
    platform::gui::MessageBoxPrompts prompts;
    const std::string path = "/home/station/sondrel/Logs/" + std::string(300, 'x') + ".3Ds";
    bool checked = false;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &checked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        platform::testing::expectTextsFit(*box);
        const QRect screen = box->screen()->availableGeometry();
        EXPECT_LE(box->frameGeometry().width(), screen.width());
        checked = true;
        box->button(QMessageBox::Ok)->click();
        poll->deleteLater();
    });
    poll->start(10);

    platform::MessageBox("Could not write \"" + path + "\".", "Attention!");

    EXPECT_TRUE(checked);
}

TEST(MessageBoxPrompts, UninstallsItselfWhenItGoes) {
    { platform::gui::MessageBoxPrompts prompts; }
    // Back on the stderr sink: the default answer comes without a box.
    EXPECT_EQ(platform::MessageBox("text", "caption", platform::Buttons::OkCancel, platform::IDCANCEL),
              platform::IDCANCEL);
}

// A report on an unattended machine must not hold what comes after it.
TEST(MessageBoxPrompts, FailureReportsDoNotWaitAndShareOneBoxAKind) {
    platform::gui::MessageBoxPrompts prompts;
    platform::ReportFailure("datagram", "first", "Error");
    QMessageBox* box = prompts.reportBox("datagram");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(box->windowTitle(), "Error");
    EXPECT_EQ(box->text(), "first");

    platform::ReportFailure("datagram", "second", "Send Failed");
    EXPECT_EQ(prompts.reportBox("datagram"), box);
    EXPECT_EQ(box->text(), "first\n\nOne more failure followed while this box was open; the last:\nsecond");
    EXPECT_EQ(box->windowTitle(), "Error");

    platform::ReportFailure("mail", "mail", "Send Failed");
    ASSERT_NE(prompts.reportBox("mail"), nullptr);
    EXPECT_NE(prompts.reportBox("mail"), box);

    box->button(QMessageBox::Ok)->click();
    EXPECT_EQ(prompts.reportBox("datagram"), nullptr);
    platform::ReportFailure("datagram", "third", "Send Failed");
    ASSERT_NE(prompts.reportBox("datagram"), nullptr);
    EXPECT_EQ(prompts.reportBox("datagram")->text(), "third");
}

// Two kinds failing together: the second box, larger than the first, must
// not cover its text. It opens a cascade step right of it, and as near below
// as leaves the first one whole.
TEST(MessageBoxPrompts, AReportBoxOfAnotherKindOpensAStepRightOfTheOpenOneCoveringNone) {
    platform::gui::MessageBoxPrompts prompts;
    platform::ReportFailure("datagram", "first", "Error");
    QMessageBox* first = prompts.reportBox("datagram");
    ASSERT_NE(first, nullptr);
    const std::string longer =
        "A second failure, with a longer text than the first one has\n\nover\nfive\nlines";
    platform::ReportFailure("mail", longer, "Send Failed");
    QMessageBox* second = prompts.reportBox("mail");
    ASSERT_NE(second, nullptr);
    ASSERT_GT(second->frameGeometry().height(), first->frameGeometry().height());
    EXPECT_EQ(second->frameGeometry().topLeft(),
              first->frameGeometry().bottomLeft() + QPoint(platform::gui::ReportCascadeStep, 1));

    // A third kind steps on from the last box open; none covers another, all inside the screen.
    platform::ReportFailure("other", "third", "Error");
    QMessageBox* third = prompts.reportBox("other");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->frameGeometry().left(),
              second->frameGeometry().left() + platform::gui::ReportCascadeStep);
    const QRect screen = third->screen()->availableGeometry();
    for (const QMessageBox* box : {first, second, third})
        EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->text().toStdString();
    EXPECT_FALSE(third->frameGeometry().intersects(first->frameGeometry()));
    EXPECT_FALSE(third->frameGeometry().intersects(second->frameGeometry()));
}

// Each alert raises the receiver's window, always on top: a box under it
// was buried at the next alert. Boxes open, and grow, clear of it.
TEST(MessageBoxPrompts, ReportBoxesOpenAndGrowClearOfTheWindowsTheyAreToldOf) {
    platform::gui::MessageBoxPrompts prompts;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Where the receiver stands by design: the screen's middle, where a box would open.
    QRect receiver(0, 0, 500, 226);
    receiver.moveCenter(screen.center());
    int asked = 0;
    prompts.keepReportsClearOf([&] {
        ++asked;
        return std::vector<QRect>{receiver};
    });
    // A line too long for a box: it wraps, and the box takes its height, as it shows.
    const std::string line = "The alert was not sent to a host that does not answer: " + std::string(60, 'x');
    platform::ReportFailure("datagram", line, "Error");
    QMessageBox* first = prompts.reportBox("datagram");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->frameGeometry().intersects(receiver));
    platform::ReportFailure("mail", "second", "Send Failed");
    QMessageBox* second = prompts.reportBox("mail");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->frameGeometry().intersects(receiver));
    EXPECT_FALSE(second->frameGeometry().intersects(first->frameGeometry()));

    // The receiver moved meanwhile onto the first box, which grows: it steps aside.
    receiver.moveTopLeft(first->frameGeometry().topLeft());
    const int askedBefore = asked;
    platform::ReportFailure("datagram", "again\nand\nagain", "Error");
    EXPECT_GT(asked, askedBefore);
    EXPECT_FALSE(first->frameGeometry().intersects(receiver));
    EXPECT_FALSE(first->frameGeometry().intersects(second->frameGeometry()));
    EXPECT_TRUE(screen.contains(first->frameGeometry()));
}

// A box that grows with the failures after it keeps its place where it has
// room; near the bottom of the screen it must not run off the screen.
TEST(MessageBoxPrompts, AReportBoxGrowsInPlaceButNotPastTheBottomOfTheScreen) {
    platform::gui::MessageBoxPrompts prompts;
    platform::ReportFailure("datagram", "first", "Error");
    QMessageBox* box = prompts.reportBox("datagram");
    ASSERT_NE(box, nullptr);
    const QPoint at = box->pos();
    platform::ReportFailure("datagram", "second", "Error");
    EXPECT_EQ(box->pos(), at);

    const QRect screen = box->screen()->availableGeometry();
    box->move(box->x(), screen.bottom() + 1 - box->frameGeometry().height());
    const int height = box->frameGeometry().height();
    platform::ReportFailure("datagram", "third\nover\nthree lines", "Error");
    EXPECT_GT(box->frameGeometry().height(), height);
    EXPECT_TRUE(screen.contains(box->frameGeometry()))
        << box->frameGeometry().bottom() << " below " << screen.bottom();
}

// On a small screen no place is clear of the receiver: the second box opened
// over the first one's text, and a box that grew covered the other. The
// boxes stay clear of one another before they stay clear of the receiver.
TEST(MessageBoxPrompts, WhereNoPlaceIsClearOfTheWindowsTheBoxesStillStandClearOfOneAnother) {
    platform::gui::MessageBoxPrompts prompts;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    prompts.keepReportsClearOf([&] { return std::vector<QRect>{screen}; });
    const std::string line = "The alert was not sent to a host that does not answer: " + std::string(60, 'x');
    platform::ReportFailure("datagram", line, "Error");
    platform::ReportFailure("mail", line + "\n\nover\nmore\nlines", "Send Failed");
    QMessageBox* first = prompts.reportBox("datagram");
    QMessageBox* second = prompts.reportBox("mail");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->frameGeometry().intersects(first->frameGeometry()));

    for (int i = 0; i < 3; ++i)
        platform::ReportFailure("datagram", line + "\nand\nagain\nand\nagain", "Error");
    for (int i = 0; i < 3; ++i)
        platform::ReportFailure("mail", line + "\nand\nagain\nand\nagain", "Error");
    EXPECT_FALSE(second->frameGeometry().intersects(first->frameGeometry()))
        << "first " << first->frameGeometry().y() << "+" << first->frameGeometry().height() << ", second "
        << second->frameGeometry().y() << "+" << second->frameGeometry().height();
    for (const QMessageBox* box : {first, second})
        EXPECT_TRUE(screen.contains(box->frameGeometry())) << box->windowTitle().toStdString();
}

// A window manager framing a box just shown can report it back at the size
// its window was made with, before the box's own size reaches it: Qt keeps
// that size a moment, and a box opening then stood clear of a phantom, far
// from the first or over it. The box's own fixed size counts.
TEST(MessageBoxPrompts, ABoxOpeningWhileTheWindowSystemLagsStandsByTheFirstsOwnSize) {
    platform::gui::MessageBoxPrompts prompts;
    platform::ReportFailure("datagram", "first", "Error");
    QMessageBox* first = prompts.reportBox("datagram");
    ASSERT_NE(first, nullptr);
    const QRect own = first->frameGeometry();
    first->windowHandle()->resize(640, 480);
    ASSERT_TRUE(QTest::qWaitFor([&] { return first->size() == QSize(640, 480); }, 1000))
        << first->width() << "x" << first->height();
    platform::ReportFailure("mail", "second", "Send Failed");
    QMessageBox* second = prompts.reportBox("mail");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->frameGeometry().topLeft(),
              own.bottomLeft() + QPoint(platform::gui::ReportCascadeStep, 1));
}

// A box laid out again after it was placed, by itself and not by a report
// (the desktop's font grew, say): its new size must count. It was placed by
// the size it had before and grew over the box under it.
TEST(MessageBoxPrompts, ABoxLaidOutAgainAfterItWasPlacedIsPlacedByItsNewSize) {
    platform::gui::MessageBoxPrompts prompts;
    platform::ReportFailure("datagram", "first\nover\nthree lines", "Error");
    platform::ReportFailure("mail", "second", "Send Failed");
    QMessageBox* first = prompts.reportBox("datagram");
    QMessageBox* second = prompts.reportBox("mail");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->frameGeometry().top(), first->frameGeometry().bottom() + 1);

    const QFont font = QApplication::font();
    QFont larger = font;
    larger.setPointSizeF(font.pointSizeF() * 2);
    const int height = first->frameGeometry().height();
    QApplication::setFont(larger);
    const bool grew = QTest::qWaitFor([&] { return first->frameGeometry().height() > height; }, 2000);
    QTest::qWait(100);
    const QRect firstFrame = first->frameGeometry();
    const QRect secondFrame = second->frameGeometry();
    QApplication::setFont(font);

    ASSERT_TRUE(grew) << "the box kept its size with the larger font";
    EXPECT_FALSE(secondFrame.intersects(firstFrame))
        << "first " << firstFrame.y() << "+" << firstFrame.height() << ", second at " << secondFrame.y();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(screen.contains(firstFrame));
    EXPECT_TRUE(screen.contains(secondFrame));
}
