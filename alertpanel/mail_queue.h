#pragma once
// Runs the mailer programs of the alerts one at a time, in the order the
// mails were made, without holding up the window. A mailer that fails to
// start, ends with an error or runs past the time limit (then it is
// stopped) is reported in a box, which holds none of the mails after it.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <memory>

class QProcess;

struct MailJob {
    QString program;
    QStringList arguments;
    // Written to the program's standard input, which is then closed.
    QByteArray input;
    // When set, the box of any failure says this, in place of the reason.
    QString failureText;
    QString failureCaption = "Send Failed";
    // What a failure costs, said after the reason: the mail that was lost.
    QString lost;
};

class MailQueue : public QObject {
    Q_OBJECT

public:
    // sendemail gives up on an SMTP server that stops answering after 60 s.
    static constexpr int DefaultTimeLimitMs = 120000;

    explicit MailQueue(QObject* parent = nullptr);
    ~MailQueue() override;

    void add(MailJob job);
    bool busy() const { return running_ != nullptr; }
    std::size_t waiting() const { return jobs_.size(); }
    void setTimeLimit(int ms) { limit_.setInterval(ms); }

signals:
    void busyChanged(bool busy);
    // A mailer ended, or could not start.
    void mailDone();

private:
    void startNext();
    void finished(int exitCode, bool crashed);
    void failedToStart();
    void timedOut();
    void endRun(const QString& failure);

    std::deque<MailJob> jobs_;
    std::unique_ptr<QProcess> running_;
    MailJob current_;
    bool timedOut_ = false;
    QTimer limit_;
};
