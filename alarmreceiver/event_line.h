#pragma once
// The time-stamped line of the events list.
#include <QString>

#include <cstdint>

// "%04d-%02d-%02d %2d:%02d:%02d: %s" of a date code and a time of day in
// hundredths of a second.
QString EventLine(std::int32_t dateCode, std::int32_t timeOfDay, const QString& text);

// The line with one reading of the clock for both date and time.
QString EventLineNow(const QString& text);
