#pragma once

#include <QString>
#include <QUrl>

// The text of plain text, Markdown and table files. Blocking; any thread.
namespace tarnwick::DocumentConvert {

// The largest text file read for a conversion.
inline constexpr qint64 kTextLimit = 64ll << 20;

enum class TextEncodings {
    // UTF-8, else ISO Latin 1.
    western,
    // UTF-8, else Windows-1250, else ISO Latin 1 (tables of Central European
    // spreadsheets).
    centralEuropean,
};

// The file's text. Only a regular file of at most kTextLimit bytes is read,
// so a named pipe never blocks: anything else throws `unreadable`, a longer
// file `failed` with the reason that it is too large.
QString readText(const QUrl& url, TextEncodings encodings = TextEncodings::western);

} // namespace tarnwick::DocumentConvert
