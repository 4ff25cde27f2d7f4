#pragma once

// What the visual diff benchmarks share: a pair of 4000 × 3000 photos
// that differ where some of their shapes moved.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace tarnwick::bench {

inline constexpr int kPhotoWidth = 4000, kPhotoHeight = 3000;

// Soft shapes on a gradient; with `changed`, some of them moved.
inline QImage comparedPhoto(bool changed)
{
    QImage image(kPhotoWidth, kPhotoHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, kPhotoHeight);
    sky.setColorAt(0, QColor(70, 120, 200));
    sky.setColorAt(1, QColor(220, 200, 160));
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QRandomGenerator random(5);
    for (int shape = 0; shape < 60; ++shape) {
        painter.setBrush(QColor(random.bounded(256), random.bounded(256), random.bounded(256)));
        const QPointF at(random.bounded(kPhotoWidth), random.bounded(kPhotoHeight));
        painter.drawEllipse(changed && shape % 7 == 0 ? at + QPointF(180, 90) : at, 60 + random.bounded(300),
                            60 + random.bounded(300));
    }
    return image;
}

} // namespace tarnwick::bench
