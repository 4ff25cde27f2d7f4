#pragma once

#include <QSet>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <optional>

// What tells an EPS file, and two facts its header comments give: the
// program that made it and its page size. Only the first 64 KiB of the PostScript (the section a
// DOS EPS header names, else the whole file) are read. Blocking file read;
// any thread.
namespace tarnwick::EPSPreview {

struct Info {
    // The last "%%Creator:" before "%%EndComments", blanks trimmed.
    std::optional<QString> creator;
    // Width and height in points of the first "%%BoundingBox:" with exactly
    // four numbers before "%%EndComments" (an "(atend)" one leaves room for
    // a later line).
    std::optional<QSizeF> size;

    bool operator==(const Info&) const = default;
};

// The extensions of files treated as EPS, lower-case: "eps", "epsf",
// "epsi".
const QSet<QString>& extensions();

// The header comments are read up to this many bytes.
inline constexpr qsizetype kHeaderBytes = 65'536;

// The facts of the file; both absent when it cannot be read (a folder, a
// pipe or a device is refused unread).
Info info(const QUrl& file);

} // namespace tarnwick::EPSPreview
