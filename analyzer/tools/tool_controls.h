#pragma once
// Controls of the tool windows, made at their designed place in twips with
// their names as object names.
#include <QLabel>
#include <QPushButton>

#include "platform/gui/twips.h"

inline QPushButton* toolButton(QWidget* parent, const char* name, const QString& text, QRect twips) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setGeometry(platform::gui::twipsRect(twips));
    return button;
}

inline QLabel* toolLabel(QWidget* parent, const char* name, const QString& text, QRect twips) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(platform::gui::twipsRect(twips));
    return label;
}

// A framing panel, a shade darker than the window.
inline QWidget* toolFrame(QWidget* parent, const char* name, QRect twips) {
    auto* frame = new QWidget(parent);
    frame->setObjectName(name);
    frame->setGeometry(platform::gui::twipsRect(twips));
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, QColor(160, 160, 160));
    frame->setPalette(p);
    return frame;
}
