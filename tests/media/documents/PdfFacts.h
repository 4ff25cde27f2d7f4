#pragma once

#include "media/documents/DocumentConversion.h"
#include "platform/files/NativePath.h"
#include "support/TempFolder.h"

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

// A test of what the document router makes of files written beside it.
class PdfConversionTest : public TempFolderTest {
protected:
    // The PDF the router makes of the file `name` holding `content`.
    PdfFacts toPDF(const QString& name, const QByteArray& content)
    {
        const QString source = temp.file(name, content);
        const QList<QUrl> written =
            DocumentConvert::convert(fileURL(source), DocumentConvert::Format::pdf, std::nullopt, 0.9, 150);
        EXPECT_EQ(written.size(), 1);
        return written.isEmpty() ? PdfFacts{} : readPdf(localPath(written.first()));
    }
};

} // namespace tarnwick::test
