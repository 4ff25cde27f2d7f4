#pragma once

#include "ui/menus/ThemedMenuButton.h"

#include <QString>

namespace tarnwick {

// A toolbar icon that opens a themed menu below itself: a 16-point glyph
// of the program's icon set, in the toolbar ink where the theme has one, in
// the 32 × 28 hit area of the icon buttons. `build` fills the menu afresh
// on every click; a build that adds nothing opens nothing, and the menu is
// at least 120 points wide. No hover, on or disabled look. The tool tip and
// accessible name are the localised help; an empty help stays empty.
// Main thread.
class ToolbarIconMenu : public ThemedMenuButton {
    Q_OBJECT
public:
    ToolbarIconMenu(const QString& symbol, const QString& help, Build build, QWidget* parent = nullptr);
    ToolbarIconMenu(const QString& symbol, const QString& help, Build build, ThemedMenu& menu,
                    QWidget* parent = nullptr);

    QSize sizeHint() const override;
    void setSymbol(const QString& symbol);
    void setHelp(const QString& help);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
};

} // namespace tarnwick
