#pragma once
// The print page "FM Spectrum Analyzer": the spectrum picture Picture1 and
// its side column Picture1B in the panel Panel3D1. The main screen's print
// takes its logo.
#include "analyzer/main/print_page.h"

class Form6 : public PrintPage {
public:
    Form6();

    // The page of a spectrum, shown with `header`: Picture1 takes the left,
    // the width and the image of `spectrum`, Picture1B the image of
    // `values` when given.
    void showSpectrum(const QString& header, const platform::gui::PictureBox& spectrum,
                      const platform::gui::PictureBox* values = nullptr);
    // The page of a view without a side column, shown with `header`:
    // Picture1 holds the whole of `view`, scaled down to the room of both
    // pictures where it is larger, and the panel frames it.
    void showView(const QString& header, const QImage& view);

    QWidget* Panel3D1;
    platform::gui::PictureBox* Picture1;
    platform::gui::PictureBox* Picture1B;
};
