#pragma once

#include <QUrl>

namespace tarnwick::DocumentConvert {

// A presentation of the PDF's pages, one full-slide picture each, written
// into `folder` as "<base>.pptx" ("<base>.ppsx", which opens as a slide
// show, with `slideShow`) under the copy rule's first free name. Each page
// is drawn on white at twice its size in points, its longer side at most
// 3000 pixels, and stored as PNG, or as JPEG at 0.9 when the PNG passes
// 3,000,000 bytes; the slide keeps the page's size (turned as the page
// says). The package is whole before it has its name and never replaces
// anything. Throws ConvertError `unreadable` (no PDF, no pages, no page
// drawn) and `failed` (locked, the package not written); a PNG that
// cannot be encoded throws the image converter's `encodeFailed`. Blocking;
// any thread but the main one.
QUrl pdfSlides(const QUrl& pdf, bool slideShow, const QUrl& folder);

} // namespace tarnwick::DocumentConvert
