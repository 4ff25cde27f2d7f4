#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// What the desktop's clipboard holds, read the way every paste reads it.
// Main thread only; no clipboard (no application) reads as an empty one.
namespace tarnwick::Clipboard {

// Our own count of the clipboard's changes: the desktop keeps none, so it
// goes up by one on every change the clipboard tells of, ours included
// (writes through QClipboard are told back at once). Counting starts with
// the first call; only equality of two counts means anything.
qint64 changeCount();

// Every URL of the clipboard's URI list in its order, file URLs and others
// (a web link copied in a browser); empty when there is none.
QList<QUrl> pasteboardURLs();

// The local file URLs among them, in their order: the files a paste takes.
// Empty when there is none, also when the list holds only other URLs.
QList<QUrl> pasteboardFileURLs();

// The plain text of the clipboard; none when there is none or it is empty.
std::optional<QString> pasteboardString();

// The clipboard's picture (its PNG, else its TIFF data) encoded anew as PNG;
// none when there is no picture or it cannot be read or encoded.
std::optional<QByteArray> pasteboardImagePNG();

} // namespace tarnwick::Clipboard
