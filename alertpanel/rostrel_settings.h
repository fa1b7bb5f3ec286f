#pragma once
// The panel's settings file and the keys of its three alarm kinds
// (0 modulation, 1 carrier, 2 silence).
#include "platform/alert_settings_file.h"

#include <array>

namespace rostrel {

inline constexpr const char* SettingsFile = platform::AlertSettingsFile;
inline constexpr const char* SettingsSection = platform::AlertSettingsSection;
inline constexpr const char* SmsServersSection = "smsServers";

// The mail account, which the dialog shows and each mail keeps, and the
// switch to the system's mailer, which no program writes.
inline constexpr const char* FromUserKey = "fromUser";
inline constexpr const char* SmtpServerKey = "SMTPServer";
inline constexpr const char* UseOutlookKey = "useOutlook";

struct KindKeys {
    const char* limit;
    const char* limitDefault;
    const char* check;
    const char* host;
    const char* email;
    const char* cellPhone;
    const char* subject;
    const char* subjectDefault;
    const char* smsServer;
};

inline constexpr std::array<KindKeys, 3> Kinds{{
    {platform::MaxModLevelKey, "100", platform::ModulationCheckKey, "Host", "pEmail1", "pCellPhone", "pMsg",
     "Overmodulation alert", "smsServer1"},
    {platform::MinCarrierLevelKey, "50", platform::CarrierCheckKey, "Host2", "pEmail2", "pCellPhone2",
     "pMsg2", "Carrier intensity alter", "smsServer2"},
    {platform::MaxSilenceTimeKey, "30", platform::SilenceCheckKey, "Host3", "pEmail3", "pCellPhone3", "pMsg3",
     "Silence alert", "smsServer3"},
}};

// Every text value counts up to this many characters.
inline constexpr int TextMax = 255;

} // namespace rostrel
