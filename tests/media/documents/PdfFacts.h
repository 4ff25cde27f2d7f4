#pragma once

#include <poppler-qt6.h>

#include <QImage>
#include <QSizeF>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick::test {

// What a test reads back from a PDF it had written.
struct PdfFacts {
    int pages = 0;
    QSizeF firstPageSize{};  // in points
    QString firstPageText{};
    QString lastPageText{};
};

inline PdfFacts readPdf(const QString& path)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document) {
        ADD_FAILURE() << "no PDF at " << path.toStdString();
        return {};
    }
    PdfFacts facts{document->numPages()};
    if (facts.pages > 0) {
        facts.firstPageSize = document->page(0)->pageSizeF();
        facts.firstPageText = document->page(0)->text(QRectF());
        facts.lastPageText = document->page(facts.pages - 1)->text(QRectF());
    }
    return facts;
}

// The first page drawn at 36 dots per inch.
inline QImage firstPagePicture(const QString& path)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    return document ? document->page(0)->renderToImage(36, 36) : QImage();
}

} // namespace tarnwick::test
