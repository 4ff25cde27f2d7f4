#pragma once

#include "core/theme/ThemeRoles.h"

#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>

namespace tarnwick::test {

// A window of the given size on the theme's base colour, its views laid
// one under another edge to edge: what a look program grabs.
inline QWidget* lookWindow(int width, int height)
{
    auto* window = new QWidget;
    window->setGeometry(0, 0, width, height);
    window->setAutoFillBackground(true);
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, Theme::base().resolve());
    window->setPalette(colours);
    new QVBoxLayout(window);
    window->layout()->setContentsMargins(0, 0, 0, 0);
    return window;
}

} // namespace tarnwick::test
