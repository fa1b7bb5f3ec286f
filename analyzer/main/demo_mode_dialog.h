#pragma once
// The modal dialog shown when no unit answered: demo mode or exit.
#include <QDialog>

class QLabel;
class QPushButton;

class FormModoDemo : public QDialog {
    Q_OBJECT
public:
    FormModoDemo();

    void Form_Load();
    void Command1_Click();
    void Command2_Click();

    bool DemoChosen = false;

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* Command1;
    QPushButton* Command2;
};
