#pragma once
// The frequency-response chart window: the chart Graph1 under the title
// panel, which drags the window; "Ok" shows the four panels again and hides
// the window, which keeps its chart; "Print Form" heads and shows the
// print page with the same chart.
#include "analyzer/main/frequency_response.h"

#include <QDate>
#include <QWidget>

#include <functional>

class PanelStack;
class QLabel;
class QPushButton;
namespace platform::gui {
class ChartControl;
}

class Form_Dd3 : public QWidget {
public:
    explicit Form_Dd3(PanelStack& panels);

    void Command3D2_Click();
    void SSCommand1_Click();

    // The chart of a response read or loaded, and the default chart.
    void fillChart(const response::Points& points);
    void resetChart();

    QWidget* Panel3D1;
    QLabel* Label1;
    platform::gui::ChartControl* Graph1;
    QPushButton* Command3D2;
    QPushButton* SSCommand1;

    // The day the print header names.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

protected:
    // A window-manager close is "Ok".
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PanelStack& panels_;
};
