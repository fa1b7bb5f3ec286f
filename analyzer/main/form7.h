#pragma once
// The print page of the frequency response: the chart Graph1 in its frame
// and the header line Label2 that the chart window sets.
#include <QWidget>

class QLabel;
namespace platform::gui {
class ChartControl;
}

class Form7 : public QWidget {
public:
    Form7();

    QLabel* Label2;
    QWidget* Picture1;
    platform::gui::ChartControl* Graph1;
};
