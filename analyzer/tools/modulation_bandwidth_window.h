#pragma once
// The modulation-bandwidth graph: while a run is active, the levels at six
// offsets above the carrier turn into held percents of modulation, drawn as
// a smoothed curve.
#include "analyzer/tools/modulation_bandwidth.h"
#include "analyzer/tools/tool_window.h"

#include <QDate>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform::gui {
class PictureBox;
}
class QLabel;
class QPushButton;
class QTimer;

class FormD1a : public ToolWindow {
public:
    explicit FormD1a(PanelStack& panels);

    void Form_Load();
    void Command3D1_Click();
    void Timer1_Timer();
    void Command3D2_Click();
    void SSCommand1_Click();

    platform::gui::PictureBox* Picture1;
    QLabel* Label1;
    QPushButton* Command3D1;
    QPushButton* SSCommand1;
    QPushButton* Command3D2;
    QTimer* Timer1;

    std::array<float, 8> HeldModulation{};
    std::array<float, 7> OffsetLevels{};
    // Counted in 32 bits: 16 would overflow after half an hour of frames.
    std::int32_t SampleCount = 0;
    float UnitHardwareVersion = 0;
    // The date the print header carries.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

private:
    // The run stopped as Stop does; a stop found completing retunes as it ends.
    void stopForClose() override;
    // Cancel's work; the retune only where no Stop has handed the unit back
    // since (Cancel itself always retunes).
    void runOwnClose() override;

    void startRun(const PumpedCalls::Scope& scope, float field);
    // The Stop: Command3D1 reading "Stop".
    void endRun();
    void stopRun();
    void writeTopStrip(QPointF at, const QString& text);
    float tunedFrequency() const;

    std::unique_ptr<ModulationGraph> graph_;
    // A Stop is inside its driver calls.
    bool stopping_ = false;
};
