#pragma once

#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QString>

#include <poppler-qt6.h>

#include <memory>

namespace tarnwick::test {

// A picture of fine noise, which no JPEG makes small.
inline QImage noisePicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = random.generate() | 0xFF000000u;
    }
    return picture;
}

// A PDF at `path` of `pages` pages, each with a line of text and a photo of
// noise at 300 dpi over most of the page.
inline void writePhotoPDF(const QString& path, int pages, QPageSize size = QPageSize(QPageSize::A4))
{
    QPdfWriter writer(path);
    writer.setPageSize(size);
    writer.setResolution(300);
    QPainter painter(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        painter.drawText(QPointF(100, 100), QStringLiteral("Page %1 says hello").arg(page + 1));
        painter.drawImage(QRectF(100, 200, 1200, 1600), noisePicture({1200, 1600}));
    }
}

inline std::unique_ptr<Poppler::Document> openPDFFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return Poppler::Document::loadFromData(file.readAll());
}

} // namespace tarnwick::test
