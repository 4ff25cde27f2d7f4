#pragma once

#include <QString>
#include <QUrl>

namespace tarnwick {

// One face of a font file as the font engine reads it: the file, the face's
// index inside it (collections hold several) and its names.
struct FontFace {
    QUrl file;
    int index = 0;
    QString family;
    QString style;

    friend bool operator==(const FontFace&, const FontFace&) = default;
};

} // namespace tarnwick
