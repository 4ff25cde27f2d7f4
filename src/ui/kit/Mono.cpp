#include "ui/kit/Mono.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"

namespace tarnwick {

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

} // namespace tarnwick
