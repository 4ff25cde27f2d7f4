/*
 * Fits one snapshot's picture into whatever size the layout gives and keeps the finished drawing
 * between paints. The height cap and the aspect answer the layout's size questions, and
 * pictureRect() applies the same two to the real size. paintEvent() makes a new drawing when size,
 * pixel ratio, radius or colours differ from the kept one's, and otherwise just shows it.
 */
#include "ui/preflight/SafeZoneFramePicture.h"

#include "core/theme/Theme.h"
#include "ui/preflight/SafeZoneFrameDrawing.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tarnwick {

SafeZoneFramePicture::SafeZoneFramePicture(const SafeZoneSnapshot& shot, QImage frame, QWidget* parent)
    : QWidget(parent), shot_(shot), frame_(std::move(frame))
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void SafeZoneFramePicture::setMaxHeight(double height)
{
    if (maxHeight_ == height)
        return;
    // The cap enters both sizeHint() and heightForWidth(), so the layout has to ask again.
    maxHeight_ = height;
    updateGeometry();
    update();
}

double SafeZoneFramePicture::aspect() const
{
    const double ratio = double(shot_.width) / double(std::max<qint64>(shot_.height, 1));
    // A width of 0 or below would give a picture of no width at all.
    return ratio > 0 && std::isfinite(ratio) ? ratio : 1;
}

QRectF SafeZoneFramePicture::pictureRect() const
{
    // The tightest of three limits wins: a 1920 × 1080 snapshot capped at 300 in a widget 400 ×
    // 320 gives min(300, 320, 225) = 225 high and 400 wide.
    const double height = std::min({maxHeight_, double(this->height()), double(width()) / aspect()});
    const double width = height * aspect();
    const double x = layoutDirection() == Qt::RightToLeft ? this->width() - width : 0;
    return {x, 0, width, height};
}

int SafeZoneFramePicture::heightForWidth(int width) const
{
    return int(std::ceil(std::min(maxHeight_, double(width) / aspect())));
}

QSize SafeZoneFramePicture::sizeHint() const
{
    return {int(std::ceil(maxHeight_ * aspect())), int(std::ceil(maxHeight_))};
}

QSize SafeZoneFramePicture::minimumSizeHint() const { return {0, 0}; }

void SafeZoneFramePicture::paintEvent(QPaintEvent*)
{
    const QRectF place = pictureRect();
    if (place.isEmpty())
        return;
    const Made now{place.size(), devicePixelRatioF(), Theme::radius(SafeZoneFrameDrawing::kDesignRadius),
                   SafeZoneFrameDrawing::currentInks()};
    if (drawn_.isNull() || !(now == made_)) {
        drawn_ = SafeZoneFrameDrawing::draw(place.size(), now.pixelRatio, frame_, shot_, now.radius, now.inks);
        made_ = now;
    }
    QPainter painter(this);
    SafeZoneFrameDrawing::show(painter, place.topLeft(), drawn_, made_.radius);
}

} // namespace tarnwick
