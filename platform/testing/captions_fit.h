#pragma once
// Every caption and button text of a window fits its box.
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace platform::testing {

inline void expectTextsFit(const QWidget& window) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->isHidden() && label->parentWidget()->isVisible())
            continue;
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed = label->fontMetrics().boundingRect(label->contentsRect(), flags, label->text());
        EXPECT_LE(needed.width(), label->contentsRect().width()) << label->objectName().toStdString();
        EXPECT_LE(needed.height(), label->contentsRect().height()) << label->objectName().toStdString();
    }
    for (const QPushButton* button : window.findChildren<QPushButton*>())
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 4)
            << button->objectName().toStdString();
}

} // namespace platform::testing
