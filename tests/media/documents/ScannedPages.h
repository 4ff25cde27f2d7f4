#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

// PDFs whose pages hold words only as pictures, as a scanner leaves them.
namespace tarnwick::test {

// One page of a test PDF: text in its text layer (drawn white, so a
// recogniser never sees it) and words only in a picture, as a scanner
// leaves them.
struct Page {
    QString layer;
    QString scanned;
};

inline void writePages(const QString& path, const QList<Page>& pages)
{
    QPdfWriter writer(path);
    writer.setResolution(150);
    QPainter painter(&writer);
    const QRect area = painter.viewport();
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0)
            writer.newPage();
        const Page& page = pages.at(index);
        if (!page.scanned.isEmpty()) {
            QImage scan(area.size(), QImage::Format_RGB32);
            scan.fill(Qt::white);
            QPainter ink(&scan);
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(64);
            ink.setFont(font);
            ink.setPen(Qt::black);
            ink.drawText(scan.rect().adjusted(100, 200, -100, -200), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         page.scanned);
            ink.end();
            painter.drawImage(area, scan);
        }
        if (!page.layer.isEmpty()) {
            painter.setPen(Qt::white);
            painter.drawText(QPointF(100, 100), page.layer);
        }
    }
    painter.end();
}

} // namespace tarnwick::test
