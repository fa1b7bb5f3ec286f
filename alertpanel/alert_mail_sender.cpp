// The alert panel's mail sender.
#include "alertpanel/alert_mail_sender.h"

#include "alertpanel/failure_text.h"
#include "alertpanel/rostrel_settings.h"
#include "alertpanel/sendmail_mail.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The program to run, or why there is none.
struct Mailer {
    QString program;
    QString refusal;
};

// Another user's entry, or a program that others may change, may have been put in a shared working
// folder to be run as this user.
bool ownedHere(const struct stat& st) {
    return st.st_uid == geteuid() || st.st_uid == 0;
}

// The working folder's "SendEmail.exe" in any letter case, when it is this user's (or root's) and no
// other user may change it; else Debian's sendemail.
Mailer outsideMailer() {
    const std::string local = platform::resolvePath("SendEmail.exe");
    QString refusal;
    struct stat entry {
    }, program{};
    if (lstat(local.c_str(), &entry) == 0 && stat(local.c_str(), &program) == 0 && S_ISREG(program.st_mode) &&
        access(local.c_str(), X_OK) == 0) {
        const QFileInfo file(QString::fromStdString(local));
        if (ownedHere(entry) && ownedHere(program) && (program.st_mode & S_IWOTH) == 0)
            return {file.absoluteFilePath(), {}};
        refusal = QString("%1 is not run: it is another user's, or any user may change it.")
                      .arg(file.absoluteFilePath());
    }
    const QString debian = QStandardPaths::findExecutable("sendemail");
    if (!debian.isEmpty()) {
        // The person who put it there learns why it did not run.
        if (!refusal.isEmpty())
            qWarning("rostrel: %s %s is run instead.", qPrintable(refusal), qPrintable(debian));
        return {debian, {}};
    }
    if (refusal.isEmpty())
        refusal =
            QString("There is no SendEmail.exe in %1 and no sendemail on the PATH.").arg(QDir::currentPath());
    return {{}, refusal};
}

} // namespace

AlertMailSender::AlertMailSender(QWidget* owner, const QLineEdit* fromUser, const QLineEdit* smtpServer)
    : fromUser_(fromUser), smtpServer_(smtpServer), queue_(owner) {
    QObject::connect(&queue_, &MailQueue::busyChanged, owner, [owner](bool busy) {
        if (busy)
            owner->setCursor(Qt::WaitCursor);
        else
            owner->unsetCursor();
    });
}

void AlertMailSender::SendMail(const QString& recipient, const QString& subject, const QString& body) {
    if (platform::Profile(rostrel::SettingsSection, rostrel::SettingsFile)
            .GetInt(rostrel::UseOutlookKey, 0) != 0)
        SendMailMapi(recipient, subject, body);
    else
        SendMailExe(recipient, subject, body);
}

void AlertMailSender::SendMailExe(const QString& recipient, const QString& subject, const QString& body) {
    const QString sender = fromUser_->text().left(rostrel::TextMax);
    const QString server = smtpServer_->text().left(rostrel::TextMax);
    // Each mail keeps the account in the file; a value already there is not
    // written again, which would only rewrite the same file.
    platform::Profile settings(rostrel::SettingsSection, rostrel::SettingsFile);
    for (const auto& [key, value] :
         {std::pair{rostrel::FromUserKey, sender}, std::pair{rostrel::SmtpServerKey, server}})
        if (settings.read(key) != value.toStdString())
            settings.WriteString(key, value.toStdString());

    const QString lost = lostMailText(recipient, subject, body);
    const auto fail = [&](const QString& reason) {
        platform::ReportFailure(MailFailures, failureText(reason.toStdString(), lost.toStdString()),
                                "Send Failed");
    };
    // Each field is one argument; one that starts with '-' would still be
    // read as an option.
    const struct {
        const char* name;
        const QString& value;
    } fields[] = {
        {"sender", sender}, {"recipient", recipient}, {"SMTP server", server}, {"subject", subject}};
    for (const auto& field : fields) {
        if (field.value.startsWith('-')) {
            fail(QString("Its %1 \"%2\" starts with '-'.").arg(field.name, field.value));
            return;
        }
    }
    const Mailer mailer = outsideMailer();
    if (mailer.program.isEmpty()) {
        fail(mailer.refusal);
        return;
    }
    queue_.add({mailer.program,
                {"-f", sender, "-t", recipient, "-s", server, "-u", subject, "-m", body},
                {},
                {},
                "Send Failed",
                lost});
}

void AlertMailSender::SendMailMapi(const QString& recipient, const QString& subject, const QString& body) {
    CIMapi mapi(queue_, lostMailText(recipient, subject, body));
    if (mapi.TakeError() != CIMapi::NoError)
        return;
    mapi.AddRecipients(recipient);
    mapi.SetSubject(subject);
    mapi.SetBody(body);
    mapi.Send(0);
}
