#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tarnwick {

// What the convert tool tells of a font file: the full name of its first
// font and that font's number of glyphs.
struct FontFacts {
    QString fullName;  // the name table's full name, else family and style
    qint64 glyphs = 0;

    bool operator==(const FontFacts&) const = default;
};

// The facts of the first font in `data` (a collection's first face); none
// when FreeType reads no font from it. Any thread.
std::optional<FontFacts> fontFacts(const QByteArray& data);

} // namespace tarnwick
