#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>

namespace tarnwick::test {

// One page of a book written by Qt's PDF writer: a line of text, filled
// marks (rectangles in points from the top left) and, when not null, a
// photograph drawn over `photoArea`.
struct MarkedPage {
    QString text{};
    QList<std::pair<QRectF, QColor>> marks{};
    QImage photo{};
    QRectF photoArea{};
};

inline void writeMarkedBook(const QString& path, const QList<MarkedPage>& pages, QSizeF size = {400, 300})
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(size, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0)
            writer.newPage();
        const MarkedPage& page = pages[index];
        painter.setPen(Qt::black);
        painter.drawText(QPointF(10, 15), page.text);
        for (const auto& [area, colour] : page.marks)
            painter.fillRect(area, colour);
        if (!page.photo.isNull())
            painter.drawImage(page.photoArea, page.photo);
    }
    painter.end();
}

// A photograph of strong colours: bands of hue across, darker downwards.
inline QImage colourfulPhoto(QSize size = {160, 120})
{
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x)
            photo.setPixelColor(x, y, QColor::fromHsv((x * 360 / size.width()) % 360, 255, 255 - y));
    }
    return photo;
}

} // namespace tarnwick::test
