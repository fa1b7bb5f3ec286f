// The span sweep dialog's run over the band.
#include "analyzer/tools/span_sweep.h"

#include "analyzer/main/driver_functions.h"
#include "analyzer/main/graph_plotter.h"
#include "analyzer/tools/session_store.h"

#include <cstdint>

namespace {

// 98.0 MHz in tenths of MHz, the centre of the span.
constexpr double CentreTenths = 980;

} // namespace

// Half the width in tenths is widthKHz / 200, and one step in tenths is stepKHz / 100. A width of
// 20000 kHz at 25 kHz gives 800 points and a start of 980 - 100 - 0.25 = 879.75. Point 1 is then
// 88.0 MHz and point 800 is 107.975.
SpanPoints spanPointsOf(double widthKHz, double stepKHz) {
    SpanPoints p;
    p.count = roundHalfEven(widthKHz / stepKHz);
    p.stepKHz = stepKHz;
    p.startTenths = CentreTenths - widthKHz / 200 - stepKHz / 100;
    return p;
}

bool measureSpan(const SpanPoints& points, Class1& graph, double fieldCorrectionTenths,
                 const SpectralDensity& session, const std::function<bool()>& graphStands,
                 SweepLevels& sweep) {
    float raw = 0;
    for (int i = 1; i <= points.count; ++i) {
        // The driver takes tenths of MHz, so point 1 above is sent as 880.
        Declares::QM_Super(static_cast<float>(points.pointMHz(i) * 10), &raw);
        Declares::QM_Parar();
        if (!graphStands())
            return false;
        const int level = pointLevel(raw, fieldCorrectionTenths);
        // A level of 60 is drawn at y 40.
        auto y = static_cast<std::int16_t>(100 - level);
        graph.GraphLine(static_cast<std::int16_t>(i), y);
        sweep.add(level);
        if (!session.AcquiringFlag)
            return false;
    }
    return true;
}
