#pragma once
// The text mode of the daily log analysis: the day's hourly values as six
// lists on two tabs, and the day printed as a text report.
#include "analyzer/tools/tool_window.h"

#include <array>

class Form_D4A;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

class Form15 : public ToolWindow {
public:
    Form15(PanelStack& panels, Form_D4A& analysis);

    void Leer();
    // SSPanel22 shows "(" day ")".
    void setDay(const QString& day);
    // Prints the report; false, after saying why, when printing failed.
    bool SSCommand2_Click();
    void SSCommand1_Click();

    QLabel* SSPanel22;
    QTabWidget* SSTab1;
    std::array<QListWidget*, 7> List{}; // List[1] .. List[6]
    QPushButton* SSCommand1;
    QPushButton* SSCommand2;

private:
    // Nothing runs in the lists: they are filled at once.
    void stopForClose() override {}
    void runOwnClose() override;
    Form_D4A& analysis_;
};
