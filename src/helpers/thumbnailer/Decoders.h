#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonObject>

#include <optional>

// The decoders of the thumbnail helper, for the files whose libraries are
// kept out of the application and the pictures too large or too dense to
// decode in it. Each picture decoder answers a picture whose longer side is
// at most `edge` pixels, or a null image when the file gives none; each
// facts reader a JSON object, or none. Paths are native bytes, so names that
// are not UTF-8 are read too; only a regular file is read, also behind a
// link (a named pipe or a device, or a link to one, gives none).
namespace tarnwick::thumbnailer {

// One page of a PDF, counted from 0.
QImage pdfPage(const QByteArray& path, int edge, int index = 0);
// The file's own thumbnail when it holds one, else its primary image.
QImage heifImage(const QByteArray& path, int edge);
// A frame about a tenth of the way in.
QImage videoFrame(const QByteArray& path, int edge);
// A picture Qt reads.
QImage picture(const QByteArray& path, int edge);

// The first video track: {"width", "height"} as shown, "fps", "duration"
// in seconds and "codec" when known; none without a video track.
std::optional<QJsonObject> videoFacts(const QByteArray& path);
// A PDF that opens: {"pages"} and, when the first page has a size,
// {"width", "height"} in points as the page is shown (its rotation applied).
std::optional<QJsonObject> pdfFacts(const QByteArray& path);

// The text layer of a PDF that opens: {"pages": [the text of each page, in
// order]}, the list ending after the page whose text brings the whole to
// kPdfTextLimit characters, so a document of endless text stays bounded.
std::optional<QJsonObject> pdfTexts(const QByteArray& path);

inline constexpr qsizetype kPdfTextLimit = 1000000;

} // namespace tarnwick::thumbnailer
