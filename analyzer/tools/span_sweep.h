#pragma once
// The span sweep: the band around 98 MHz measured point by point through
// the driver, each point plotted as it comes and kept for the session.
#include "analyzer/tools/session_sweep.h"

#include <functional>

class Class1;
class SpectralDensity;

// The points of a span run, 1 to `count`; the start lies one step below
// point 1.
struct SpanPoints {
    int count = 0;
    double stepKHz = 0;
    double startTenths = 0; // 100 kHz units, as the driver takes frequencies

    double startMHz() const { return startTenths / 10; }
    double pointMHz(int i) const { return startMHz() + i * stepKHz / 1000; }
};

// A band `widthKHz` wide, centred on 98 MHz, at `stepKHz` a point.
SpanPoints spanPointsOf(double widthKHz, double stepKHz);

// Measures each point (QM_Super, then QM_Parar), plots it on `graph` at
// 100 less its level, and keeps its level in `sweep`. False when the run
// ended short: `graphStands` said no after a point's driver calls (that
// point is dropped), or `session` stopped acquiring (that point is kept).
bool measureSpan(const SpanPoints& points, Class1& graph, double fieldCorrectionTenths,
                 const SpectralDensity& session, const std::function<bool()>& graphStands,
                 SweepLevels& sweep);
