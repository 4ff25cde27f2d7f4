#pragma once

#include <QByteArray>
#include <QImage>

// The decoders of the thumbnail helper, for the files whose libraries are
// kept out of the application and the pictures too large or too dense to
// decode in it. Each answers a picture whose longer side is at most `edge`
// pixels, or a null image when the file gives none. Paths are native bytes,
// so names that are not UTF-8 are read too; only a regular file is read (a
// link, a named pipe or a device gives none).
namespace tarnwick::thumbnailer {

// The first page of a PDF.
QImage pdfPage(const QByteArray& path, int edge);
// The file's own thumbnail when it holds one, else its primary image.
QImage heifImage(const QByteArray& path, int edge);
// A frame about a tenth of the way in.
QImage videoFrame(const QByteArray& path, int edge);
// A picture Qt reads.
QImage picture(const QByteArray& path, int edge);

} // namespace tarnwick::thumbnailer
