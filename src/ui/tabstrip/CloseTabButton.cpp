/*
 * A button that paints nothing but a cross and runs the given action when clicked. Its owner sets
 * ink and opacity, and both setters skip the repaint when the value is unchanged, so they can be
 * called on every step of an animation.
 */
#include "ui/tabstrip/CloseTabButton.h"

#include "core/theme/ThemePalette.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/GlyphImage.h"

#include <QPainter>

namespace tarnwick {
namespace {

constexpr double kGlyph = 10;

} // namespace

CloseTabButton::CloseTabButton(std::function<void()> action, QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(kSide, kSide);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // Calling an empty std::function throws, so a button made without an action ignores its
        // clicks.
        if (action)
            action();
    });
}

void CloseTabButton::setInk(const std::optional<QColor>& ink)
{
    if (ink == ink_)
        return;
    ink_ = ink;
    update();
}

void CloseTabButton::setOpacity(double opacity)
{
    if (opacity == opacity_)
        return;
    opacity_ = opacity;
    update();
}

void CloseTabButton::paintEvent(QPaintEvent*)
{
    // This stops the drawing only; a cross at opacity 0 still takes clicks unless its owner
    // prevents it.
    if (opacity_ <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(opacity_);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = ink_.value_or(Theme::ink(&ThemePalette::tabTextDim, Theme::textDim().resolve()));
    const QRectF glyph((width() - kGlyph) / 2, (height() - kGlyph) / 2, kGlyph, kGlyph);
    // The symbol image is drawn 2 points under its box; the cross keeps its size.
    GlyphImage::paint(painter, glyph.adjusted(-1, -1, 1, 1), QStringLiteral("xmark"), ink, false);
}

} // namespace tarnwick
