// The zoom spectrum dialog (Form_NewSpectro).
#include "analyzer/tools/zoom_run_dialog.h"

#include "analyzer/main/driver_functions.h"
#include "analyzer/main/graph_plotter.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/stored_results.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/tools/step_dialog.h"
#include "analyzer/tools/stored_spectrum_window.h"
#include "analyzer/tools/zoom_run.h"
#include "platform/gui/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <optional>

Form_NewSpectro::~Form_NewSpectro() = default;

Form_NewSpectro::Form_NewSpectro(PanelStack& panels)
    : ToolWindow(panels, "Form_NewSpectro", "Spectrum", QSize(3015, 2640)) {
    move(platform::gui::twipsPoint(2160, 1155));
    const StepDialogControls c = makeStepDialog(background(), "Text_Step");
    Combo1 = c.Combo1;
    Text_Step = c.step;
    Command3D1 = c.Command3D1;
    Command3D2 = c.Command3D2;
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] { Combo1_Click(); });
    connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
    connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
}

void Form_NewSpectro::Form_Load() {
    RunGraph = std::make_unique<Class1>();
    for (const QString& entry : zoom_run::SpanEntries)
        Combo1->addItem(entry);
    Combo1->setCurrentIndex(0);
    Combo1_Click();
    SpanText = "200K";
}

void Form_NewSpectro::Combo1_Click() {
    const QString entry = Combo1->currentText();
    Text_Step->setText(zoom_run::stepTextOf(entry));
    SpanText = zoom_run::spanTextOf(entry);
}

void Form_NewSpectro::Command3D1_Click() {
    StationRecord& station = Module1.station();
    // A second click inside the run's driver calls starts no second run.
    if (station.isDemo() || !RunGraph || calls().busy())
        return;
    // A Cancel inside these calls ends the run before it measures, with
    // the unit measuring again; the Cancel follows.
    const PumpedCalls::Scope scope(calls());
    Form_B& tuning = panels().formB();
    const auto cut = [&](bool unitStopped) {
        if (scope.stands())
            return false;
        if (unitStopped)
            tuning.cambfre();
        return true;
    };
    Declares::DataOutputs outputs{};
    Declares::QM_Data(outputs);
    const double carrier = outputs[Declares::OutputField];
    Declares::QM_Parar();
    Declares::QM_getHardwareVersion(&Module1.HardwareVersion);
    if (cut(true))
        return;
    tuning.GuardoModo_LR();
    tuning.cambfre();
    if (cut(false) || Text_Step->text().isEmpty())
        return;

    const double step = leadingNumber(Text_Step->text().toStdString());
    const double width = 2 * leadingNumber(SpanText.toStdString());
    SpanText = QString::fromStdString(numberText(width));
    const int points = zoom_run::pointsOf(width, step);
    const double intervals = points - 1;

    Form_D1& view = Form_D1::load(panels());
    Class1& graph = *RunGraph;
    view.startGraph(graph, points, static_cast<std::int16_t>(roundHalfEven(step)));

    const double frequency = leadingNumber(station.Frequency);
    const double start = frequency - width / 200 - step / 100;
    Declares::QM_Parar();
    if (cut(true))
        return;
    const int centre = static_cast<int>(intervals / 2 + 1);
    hide();
    view.show();
    view.raise();
    // The view's Cancel caption serves as the store of the run ("Wait").
    // Meanwhile the view refuses its buttons; its close from the desktop
    // waits for the run, whose driver calls count as the view's.
    view.showRunStarted();
    std::optional<PumpedCalls::Scope> drawing(std::in_place, view.calls());
    std::vector<int> levels;
    float level = 0;
    for (int i = 1; i <= points; ++i) {
        const float at = static_cast<float>((start / 10 + i * step / 1000) * 10);
        Declares::QM_Super(at, &level);
        // The program's close ends the run here and takes the view with it.
        if (panels().closeAsked())
            return;
        std::int16_t y = 0;
        if (i != centre)
            y = static_cast<std::int16_t>(-zoom_run::relativeLevel(level, carrier));
        graph.GraphLine(static_cast<std::int16_t>(i), y);
        levels.push_back(y);
        view.printValue(i, y == 0 ? (i == centre ? QString("0") : QString(" 0")) : QString::number(-y));
    }

    const std::string name = retune::frequencyFileName(frequency, ".spc");
    const bool saved = settings::replaceFile(
        name, zoom_run::fileText(points, Text_Step->text().toStdString(), start / 10, levels));
    tuning.cambfre();
    // A failed write has been reported by the file layer; the old file stays.
    view.showRunEnded(saved);
    RunGraph.reset();
    // A close of the view held meanwhile runs here.
    drawing.reset();
    unload();
}

void Form_NewSpectro::Command3D2_Click() {
    closeWhenStopped();
}

void Form_NewSpectro::runOwnClose() {
    Form_D1& view = Form_D1::load(panels());
    view.show();
    view.raise();
    unload();
}
