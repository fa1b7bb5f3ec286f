#pragma once
// Sends an alert by mail, through the outside mailer or, when [Settings]
// `useOutlook` is nonzero (read at each mail), through the system's
// sendmail in place of Simple MAPI. Mails run from one queue in the order
// they were made.
#include "alertpanel/mail_queue.h"

#include <QString>

class QLineEdit;
class QWidget;

class AlertMailSender {
public:
    // The sender's address and the SMTP server come from these two edits at
    // each mail; the owner shows the wait cursor while mailers run.
    AlertMailSender(QWidget* owner, const QLineEdit* fromUser, const QLineEdit* smtpServer);

    void SendMail(const QString& recipient, const QString& subject, const QString& body);
    void SendMailExe(const QString& recipient, const QString& subject, const QString& body);
    void SendMailMapi(const QString& recipient, const QString& subject, const QString& body);

    MailQueue& queue() { return queue_; }

private:
    const QLineEdit* fromUser_;
    const QLineEdit* smtpServer_;
    MailQueue queue_;
};
