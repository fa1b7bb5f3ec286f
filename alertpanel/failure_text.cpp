// The alert panel's failure boxes: what each says about the alert it lost.
#include "alertpanel/failure_text.h"

std::string failureText(const std::string& reason, const std::string& lost) {
    // With nothing lost, the box shows the reason alone, with no trailing blank line.
    return lost.empty() ? reason : reason + "\n\n" + lost;
}

std::string lostDatagramText(const std::string& host, std::optional<std::uint16_t> port,
                             const std::string& line) {
    // Host "h" with port 9000 reads "h, UDP port 9000"; with no port, the host alone.
    const std::string where = port ? host + ", UDP port " + std::to_string(*port) : host;
    return "The alert was not sent to " + where + ":\n" + line;
}

QString lostMailText(const QString& recipient, const QString& subject, const QString& body) {
    return QString("The mail to %1 was not sent (subject \"%2\"):\n%3").arg(recipient, subject, body);
}
