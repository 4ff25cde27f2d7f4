#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// A one-line preview of a plain-text file, as the share shelf shows it
// beside the file's name. Nothing here keeps state or reports an error;
// both may run on any thread.
namespace tarnwick::TextSnippet {

// The first line with more than white space among the file's first 4096
// bytes, read as UTF-8 or, when they are not UTF-8 (a character cut at the
// end too), as ISO Latin-1, trimmed of spaces; cut to `limit` characters and
// "…" when longer. None for a file that cannot be read, is empty or holds
// only blank lines.
std::optional<QString> firstTextLine(const QUrl& file, qsizetype limit);

} // namespace tarnwick::TextSnippet
