#pragma once
// Each alarm the panel takes and each restore of its window on stderr, off
// unless asked for:
//   QT_LOGGING_RULES="rostrel.alert.info=true"
#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcAlert)
