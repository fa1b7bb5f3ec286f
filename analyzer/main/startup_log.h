#pragma once
// Milestones of the start-up on stderr, off unless asked for:
//   QT_LOGGING_RULES="sondrel.startup.info=true" QT_MESSAGE_PATTERN="%{time HH:mm:ss.zzz} %{message}"
// prints each with the time of day, to time the start against the launch.
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcStartup)
