#pragma once
// The splash, the program's start-up window: it picks the edition and the
// language, turns its spinner, initialises the driver and shows the main
// screen.
#include <QWidget>

#include <array>

class PanelStack;
class QCheckBox;
class QLabel;
class QTimer;
namespace platform::gui {
class LineShape;
class PictureImage;
} // namespace platform::gui

class Form_WaitLoad : public QWidget {
public:
    explicit Form_WaitLoad(PanelStack& stack);

    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();

    // The lit spinner segment; -1 before the first turn.
    int SpinnerIndex = -1;

    QLabel* Label1;
    QLabel* Label2;
    // Ticked at design: the maker's edition.
    QCheckBox* Check1;
    platform::gui::PictureImage* Logo1;
    platform::gui::PictureImage* Logo2;
    std::array<platform::gui::LineShape*, 17> Line2;
    QTimer* Timer1;
    QTimer* Timer2;

protected:
    void paintEvent(QPaintEvent* event) override;
    // A close from the window manager asks the program to end as the main
    // window's close does, once the start-up has come that far.
    void closeEvent(QCloseEvent* event) override;

private:
    PanelStack& stack_;
};
