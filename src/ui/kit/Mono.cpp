/*
 * Supplies a fixed caption style to ThemeText, and the matching font to views that paint captions
 * themselves.
 */
#include "ui/kit/Mono.h"

#include <QFontDatabase>

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"

namespace tarnwick {

// Without a given ink, the theme colour is resolved on each call of the callback, not fixed at
// construction.
Mono::Mono(const QString& text, std::optional<QColor> ink, QWidget* parent)
    : ThemeText(
          Style{
              .size = kSize,
              .face = Face::monospaced,
              .letterSpacing = kLetterSpacing,
              .ink = [ink] { return ink.value_or(Theme::textDim().resolve()); },
              .elide = Qt::ElideRight,
              .leastScale = kLeastScale,
          },
          localized(text), parent)
{
}

// Only the size scales: 0.5 gives 5.5 points with spacing still 2.2.
QFont Mono::captionFont(double scale)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(kSize * scale);
    font.setLetterSpacing(QFont::AbsoluteSpacing, kLetterSpacing);
    return font;
}

} // namespace tarnwick
