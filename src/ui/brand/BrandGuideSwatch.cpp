/*
 * Paints a small rounded tile from the leading colours of a guide. The owner sets the side and the
 * colours; colours are converted from hex once in setColours() and kept in stripes_, so painting
 * only divides the side among them. The widget's fixed size is derived from side_ through
 * sizeHint(), so side_ has to be set before the size is.
 */
#include "ui/brand/BrandGuideSwatch.h"

#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/brand/BrandCardPieces.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {

BrandGuideSwatch::BrandGuideSwatch(double side, QWidget* parent) : QWidget(parent), side_(side)
{
    // Clicks and hovering go to the widget beneath, as the tile has nothing to react to.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(sizeHint());
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
}

void BrandGuideSwatch::setSide(double side)
{
    side_ = side;
    setFixedSize(sizeHint());
    update();
}

void BrandGuideSwatch::setColours(const QList<BrandGuide::Color>& colours)
{
    stripes_.clear();
    // The minimum keeps first() within the list: 5 colours give 3 stripes, 2 give 2.
    for (const BrandGuide::Color& colour : colours.first(std::min(kStripes, colours.size())))
        stripes_.append(BrandCardPieces::colorFromHex(colour.hex));
    update();
}

QColor BrandGuideSwatch::faintFill()
{
    QColor fill = Theme::text().resolve();
    fill.setAlphaF(0.10f);
    return fill;
}

QSize BrandGuideSwatch::sizeHint() const
{
    // Rounded up so that a fractional side is not cut off: 30.5 gives a widget of 31, while the
    // painted square stays 30.5.
    const int side = int(std::ceil(side_));
    return QSize(side, side);
}

void BrandGuideSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, side_, side_);
    // The corner grows with the tile: a side of 36 asks the theme for 8.64, a side of 30 for 7.2.
    const double radius = Theme::radius(side_ * 0.24);
    QPainterPath shape;
    shape.addRoundedRect(square, radius, radius);
    if (stripes_.isEmpty()) {
        painter.fillPath(shape, faintFill());
        return;
    }
    painter.setClipPath(shape);
    // A side of 36 gives three stripes of 12 or two of 18. The list is not empty here, as that
    // case has returned above.
    const double width = side_ / double(stripes_.size());
    for (qsizetype index = 0; index < stripes_.size(); ++index)
        painter.fillRect(QRectF(index * width, 0, width, side_), stripes_[index]);
}

} // namespace tarnwick
