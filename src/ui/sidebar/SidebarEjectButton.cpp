/*
 * Draws the eject glyph and fades its colour under the pointer. It ejects nothing itself: clicks
 * go out through QAbstractButton's signals, and enter and leave only set the target of hover_,
 * whose changes repaint the button.
 */
#include "ui/sidebar/SidebarEjectButton.h"

#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"

#include <QPainter>

namespace tarnwick {
namespace {

constexpr std::chrono::milliseconds kHoverMotion{120};
constexpr double kGlyph = 11;

} // namespace

SidebarEjectButton::SidebarEjectButton(QWidget* parent) : QAbstractButton(parent)
{
    // Clicking the button leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setFixedSize(kWidth, kHeight);
    // QWidget::update has several overloads; this picks the one without arguments.
    connect(&hover_, &EasedValue::changed, this, qOverload<>(&QWidget::update));
}

void SidebarEjectButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hover_.moveTo(1, kHoverMotion, EasedValue::easeInOut(), true);
}

void SidebarEjectButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hover_.moveTo(0, kHoverMotion, EasedValue::easeInOut(), true);
}

void SidebarEjectButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = mixed(withOpacity(Theme::sidebarTextDim(0.9).resolve(), 0.65),
                             Theme::sidebarText(1.0).resolve(), hover_.value());
    // Centres the glyph, on half points if need be: a side of 20 leaves 4.5 around it.
    const QRectF box((width() - kGlyph) / 2, (height() - kGlyph) / 2, kGlyph, kGlyph);
    GlyphImage::paint(painter, box, QStringLiteral("eject.fill"), ink, false);
}

} // namespace tarnwick
