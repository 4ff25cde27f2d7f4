#pragma once

#include "core/theme/ThemeStyle.h"

#include <QFont>
#include <QString>

#include <optional>

namespace tarnwick {

// How a theme style sets the titles of a table's column header: a face (by
// PostScript name) at a size, the system font it falls back to when the face
// is missing, the letter tracking and the letter case. A plain value.
struct HeaderLabelStyle {
    enum class LetterCase { capitalized, asWritten, upper, lower };

    std::optional<QString> fontName;
    double size = 11;
    bool boldFallback = false;
    double tracking = 0;
    LetterCase letterCase = LetterCase::capitalized;

    bool operator==(const HeaderLabelStyle&) const = default;

    // The style of a theme style: classic the small system font, bauhaus
    // Futura Bold 12, mono Avenir Next Medium 10 with 1.6 tracking in upper
    // case, instrument Helvetica Neue Medium 10 with 0.4 in lower case,
    // teenage Technotype Bold 11 with 0.6 in upper case.
    static HeaderLabelStyle of(ThemeStyle style);

    // The title in the style's case; "capitalized" raises the first letter
    // of each word and leaves the others as written.
    QString cased(const QString& title) const;
    // The face from Typography::headerFont with the tracking as letter
    // spacing (none when it is 0). Main thread.
    QFont font() const;
};

} // namespace tarnwick
