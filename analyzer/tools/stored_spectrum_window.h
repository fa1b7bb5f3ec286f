#pragma once
// The stored-spectrum view: the tuned station's stored zoom spectrum as bars
// around the carrier with a column of offsets and values; it starts new
// runs, prints, and opens the modulation-bandwidth graph at its place.
#include "analyzer/tools/tool_window.h"

#include <QDate>

#include <cstdint>
#include <functional>

namespace platform::gui {
class PictureBox;
}
class QLabel;
class QPushButton;

class Form_D1 : public ToolWindow, public LoadedWindow<Form_D1> {
public:
    void EscalaClean(std::int16_t points, std::int16_t step);
    void Command3D1_Click();
    void Command3D2_Click();
    void SSCommand1_Click();
    void SSCommand2_Click();
    // A run draws here: its buttons are ignored while Cancel reads "Wait".
    bool running() const;

    platform::gui::PictureBox* Picture1;
    platform::gui::PictureBox* Picture2;
    QLabel* Label1;
    QPushButton* Command3D1;
    QPushButton* SSCommand1;
    QPushButton* SSCommand2;
    QPushButton* Command3D2;
    // The date the print header carries.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

protected:
    void closeRequested() override { Command3D2_Click(); }

private:
    friend class LoadedWindow<Form_D1>;
    explicit Form_D1(PanelStack& panels);
    void Form_Load();
};
