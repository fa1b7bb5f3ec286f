#pragma once
// The log print preview: the day's document on the preview, a zoom bar, a
// comment printed at the foot of the document, "Set", "Print", "Cancel".
// One window for the program, loaded hidden by its first use and unloaded
// by "Print".
#include "analyzer/tools/tool_window.h"

#include <QImage>

#include <functional>

namespace platform::gui {
class PictureImage;
class PrintPreview;
} // namespace platform::gui
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

class Form4 : public ToolWindow, public LoadedWindow<Form4> {
public:
    void hscZoom_Change();
    // The document on ViewPro1: started anew on a set-up page for the
    // caller to draw, and ended, at the zoom bar's zoom.
    platform::gui::PrintPreview& startDocument();
    void endDocument();
    // Prints page 1; then unloads the window. A failed print is reported and
    // the window stays as it was.
    bool SSCommand2_Click();
    void SSCommand1_Click();
    void SSCommand3_Click();

    // What "Set" runs: the analysis of the selected day, which redraws the
    // document with the current comment.
    std::function<void()> redraw;

    platform::gui::PrintPreview* ViewPro1;
    QLabel* Picture1;
    QLabel* Picture4;
    QScrollBar* hscZoom;
    QLineEdit* Text1;
    QPushButton* SSCommand1;
    QPushButton* SSCommand2;
    QPushButton* SSCommand3;

    // The logo the document's header draws: the edition's, at its own size.
    QImage logo() const;

private:
    // Nothing runs in the preview: its document is drawn at once.
    void stopForClose() override {}
    // Cancel's work: the preview hidden, kept loaded with its document.
    void runOwnClose() override { hide(); }
    friend class LoadedWindow<Form4>;
    explicit Form4(PanelStack& panels);

    QImage logo_;
};
