#pragma once
// The print page "Modulation Bandwidth Graph": the graph picture Picture1,
// white with black drawing.
#include "analyzer/main/print_page.h"

class FormD1aP : public PrintPage {
public:
    FormD1aP();

    platform::gui::PictureBox* Picture1;
};
