#pragma once
// The texts of an alert: the kind's message, the alert line that is the
// events-list line, the datagram, the mail body and the SMS body, and the
// address an SMS is mailed to.
#include <cstdint>
#include <optional>
#include <string>

// The alarm kinds the driver broadcasts.
enum AlarmKind : int { Modulation = 0, Carrier = 1, Silence = 2 };

// The message of kind `kind` for the alarm's value and the kind's limit;
// nothing for any other kind.
std::optional<std::string> AlertText(int kind, std::int32_t value, std::int32_t limit);

// "%2d:%02d %s": the hour and minute of `timeOfDay` (hundredths of a second
// since midnight), then the text.
std::string AlertLine(std::int32_t timeOfDay, const std::string& text);

// The mail address of an SMS to `phone` through a gateway of address
// pattern `format`: an optional prefix, '$' for the number, the part from
// '@' on. A phone text holding '@' is an address already.
std::string SmsAddress(const std::string& phone, const std::string& format);

// A mail subject is cut to this many characters.
inline constexpr std::size_t SubjectMax = 39;
