/*
 * Draws an icon button from stored state: the setters and events record it and ask for a repaint,
 * while two eased values, one for hover and one for the on look, repaint at each step. paintEvent
 * then builds up the layers in order: hover tint, accent tile, glyph or text, and the dot. The on
 * state lives twice, as on_, which flips at once, and as onLook_, which follows it.
 */
#include "ui/chrome/ToolbarIconButton.h"

#include "core/theme/AdaptiveColor.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "platform/text/Localization.h"
#include "ui/chrome/ToolbarIsland.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"
#include "ui/kit/LitRim.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace tarnwick {
namespace {

constexpr double kGlyph = 16;
constexpr std::chrono::milliseconds kHoverMotion{120};

} // namespace

ToolbarIconButton::ToolbarIconButton(const QString& symbol, const QString& help, std::function<void()> action,
                                     QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol)
{
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::NoFocus);
    setHelp(help);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    const auto repaint = [this] { update(); };
    connect(&hover_, &EasedValue::changed, this, repaint);
    connect(&onLook_, &EasedValue::changed, this, repaint);
    connect(&ThemeStore::shared(), &ThemeStore::currentChanged, this, repaint);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, repaint);
}

void ToolbarIconButton::setSymbol(const QString& symbol)
{
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    update();
}

void ToolbarIconButton::setHelp(const QString& help)
{
    help_ = help;
    const QString shown = help.isEmpty() ? help : localized(help);
    setToolTip(shown);
    setAccessibleName(shown);
}

void ToolbarIconButton::setOn(bool on)
{
    if (on == on_)
        return;
    on_ = on;
    onLook_.moveTo(on ? 1 : 0, stateMotion_.value_or(std::chrono::milliseconds(0)), EasedValue::easeInOut(),
                   stateMotion_.has_value());
    // The dot follows on_ directly, so a repaint is due even if the eased look has not moved yet.
    update();
}

void ToolbarIconButton::setDimmed(bool dimmed)
{
    dimmed_ = dimmed;
    update();
}

void ToolbarIconButton::setHovered(bool hovered)
{
    hovered_ = hovered;
    hover_.moveTo(hovered ? 1 : 0, kHoverMotion, EasedValue::easeInOut(), true);
}

void ToolbarIconButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // A disabled widget still gets enter events, so the enabled state decides.
    setHovered(isEnabled());
}

void ToolbarIconButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void ToolbarIconButton::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // The pointer may rest on the button as it is disabled, with no leave event to end the
        // highlight.
        if (!isEnabled())
            setHovered(false);
        update();
    } else if (event->type() == QEvent::PaletteChange) {
        update();
    }
}

void ToolbarIconButton::setGlyphText(const QString& text, std::function<QFont()> font)
{
    glyphText_ = text;
    // paintEvent chooses between text and symbol by this function, so an empty text has to drop
    // it.
    glyphFont_ = text.isEmpty() ? std::function<QFont()>() : std::move(font);
    update();
}

void ToolbarIconButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    const double radius = Theme::cornerRadius();
    const bool teenage = Theme::isTeenage();
    const double on = onLook_.value();

    QPainterPath highlight;
    highlight.addRoundedRect(frame, radius, radius);
    // The highlight gives way as the accent tile comes in: fully hovered and a quarter on leaves
    // 0.75, fully on leaves none. The teenage style has no tile and keeps it whole.
    const double hoverShare = hover_.value() * (teenage ? 1.0 : 1.0 - on);
    if (hoverShare > 0) {
        QColor tint = Theme::accentTint();
        tint.setAlphaF(float(tint.alphaF() * hoverShare));
        painter.fillPath(highlight, tint);
    }
    if (!teenage && on > 0) {
        painter.save();
        painter.setOpacity(on);
        painter.fillPath(highlight, Theme::accent());
        if (litDark())
            litRim(painter, frame, radius, Qt::white, 0.8, 0);
        painter.restore();
    }

    const QColor onInk = rgbColor(Theme::onAccentRGB());
    QColor offInk = Theme::toolbarInk().resolve();
    // Together with the 0.3 layer below, the dim ink ends at 0.35 × 0.3 = 0.105 of its own alpha.
    // A theme with its own toolbar ink gets only the layer.
    if (!isEnabled() && !Theme::hasToolbarInk()) {
        offInk = Theme::textDim().resolve();
        offInk.setAlphaF(float(offInk.alphaF() * 0.35));
    }
    const QColor ink = teenage ? offInk : mixed(offInk, onInk, on);
    painter.save();
    // Saved and restored around the glyph, so the dot below keeps its full strength.
    painter.setOpacity(isEnabled() && !dimmed_ ? 1.0 : 0.3);
    // In the 32 by 28 frame the glyph starts at (8, 6) and ends at y = 22.
    const QRectF glyph((frame.width() - kGlyph) / 2, (frame.height() - kGlyph) / 2, kGlyph, kGlyph);
    if (glyphFont_) {
        painter.setFont(glyphFont_());
        painter.setPen(ink);
        painter.drawText(frame, Qt::AlignCenter, glyphText_);
    } else {
        GlyphImage::paint(painter, glyph, symbol_, ink, false);
    }
    painter.restore();

    if (teenage && on_) {
        // The dot spans 14 to 18 across and 23 to 27 down, which leaves one point below the
        // glyph's square and one above the button's edge.
        const QRectF dot(frame.center().x() - 2, frame.bottom() - 1 - 4, 4, 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent());
        painter.drawEllipse(dot);
    }
}

} // namespace tarnwick
