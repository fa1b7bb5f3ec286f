#pragma once
// What a failure box of the senders says beyond the failure itself: which
// alert was lost, and where it was going. Each sender has one kind of
// failure report, so one box each stays open however many failures come.
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

inline constexpr char DatagramFailures[] = "alert datagram";
inline constexpr char MailFailures[] = "alert mail";

// The failure's reason, a blank line, then what it cost.
std::string failureText(const std::string& reason, const std::string& lost);

// "The alert was not sent to HOST, UDP port PORT:" (without the port when
// none was read), then the alert line.
std::string lostDatagramText(const std::string& host, std::optional<std::uint16_t> port,
                             const std::string& line);

// "The mail to RECIPIENT was not sent (subject "SUBJECT"):", then the body,
// which is the alert line.
QString lostMailText(const QString& recipient, const QString& subject, const QString& body);
