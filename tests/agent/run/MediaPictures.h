#pragma once

#include <QImage>
#include <QRandomGenerator>
#include <QSize>
#include <QString>

namespace tarnwick::Agent::test {

// A picture with grain: lossless encoders keep it at full cost and JPEG
// does not, so a reduction has something to take off.
inline QImage grainPicture(QSize size, bool alpha = false)
{
    QImage image(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator random(11);
    for (int row = 0; row < size.height(); ++row) {
        for (int column = 0; column < size.width(); ++column)
            image.setPixel(column, row,
                           qRgba((column * 3 + random.bounded(50)) % 256, (row * 3 + random.bounded(50)) % 256,
                                 random.bounded(90), alpha ? 140 : 255));
    }
    return image;
}

} // namespace tarnwick::Agent::test
