#pragma once

#include "checks/brand/BrandGuide.h"

#include <QRectF>
#include <QWidget>

#include <functional>

namespace tarnwick {

class DeckSymbol;
class SymbolButton;
class ThemeText;

// One colour of a guide as a row of the card: a rounded swatch of its hex
// (30 points large, else 18) with a 1-point outline, its title (content
// font 13 medium large, else 11) over the hex and its share limits
// (monospaced 11, dim; a compact row without limits has no such line), a
// printer mark when the colour has CMYK values, and, given a remove
// action, a button that asks for it. Padded 5/10/5 large, 4/7/3 compact,
// on a rounded plate (the text colour at 7 % under glass, else the pane);
// the whole row tells the colour's codes, role and limits in its
// tool tip. The corners follow the theme's style. Main thread.
class BrandColourRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSpacing = 5;

    // Without `remove` the row has no remove button.
    BrandColourRow(BrandGuide::Color color, bool large, std::function<void()> remove = {},
                   QWidget* parent = nullptr);

    const BrandGuide::Color& color() const { return color_; }
    bool isLarge() const { return large_; }
    ThemeText& title() const { return *title_; }
    // None for a compact row without limits.
    ThemeText* detail() const { return detail_; }
    // None without CMYK values.
    DeckSymbol* printMark() const { return printMark_; }
    // None when the row cannot be removed.
    SymbolButton* removeButton() const { return remove_; }

    double swatchSide() const { return large_ ? 30 : 18; }
    QRectF swatchRect() const;
    // The swatch's and the plate's corner radii in the current style.
    static double swatchRadius();
    static double plateRadius();
    static QColor plateFill();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BrandGuide::Color color_;
    bool large_;
    ThemeText* title_ = nullptr;
    ThemeText* detail_ = nullptr;
    DeckSymbol* printMark_ = nullptr;
    SymbolButton* remove_ = nullptr;
};

} // namespace tarnwick
