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
class Class1;
class QLabel;
class QPushButton;

class Form_D1 : public ToolWindow, public LoadedWindow<Form_D1> {
public:
    void EscalaClean(std::int16_t points, std::int16_t step);
    void Command3D1_Click();
    void Command3D2_Click();
    void SSCommand1_Click();
    void SSCommand2_Click();

    // A zoom run draws here; the view's buttons are ignored meanwhile.
    // Command3D2's caption serves as the store of the run: "Wait" while it runs.
    void showRunStarted();
    // "Ok" after the run, or "&Cancel" when its file could not be written.
    void showRunEnded(bool saved);
    bool running() const;
    // A spectrum of `points` points `step` kHz apart, a run's or the stored
    // one: `graph` set to draw it on Picture1 and cleaned, and the offsets
    // in Picture2.
    void startGraph(Class1& graph, int points, std::int16_t step);
    // The value of point `point` (from 1) in Picture2, beside its offset.
    void printValue(int point, const QString& text);

    platform::gui::PictureBox* Picture1;
    platform::gui::PictureBox* Picture2;
    QLabel* Label1;
    QPushButton* Command3D1;
    QPushButton* SSCommand1;
    QPushButton* SSCommand2;
    QPushButton* Command3D2;
    // The date the print header carries.
    std::function<QDate()> Today = [] { return QDate::currentDate(); };

private:
    // The zoom run that draws here is the dialog's, and cannot be stopped:
    // a close waits for its end.
    void stopForClose() override {}
    // Cancel's work: the panels shown again and the view unloaded.
    void runOwnClose() override;
    friend class LoadedWindow<Form_D1>;
    explicit Form_D1(PanelStack& panels);
    void Form_Load();
};
