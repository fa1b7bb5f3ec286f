#pragma once
// The mail of the panel's second mail path. Where the original handed its
// mail to the system's Simple MAPI library, this one hands it to the
// system's `sendmail` (looked for on the PATH, then in /usr/sbin and
// /usr/lib, anew for each mail); none found stands for the library that
// cannot be loaded. The mail (To, Subject, body) goes to `sendmail -t -i`
// on its standard input, through the panel's mail queue.
#include <QString>
#include <QStringList>

class MailQueue;

class CIMapi {
public:
    enum Error { NoError = 0, LoadFailed = 1 };

    // Says so in a box when there is no sendmail. `lost` says which mail a
    // failure costs, in its boxes.
    CIMapi(MailQueue& queue, QString lost = {});

    // The error code, which is then reset.
    int TakeError();
    // Adds every non-empty piece of `text` between semicolons, untrimmed.
    bool AddRecipients(const QString& text);
    void SetSubject(const QString& subject) { subject_ = subject; }
    void SetBody(const QString& body) { body_ = body; }
    // Queues the mail; its failure is reported when the mailer ends.
    bool Send(int flags);

    const QStringList& recipients() const { return recipients_; }

private:
    MailQueue& queue_;
    QString lost_;
    QString sendmail_;
    QStringList recipients_;
    QString subject_;
    QString body_;
    int error_ = NoError;
};
