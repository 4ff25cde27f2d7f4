#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

// How much text a PDF's pages can show, found without laying any of it
// out: a text layout of tens of thousands of scattered words takes a time
// that grows with their square, so a reader asks first. Blocking; any
// thread but the main one.
namespace tarnwick::PdfContent {

// For each of the first `pages` pages of the PDF at native `path`, an upper
// bound of the glyphs it can show: the bytes of the strings in its content,
// with each form it draws counted as often as it is drawn (forms inside
// forms three deep; deeper, or a stream too long to decode, counts as
// without bound). None when QPDF cannot read the file.
std::optional<QList<qint64>> shownGlyphBounds(const QByteArray& path, int pages);

} // namespace tarnwick::PdfContent
