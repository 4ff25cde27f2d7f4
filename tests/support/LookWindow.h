#pragma once

#include "core/theme/AppearanceMode.h"
#include "core/theme/ThemeRoles.h"
#include "ui/theme/ApplyAppearance.h"

#include <QByteArray>
#include <QPalette>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>

namespace tarnwick::test {

// The stem of the PNGs a look program writes, its first argument, with
// the appearance its second asks for ("dark", else light) applied; none
// without a stem.
inline std::optional<QString> lookOutput(int argc, char* argv[])
{
    if (argc < 2)
        return std::nullopt;
    const bool dark = argc > 2 && QByteArray(argv[2]) == "dark";
    Theme::applyAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
    return QString::fromLocal8Bit(argv[1]);
}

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
