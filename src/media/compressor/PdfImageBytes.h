#pragma once

#include <QByteArray>

namespace tarnwick::Compressor {

// The bytes of picture data, as stored, in the PDF `content`: every image
// its pages draw, forms' included, counted once; 0 when the document holds
// none or cannot be read.
qint64 pdfImageBytes(const QByteArray& content);

} // namespace tarnwick::Compressor
