#pragma once
// The keypad tuner: a small window, not modal, on which the user keys in a
// frequency and tunes it. It stays open for one frequency after another;
// its close, from its own button or the window manager, shows the four
// panels again and unloads it.
#include <QWidget>

#include <array>

class PanelStack;
class QLabel;
class QLineEdit;
class QPushButton;

class Form_bTuner : public QWidget {
    Q_OBJECT
public:
    explicit Form_bTuner(PanelStack& stack);

    // Digit keys "1" to "9" (SSCommand1 to SSCommand9) and "0" (SSCommand13).
    void digitClicked(char digit);
    void SSCommand10_Click();
    void SSCommand11_Click();
    void SSCommand12_Click();

    QLabel* Label1;
    QLineEdit* Text1;
    // SSCommand1 to SSCommand13 at index 1 to 13; index 0 is unused.
    std::array<QPushButton*, 14> SSCommand{};

signals:
    // A key the display refuses sounded the system beep.
    void beeped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    PanelStack& stack_;
};
