// The alert panel's mail queue: one mailer program at a time.
#include "alertpanel/mail_queue.h"

#include "alertpanel/failure_text.h"
#include "platform/prompt.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// Scans from the end, so a trailing newline or blank lines are skipped; all-blank output gives an
// empty text.
QString lastLine(const QByteArray& output) {
    const QList<QByteArray> lines = output.split('\n');
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = QString::fromLocal8Bit(*it).trimmed();
        if (!line.isEmpty())
            return line;
    }
    return {};
}

} // namespace

MailQueue::MailQueue(QObject* parent) : QObject(parent) {
    // One single-shot timer is restarted for each mailer, so it fires at most once per run.
    limit_.setSingleShot(true);
    limit_.setInterval(DefaultTimeLimitMs);
    connect(&limit_, &QTimer::timeout, this, &MailQueue::timedOut);
}

MailQueue::~MailQueue() {
    if (running_) {
        // Disconnected first, so killing the process does not run finished() against a queue being
        // destroyed.
        running_->disconnect(this);
        running_->kill();
        running_->waitForFinished(1000);
    }
}

void MailQueue::add(MailJob job) {
    jobs_.push_back(std::move(job));
    startNext();
}

void MailQueue::startNext() {
    // One mailer at a time: an add while one runs only queues the job, and endRun calls back here
    // for the next.
    if (running_ || jobs_.empty())
        return;
    current_ = std::move(jobs_.front());
    jobs_.pop_front();
    // Cleared so that the timeout of an earlier run does not mark this one.
    timedOut_ = false;
    running_ = std::make_unique<QProcess>();
    running_->setProcessChannelMode(QProcess::MergedChannels);
    connect(running_.get(), &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        finished(exitCode, status == QProcess::CrashExit);
    });
    connect(running_.get(), &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            failedToStart();
    });
    // While jobs remain queued, busyChanged(false) is skipped between runs, so true can be emitted
    // again with no false in between.
    emit busyChanged(true);
    running_->start(current_.program, current_.arguments);
    // If the start fails at once and failedToStart has already ended the run, running_ is empty
    // and there is nothing to write to.
    if (!running_)
        return;
    // Closing the write channel lets the mailer see the end of its input.
    running_->write(current_.input);
    running_->closeWriteChannel();
    limit_.start();
}

void MailQueue::finished(int exitCode, bool crashed) {
    const QString name = QFileInfo(current_.program).fileName();
    // Checked before crashed because the killed mailer also ends as a crash; the message then
    // gives the limit in seconds, e.g. 120000 ms as 120.
    if (timedOut_)
        endRun(
            QString("%1 did not end within %2 s and was stopped.").arg(name).arg(limit_.interval() / 1000.0));
    else if (crashed)
        endRun(QString("%1 ended abnormally: %2").arg(name, lastLine(running_->readAll())));
    else if (exitCode != 0)
        endRun(QString("%1 ended with exit code %2: %3")
                   .arg(name)
                   .arg(exitCode)
                   .arg(lastLine(running_->readAll())));
    else
        endRun({});
}

void MailQueue::failedToStart() {
    endRun(QString("%1 could not be started: %2").arg(current_.program, running_->errorString()));
}

void MailQueue::timedOut() {
    // Without a running mailer there is nothing to stop.
    if (!running_)
        return;
    timedOut_ = true;
    running_->kill();
}

void MailQueue::endRun(const QString& failure) {
    limit_.stop();
    // The process may still be delivering the signal that brought us here.
    running_.release()->deleteLater();
    // Moved out before the signal and the box, so current_ holds no finished job when the next one
    // starts.
    const MailJob ended = std::move(current_);
    emit mailDone();
    // A job's own failureText replaces the reason; what was lost still follows it.
    if (!failure.isEmpty())
        platform::ReportFailure(
            MailFailures,
            failureText((ended.failureText.isEmpty() ? failure : ended.failureText).toStdString(),
                        ended.lost.toStdString()),
            ended.failureCaption.toStdString());
    if (!running_ && jobs_.empty())
        emit busyChanged(false);
    startNext();
}
