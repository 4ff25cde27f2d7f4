/*
 * Draws a round button whose glyph follows one flag. setShowsPause changes the flag and asks for a
 * repaint, and paintEvent then picks the symbol and reads the accent afresh, so no colour is
 * stored.
 */
#include "ui/kit/RoundPlayButton.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"

#include <QPainter>

namespace tarnwick {

RoundPlayButton::RoundPlayButton(QWidget* parent) : QAbstractButton(parent)
{
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Since paintEvent looks the accent up each time, a repaint is all a theme change needs.
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void RoundPlayButton::setShowsPause(bool pause)
{
    if (pause == pause_)
        return;
    pause_ = pause;
    update();
}

QString RoundPlayButton::symbol() const
{
    return pause_ ? QStringLiteral("pause.fill") : QStringLiteral("play.fill");
}

void RoundPlayButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = Theme::accent();
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(accent, 0.18));
    painter.drawEllipse(QRectF(rect()));
    // kGlyph is a double, so nothing is truncated: (40 - 18) / 2 = 11 points on each side.
    const double inset = (kSide - kGlyph) / 2;
    GlyphImage::paint(painter, QRectF(inset, inset, kGlyph, kGlyph), symbol(), accent, false);
}

} // namespace tarnwick
