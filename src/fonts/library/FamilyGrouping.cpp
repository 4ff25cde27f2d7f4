#include "fonts/library/FontLibrary.h"

#include "core/theme/Typography.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

std::optional<FontLibrary::StyleSplit> FontLibrary::splitStyleSuffix(const QString& name,
                                                                     const QSet<QString>& knownFamilies)
{
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype taken = 1; taken <= 2; ++taken) {
        if (words.size() <= taken)
            break;
        const QString family = words.first(words.size() - taken).join(u' ');
        const QString style = words.last(taken).join(u' ');
        QString key = style.toLower();
        key.remove(u' ');
        key.remove(u'-');
        if (Typography::weightWords().contains(key) && knownFamilies.contains(family))
            return StyleSplit{family, style};
    }
    return std::nullopt;
}

QList<FontFamily> FontLibrary::families(const QList<FontFace>& faces)
{
    QSet<QString> known;
    for (const FontFace& face : faces)
        known.insert(face.family);
    QList<FontFamily> found;
    QHash<QString, qsizetype> byName;
    for (FontFace face : faces) {
        if (const std::optional<StyleSplit> split = splitStyleSuffix(face.family, known)) {
            face.style = face.style.toLower() == u"regular"_s ? split->style : split->style + u' ' + face.style;
            face.family = split->family;
        }
        auto place = byName.constFind(face.family);
        if (place == byName.cend()) {
            place = byName.insert(face.family, found.size());
            found.append({face.family, {}});
        }
        found[*place].faces.append(std::move(face));
    }
    for (FontFamily& family : found)
        std::stable_sort(family.faces.begin(), family.faces.end(),
                         [](const FontFace& a, const FontFace& b) { return a.precedes(b); });
    std::stable_sort(found.begin(), found.end(), [](const FontFamily& a, const FontFamily& b) {
        return localizedStandardCompare(a.name, b.name) < 0;
    });
    return found;
}

} // namespace tarnwick
