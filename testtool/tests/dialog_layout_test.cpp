// The dialog as template 2000 lays it out: every control at its place under
// its id, captions that fit, the spectrum row edge to edge in its colours.
#include "platform/gui/dialog_units.h"
#include "platform/testing/captions_fit.h"
#include "testtool/bench_dialog.h"
#include "testtool/bench_tool_icon.h"
#include "testtool/bench_tool_window.h"
#include "testtool/dialog_template.h"
#include "testtool/spectrum_bar.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>

#include <gtest/gtest.h>

namespace {

using platform::gui::CourierNew8Units;
using qm40test::ControlKind;

// Each of the template's 207 controls must be found by its id, carry that id as its object name,
// be a direct child of the dialog and sit at its template rectangle turned into pixels with
// CourierNew8Units. Control 140 starts disabled, and label 148 is 28 pixels high.
TEST(DialogLayout, EveryTemplateControlStandsAtItsPlaceUnderItsId) {
    QM40testDlgClient dialog;
    EXPECT_EQ(dialog.size(), QSize(611, 587));
    EXPECT_EQ(QFontInfo(dialog.font()).family(), "Liberation Mono");
    const auto& controls = qm40test::dialogTemplate2000();
    EXPECT_EQ(controls.size(), 207u);
    for (const auto& c : controls) {
        QWidget* w = dialog.control(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->objectName(), QString::number(c.id));
        EXPECT_EQ(w->geometry(), platform::gui::dialogRect(c.x, c.y, c.width, c.height, CourierNew8Units))
            << c.id;
        EXPECT_EQ(w->parentWidget(), &dialog);
    }
    EXPECT_FALSE(dialog.control(140)->isEnabled());
    EXPECT_EQ(dialog.findChild<QLabel*>("148")->height(), 28);
}

// A control that reaches past the dialog's right edge can show its caption only in the part left
// of that edge. For example, a 100-pixel control at x 560 in the 611-pixel dialog has min(100, 611
// - 560) = 51 pixels.
int visibleWidth(const QWidget* w) {
    const int dialogWidth = w->parentWidget()->width();
    return std::min(w->width(), dialogWidth - w->x());
}

TEST(DialogLayout, CaptionsFitTheirControls) {
    QM40testDlgClient dialog;
    dialog.show();
    // Labels, displays, buttons and check boxes as every window's are checked;
    // radio buttons and group titles below.
    platform::testing::expectTextsFit(dialog);
    for (const auto& c : qm40test::dialogTemplate2000()) {
        QWidget* w = dialog.control(c.id);
        int room = visibleWidth(w);
        QString text;
        QFontMetrics metrics = w->fontMetrics();
        // The caption must fit the visible room less what the control's own decoration takes: 4
        // pixels for push buttons, the indicator and its spacing for check and radio boxes, and 12
        // for group titles. Labels keep the whole room, and other kinds are skipped.
        switch (c.kind) {
        case ControlKind::PushButton:
        case ControlKind::DefaultButton:
            text = static_cast<QAbstractButton*>(w)->text();
            room -= 4;
            break;
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            text = static_cast<QAbstractButton*>(w)->text();
            room -= w->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                    w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            break;
        case ControlKind::Label: text = static_cast<QLabel*>(w)->text(); break;
        case ControlKind::GroupBox:
            text = static_cast<QGroupBox*>(w)->title();
            room -= 12;
            break;
        default: continue;
        }
        EXPECT_LE(metrics.horizontalAdvance(text), room) << c.id << " \"" << text.toStdString() << "\"";
        // The font's line height may exceed the control's height by at most 2 pixels.
        EXPECT_LE(metrics.height(), w->height() + 2) << c.id;
    }
}

TEST(DialogLayout, SpectrumBarsStandEdgeToEdgeInTheirColours) {
    QM40testDlgClient dialog;
    for (int i = 0; i < qm40test::BarCount; ++i) {
        auto* bar = dialog.control<TMyGauge>(qm40test::FirstBar + i);
        ASSERT_NE(bar, nullptr);
        // Bar i is 7 pixels wide at x = 7 + 7i. Bar 0 spans 7 to 13 and bar 1 starts at 14, so
        // there are no gaps between the bars.
        EXPECT_EQ(bar->geometry(), QRect(7 + 7 * i, 423, 7, 163)) << i;
        EXPECT_TRUE(bar->IsVertical());
        EXPECT_EQ(bar->GetBkgndColor(), QColor(183, 187, 198));
        bar->SetValue(100);
    }
    const QImage image = dialog.grab().toImage();
    // This samples the middle column of bar i (its fourth of seven pixels) at y 430, seven rows
    // below the bars' top.
    const auto colourOfBar = [&](int i) { return image.pixelColor(7 + 7 * i + 3, 430); };
    // Only the sampled bars are checked. Bar 40 is orange and bars 20 and 60 are bright red. Bars
    // 0 and 80, and every fourth bar from 24 to 56, are dark red. The other listed bars are blue.
    EXPECT_EQ(colourOfBar(40), QColor(255, 128, 0));
    for (int i : {20, 60})
        EXPECT_EQ(colourOfBar(i), QColor(250, 0, 0)) << i;
    for (int i : {0, 80, 24, 28, 32, 36, 44, 48, 52, 56})
        EXPECT_EQ(colourOfBar(i), QColor(190, 0, 0)) << i;
    for (int i : {1, 19, 21, 38, 39, 41, 42, 59, 61, 79})
        EXPECT_EQ(colourOfBar(i), QColor(0, 0, 190)) << i;
    // Each etched line crosses the full bars at its height: three quarters, a half, a quarter.
    for (int id : {223, 224, 225}) {
        const int y = dialog.control(id)->y();
        // At each etched line's y, the middle column of bar 10 must not show the blue bar colour,
        // which shows that the line is drawn over the bar.
        EXPECT_NE(image.pixelColor(7 + 7 * 10 + 3, y), QColor(0, 0, 190)) << id;
    }
}

// Each bar i is set to the value i. The number of rows that are not in the background colour must
// grow from bar 10 to bar 40 to bar 79, so the bar heights follow the values before any spectrum
// arrives.
TEST(DialogLayout, TheRampShowsBeforeTheFirstSpectrum) {
    QM40testDlgClient dialog;
    for (int i = 0; i < qm40test::BarCount; ++i)
        dialog.control<TMyGauge>(qm40test::FirstBar + i)->SetValue(i);
    const QImage image = dialog.grab().toImage();
    const auto barRows = [&](int i) {
        int rows = 0;
        // Rows 423 to 585 are the bar's 163 pixels.
        for (int y = 423; y < 586; ++y)
            rows += image.pixelColor(7 + 7 * i + 3, y) != QColor(183, 187, 198);
        return rows;
    };
    EXPECT_LT(barRows(10), barRows(40));
    EXPECT_LT(barRows(40), barRows(79));
}

} // namespace

namespace {

// With no client passed in, the frame makes the test dialog as its own child and takes its 611 x
// 587 size. The icon holds a 32-pixel and a 16-pixel image, and the 32-pixel image is orange at
// (16, 12).
TEST(Frame, MakesTheTestDialogAndTakesItsSize) {
    TSDIDecFrame frame(nullptr, "QM40test");
    ASSERT_NE(frame.client(), nullptr);
    EXPECT_EQ(frame.client()->parentWidget(), &frame);
    EXPECT_EQ(frame.size(), QSize(611, 587));
    EXPECT_EQ(frame.windowTitle(), "QM40test");
    const QIcon icon = qm40testIcon();
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(16, 16)}));
    EXPECT_EQ(icon.pixmap(32).toImage().pixelColor(16, 12), QColor(255, 128, 0));
}

} // namespace
