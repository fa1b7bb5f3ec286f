// The bench test tool's sideways up-down control.
#include "testtool/horizontal_spin.h"

#include <QToolButton>

HorizontalSpin::HorizontalSpin(QWidget* parent, const QString& name)
    : QWidget(parent), left_(new QToolButton(this)), right_(new QToolButton(this)) {
    setObjectName(name);
    left_->setArrowType(Qt::LeftArrow);
    right_->setArrowType(Qt::RightArrow);
    // With auto-repeat, holding an arrow sends a stream of clicks, so each repeat is one more
    // step.
    left_->setAutoRepeat(true);
    right_->setAutoRepeat(true);
    // Left is +1 and right is -1, matching the header's default range that runs from 100 down to
    // 0.
    connect(left_, &QToolButton::clicked, this, [this] {
        if (onPositionChanging)
            onPositionChanging(1);
    });
    connect(right_, &QToolButton::clicked, this, [this] {
        if (onPositionChanging)
            onPositionChanging(-1);
    });
}

void HorizontalSpin::resizeEvent(QResizeEvent*) {
    // On an odd width the extra pixel goes to the right button.
    const int half = width() / 2;
    left_->setGeometry(0, 0, half, height());
    right_->setGeometry(half, 0, width() - half, height());
}
