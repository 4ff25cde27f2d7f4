#pragma once

#include <QFile>
#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QUrl>

#include <memory>
#include <optional>

namespace Poppler {
class Document;
}

// Picture, PDF and SVG files read into one upright picture of a bounded
// size, for the analyses that look at a file's picture (the visual index,
// the safe-zone check's stills and logos). Only regular files are read,
// pictures within an allocation limit, HEIF and SVG files up to a size; a
// PDF page is drawn by the decoding helper, so a page that crashes or
// hangs the PDF library costs only its own picture. Blocking; worker
// threads only, several at once.
namespace tarnwick::PictureReading {

// A picture file decoded: upright, scaled while reading to at most
// `maxSide` on its longer side, and the size it is shown at (its full
// size, orientation applied). None when it is no regular file or no
// picture Qt or libheif decodes within the allocation limit.
struct DecodedPicture {
    QImage picture;
    QSize shown;
};
std::optional<DecodedPicture> decodePicture(const QUrl& file, int maxSide);

// A document drawn: the picture at most `maxSide` pixels on its longer
// side, and the document's size in points (a PDF page turned a quarter has
// its sides swapped).
struct Rendering {
    QImage picture;
    QSizeF points;
};
// The first page of a PDF on white, or an SVG (by the extension "svg");
// none when the document cannot be drawn (locked, damaged, no size).
std::optional<Rendering> renderDocument(const QUrl& file, int maxSide);

// A PDF opened in this process to read its pages' facts and text (never
// to draw them), on its file, which the library reads as it goes: the
// file lives as long as the document (declared first, it is closed last).
struct OpenPdf {
    std::unique_ptr<QFile> file;
    std::unique_ptr<Poppler::Document> document;
};
// None for a file that is not regular, no PDF, locked or without pages.
// The library's complaints about damaged documents are kept quiet.
std::optional<OpenPdf> openPdf(const QUrl& pdf);

} // namespace tarnwick::PictureReading
