/*
 * Draws a stack of text lines on a translucent rounded box whose size follows the text. New lines
 * come in through setLines, which asks for a new size and a repaint; sizeHint and paintEvent then
 * walk the same lines with the same font and spacings. The box and the colours are static, so they
 * can be used without a HUD.
 */
#include "ui/player/PlayerHud.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tarnwick {

namespace {

// Asked at every use: the theme's faces change with it.
QFont hudFont()
{
    return Typography::font(11);
}

} // namespace

PlayerHud::PlayerHud(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

const QColor& PlayerHud::red()
{
    static const QColor colour(255, 69, 58);
    return colour;
}

const QColor& PlayerHud::green()
{
    static const QColor colour(48, 209, 88);
    return colour;
}

const QColor& PlayerHud::blue()
{
    static const QColor colour(10, 132, 255);
    return colour;
}

void PlayerHud::setLines(std::vector<HudLine> lines)
{
    // Equal lines end here, so a refresh that changes nothing costs no layout and no repaint.
    if (lines == lines_)
        return;
    lines_ = std::move(lines);
    // Lines grow and shrink as the numbers change: the box hugs them.
    updateGeometry();
    adjustSize();
    update();
}

void PlayerHud::paintBox(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, int(std::lround(0.55 * 255))));
    const double radius = Theme::cornerRadius();
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

QSize PlayerHud::sizeHint() const
{
    const QFontMetrics metrics(hudFont());
    int width = 0;
    int height = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        width = std::max(width, metrics.horizontalAdvance(lines_[i].text));
        height += metrics.height() + (i > 0 ? kSpacing : 0) + (lines_[i].gapAbove ? kGap : 0);
    }
    return {width + 2 * kPadding, height + 2 * kPadding};
}

void PlayerHud::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBox(painter, rect());
    painter.setFont(hudFont());
    const QFontMetrics metrics(hudFont());
    int y = kPadding;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        y += (i > 0 ? kSpacing : 0) + (lines_[i].gapAbove ? kGap : 0);
        painter.setPen(lines_[i].error ? red() : QColor(Qt::white));
        painter.drawText(QRect(kPadding, y, width() - kPadding, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         lines_[i].text);
        y += metrics.height();
    }
}

} // namespace tarnwick
