// The second mail path (useOutlook nonzero): the system's sendmail in place
// of Simple MAPI, found anew for each mail.
#include "alertpanel/alert_mail_sender.h"
#include "alertpanel/sendmail_mail.h"
#include "alertpanel/tests/fake_mailers.h"
#include "alertpanel/tests/panel_fixture.h"
#include "platform/testing/pump_until.h"

#include <QCheckBox>

namespace {

using platform::testing::pumpUntil;

// Settings with useOutlook=1, so mail goes through sendmail: overmodulation checking on, an empty
// Host, one e-mail and one phone. PATH is narrowed to the test's bin folder plus /usr/bin and
// /bin, so the only sendmail on PATH is one a test installs.
class MapiMail : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // The old PATH is kept here and put back in TearDown before the base TearDown runs.
        previousPath_ = qgetenv("PATH");
        std::filesystem::create_directory(dir.file("bin"));
        // Only the test's own programs and the shell's tools.
        qputenv("PATH", QByteArray::fromStdString(dir.file("bin")) + ":/usr/bin:/bin");
        dir.write("rostrel.INI", "[Settings]\r\nuseOutlook=1\r\npCheck_Overmodulation=1\r\nHost=\r\n"
                                 "pEmail1=ops@example.test\r\npCellPhone=5551234\r\n");
    }
    void TearDown() override {
        qputenv("PATH", previousPath_);
        PanelFixture::TearDown();
    }

    // A sendmail that keeps its arguments and its input as mail.N.
    void installSendmail(const std::string& then = "exit 0\n") {
        // The first line of mail.N is sendmail's arguments joined by spaces, followed by its
        // standard input. The file is written as mail.tmp and renamed, so mailed(n) never sees
        // half a mail.
        writeScript(dir, "bin/sendmail",
                    "n=1\nwhile [ -e mail.$n ]; do n=$((n + 1)); done\n"
                    "{ echo \"$*\"; cat; } > mail.tmp && mv mail.tmp mail.$n\n" +
                        then);
    }
    bool mailed(int n) {
        // This polls until the Nth mail file exists, within pumpUntil's default time.
        return pumpUntil([&] { return std::filesystem::exists(dir.file("mail." + std::to_string(n))); });
    }

private:
    QByteArray previousPath_;
};

TEST_F(MapiMail, WithoutSendmailEachMailSaysTheLibraryFailedToLoad) {
    // The test skips when either fixed path exists, since a sendmail would then be present despite
    // the narrowed PATH.
    for (const char* place : {"/usr/sbin/sendmail", "/usr/lib/sendmail"})
        if (std::filesystem::exists(place))
            GTEST_SKIP() << place << " is installed";
    open();
    dialog().Alert(0, 112);
    // The e-mail, then the SMS: each box names what was not found and the mail it cost.
    ASSERT_EQ(prompts.seen.size(), 2u);
    // No gateway is configured, so only the part of the SMS address before the domain is checked.
    const char* const recipients[] = {"ops@example.test", "5551234@"};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string& text = prompts.seen[i].text;
        EXPECT_EQ(text.substr(0, text.find('\n')), "Failed to load MAPI.DLL");
        EXPECT_NE(text.find("\nNo sendmail program was found"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("The mail to ") + recipients[i] + " was not sent"), std::string::npos)
            << text;
        EXPECT_EQ(prompts.seen[i].caption, "Atention");
    }
    // After both failures, nothing is left pending in the mail queue.
    EXPECT_FALSE(dialog().mailSender().queue().busy());
}

TEST_F(MapiMail, MessageGoesToSendmailWithItsRecipientsSplitAtSemicolons) {
    installSendmail();
    open();
    const struct {
        const char* typed;
        const char* to;
    } cases[] = {{"a;;b;", "To: a,b"}, {"a; b", "To: a, b"}};
    int n = 0;
    for (const auto& c : cases) {
        control<QLineEdit>(104)->setText(c.typed);
        // Clearing field 121 sends no SMS, so each Alert adds exactly one mail file and n counts
        // them.
        control<QLineEdit>(121)->setText("");
        dialog().Alert(0, 112);
        ASSERT_TRUE(mailed(++n));
        const std::string mail = dir.read("mail." + std::to_string(n));
        // With -t, sendmail takes recipients from the headers; with -i, a lone dot in the body
        // does not end the input.
        EXPECT_EQ(mail.substr(0, mail.find('\n')), "-t -i");
        EXPECT_NE(mail.find(std::string("\n") + c.to + "\nSubject: Overmodulation alert\n\n"),
                  std::string::npos)
            << mail;
        EXPECT_NE(mail.find("Modulation is  112 % (max value is 100 %)\n"), std::string::npos) << mail;
    }
    EXPECT_TRUE(prompts.seen.empty());
}

TEST_F(MapiMail, SmsGoesTheSameWay) {
    installSendmail();
    dir.write("rostrel.INI",
              "[Settings]\r\nuseOutlook=1\r\npCheck_Overmodulation=1\r\nHost=\r\n"
              "pCellPhone=5551234\r\nsmsServer1=0\r\n[smsServers]\r\n1=Ex\r\n1.format=$@sms.test\r\n");
    open();
    dialog().Alert(0, 112);
    ASSERT_TRUE(mailed(1));
    EXPECT_NE(dir.read("mail.1").find("\nTo: 5551234@sms.test\n"), std::string::npos) << dir.read("mail.1");
}

TEST_F(MapiMail, SendmailFailureIsTheFailedSendBox) {
    // The fake sendmail exits with status 75.
    installSendmail("exit 75\n");
    open();
    control<QLineEdit>(121)->setText("");
    dialog().Alert(0, 112);
    // The box may appear only after the send ends, hence the polling.
    ASSERT_TRUE(pumpUntil([&] { return !prompts.seen.empty(); }));
    const std::string& text = prompts.seen[0].text;
    EXPECT_EQ(text.substr(0, text.find('\n')), "AFX_IDP_FAILED_MAPI_SEND");
    EXPECT_NE(text.find("The mail to ops@example.test was not sent"), std::string::npos) << text;
    EXPECT_EQ(prompts.seen[0].caption, "Atention");
}

TEST_F(MapiMail, HeadersStayOnOneLine) {
    installSendmail();
    MailQueue queue;
    // CIMapi is used directly on its own queue, without the dialog.
    CIMapi mapi(queue);
    ASSERT_EQ(mapi.TakeError(), CIMapi::NoError);
    mapi.AddRecipients("a@example.test\r\nBcc: evil@x");
    mapi.SetSubject("Alert\nBcc: evil@x");
    mapi.SetBody("line");
    ASSERT_TRUE(mapi.Send(0));
    ASSERT_TRUE(mailed(1));
    // Line breaks in the recipients and the subject become spaces: "\r\n" becomes two spaces and
    // "\n" one. The injected "Bcc:" therefore stays inside the To and Subject lines.
    EXPECT_EQ(dir.read("mail.1"),
              "-t -i\nTo: a@example.test  Bcc: evil@x\nSubject: Alert Bcc: evil@x\n\nline\n");
}

} // namespace
