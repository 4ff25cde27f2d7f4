/*
 * Paints a rounded frame behind a row of widgets that starts with a symbol. The symbol is given
 * its ink, so a theme change must set it anew, while the frame's colours are resolved at each
 * paint and need only an update.
 */
#include "ui/fonts/FontFieldBox.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/ColorSteps.h"

#include <QHBoxLayout>
#include <QPainter>

namespace tarnwick {

FontFieldBox::FontFieldBox(const QString& symbol, QWidget* parent)
    : QWidget(parent), symbol_(new GlyphImage(symbol, 11, std::nullopt, this)), row_(new QHBoxLayout(this))
{
    row_->setContentsMargins(8, 5, 8, 5);
    row_->setSpacing(6);
    row_->addWidget(symbol_, 0, Qt::AlignVCenter);
    const auto restyle = [this] {
        symbol_->setInk(Theme::textDim().resolve());
        update();
    };
    restyle();
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, restyle);
}

// The row's layout makes this box the parent of the content.
void FontFieldBox::add(QWidget* content, int stretch) { row_->addWidget(content, stretch, Qt::AlignVCenter); }

void FontFieldBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::cornerRadius();
    // Stroked on its inside: the 1-point line lies half a point in.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A 100 by 30 box gets a 99 by 29 frame, so the outer side of its line meets the box's edge.
    painter.setPen(QPen(withOpacity(Theme::stroke().resolve(), 0.6), 1));
    painter.setBrush(Theme::elevated().resolve());
    painter.drawRoundedRect(frame, radius, radius);
}

} // namespace tarnwick
