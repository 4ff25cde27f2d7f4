/*
 * Paints either a logo on a backing chosen by its brightness or, without a logo, a shield glyph on
 * a faint ground. setLogo keeps the logo and sets the width that goes with it, and paintEvent
 * places the picture through logoRect.
 */
#include "ui/sidebar/BrandLogoTile.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"
#include "ui/shelf/ShelfLook.h"

#include <QPainter>

namespace tarnwick {
namespace {

constexpr double kShieldSize = 18;
const QString kShield = QStringLiteral("shield.lefthalf.filled");

} // namespace

QColor BrandLogoTile::darkBacking()
{
    return QColor::fromRgbF(0.09f, 0.09f, 0.09f);
}

BrandLogoTile::BrandLogoTile(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(kHeight, kHeight);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void BrandLogoTile::setLogo(std::optional<BrandSlotReading::Logo> logo)
{
    logo_ = std::move(logo);
    // The fixed width changes with the logo's presence, so the surrounding layout moves when a
    // logo comes or goes.
    setFixedSize(logo_ ? kLogoWidth : kHeight, kHeight);
    update();
}

double BrandLogoTile::radius()
{
    return ShelfLook::byStyle(12, 6, 8);
}

QRectF BrandLogoTile::logoRect(QSizeF tile, QSizeF picture)
{
    const QRectF room = QRectF(QPointF(), tile).adjusted(kInset, kInset, -kInset, -kInset);
    // An empty picture has no proportions to keep, and a tile of 14 points or less has no room
    // inside the inset; both give an empty rectangle.
    if (picture.isEmpty() || room.isEmpty())
        return {};
    // A 66 by 58 tile leaves 52 by 44, so a 200 by 100 picture becomes 52 by 26 at 7, 16. Smaller
    // pictures are scaled up.
    const QSizeF fitted = picture.scaled(room.size(), Qt::KeepAspectRatio);
    return {room.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted};
}

void BrandLogoTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF tile(rect());
    if (logo_) {
        painter.setBrush(logo_->light ? darkBacking() : QColor(Qt::white));
        painter.drawRoundedRect(tile, radius(), radius());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(logoRect(tile.size(), logo_->picture.size()), logo_->picture);
        return;
    }
    painter.setBrush(withOpacity(Theme::sidebarStroke(0.45).resolve(), 0.5));
    painter.drawRoundedRect(tile, radius(), radius());
    const QRectF shield(tile.center() - QPointF(kShieldSize / 2, kShieldSize / 2), QSizeF(kShieldSize, kShieldSize));
    GlyphImage::paint(painter, shield, kShield, Theme::sidebarTextDim(0.9).resolve(), false);
}

} // namespace tarnwick
