#pragma once

#include <QImage>
#include <QLinearGradient>
#include <QPainter>

// The 24-megapixel photo (6000 × 4000) the photo benchmarks work on: a sky
// gradient with 200 coloured boxes, made once.
inline const QImage& paintedPhoto()
{
    static const QImage made = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, 6000, 4000);
        sky.setColorAt(0, QColor(30, 80, 160));
        sky.setColorAt(0.6, QColor(220, 190, 120));
        sky.setColorAt(1, QColor(60, 90, 40));
        painter.fillRect(image.rect(), sky);
        for (int i = 0; i < 200; ++i)
            painter.fillRect(QRect((i * 397) % 5800, (i * 211) % 3800, 150, 90), QColor::fromHsv(i * 7 % 360, 160, 200));
        return image;
    }();
    return made;
}
