#pragma once

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

// A picture with detail everywhere for the matchers to search: a green-grey
// ground strewn with discs of random colours, the same for the same seed.
inline QImage busyScene(int width, int height, int discs, double radius, quint32 seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(QColor(120, 130, 110));
    QPainter painter(&image);
    QRandomGenerator random(seed);
    for (int disc = 0; disc < discs; ++disc) {
        painter.setBrush(QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
        painter.drawEllipse(QPointF(random.bounded(width), random.bounded(height)), radius, radius);
    }
    return image;
}
