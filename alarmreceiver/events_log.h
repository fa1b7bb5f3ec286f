#pragma once
// Each events-list line and each restore of the window on stderr, off unless asked for:
//   QT_LOGGING_RULES="beltower.events.info=true"
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcEvents)
