// The alert panel's second mail path, through the system's sendmail.
#include "alertpanel/sendmail_mail.h"

#include "alertpanel/failure_text.h"
#include "alertpanel/mail_queue.h"
#include "platform/prompt.h"

#include <QStandardPaths>

namespace {

// Where sendmail is looked for after the PATH.
const QStringList SendmailFolders{"/usr/sbin", "/usr/lib"};

// Looks on the PATH first and only then in the two folders; an empty result means neither has it,
// and the constructor takes that as the load failure.
QString findSendmail() {
    const QString onPath = QStandardPaths::findExecutable("sendmail");
    if (!onPath.isEmpty())
        return onPath;
    return QStandardPaths::findExecutable("sendmail", SendmailFolders);
}

// A header field stays on its one line.
QString headerValue(QString text) {
    // Carriage returns and line feeds become spaces so a recipient or subject cannot end its
    // header line early: "a\nCc: b" goes out as "a Cc: b" on the one To line.
    text.replace('\r', ' ');
    text.replace('\n', ' ');
    return text;
}

} // namespace

CIMapi::CIMapi(MailQueue& queue, QString lost)
    : queue_(queue), lost_(std::move(lost)), sendmail_(findSendmail()) {
    // With no sendmail found, the box is shown once, here at construction, and error_ stays
    // LoadFailed until TakeError reads it; Send then returns false for every mail.
    if (sendmail_.isEmpty()) {
        const QString missing = "Failed to load MAPI.DLL\nNo sendmail program was found on the PATH or in " +
                                SendmailFolders.join(" or ") + ".";
        platform::ReportFailure(MailFailures, failureText(missing.toStdString(), lost_.toStdString()),
                                "Atention");
        error_ = LoadFailed;
    }
}

// Reading clears the code, so a second call right after a LoadFailed returns NoError.
int CIMapi::TakeError() {
    const int error = error_;
    error_ = NoError;
    return error;
}

// "a;;b;" adds "a" and "b"; recipients pile up over calls and nothing here clears them. The result
// is always true.
bool CIMapi::AddRecipients(const QString& text) {
    for (const QString& piece : text.split(';', Qt::SkipEmptyParts))
        recipients_.append(piece);
    return true;
}

// The flags are ignored. The blank line ends the headers; only the headers are cleaned, and the
// body goes as it is.
bool CIMapi::Send(int) {
    if (sendmail_.isEmpty())
        return false;
    QStringList to;
    for (const QString& recipient : recipients_)
        to.append(headerValue(recipient));
    const QString message =
        "To: " + to.join(',') + "\nSubject: " + headerValue(subject_) + "\n\n" + body_ + "\n";
    // `-t` has sendmail take the recipients from the To header, and `-i` keeps a line holding a
    // lone dot from ending the mail early. True here means queued, not delivered.
    queue_.add({sendmail_, {"-t", "-i"}, message.toUtf8(), "AFX_IDP_FAILED_MAPI_SEND", "Atention", lost_});
    return true;
}
