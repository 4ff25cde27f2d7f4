#pragma once

#include <QHashFunctions>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

struct FontDescriptor;

// One face of one font file: the file, the face's index inside it
// (collections hold several) and what the font says of it.
struct FontFace {
    QUrl file;
    int index = 0;
    QString family;
    QString style;
    QString postScript; // identifies the face across rescans
    double weight = 0;  // −1 thinnest, 0 regular, 1 heaviest
    bool italic = false;
    bool monospaced = false;
    QString format; // the file's extension in upper case ("TTF", "WOFF2"); empty without one

    friend bool operator==(const FontFace&, const FontFace&) = default;

    // The face read from a descriptor of `file`, its `index`-th; none when
    // the descriptor names no family or no PostScript name. A face without
    // a style name is "Regular".
    static std::optional<FontFace> from(const FontDescriptor& descriptor, const QUrl& file, int index);

    // The file's path, "#" and the index: "/fonts/Family.ttc#2".
    QString id() const;
    // Lighter first; at one weight upright before italic, then by style
    // name (code points). Equal style names are not ordered.
    bool precedes(const FontFace& other) const;
    // The CSS weight (100 … 900) whose reference weight lies nearest; the
    // lighter at a tie.
    int weightClass() const;
};

// All nine fields; −0.0 hashes as 0.0, as it compares.
size_t qHash(const FontFace& face, size_t seed = 0);

} // namespace tarnwick
