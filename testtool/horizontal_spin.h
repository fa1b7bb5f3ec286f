#pragma once
// An up-down control lying on its side: two arrow buttons that report a
// position change without keeping any position. Under the default range
// (100 down to 0) the right arrow is a change of -1, the left one of +1.
#include <QWidget>

#include <functional>

class QToolButton;

class HorizontalSpin : public QWidget {
public:
    HorizontalSpin(QWidget* parent, const QString& name);

    // The position-changing notification; its handler decides what a step means.
    std::function<void(int delta)> onPositionChanging;

    QToolButton* leftArrow() const { return left_; }
    QToolButton* rightArrow() const { return right_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* left_;
    QToolButton* right_;
};
