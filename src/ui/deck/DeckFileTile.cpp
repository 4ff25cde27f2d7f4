/*
 * Shows a file's thumbnail, either bare or centred on a painted tile. One relayout() handles both
 * forms: it sizes the thumbnail, fixes the widget's size and then centres the thumbnail in it. The
 * narrow flag changes only the bare form.
 */
#include "ui/deck/DeckFileTile.h"

#include "core/files/ThumbnailCache.h"
#include "core/theme/Theme.h"
#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/deck/DeckFlags.h"
#include "ui/kit/ConvertThumb.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace tarnwick {

DeckFileTile::DeckFileTile(const QUrl& url, std::optional<double> side, QWidget* parent)
    : DeckFileTile(url, side, ThumbnailCache::shared(), parent)
{
}

// The bare thumbnail starts at the wide size; relayout() at the end of the constructor corrects it
// if the narrow flag is on.
DeckFileTile::DeckFileTile(const QUrl& url, std::optional<double> side, ThumbnailCache& cache, QWidget* parent)
    : QWidget(parent), side_(side), thumb_(new ConvertThumb(url, side ? 0.62 * *side : bareSide(false), cache, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, [this] { update(); });
    DeckFlags::watch(*this, [this] { relayout(); });
    relayout();
}

std::optional<double> DeckFileTile::tileRadius() const
{
    if (!side_)
        return std::nullopt;
    return 0.24 * *side_;
}

void DeckFileTile::relayout()
{
    const double thumbSide = side_ ? 0.62 * *side_ : bareSide(DeckFlags::narrow(*this));
    thumb_->setSide(thumbSide);
    const int outer = int(std::lround(side_.value_or(thumbSide)));
    setFixedSize(outer, outer);
    // With a side of 50 the thumbnail is 31 and the offset 9.5, rounded to 10. A bare thumbnail
    // fills the widget, so its offset is 0.
    const int offset = int(std::lround((outer - thumbSide) / 2));
    thumb_->move(offset, offset);
}

void DeckFileTile::paintEvent(QPaintEvent*)
{
    // The bare form has no tile, which also keeps the dereference of tileRadius() below valid.
    if (!side_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Theme::radius(*tileRadius());
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, Theme::elevated().resolve());
}

} // namespace tarnwick
