// The start-up's milestones on stderr.
#include "analyzer/main/startup_log.h"

Q_LOGGING_CATEGORY(lcStartup, "sondrel.startup", QtWarningMsg)
