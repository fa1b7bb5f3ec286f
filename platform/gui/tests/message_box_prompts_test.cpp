// The prompt sink of the programs: a modal QMessageBox, answered here from a timer.
#include "platform/gui/message_box_prompts.h"
#include "platform/testing/captions_fit.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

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

// Two kinds failing together: the second box must not cover the first's text.
TEST(MessageBoxPrompts, AReportBoxOfAnotherKindOpensAStepDownAndRightOfTheOpenOne) {
    platform::gui::MessageBoxPrompts prompts;
    platform::ReportFailure("datagram", "first", "Error");
    QMessageBox* first = prompts.reportBox("datagram");
    ASSERT_NE(first, nullptr);
    platform::ReportFailure("mail", "second", "Send Failed");
    QMessageBox* second = prompts.reportBox("mail");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->pos(), first->pos() + QPoint(40, 40));

    // A third kind steps on from the lowest box open; inside the screen.
    platform::ReportFailure("other", "third", "Error");
    QMessageBox* third = prompts.reportBox("other");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->pos(), second->pos() + QPoint(40, 40));
    EXPECT_TRUE(third->screen()->availableGeometry().contains(third->frameGeometry()));

    // A box growing with a count of its kind stays where it is.
    const QPoint secondAt = second->pos();
    platform::ReportFailure("mail", "again", "Send Failed");
    EXPECT_EQ(second->pos(), secondAt);
}
