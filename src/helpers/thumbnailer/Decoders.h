#pragma once

#include <QByteArray>
#include <QImage>

// The decoders of the thumbnail helper, for the files whose libraries are
// kept out of the application. Each answers a picture whose longer side is
// at most `edge` pixels, or a null image when the file gives none. Paths
// are native bytes, so names that are not UTF-8 are read too.
namespace tarnwick::thumbnailer {

// The first page of a PDF.
QImage pdfPage(const QByteArray& path, int edge);
// The file's own thumbnail when it holds one, else its primary image.
QImage heifImage(const QByteArray& path, int edge);
// A frame about a tenth of the way in.
QImage videoFrame(const QByteArray& path, int edge);

} // namespace tarnwick::thumbnailer
