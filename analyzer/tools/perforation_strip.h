#pragma once
// A strip of recorder-paper perforations beside a chart: a row of black
// dots that shifts 120 twips to one side and back at each nudge, so the
// charts look like moving paper.
#include <QWidget>

class PerforationStrip : public QWidget {
public:
    // Fills `frame`, a little wider than it so a shift shows no edge.
    PerforationStrip(QWidget* frame, const char* name);

    void nudge();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool shifted_ = false;
};
