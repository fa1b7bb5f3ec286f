// An alarm becomes an alert: the window is restored, and for a kind that is
// switched on the line is listed and goes to the kind's host, e-mail and
// cell phone; the Test buttons alert with their slider's value.
#include "alertpanel/failure_text.h"
#include "alertpanel/tests/fake_mailers.h"
#include "alertpanel/tests/panel_fixture.h"
#include "alertpanel/tests/udp_receiver.h"
#include "platform/gui/message_box_prompts.h"
#include "platform/profile.h"
#include "platform/testing/fixed_local_time.h"
#include "platform/testing/pump_until.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

using platform::testing::FixedLocalTime;
using platform::testing::pumpUntil;

const char* const Line = "14:30 Modulation is  112 % (max value is 100 %)";

class AlertDispatch : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        ASSERT_TRUE(receiver.bound());
        writeRecordingMailer(dir, "SendEmail.exe");
    }

    // Every kind on, its host this machine's loopback, mail and SMS set;
    // `first` goes ahead of these, so its keys win.
    std::string settings(const std::string& first = "") const {
        return "[Settings]\r\n" + first + "port=" + std::to_string(receiver.port()) +
               "\r\npCheck_Overmodulation=1\r\npCheck_Carrier=1\r\npCheck_Silence=1\r\n"
               "Host=127.0.0.1\r\nHost2=127.0.0.1\r\nHost3=127.0.0.1\r\n"
               "pEmail1=ops@example.test\r\npCellPhone=5551234\r\nsmsServer1=0\r\n"
               "fromUser=panel@example.test\r\nSMTPServer=127.0.0.1:2525\r\n"
               "[smsServers]\r\n1=Example\r\n1.format=$@sms.example.test\r\n";
    }
    QStringList listed() {
        QStringList lines;
        for (int i = 0; i < control<QListWidget>(138)->count(); ++i)
            lines << control<QListWidget>(138)->item(i)->text();
        return lines;
    }
    bool mailsDone(int count) {
        return pumpUntil(
            [&] { return !dialog().mailSender().queue().busy() && !recordedArguments(dir, count).empty(); });
    }

    FixedLocalTime clock{{2024, 5, 6, 14, 30, 12, 50}};
    UdpReceiver receiver;
};

TEST_F(AlertDispatch, SwitchedOnKindListsSendsAndMailsTheLine) {
    dir.write("rostrel.INI", settings());
    open();
    // Unsaved edits count; the mailer saves the account first.
    control<QLineEdit>(149)->setText("duty@example.test");
    dialog().Alert(0, 112);
    EXPECT_EQ(listed(), QStringList{Line});
    ASSERT_TRUE(pumpUntil([&] { return !receiver.received.empty(); }));
    EXPECT_EQ(receiver.received, std::vector<QByteArray>{Line});
    ASSERT_TRUE(mailsDone(2));
    const std::vector<std::string> mail = {"-f", "duty@example.test",
                                           "-t", "ops@example.test",
                                           "-s", "127.0.0.1:2525",
                                           "-u", "Overmodulation alert",
                                           "-m", Line};
    EXPECT_EQ(recordedArguments(dir, 1), mail);
    std::vector<std::string> sms = mail;
    sms[3] = "5551234@sms.example.test";
    EXPECT_EQ(recordedArguments(dir, 2), sms);
    EXPECT_TRUE(recordedArguments(dir, 3).empty());
    EXPECT_EQ(platform::Profile("Settings", "rostrel.INI").GetString("fromUser", ""), "duty@example.test");
    EXPECT_TRUE(prompts.seen.empty());
}

TEST_F(AlertDispatch, SwitchedOffKindAndUnknownKindOnlyRestore) {
    dir.write("rostrel.INI", settings());
    open();
    control<QCheckBox>(106)->setChecked(false);
    for (int kind : {1, 3, -1}) {
        frame->showMinimized();
        dialog().Alert(kind, 40);
        EXPECT_FALSE(frame->isMinimized()) << kind;
    }
    // A kind past 32 bits does not wrap onto kind 0.
    frame->EvAlarm(platform::WPARAM{1} << 32, 112);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(pumpUntil([&] { return !receiver.received.empty(); }, 300));
    EXPECT_FALSE(dialog().mailSender().queue().busy());
    EXPECT_TRUE(recordedArguments(dir, 1).empty());
}

// An alarm while someone types in another program: the panel comes back on
// top, and the keys go on going where they went.
TEST_F(AlertDispatch, AnAlarmBringsThePanelBackWithoutTakingTheKeyboard) {
    dir.write("rostrel.INI", settings());
    frame = std::make_unique<TSDIDecFrame>("Rostrel");
    // From before its first show: the window system is told as the window is made.
    EXPECT_TRUE(frame->testAttribute(Qt::WA_ShowWithoutActivating));
    frame->show();
    QWidget typing;
    typing.show();
    for (const bool minimised : {false, true}) {
        if (minimised)
            frame->showMinimized();
        typing.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&typing));
        frame->EvAlarm(1, 30);
        QTest::qWait(100);
        EXPECT_FALSE(frame->isMinimized());
        EXPECT_EQ(QApplication::activeWindow(), &typing) << (minimised ? "minimised" : "behind");
    }
}

TEST_F(AlertDispatch, LimitsInTheTextComeFromTheFileAndLinesSortByTime) {
    dir.write("rostrel.INI", settings("maxSilenceTime=30\r\nminCarrierLevel=60\r\n"));
    open();
    control<QSlider>(134)->triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_NE(textOf(133), "30");
    clock.now = {2024, 5, 6, 9, 5, 0, 0};
    dialog().Alert(2, 45);
    clock.now = {2024, 5, 6, 23, 59, 0, 0};
    dialog().Alert(1, -3);
    EXPECT_EQ(listed(), (QStringList{" 9:05 Silence detected for 45 seconds (max value is 30 secs.)",
                                     "23:59 Carrier level is -3 dB (min value is 60 dB)"}));
}

TEST_F(AlertDispatch, TestButtonSwitchesItsKindOnAndAlertsWithTheSliderValue) {
    dir.write("rostrel.INI", settings("pCheck_Carrier=0\r\n"));
    open();
    ASSERT_FALSE(control<QCheckBox>(106)->isChecked());
    control<QSlider>(115)->setValue(42);
    control<QPushButton>(143)->click();
    EXPECT_TRUE(control<QCheckBox>(106)->isChecked());
    EXPECT_EQ(listed(), QStringList{"14:30 Carrier level is 42 dB (min value is 50 dB)"});
    ASSERT_TRUE(pumpUntil([&] { return !receiver.received.empty(); }));
    EXPECT_EQ(receiver.received[0], "14:30 Carrier level is 42 dB (min value is 50 dB)");
}

TEST_F(AlertDispatch, SubjectIsOneArgumentOfAtMost39Characters) {
    dir.write("rostrel.INI", settings("pCellPhone=\r\n"));
    open();
    const struct {
        QString typed;
        std::string sent;
    } cases[] = {{"Sub \"x\" -cc evil@x", "Sub \"x\" -cc evil@x"}, {QString(50, 'S'), std::string(39, 'S')}};
    int n = 0;
    for (const auto& c : cases) {
        control<QLineEdit>(129)->setText(c.typed);
        dialog().Alert(0, 112);
        ASSERT_TRUE(mailsDone(++n));
        const auto args = recordedArguments(dir, n);
        ASSERT_EQ(args.size(), 10u);
        EXPECT_EQ(args[6], "-u");
        EXPECT_EQ(args[7], c.sent);
    }
}

// A quote in a field once made the rest of it options of the mailer.
TEST_F(AlertDispatch, FieldStartingWithADashIsReportedAndNoMailerRuns) {
    dir.write("rostrel.INI", settings("pCellPhone=\r\n"));
    open();
    control<QLineEdit>(129)->setText("-u -a");
    dialog().Alert(0, 112);
    ASSERT_EQ(prompts.seen.size(), 1u);
    EXPECT_EQ(prompts.seen[0].caption, "Send Failed");
    EXPECT_NE(prompts.seen[0].text.find("\"-u -a\""), std::string::npos) << prompts.seen[0].text;
    EXPECT_FALSE(dialog().mailSender().queue().busy());
    EXPECT_TRUE(recordedArguments(dir, 1).empty());
}

// A failing mailer used to pass for a sent mail.
TEST_F(AlertDispatch, FailingMailerIsReportedWithItsLastLine) {
    writeRecordingMailer(dir, "sendemail.EXE",
                         "echo 'connecting' ; echo 'no route to server' >&2 ; exit 1\n");
    std::filesystem::remove(dir.file("SendEmail.exe"));
    dir.write("rostrel.INI", settings("pCellPhone=\r\n"));
    open();
    dialog().Alert(0, 112);
    ASSERT_TRUE(pumpUntil([&] { return !prompts.seen.empty(); }));
    EXPECT_EQ(prompts.seen[0].caption, "Send Failed");
    EXPECT_NE(prompts.seen[0].text.find("exit code 1: no route to server"), std::string::npos)
        << prompts.seen[0].text;
}

// A working folder may be shared: a "SendEmail.exe" that another user put there, or that any user may
// change, is not run. With no sendemail on the PATH the mail fails and says why.
TEST_F(AlertDispatch, AMailerOfAnotherUserIsNotRun) {
    const struct PathKept {
        QByteArray path = qgetenv("PATH");
        ~PathKept() { qputenv("PATH", path); }
    } kept;
    qputenv("PATH", QByteArray::fromStdString(dir.file("no-programs")));
    const struct {
        const char* what;
        bool needsRoot;
        int (*change)(const char* mailer);
    } cases[] = {
        {"another user's", true, [](const char* mailer) { return chown(mailer, 65534, 65534); }},
        {"any user may change it", false, [](const char* mailer) { return chmod(mailer, 0777); }},
    };
    dir.write("rostrel.INI", settings("pCellPhone=\r\n"));
    open();
    for (const auto& c : cases) {
        if (c.needsRoot && geteuid() != 0) {
            std::printf("skipped \"%s\": a file of another user needs root to make\n", c.what);
            continue;
        }
        SCOPED_TRACE(c.what);
        prompts.seen.clear();
        std::filesystem::remove(dir.file("SendEmail.exe"));
        writeRecordingMailer(dir, "SendEmail.exe");
        ASSERT_EQ(c.change(dir.file("SendEmail.exe").c_str()), 0);
        dialog().Alert(0, 112);
        ASSERT_TRUE(pumpUntil([&] { return !prompts.seen.empty(); }));
        EXPECT_EQ(prompts.seen[0].caption, "Send Failed");
        EXPECT_NE(prompts.seen[0].text.find("SendEmail.exe is not run"), std::string::npos)
            << prompts.seen[0].text;
        EXPECT_TRUE(recordedArguments(dir, 1).empty());
    }

    // With sendemail on the PATH the mail goes through it, and stderr says why the folder's was passed
    // over.
    ASSERT_TRUE(std::filesystem::create_directory(dir.file("programs")));
    qputenv("PATH", QByteArray::fromStdString(dir.file("programs")));
    writeScript(dir, "programs/sendemail", ": > sendemail.ran\n");
    prompts.seen.clear();
    ::testing::internal::CaptureStderr();
    dialog().Alert(0, 112);
    const bool sent = pumpUntil([&] { return std::filesystem::exists(dir.file("sendemail.ran")); });
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(pumpUntil([&] { return !dialog().mailSender().queue().busy(); }));
    EXPECT_TRUE(prompts.seen.empty());
    EXPECT_TRUE(recordedArguments(dir, 1).empty());
    EXPECT_NE(told.find("SendEmail.exe is not run: it is another user's, or any user may change it. " +
                        dir.file("programs/sendemail") + " is run instead."),
              std::string::npos)
        << told;
}

// The panel once froze until the mailer ended, however long that took.
TEST_F(AlertDispatch, MailerPastTheTimeLimitIsStoppedWhileThePanelRuns) {
    writeRecordingMailer(dir, "SendEmail.exe", "exec sleep 30\n");
    dir.write("rostrel.INI", settings());
    open();
    dialog().mailSender().queue().setTimeLimit(400);
    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(20);
    dialog().Alert(0, 112);
    EXPECT_TRUE(dialog().mailSender().queue().busy());
    EXPECT_EQ(dialog().cursor().shape(), Qt::WaitCursor);
    ASSERT_TRUE(pumpUntil([&] { return prompts.seen.size() == 2; }, 5000));
    EXPECT_GT(ticks, 10);
    for (const auto& box : prompts.seen) {
        EXPECT_EQ(box.caption, "Send Failed");
        EXPECT_NE(box.text.find("did not end within 0.4 s"), std::string::npos) << box.text;
        EXPECT_NE(box.text.find("The mail to "), std::string::npos) << box.text;
        EXPECT_NE(box.text.find(Line), std::string::npos) << box.text;
    }
    EXPECT_NE(prompts.seen[0].text.find("ops@example.test"), std::string::npos) << prompts.seen[0].text;
    EXPECT_FALSE(recordedArguments(dir, 2).empty());
    EXPECT_TRUE(pumpUntil([&] { return !dialog().mailSender().queue().busy(); }));
    EXPECT_EQ(dialog().cursor().shape(), Qt::ArrowCursor);
}

// A mail failure's box used to hold every mail queued behind the failed one
// until someone pressed OK.
TEST_F(AlertDispatch, QueuedMailsGoOutWhileAFailuresBoxIsOpenAndOneBoxCountsTheFailures) {
    // Every odd call fails: each alert's e-mail fails, its SMS goes out.
    writeRecordingMailer(dir, "SendEmail.exe",
                         "[ $((n % 2)) -eq 1 ] && { echo refused >&2; exit 1; }\nexit 0\n");
    dir.write("rostrel.INI", settings());
    open();
    prompts.keepReportsOpen = true;
    dialog().Alert(0, 112);
    dialog().Alert(0, 113);
    ASSERT_TRUE(mailsDone(4));
    EXPECT_TRUE(prompts.reportShown(MailFailures));
    ASSERT_EQ(prompts.seen.size(), 2u);
    const std::string& first = prompts.seen[0].text;
    EXPECT_NE(first.find("exit code 1: refused"), std::string::npos) << first;
    EXPECT_NE(first.find("The mail to ops@example.test was not sent (subject \"Overmodulation alert\"):\n" +
                         std::string(Line)),
              std::string::npos)
        << first;
    const std::string& counted = prompts.seen[1].text;
    EXPECT_EQ(counted.substr(0, first.size()), first);
    EXPECT_NE(counted.find("One more failure followed"), std::string::npos) << counted;
    EXPECT_NE(counted.find("Modulation is  113 %"), std::string::npos) << counted;
}

// A failure box once opened centred under the receiver's always-on-top
// window, where nobody saw it, and took the keyboard from the window in use.
TEST_F(AlertDispatch, FailureBoxStaysOnTopAndLeavesTheKeyboardWhereItWas) {
    writeRecordingMailer(dir, "SendEmail.exe", "echo refused >&2\nexit 1\n");
    dir.write("rostrel.INI", settings());
    open();
    platform::gui::MessageBoxPrompts boxes;
    // The e-mail and the SMS fail: the second failure grows the first one's box.
    dialog().Alert(0, 112);
    ASSERT_TRUE(mailsDone(2));
    QMessageBox* box = boxes.reportBox(MailFailures);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->text().indexOf("One more failure followed"), -1) << box->text().toStdString();
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The offscreen platform activates every window it shows; a window
    // manager is told not to.
    EXPECT_TRUE(box->testAttribute(Qt::WA_ShowWithoutActivating));
}

} // namespace
