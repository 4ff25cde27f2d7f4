#pragma once

#include "checks/brand/BrandGuide.h"

#include <QColor>
#include <QList>
#include <QWidget>

namespace tarnwick {

// The tile of a guide's colours: a square of the given side showing the
// first three colours as equal upright stripes side by side, or, without
// colours, the text colour at 10 %; its corners rounded by the theme's
// radius for a quarter of the side (0.24). Passive. Main thread.
class BrandGuideSwatch : public QWidget {
    Q_OBJECT
public:
    static constexpr qsizetype kStripes = 3;

    explicit BrandGuideSwatch(double side, QWidget* parent = nullptr);

    double side() const { return side_; }
    void setSide(double side);
    void setColours(const QList<BrandGuide::Color>& colours);
    // The stripes' colours, left to right; none for the faint tile.
    const QList<QColor>& stripes() const { return stripes_; }
    // The fill of a tile without colours.
    static QColor faintFill();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double side_;
    QList<QColor> stripes_;
};

} // namespace tarnwick
