// The spectrum analyzer's span sweep dialog (frmSpectrumAnalizerSpan).
#include "analyzer/tools/span_sweep_dialog.h"

#include "analyzer/main/driver_functions.h"
#include "analyzer/main/graph_plotter.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/tools/session_store.h"
#include "analyzer/tools/session_sweep_file.h"
#include "analyzer/tools/span_sweep.h"
#include "analyzer/tools/spectrum_analyzer_window.h"
#include "analyzer/tools/step_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace {

const QString StepEntry = QStringLiteral("  Step Size 25KHz");

} // namespace

frmSpectrumAnalizerSpan::frmSpectrumAnalizerSpan(PanelStack& panels, frmSpectrumAnalizer& analyzer)
    : ToolWindow(panels, "frmSpectrumAnalizerSpan", "Spectrum", QSize(3015, 2640)), analyzer_(&analyzer) {
    const StepDialogControls c = makeStepDialog(background(), "Text2");
    Combo1 = c.Combo1;
    Text2 = c.step;
    Command3D1 = c.Command3D1;
    Command3D2 = c.Command3D2;
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
    connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
    connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
    InitSpanDialog();
}

frmSpectrumAnalizerSpan::~frmSpectrumAnalizerSpan() = default;

void frmSpectrumAnalizerSpan::InitSpanDialog() {
    SpanGraph = std::make_unique<Class1>();
    if (Combo1->findText(StepEntry) < 0)
        Combo1->addItem(StepEntry);
    Combo1->setCurrentIndex(0);
    Combo1_Click();
    SpanKHz = 10000;
}

void frmSpectrumAnalizerSpan::Combo1_Click() {
    QString step = Combo1->currentText().mid(12, 2);
    if (step == "10")
        step = "100";
    Text2->setText(step);
}

void frmSpectrumAnalizerSpan::backToAnalyzer() {
    if (analyzer_) {
        analyzer_->show();
        analyzer_->raise();
    }
    closeWindow();
}

void frmSpectrumAnalizerSpan::Command3D1_Click() {
    if (!analyzer_ || calls().busy())
        return;
    InitSpanDialog();
    StationRecord& station = Module1.station();
    if (station.isDemo()) {
        backToAnalyzer();
        return;
    }
    // Held up to the dialog's close, which must not run inside it.
    std::optional<PumpedCalls::Scope> scope(std::in_place, calls());
    // A Cancel inside the set-up's calls, or the analyzer closed meanwhile,
    // ends the run before it measures; the unit measures again and the
    // Cancel follows.
    const auto cut = [&] {
        if (scope->stands() && analyzer_)
            return false;
        panels().formB().cambfre();
        return true;
    };
    Declares::QM_Parar();
    Declares::QM_getHardwareVersion(&HardwareVersion);
    if (cut() || Text2->text().isEmpty())
        return;
    const double step = leadingNumber(Text2->text().toStdString());
    const SpanPoints span = spanPointsOf(2 * SpanKHz, step);
    Class1& graph = *SpanGraph;
    // The analyzer's zoom plot with a lower bottom margin.
    analyzer_->plotOnZoom(graph, static_cast<std::int16_t>(span.count));
    graph.MarginBottom = 490;
    graph.LabelFlag = span.count > 25;
    graph.StepX = static_cast<std::int16_t>(roundHalfEven(step));
    graph.GraphInit();
    Declares::QM_Parar();
    if (cut())
        return;
    analyzer_->show();
    analyzer_->raise();

    SpectralDensity& s = spectralDensity();
    SweepLevels sweep;
    bool complete = false;
    {
        // The run itself cannot be cancelled: Cancel waits for its end.
        const PumpedCalls::Scope run(calls(), running_);
        // The analyzer closed meanwhile took the zoom picture with it.
        const auto zoomStands = [this] { return !analyzer_.isNull(); };
        complete = measureSpan(span, graph, leadingNumber(station.FieldCorrection), s, zoomStands, sweep);
        if (complete)
            s.writeSpectrumFile(
                spanSpectrumText(span.count, Text2->text().toStdString(), span.startMHz(), sweep.text));
        panels().formB().cambfre();
        SpanGraph.reset();
    }
    scope.reset();
    // The dialog closes before the analyzer's sweeps take over.
    closeWindow();
    if (complete && s.AcquiringFlag) {
        for (std::size_t k = 0; k < sweep.levels.size(); ++k)
            s.AddDensityPoint(static_cast<int>(k), sweep.levels[k]);
        s.CountAcquisition();
    }
}

void frmSpectrumAnalizerSpan::Command3D2_Click() {
    if (running_)
        return;
    closeWhenStopped();
}
