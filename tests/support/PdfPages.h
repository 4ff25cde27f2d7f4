#pragma once

#include <QByteArray>
#include <QColor>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QString>
#include <QStringList>

// Small PDF documents written by Qt's own PDF writer, for the comparisons
// of documents and their pages.
namespace tarnwick::test {

struct PdfPage {
    QStringList lines;
    QColor ink = Qt::black;
    QRectF mark{};  // a black square in points, when not empty
};

// A document of 200 × 150 point pages (or `size`) at `path`, each page's
// lines 15 points apart from the top left.
inline void writePdf(const QString& path, const QList<PdfPage>& pages, QSizeF size = {200, 150})
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(size, QPageSize::Point));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    QPainter painter(&writer);
    painter.setFont(QFont("DejaVu Sans", 10));
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0)
            writer.newPage();
        painter.setPen(pages[index].ink);
        for (qsizetype line = 0; line < pages[index].lines.size(); ++line)
            painter.drawText(QPointF(10, 20 + 15 * line), pages[index].lines[line]);
        if (!pages[index].mark.isEmpty())
            painter.fillRect(pages[index].mark, Qt::black);
    }
    painter.end();
}

// A PDF of the given objects (numbered from 1, the first the catalog),
// with a cross-reference table that points at each: documents with
// dictionaries Qt's writer never writes.
inline QByteArray handWrittenPdf(const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype index = 0; index < objects.size(); ++index) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

// `count` pages reading "Page 1", "Page 2"…, the first reading `first`
// instead when given.
inline QList<PdfPage> numberedPages(int count, const QString& first = {})
{
    QList<PdfPage> pages;
    for (int page = 1; page <= count; ++page)
        pages.append({{page == 1 && !first.isEmpty() ? first : QStringLiteral("Page %1").arg(page)}});
    return pages;
}

} // namespace tarnwick::test
