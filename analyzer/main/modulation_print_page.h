#pragma once
// The print page "Modulation Bandwidth Graph": the graph picture Picture1,
// white with black drawing.
#include "analyzer/main/print_page.h"

class QImage;

class FormD1aP : public PrintPage {
public:
    FormD1aP();

    // The page of a graph, shown with `header`: `graph` in Picture1.
    void showGraph(const QString& header, const QImage& graph);

    platform::gui::PictureBox* Picture1;
};
