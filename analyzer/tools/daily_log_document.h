#pragma once
// What the daily log analysis hands to the printable document of a day:
// the day's tables before the series, each series point, and the end.
#include "analyzer/main/module1.h"

class DailyLogDocument {
public:
    virtual ~DailyLogDocument() = default;
    // Header, panels and value lines, from the tables just filled.
    virtual void begin(const Module1State& tables) = 0;
    // Point `hour` of series `series` (an index into daily_log::PlottedSeries).
    virtual void addPoint(int series, int hour, double value) = 0;
    virtual void finish() = 0;
};
