// Twips, pictures, picture buttons and line controls as the forms use them.
#include "platform/gui/form_controls.h"
#include "platform/gui/line_shape.h"
#include "platform/gui/picture_button.h"
#include "platform/gui/pictures.h"
#include "platform/gui/twips.h"
#include "platform/gui/window_drag.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform::gui;

// The cases follow 15 twips per pixel, rounded to the nearest pixel and symmetric about zero. For
// example, 7 gives 0.47 and rounds to 0, 8 gives 0.53 and rounds to 1, 440 gives 29.3 and rounds
// to 29, and -8 rounds to -1.
TEST(Twips, RoundToTheNearestPixel) {
    const struct {
        int twips;
        int pixels;
    } cases[] = {{15360, 1024}, {3090, 206}, {45, 3}, {440, 29}, {7, 0}, {8, 1}, {-8, -1}, {-7, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;
    // The four values are converted one by one: 45→3, 90→6, 15360→1024, 3090→206.
    EXPECT_EQ(twipsRect(45, 90, 15360, 3090), QRect(3, 6, 1024, 206));
}

TEST(Twips, ADesignedBoxConvertsEachOfItsValues) {
    EXPECT_EQ(twipsRect(QRect(45, 90, 15360, 3090)), QRect(3, 6, 1024, 206));
    // Width and height are rounded themselves, not taken from rounded edges. So x -8 becomes -1,
    // width 8 becomes 1, y -7 becomes 0 and height 7 becomes 0.
    EXPECT_EQ(twipsRect(QRect(-8, -7, 8, 7)), QRect(-1, 0, 1, 0));
}

// The twips box (120, 240, 1500, 255) becomes pixels (8, 16, 100, 17). With no style given, the
// label is left-aligned and vertically centred, does not wrap, and inherits the form's text
// colour.
TEST(FormControls, StandAtTheirDesignedBoxWithTheirNameAndTheStyleAsked) {
    QWidget form;
    QLabel* plain = formLabel(&form, "Label1", "Step", QRect(120, 240, 1500, 255));
    EXPECT_EQ(plain->parentWidget(), &form);
    EXPECT_EQ(plain->objectName(), "Label1");
    EXPECT_EQ(plain->text(), "Step");
    EXPECT_EQ(plain->geometry(), QRect(8, 16, 100, 17));
    EXPECT_EQ(plain->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_FALSE(plain->wordWrap());
    EXPECT_EQ(plain->palette().color(QPalette::WindowText), form.palette().color(QPalette::WindowText));

    QFont font("DejaVu Sans");
    font.setPixelSize(11);
    // The braced style lists, in order, the font, the alignment, the text colour and word wrap.
    QLabel* styled = formLabel(&form, "Label2", "Level", QRect(10530, 1200, 870, 240),
                               {font, Qt::AlignRight | Qt::AlignVCenter, QColor(0, 0, 220), true});
    EXPECT_EQ(styled->font().pixelSize(), 11);
    EXPECT_EQ(styled->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(styled->palette().color(QPalette::WindowText), QColor(0, 0, 220));
    EXPECT_TRUE(styled->wordWrap());

    // A panel fills its background with the colour given, so a pixel inside its 100×100 box reads
    // that grey.
    QWidget* panel = formPanel(&form, "Panel3D1", QRect(600, 600, 1500, 1500), QColor(160, 160, 160));
    EXPECT_EQ(panel->objectName(), "Panel3D1");
    EXPECT_TRUE(panel->autoFillBackground());
    EXPECT_EQ(panel->grab().toImage().pixelColor(50, 50), QColor(160, 160, 160));

    // formControl builds any widget type, passing the extra argument to it. Here that argument is
    // the orientation. The box converts as 600→40, 6540→436, 13800→920, 255→17.
    auto* scroll = formControl<QScrollBar>(&form, "HScroll1", QRect(600, 6540, 13800, 255), Qt::Horizontal);
    EXPECT_EQ(scroll->parentWidget(), &form);
    EXPECT_EQ(scroll->orientation(), Qt::Horizontal);
    EXPECT_EQ(scroll->geometry(), QRect(40, 436, 920, 17));
}

TEST(FormControls, ALabelFillsItsBoxWhenGivenABackground) {
    QWidget form;
    // The style is given with designated fields, so the font and word wrap keep their defaults. A
    // background colour makes the label fill its box.
    QLabel* level = formLabel(&form, "PromL", "-00", QRect(3990, 640, 420, 255),
                              {.alignment = Qt::AlignRight | Qt::AlignVCenter,
                               .colour = QColor(Qt::black),
                               .background = QColor(192, 192, 192)});
    EXPECT_TRUE(level->autoFillBackground());
    EXPECT_EQ(level->grab().toImage().pixelColor(1, 1), QColor(192, 192, 192));
    EXPECT_EQ(level->palette().color(QPalette::WindowText), QColor(Qt::black));
    // A label given no background leaves the form showing through.
    EXPECT_FALSE(formLabel(&form, "Label1", "Step", QRect(0, 0, 420, 255))->autoFillBackground());
}

TEST(FormControls, AButtonKeepsQtsLookUnlessItsStyleSetsIt) {
    QWidget form;
    // A default-built button supplies Qt's own focus policy for comparison.
    const QPushButton reference;
    QPushButton* plain = formButton(&form, "Command1", "Ok", QRect(240, 5700, 1500, 420));
    EXPECT_EQ(plain->objectName(), "Command1");
    EXPECT_EQ(plain->text(), "Ok");
    // The box 240, 5700, 1500, 420 converts to 16, 380, 100, 28. Without a style the button keeps
    // the form's font and has no style sheet.
    EXPECT_EQ(plain->geometry(), QRect(16, 380, 100, 28));
    EXPECT_EQ(plain->focusPolicy(), reference.focusPolicy());
    EXPECT_EQ(plain->font(), form.font());
    EXPECT_TRUE(plain->styleSheet().isEmpty());

    QFont font("DejaVu Sans");
    font.setPixelSize(13);
    font.setBold(true);
    const QString sheet = "QPushButton { color: rgb(30, 34, 40); }";
    // This style lists, in order, the font, the focus policy and the style sheet.
    QPushButton* key =
        formButton(&form, "SSCommand1", "1", QRect(120, 120, 495, 375), {font, Qt::NoFocus, sheet});
    EXPECT_EQ(key->font().pixelSize(), 13);
    EXPECT_TRUE(key->font().bold());
    EXPECT_EQ(key->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(key->styleSheet(), sheet);
}

class PictureButtonTest : public ::testing::Test {
protected:
    // The two pictures are registered once by name for the whole suite. They differ in height (20
    // against 22) and in solid colour, so both the button's size and its centre pixel show which
    // one is up.
    static void SetUpTestSuite() {
        Pictures::add("TestN", QSize(36, 20),
                      [](QPainter& p, const QSize& s) { p.fillRect(QRect({}, s), Qt::green); });
        Pictures::add("TestA", QSize(36, 22),
                      [](QPainter& p, const QSize& s) { p.fillRect(QRect({}, s), Qt::red); });
    }
    static QRgb centre(QWidget& w) { return w.grab().toImage().pixel(w.width() / 2, w.height() / 2); }
};

// The button takes the size of the picture it shows. It switches to the pressed picture on press
// and back on release. It emits activated only on release.
TEST_F(PictureButtonTest, ShowsPressedPictureWhileDownAndActsOnRelease) {
    QWidget form;
    PictureButton button(&form, "Image7", "TestN", "TestA");
    form.show();
    QSignalSpy activated(&button, &PictureButton::activated);

    EXPECT_EQ(button.picture(), "TestN");
    EXPECT_EQ(button.size(), QSize(36, 20));
    EXPECT_EQ(centre(button), QColor(Qt::green).rgb());

    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(button.picture(), "TestA");
    EXPECT_EQ(button.size(), QSize(36, 22));
    EXPECT_EQ(centre(button), QColor(Qt::red).rgb());
    EXPECT_EQ(activated.count(), 0);

    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(button.picture(), "TestN");
    EXPECT_EQ(activated.count(), 1);
}

// An unknown name leaves the image's size as it was, and the registry gives a null pixmap for it.
// Mouse signals carry the button, here the right one.
TEST_F(PictureButtonTest, ImageReportsTheMouseAndKeepsItsSizeForAnUnknownPicture) {
    PictureImage image(nullptr, "Image_Average");
    image.resize(10, 10);
    QSignalSpy down(&image, &PictureImage::mouseDown);
    QSignalSpy up(&image, &PictureImage::mouseUp);

    image.setPicture("NoSuchPicture");
    EXPECT_EQ(image.size(), QSize(10, 10));
    EXPECT_TRUE(Pictures::pixmap("NoSuchPicture").isNull());

    QTest::mousePress(&image, Qt::RightButton);
    QTest::mouseRelease(&image, Qt::RightButton);
    ASSERT_EQ(down.count(), 1);
    ASSERT_EQ(up.count(), 1);
    EXPECT_EQ(down.at(0).at(0).value<Qt::MouseButton>(), Qt::RightButton);
}

TEST(LineShape, DrawsBetweenItsEndsInItsBorderColour) {
    QWidget form;
    form.resize(100, 100);
    form.setStyleSheet("background: white");
    // The ends are in twips: (150, 300)–(450, 300) becomes (10, 20)–(30, 20) px, drawn 4 px thick.
    // So (20, 20) lies on the line and (20, 25) lies beside it.
    LineShape line(&form, "Line2(0)", QLine(150, 300, 450, 300), 4, QColor(13, 1, 156));
    const auto probe = [&](int x, int y) { return QColor(form.grab().toImage().pixel(x, y)); };

    EXPECT_EQ(probe(20, 20), QColor(13, 1, 156));
    EXPECT_EQ(probe(20, 25), QColor(Qt::white));
    line.setBorderColor(QColor(0, 0, 255));
    EXPECT_EQ(probe(20, 20), QColor(0, 0, 255));

    // Moving the line to y=900 twips (60 px) must repaint its old place white.
    line.setEnds(QLine(150, 900, 450, 900));
    EXPECT_EQ(probe(20, 60), QColor(0, 0, 255));
    EXPECT_EQ(probe(20, 20), QColor(Qt::white));
}

namespace {

// A form that draws the lines that leave their drawing to it.
class LineParent : public QWidget {
public:
    // painted collects the region of each paint event, so a test can see which part of the form
    // was redrawn.
    LineParent() { resize(100, 100); }
    QRegion painted;

protected:
    void paintEvent(QPaintEvent* event) override {
        painted += event->region();
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // The parent paints white first, then draws each child line that gave its drawing to it.
        LineShape::drawChildLines(p, *this);
    }
};

} // namespace

TEST(LineShape, ALineDrawnByItsParentLooksTheSameAndRepaintsWhereItWasAndIs) {
    LineParent parent;
    // These ends convert to (10, 20)–(60, 80) and (10, 60)–(90, 60) px. alone holds the same two
    // lines drawn as widgets, for a pixel-for-pixel comparison.
    LineShape line(&parent, "Line1", QLine(150, 300, 900, 1200), 3, QColor(255, 0, 0));
    LineShape under(&parent, "Line2", QLine(150, 900, 1350, 900), 2, QColor(0, 0, 255));
    LineParent alone;
    LineShape widget(&alone, "Line1", QLine(150, 300, 900, 1200), 3, QColor(255, 0, 0));
    LineShape widgetUnder(&alone, "Line2", QLine(150, 900, 1350, 900), 2, QColor(0, 0, 255));
    line.drawnByParent();
    under.drawnByParent();
    // A line drawn by its parent hides its own widget.
    EXPECT_TRUE(line.isHidden());
    // The same pixels as the lines drawn as widgets of their own, stacked alike.
    EXPECT_EQ(parent.grab().toImage(), alone.grab().toImage());

    // Shown, a move repaints the parent over the old and the new place only.
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    // The test waits for the first paint and then clears painted, so only the repaint caused by
    // the move is measured.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !parent.painted.isEmpty(); }));
    parent.painted = QRegion();
    line.setEnds(QLine(150, 1350, 1350, 1350));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !parent.painted.isEmpty(); }));
    // The old diagonal's box and the new line at y=90 px are both repainted, while the corner (90,
    // 10), which lies on neither, is not.
    EXPECT_TRUE(parent.painted.contains(QRect(QPoint(10, 20), QPoint(60, 80))));
    EXPECT_TRUE(parent.painted.contains(QRect(QPoint(10, 90), QPoint(90, 90))));
    EXPECT_FALSE(parent.painted.contains(QPoint(90, 10)));

    line.setBorderColor(QColor(0, 128, 0));
    widget.setEnds(QLine(150, 1350, 1350, 1350));
    widget.setBorderColor(QColor(0, 128, 0));
    // After the same move and recolour on both, the two forms still match pixel for pixel.
    EXPECT_EQ(parent.grab().toImage(), alone.grab().toImage());
    EXPECT_EQ(QColor(parent.grab().toImage().pixel(40, 90)), QColor(0, 128, 0));
    EXPECT_EQ(QColor(parent.grab().toImage().pixel(30, 40)), QColor(Qt::white));
}

TEST(WindowDrag, LeftButtonMovesTheWindowByThePointersTravelOtherButtonsDoNothing) {
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    window.resize(200, 100);
    window.move(300, 200);
    auto* panel = new QWidget(&window);
    panel->resize(200, 100);
    WindowDrag::attach(panel);
    window.show();

    // moveOver sends a synthetic mouse move to the panel with the given buttons held, as if the
    // pointer travelled there.
    const auto moveOver = [&](QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent move(QEvent::MouseMove, at, panel->mapToGlobal(at), Qt::NoButton, buttons,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &move);
    };
    moveOver({10, 10}, Qt::NoButton);
    moveOver({30, 15}, Qt::RightButton);
    EXPECT_EQ(window.pos(), QPoint(300, 200));
    // The window moves by the pointer's travel since the last move seen. That move was at (10,
    // 10), even though no button was held then, so (30, 15) moves the window by (20, 5) to (320,
    // 205).
    moveOver({30, 15}, Qt::LeftButton);
    EXPECT_EQ(window.pos(), QPoint(320, 205));
    // With the right button held alongside the left, the window stays put.
    moveOver({25, 15}, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(window.pos(), QPoint(320, 205));
}
