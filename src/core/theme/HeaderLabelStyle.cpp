/*
 * Maps each theme style to the look of a header label and applies it: one method recases the
 * title, the other builds the font with its letter spacing. Both only read the chosen values.
 */
#include "core/theme/HeaderLabelStyle.h"

#include "core/theme/Typography.h"

namespace tarnwick {

HeaderLabelStyle HeaderLabelStyle::of(ThemeStyle style)
{
    using C = LetterCase;
    switch (style) {
    case ThemeStyle::classic: return {std::nullopt, 11, false, 0, C::capitalized};
    case ThemeStyle::bauhaus: return {QStringLiteral("Futura-Bold"), 12, true, 0, C::asWritten};
    case ThemeStyle::mono: return {QStringLiteral("AvenirNext-Medium"), 10, false, 1.6, C::upper};
    case ThemeStyle::instrument: return {QStringLiteral("HelveticaNeue-Medium"), 10, false, 0.4, C::lower};
    case ThemeStyle::teenage: return {QStringLiteral("Technotype34_EP-series_FX-MIC-Bold"), 11, true, 0.6, C::upper};
    }
    // A new style needs its own case above, since reaching this point is undefined behaviour.
    Q_UNREACHABLE();
}

QString HeaderLabelStyle::cased(const QString& title) const
{
    switch (letterCase) {
    case LetterCase::asWritten: return title;
    case LetterCase::upper: return title.toUpper();
    case LetterCase::lower: return title.toLower();
    case LetterCase::capitalized: {
        QString text = title;
        bool wordStart = true;
        for (QChar& character : text) {
            if (wordStart && character.isLetter())
                character = character.toUpper();
            // Only a space starts a new word and other letters keep their case: "1st file-name"
            // becomes "1st File-name".
            wordStart = character.isSpace();
        }
        return text;
    }
    }
    Q_UNREACHABLE();
}

QFont HeaderLabelStyle::font() const
{
    QFont made = Typography::headerFont(fontName, boldFallback, size);
    // Zero leaves the spacing of the font as it was made.
    if (tracking != 0)
        made.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return made;
}

} // namespace tarnwick
