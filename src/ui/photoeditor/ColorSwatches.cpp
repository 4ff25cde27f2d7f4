/*
 * Paints round colour swatches and lays them out in a wrapping row. Each swatch gets a predicate
 * that compares its own colour with what `current` returns, so none of them stores whether it is
 * chosen. A click only calls `pick`; rings elsewhere in the row move once those swatches repaint,
 * which `refresh` requests.
 */
#include "ui/photoeditor/ColorSwatches.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/FlowLayout.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace tarnwick {

ColorSwatch::ColorSwatch(std::optional<std::uint32_t> color, std::function<bool()> chosen, QWidget* parent)
    : QAbstractButton(parent), color_(color), chosen_(std::move(chosen))
{
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    if (color_) {
        setAccessibleName(QColor::fromRgb(QRgb(*color_)).name());
    } else {
        setToolTip(localized(u"None"_s));
        setAccessibleName(toolTip());
    }
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(0, 0, kSide, kSide);
    if (color_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(QRgb(*color_ | 0xFF000000u)));
        painter.drawEllipse(disc);
    } else {
        GlyphImage::paint(painter, disc, u"nosign"_s, Theme::textDim().resolve(), false);
    }
    const bool chosen = ringed();
    const double ring = chosen ? 2 : 1;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen((chosen ? Theme::text() : Theme::stroke()).resolve(), ring));
    // A pen is centred on its path, so the circle shrinks by half the pen: at width 2 the ring
    // covers the outer 2 points of the disc and isn't cut off at the widget's edge.
    painter.drawEllipse(disc.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
}

ColorSwatches::ColorSwatches(bool allowNone, std::function<Color()> current, std::function<void(Color)> pick,
                             QWidget* parent)
    : QWidget(parent)
{
    auto* flow = new FlowLayout(6, this);
    flow->setContentsMargins(0, 0, 0, 0);
    QList<Color> colors;
    if (allowNone)
        colors.append(std::nullopt);
    for (const std::uint32_t color : kPalette)
        colors.append(color);
    for (const Color& color : std::as_const(colors)) {
        // Optionals are compared, so "None" matches only an empty current colour. Both callbacks
        // are copied into the swatches' closures and must stay callable as long as the row lives.
        auto* swatch = new ColorSwatch(color, [current, color] { return current() == color; });
        connect(swatch, &QAbstractButton::clicked, this, [pick, color] { pick(color); });
        flow->addWidget(swatch);
        swatches_.append(swatch);
    }
}

void ColorSwatches::refresh()
{
    for (ColorSwatch* swatch : std::as_const(swatches_))
        swatch->update();
}

} // namespace tarnwick
