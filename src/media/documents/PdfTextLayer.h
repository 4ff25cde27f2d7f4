#pragma once

#include <QString>
#include <QUrl>

namespace tarnwick::DocumentConvert {

// The text of every page of the PDF, joined by a blank line and trimmed at
// both ends: a page's text layer as it stands, or, for a page whose layer
// holds nothing but white space, the words recognised on its drawing (none
// from a page that shows none). Throws ConvertError `unreadable` (no PDF),
// `failed` (locked; no text at all, also for a document without pages).
// Blocking; any thread but the main one.
QString pdfText(const QUrl& pdf);

} // namespace tarnwick::DocumentConvert
