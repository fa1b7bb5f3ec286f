#include "alarmreceiver/events_log.h"

Q_LOGGING_CATEGORY(lcEvents, "beltower.events", QtWarningMsg)
