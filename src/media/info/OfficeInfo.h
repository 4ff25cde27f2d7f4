#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>
#include <utility>

// The page count and page size of zipped office documents (PowerPoint,
// Word, OpenDocument), read from their parts with the unzip program, each
// part streamed to standard output and nothing unpacked to disk. Blocking;
// any thread but the main one.
namespace tarnwick::OfficeInfo {

struct Facts {
    std::optional<qint64> pages;
    // Width and height in points, together or not at all.
    std::optional<std::pair<double, double>> size;

    bool operator==(const Facts&) const = default;
};

// For the extensions pptx, pptm, ppsx, potx, potm, ppsm, docx, odp and odt
// (any case): the slides or pages docProps/app.xml states, else the slide
// parts the archive lists; the slide size of ppt/presentation.xml (EMU),
// else the page size of word/document.xml (twentieths of a point). Any
// other extension gives none.
std::optional<Facts> read(const QString& path);

// The number between the first "<tag>" and the "</tag>" after it, trimmed
// of spaces and tabs only; none when either is missing or the text is no
// whole decimal number (a sign allowed).
std::optional<qint64> xmlTagInt(QStringView tag, QStringView text);
// The number between the first `name="` and the next double quote; none
// when it is missing or no decimal number.
std::optional<double> xmlAttributeDouble(QStringView name, QStringView text);

// The unzip program's output is cut at this many bytes, and each run ends
// after this long: a part that inflates without end is no document.
inline constexpr qsizetype kPartLimit = 64 * 1024 * 1024;
inline constexpr int kRunSeconds = 10;

} // namespace tarnwick::OfficeInfo
