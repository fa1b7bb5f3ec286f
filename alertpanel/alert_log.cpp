// The alert panel's log of its alarms on stderr.
#include "alertpanel/alert_log.h"

Q_LOGGING_CATEGORY(lcAlert, "rostrel.alert", QtWarningMsg)
