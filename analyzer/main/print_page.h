#pragma once
// A print page: a page-sized frameless window with a title, the brand logo,
// a header line, content that the calling window fills, a comment the user
// types, and the buttons Print and Cancel. Form6, Form7 and FormD1aP are
// its members; each adds its content controls and gives its design.
//
// How a caller uses a page: it asks the member to fill the content (its
// pictures or chart) and the header line Label2, and to show the page.
// Print prints the page as shown, the comment as plain text and without the
// buttons, and unloads the page (it deletes itself); a failed print says
// why and keeps the page with its comment. Cancel hides the page and keeps
// its content.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace platform::gui {
class PictureBox;
}

// A member's design, in twips of the page.
struct PrintPageDesign {
    const char* name;
    QSize size;
    const char* titleName; // "Label7" or "Label3"
    const char* titleText; // design text, leading blanks included
    QPoint titleAt;
    double titlePoints;
    const char* headerText; // Label2's design text
    QRect header;
    QPoint logoAt;     // the design logo, 2625 x 945
    int makerLogoLeft; // where the maker's logo stands
    QRect print;       // SSCommand2
    QRect cancel;      // SSCommand1
    QRect comment;     // Text1, and Text2 on it
    bool scratch;      // has the scratch picture Picture3
};

class PrintPage : public QWidget {
    Q_OBJECT
public:
    ~PrintPage() override;

    // Brand logo and title texts; the constructor runs it.
    void Form_Load();
    // Print: true when the page went to the printer and was unloaded.
    bool SSCommand2_Click();
    // Cancel: hidden, content and comment kept.
    void SSCommand1_Click();
    // Shown, not modal, in front.
    void showPage();
    // Shown with `header` in Label2.
    void showPage(const QString& header);

    QWidget* SSPanel1;
    // White page background while printing.
    QLabel* Label1;
    // Label7, or Label3 on Form7.
    QLabel* TitleLabel;
    QLabel* Label2;
    QLabel* Label9;
    QLineEdit* Text1;
    QLineEdit* Text2;
    // The logo shown, and the maker's logo it takes in the maker's edition.
    QLabel* Picture2;
    QLabel* Picture4;
    // Null on a page without the scratch picture.
    platform::gui::PictureBox* Picture3 = nullptr;
    QPushButton* SSCommand1;
    QPushButton* SSCommand2;

protected:
    explicit PrintPage(const PrintPageDesign& design);
    // A framed content box that, like the logo, prints without its border.
    void addBorderedWhilePrinting(QFrame* frame);
    void closeEvent(QCloseEvent* event) override;

private:
    void setPrinting(bool printing);

    const PrintPageDesign& design_;
    std::vector<QFrame*> bordered_;
};
