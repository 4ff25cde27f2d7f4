#pragma once

#include "fonts/library/FontFace.h"

#include <QList>
#include <QString>

namespace tarnwick {

// A family as the font manager shows it: its name and its faces, never
// none, in face order (FontFace::precedes).
struct FontFamily {
    QString name;
    QList<FontFace> faces;

    friend bool operator==(const FontFamily&, const FontFamily&) = default;

    // The face that stands for the family: the first upright one of about
    // regular weight (strictly within ±0.05), else the one nearest to
    // upright regular (|weight|, plus 1 when italic), the earlier at a tie.
    const FontFace& representative() const;
    // The search test: the text, spaces and tabs trimmed, lower-cased, is
    // in the name or a style name, lower-cased; an empty text matches all.
    bool matches(const QString& text) const;
};

size_t qHash(const FontFamily& family, size_t seed = 0);

} // namespace tarnwick
