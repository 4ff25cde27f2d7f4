#pragma once

#include <QFile>
#include <QString>
#include <QUrl>

#include <memory>

namespace Poppler {
class Document;
}

namespace tarnwick::DocumentConvert {

// A PDF opened for a conversion that reads its pages: only a regular file,
// read as it is needed (a long document is never held whole), drawn with
// smoothed shapes and text. Blocking; any thread but the main one.
class PdfSource {
public:
    // Opens the PDF at `url`. Throws ConvertError `unreadable` with the
    // file's name when it is no PDF, `failed` with the password reason when
    // it opens only with a password (one that opens without asking is read
    // as any other).
    explicit PdfSource(const QUrl& url);
    ~PdfSource();

    const QString& name() const { return name_; }
    // The name less its extension, as path text (for naming outputs).
    const QString& base() const { return base_; }
    Poppler::Document& document() const { return *document_; }

private:
    QString name_;
    QString base_;
    QFile file_;
    std::unique_ptr<Poppler::Document> document_;
};

} // namespace tarnwick::DocumentConvert
