/*
 * Checks, as gtest expectations, that each label, push button and check box under a window has
 * room for its text, tagging failures with the widget's object name. Labels are measured within
 * their contents rect; buttons and check boxes by text width only.
 */
#pragma once
// Every caption, button and check-box text of a window fits its box.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <gtest/gtest.h>

namespace platform::testing {

inline void expectTextFits(const QLabel& label) {
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    // With TextWordWrap set, the bounding rect spans all wrapped lines, so the height check
    // catches overflow downwards.
    const QRect needed = label.fontMetrics().boundingRect(label.contentsRect(), flags, label.text());
    EXPECT_LE(needed.width(), label.contentsRect().width()) << label.objectName().toStdString();
    EXPECT_LE(needed.height(), label.contentsRect().height()) << label.objectName().toStdString();
}

inline void expectTextsFit(const QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // Labels hidden while their parent shows are skipped; a label inside a hidden parent is
        // still checked.
        if (label->isHidden() && label->parentWidget()->isVisible())
            continue;
        expectTextFits(*label);
    }
    // Buttons must leave a 4-pixel margin.
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 4)
            << button->objectName().toStdString();
    for (const QCheckBox* box : window.findChildren<QCheckBox*>()) {
        // The text shares the box's width with the indicator and the gap after it.
        const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                              box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + indicator, box->width())
            << box->objectName().toStdString();
    }
}

} // namespace platform::testing
