// The stored-spectrum window (Form_D1): the tuned station's zoom spectrum.
#include "analyzer/tools/stored_spectrum_window.h"

#include "analyzer/main/graph_plotter.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/print_header.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/settings_files.h"
#include "analyzer/main/spectrum_print_page.h"
#include "analyzer/main/stored_results.h"
#include "analyzer/tools/modulation_bandwidth_window.h"
#include "analyzer/tools/zoom_run.h"
#include "analyzer/tools/zoom_run_dialog.h"
#include "platform/gui/fonts.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/picture_box.h"

#include <QLabel>
#include <QPushButton>

using platform::gui::formButton;
using platform::gui::formLabel;
using platform::gui::formPanel;

// Picture1 takes the plot and Picture2 the narrow column beside it that holds the offsets and
// values. Each button forwards to its handler.
Form_D1::Form_D1(PanelStack& panels) : ToolWindow(panels, "Form_D1", "Spectrum", QSize(11175, 7695)) {
    move(platform::gui::twipsPoint(360, 405));
    QWidget* back = background();
    Label1 = formLabel(back, "Label1", "Channel Spectrum", QRect(720, 200, 3615, 495));
    const QFont title = platform::gui::designFont("Arial", 18, true);
    Label1->setFont(title);
    QWidget* frame = formPanel(back, "Panel3D1", QRect(280, 720, 10605, 6255), ToolFrameGrey);
    Picture1 = new platform::gui::PictureBox(frame, "Picture1");
    Picture1->setGeometry(platform::gui::twipsRect(120, 120, 9285, 6130));
    Picture2 = new platform::gui::PictureBox(frame, "Picture2");
    Picture2->setGeometry(platform::gui::twipsRect(9600, 60, 840, 6135));
    Command3D1 = formButton(back, "Command3D1", "&New Run", QRect(600, 7080, 1695, 495));
    SSCommand1 = formButton(back, "SSCommand1", "Print Mode", QRect(3240, 7080, 1695, 495));
    SSCommand2 = formButton(back, "SSCommand2", "Mod. Bandwidth", QRect(5880, 7080, 1695, 495));
    Command3D2 = formButton(back, "Command3D2", "&Cancel", QRect(9240, 7080, 1695, 495));
    connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(SSCommand2, &QPushButton::clicked, this, [this] { SSCommand2_Click(); });
    connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
}

// The running state is kept only in Cancel's caption. While it reads "Wait", running() is true,
// and every handler that checks it does nothing.
void Form_D1::showRunStarted() {
    Command3D2->setText("Wait");
}

// After a run the caption is "Ok" if the run was saved and "&Cancel" otherwise. Either caption
// makes running() false again.
void Form_D1::showRunEnded(bool saved) {
    Command3D2->setText(saved ? "Ok" : "&Cancel");
}

bool Form_D1::running() const {
    return Command3D2->text() == "Wait";
}

// Point labels are drawn only above 25 points. The scale column is redrawn for the same count and
// step before the graph starts.
void Form_D1::startGraph(Class1& graph, int points, std::int16_t step) {
    zoom_run::configureGraph(graph, Picture1);
    graph.RangeX = static_cast<std::int16_t>(points);
    graph.LabelFlag = points > 25;
    graph.StepX = step;
    EscalaClean(graph.RangeX, graph.StepX);
    graph.GraphInit();
}

// The row is at 180 + 175 × point, for example point 3 at 705. This matches EscalaClean's rows for
// j + 1, so each value sits beside its offset.
void Form_D1::printValue(int point, const QString& text) {
    Picture2->print({500, 180 + 175.0 * point}, text);
}

// The file is chosen by the tuned station's frequency. If the file is missing or does not parse,
// an empty graph with a cleared column is shown.
void Form_D1::Form_Load() {
    Class1 graph;
    const std::string name = retune::frequencyFileName(leadingNumber(Module1.station().Frequency), ".spc");
    const auto text = settings::readFile(name);
    const auto stored = text ? zoom_run::parse(*text) : std::nullopt;
    if (!stored) {
        zoom_run::configureGraph(graph, Picture1);
        Picture2->clear();
        graph.GraphInit();
        return;
    }
    startGraph(graph, stored->points, static_cast<std::int16_t>(stored->step));
    for (std::size_t i = 0; i < stored->levels.size(); ++i) {
        const int level = stored->levels[i];
        // Levels are stored as positive numbers and shown negated, for example 42 as "-42". Zero
        // is shown as "0" rather than "-0".
        printValue(static_cast<int>(i) + 1, level == 0 ? QString("0") : "-" + QString::number(level));
        std::int16_t y = static_cast<std::int16_t>(level);
        // Graph points are numbered from 1.
        graph.GraphLine(static_cast<std::int16_t>(i + 1), y);
    }
}

// Lists each point's offset from the centre point. With 9 points the centre is 4: row j = 4 reads
// "F0", and with a step of 25, row j = 0 shows the text for -100. The last character of
// printNumberText's text is dropped before the colon is added. With an even count, such as 10, the
// offsets run from -5 to +4 steps.
void Form_D1::EscalaClean(std::int16_t points, std::int16_t step) {
    Picture2->setBackColor(Qt::white);
    Picture2->clear();
    const int centre = points / 2;
    Picture2->setForeColor(QColor(255, 0, 0));
    Picture2->print({1, 0}, "Values:");
    Picture2->setForeColor(Qt::black);
    for (int j = 0; j < points; ++j) {
        const QPointF at(1, 180 + 175.0 * (j + 1));
        if (j == centre) {
            Picture2->setForeColor(QColor(255, 0, 0));
            Picture2->print(at, "  F0");
            Picture2->setForeColor(Qt::black);
        } else {
            Picture2->print(
                at, QString::fromStdString(printNumberText(float(step * (j - centre)))).chopped(1) + ":");
        }
    }
}

// The window is hidden and the new-run dialog is shown in its place.
void Form_D1::Command3D1_Click() {
    if (running())
        return;
    hide();
    Form_NewSpectro& dialog = Form_NewSpectro::load(panels());
    dialog.show();
    dialog.raise();
}

void Form_D1::Command3D2_Click() {
    if (running())
        return;
    closeWhenStopped();
}

void Form_D1::runOwnClose() {
    showMainPanels();
    unload();
}

// The page header is built from the tuned station and today's date.
void Form_D1::SSCommand1_Click() {
    if (running())
        return;
    const StationRecord& station = Module1.station();
    panels().form6().showSpectrum(printHeader(station, Today()), *Picture1, Picture2);
}

void Form_D1::SSCommand2_Click() {
    // This is refused during a run, and also while driver calls are busy, so that no nested pumped
    // load starts.
    if (running() || calls().busy())
        return;
    const PumpedCalls::Scope scope(calls());
    auto* bandwidth = new FormD1a(panels());
    bandwidth->Form_Load();
    if (!scope.stands()) {
        // The view was closed inside the graph's load: the graph goes the way
        // its Cancel takes it, and the view's close follows.
        bandwidth->Command3D2_Click();
        return;
    }
    // The bandwidth view opens at this window's position and takes its place.
    bandwidth->move(pos());
    bandwidth->show();
    hide();
}
