#pragma once

#include <QSet>
#include <QString>
#include <QUrl>

// Which files designers work in and which are exported from them, and the
// name words that tell a file's state rather than what it shows. Three
// fixed tables of lower-case words, made once on first use; any thread.
namespace tarnwick::Relations {

// The extensions of design sources (layouts, artwork, 3D scenes, edits).
const QSet<QString>& sourceExtensions();
// The extensions of what is exported from them; none is also a source.
const QSet<QString>& exportExtensions();
// Name words that say what state or flavour a file is in ("final",
// "copy", "web", "cmyk" ...), left out of a name's stem.
const QSet<QString>& markerWords();

// Whether the URL's lower-cased extension is a source's or an export's.
// Reads nothing from the disk.
bool isSource(const QUrl& url);
bool isExport(const QUrl& url);

} // namespace tarnwick::Relations
