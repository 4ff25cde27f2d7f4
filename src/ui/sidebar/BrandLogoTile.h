#pragma once

#include "ui/sidebar/BrandSlotReading.h"

#include <QWidget>

#include <optional>

namespace tarnwick {

// The tile at the trailing end of the brand card: the guide's logo fitted
// with smooth scaling, 7 points inside, on near black when the logo is
// light and on white otherwise (66 × 58 points); without a logo the shield
// on the sidebar's faint stroke (58 × 58). Rounded 12, 6 or 8 points by
// the theme's style; repainted on theme changes. Takes no clicks. Main
// thread.
class BrandLogoTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 58;
    static constexpr int kLogoWidth = 66;
    static constexpr double kInset = 7;
    // The backing of a light logo: sRGB grey at white level 0.09.
    static QColor darkBacking();

    explicit BrandLogoTile(QWidget* parent = nullptr);

    const std::optional<BrandSlotReading::Logo>& logo() const { return logo_; }
    void setLogo(std::optional<BrandSlotReading::Logo> logo);

    // The tile's corner radius under the current style.
    static double radius();
    // Where the logo is drawn in a tile of `size`: fitted, aspect kept,
    // centred inside the inset.
    static QRectF logoRect(QSizeF tile, QSizeF picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<BrandSlotReading::Logo> logo_;
};

} // namespace tarnwick
