#pragma once

#include <QImage>
#include <QPixmap>
#include <QSize>

namespace tarnwick {

// A picture stretched smoothly to a widget's size. Stretching costs more than
// drawing, so it is done again only for a new picture or a new size.
class StretchedPicture {
public:
    // `picture` stretched to `size` at `ratio` device pixels per point.
    const QPixmap& to(const QImage& picture, QSize size, double ratio);
    // Lets go of the stretched picture.
    void clear();

private:
    QPixmap stretched_;
    qint64 key_ = 0;
};

} // namespace tarnwick
