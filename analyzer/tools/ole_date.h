#pragma once
// OLE Automation dates: days since 30 December 1899, the fraction the time
// of day (before that day the fraction still counts forward from midnight).
#include "platform/clock.h"

#include <optional>

double oleDateOf(const platform::LocalTime& t);

// Nothing for a value that is not a date from year 100 to 9999.
std::optional<platform::LocalTime> localTimeOfOleDate(double date);
