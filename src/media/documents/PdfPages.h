#pragma once

#include <QImage>
#include <QStringList>
#include <QUrl>

#include <optional>

// A PDF's pages as the decoding helper reads them, outside the application,
// so a document that crashes or hangs the PDF library costs no more than
// its own text. Blocking; any thread but the main one.
namespace tarnwick::PdfPages {

// The text layer of each page, in order (a page without one gives empty
// text); none when the file is no PDF that opens without a password. A
// document of endless text lists its pages only as far as the helper's
// bound.
std::optional<QStringList> texts(const QUrl& pdf);

// The page `index` (from 0) drawn so that its longer side is `edge`
// pixels; none when there is no such page or it cannot be drawn.
std::optional<QImage> picture(const QUrl& pdf, int index, int edge);

} // namespace tarnwick::PdfPages
