// The alarm receiver's log of its events-list lines on stderr.
#include "alarmreceiver/events_log.h"

Q_LOGGING_CATEGORY(lcEvents, "beltower.events", QtWarningMsg)
