// The modulation-bandwidth window (FormD1a): runs and shows the graph.
#include "analyzer/tools/modulation_bandwidth_window.h"

#include "analyzer/main/driver_functions.h"
#include "analyzer/main/modulation_print_page.h"
#include "analyzer/main/panel_stack.h"
#include "analyzer/main/print_header.h"
#include "analyzer/main/program_state.h"
#include "analyzer/main/tuning_panel.h"
#include "analyzer/tools/daily_log_print.h"
#include "analyzer/tools/tool_helpers.h"
#include "driver/hardware_version.h"
#include "platform/gui/fonts.h"
#include "platform/gui/form_controls.h"
#include "platform/gui/picture_box.h"
#include "platform/gui/twips.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTime>
#include <QTimer>

using platform::gui::formButton;
using platform::gui::formLabel;
using platform::gui::formPanel;
using platform::gui::twipsRect;

FormD1a::FormD1a(PanelStack& panels)
    : ToolWindow(panels, "FormD1a", "Modulation Bandwidth Graph", QSize(11190, 7695)) {
    QWidget* back = background();

    Label1 = formLabel(back, "Label1", "Modulation Bandwidth Graph", QRect(600, 180, 5175, 495));
    const QFont title = platform::gui::designFont("Arial", 18, true);
    Label1->setFont(title);

    QWidget* frame = formPanel(back, "Panel3D1", QRect(260, 720, 10605, 6255), ToolFrameGrey);
    Picture1 = new platform::gui::PictureBox(frame, "Picture1");
    Picture1->setGeometry(twipsRect(60, 60, 10485, 6135));

    const auto button = [&](const char* name, const char* text, int left) {
        return formButton(back, name, text, QRect(left, 7080, 1695, 495));
    };
    Command3D1 = button("Command3D1", "Run", 360);
    SSCommand1 = button("SSCommand1", "Print Mode", 3360);
    Command3D2 = button("Command3D2", "&Cancel", 9120);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");

    connect(Command3D1, &QPushButton::clicked, this, [this] { Command3D1_Click(); });
    connect(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    connect(Command3D2, &QPushButton::clicked, this, [this] { Command3D2_Click(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

float FormD1a::tunedFrequency() const {
    return static_cast<float>(leadingNumber(Module1.station().Frequency));
}

void FormD1a::Form_Load() {
    Picture1->clear();
    graph_ = std::make_unique<ModulationGraph>(*Picture1);
    graph_->GraphClean();
    graph_->GraphRepaint();
    const PumpedCalls::Scope scope(calls());
    Declares::QM_Parar();
    setRetuneOwed(true);
    Declares::QM_getHardwareVersion(&UnitHardwareVersion);
}

void FormD1a::writeTopStrip(QPointF at, const QString& text) {
    Picture1->setForeColor(Qt::black);
    Picture1->print(at, text);
}

void FormD1a::Command3D1_Click() {
    StationRecord& station = Module1.station();
    if (station.isDemo())
        return;
    if (Command3D1->text() != "Run") {
        endRun();
        return;
    }
    // A Run that lands inside another handler's driver calls (a click
    // again before the caption reads "Stop", a stop still completing)
    // starts nothing.
    if (calls().busy() || !Command3D2->isEnabled())
        return;
    const PumpedCalls::Scope scope(calls());
    Declares::DataOutputs outputs{};
    Declares::QM_Data(outputs);
    const float field = outputs[Declares::OutputField];
    Declares::QM_Parar();
    if (scope.stands()) // a close asked meanwhile comes first
        startRun(scope, field);
}

void FormD1a::endRun() {
    // A Stop again inside this one's calls is the same Stop.
    if (stopping_)
        return;
    const PumpedCalls::Scope scope(calls(), stopping_);
    // The ticks end before the driver calls: their waits would run one,
    // which would count a sample while the unit is being stopped.
    Timer1->stop();
    Declares::DataOutputs outputs{};
    Declares::QM_Data(outputs);
    Declares::QM_Parar();
    stopRun();
}

void FormD1a::startRun(const PumpedCalls::Scope& scope, float field) {
    SampleCount = 0;
    Command3D1->setText("Stop");
    Command3D2->setEnabled(false);
    for (int i = 1; i <= 6; ++i)
        HeldModulation[i] = 0;
    OffsetLevels[0] = 0;
    Picture1->setForeColor(Qt::white);
    Picture1->fillBox({800, 300}, {Picture1->scaleWidth(), 0});
    const QString now = QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
    writeTopStrip({800, 20}, "Start Time: " + now);
    writeTopStrip({4740, 20}, "Samples: ");
    writeTopStrip({5500, 20}, "0");

    // A Stop clicked inside these calls, or a close, has ended the run and
    // left its retune for when they return: nothing more is started.
    Form_B& tuning = panels().formB();
    tuning.GuardoModo_LR();
    tuning.cambfre();
    if (!scope.stands())
        return;
    Declares::QM_Parar();
    if (!scope.stands())
        return;
    const float f = tunedFrequency();
    if (hasHardwareSweep(UnitHardwareVersion)) {
        float level = 0;
        Declares::QM_Super(f, &level);
        if (!scope.stands())
            return;
        OffsetLevels[0] = level > field - 1 ? level : field - 10;
        Declares::QM_StartEspectro(f + 0.25f, f + 1.5f, 0);
        if (!scope.stands())
            return;
        Timer1->setInterval(50);
    } else {
        OffsetLevels[0] = field;
        Timer1->setInterval(200);
    }
    Timer1->start();
}

void FormD1a::stopRun() {
    Command3D1->setText("Run");
    Timer1->stop();
    writeTopStrip({2700, 20}, "Stop Time: " + QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
    // Inside a tick's or the Run's driver calls, the retune and Cancel wait
    // for them to return.
    calls().stop([this] {
        panels().formB().cambfre();
        setRetuneOwed(false);
        Command3D2->setEnabled(true);
    });
}

void FormD1a::Timer1_Timer() {
    if (PumpedCalls::turnTaken())
        return;
    const PumpedCalls::Scope scope(calls());
    const bool sweep = hasHardwareSweep(UnitHardwareVersion);
    if (Declares::QM_TramaEspectroRecibida() == 0 && sweep)
        return;
    ++SampleCount;
    graph_->GraficoMuestras(SampleCount);
    const float f = tunedFrequency();
    for (int i = 1; i <= 6; ++i) {
        const float at = f + 0.25f * i;
        if (sweep)
            Declares::QM_GetEspectro(at, &OffsetLevels[i]);
        else
            Declares::QM_Super(at, &OffsetLevels[i]);
    }
    bool changed = false;
    for (int i = 1; i <= 6; ++i) {
        const float percent = modulationTable(std::max(OffsetLevels[0] - OffsetLevels[i], 0.0f));
        if (HeldModulation[i] < percent) {
            HeldModulation[i] = percent;
            changed = true;
        }
    }
    if (changed) {
        HeldModulation[0] = 100;
        HeldModulation[7] = 0;
        graph_->RebuildCurve(HeldModulation);
    }
}

void FormD1a::Command3D2_Click() {
    if (!Command3D2->isEnabled())
        return;
    // Cancel retunes whatever a Stop did before it.
    setRetuneOwed(true);
    closeWhenStopped();
}

void FormD1a::stopForClose() {
    if (Command3D1->text() != "Run")
        endRun();
}

void FormD1a::runOwnClose() {
    const PumpedCalls::Scope scope(calls());
    // No tick may run in the retune's waits while the window goes.
    Timer1->stop();
    retuneIfOwed();
    showMainPanels();
    closeWindow();
}

void FormD1a::SSCommand1_Click() {
    const StationRecord& station = Module1.station();
    panels().formD1aP().showGraph(printHeader(station, Today()), Picture1->image());
}
