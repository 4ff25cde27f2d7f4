/*
 * Reads font data from memory and names its first face, leaving an empty or "Regular" style out of
 * the substitute name: "Inter" with "Bold" gives "Inter Bold". Later faces are not tried if the
 * first is unreadable.
 */
#include "fonts/library/FontFacts.h"

#include "platform/fonts/FontDescriptors.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

std::optional<FontFacts> fontFacts(const QByteArray& data)
{
    FontDescriptors reader;
    const QList<std::optional<FontDescriptor>> faces = reader.ofData(data);
    if (faces.isEmpty() || !faces.front())
        return std::nullopt;
    const FontDescriptor& first = *faces.front();
    QString name = first.fullName;
    if (name.isEmpty())
        name = first.style.isEmpty() || first.style == u"Regular"_s ? first.family : first.family + u' ' + first.style;
    return FontFacts{name, first.glyphs};
}

} // namespace tarnwick
