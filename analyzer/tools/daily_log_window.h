#pragma once
// The daily log analysis: one day of the driver's performance log as six
// hourly charts, chosen from the days in the working folder.
#include "analyzer/tools/tool_window.h"

#include <array>
#include <memory>

namespace platform::gui {
class ChartControl;
}
class DailyLogPrint;
class Form15;
class PerforationStrip;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollBar;

class Form_D4A : public ToolWindow {
public:
    explicit Form_D4A(PanelStack& panels);
    ~Form_D4A() override;

    void Form_Load();
    void Reset();
    void Leer();
    void HScroll1_Change();
    void HScroll2_Change();
    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();

    Form15* textMode() const { return form15_; }

    QComboBox* Combo1;
    QPushButton* SSCommand1;
    QPushButton* SSCommand2;
    QPushButton* SSCommand3;
    QScrollBar* HScroll1;
    QScrollBar* HScroll2;
    std::array<platform::gui::ChartControl*, 7> Graph{}; // Graph[1] .. Graph[6]
    PerforationStrip* Picture4;
    PerforationStrip* Picture1;
    PerforationStrip* Picture5;
    PerforationStrip* Picture2;

private:
    // Nothing of the analysis runs on: the day is read at once.
    void stopForClose() override {}
    void runOwnClose() override;
    std::unique_ptr<DailyLogPrint> document_;
    Form15* form15_ = nullptr;
};
