/*
 * Keeps the last stretched pixmap and hands it out again while the picture and the pixel size stay
 * the same.
 */
#include "ui/chrome/StretchedPicture.h"

namespace tarnwick {

// The reference is to the member, so a later call or clear changes what it shows.
const QPixmap& StretchedPicture::to(const QImage& picture, QSize size, double ratio)
{
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (key_ != picture.cacheKey() || stretched_.size() != pixels) {
        stretched_ = QPixmap::fromImage(picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        stretched_.setDevicePixelRatio(ratio);
        key_ = picture.cacheKey();
    }
    return stretched_;
}

void StretchedPicture::clear()
{
    stretched_ = {};
    key_ = 0;
}

} // namespace tarnwick
