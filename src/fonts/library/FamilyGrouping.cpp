/*
 * Groups a flat list of font faces into families, folding a family whose name is another known
 * family plus a weight word into that family. The grouping first collects every family name, then
 * splits each name against that set, files each face under its resulting family, and finally sorts
 * the faces and the families. Both functions work only on their arguments and keep nothing between
 * calls.
 */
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
    // Runs of spaces collapse here, so the family joined back below has single spaces and matches
    // only a known name spelled that way.
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype taken = 1; taken <= 2; ++taken) {
        // At least one word must be left for the family: a family called just "Bold" is never
        // split.
        if (words.size() <= taken)
            break;
        const QString family = words.first(words.size() - taken).join(u' ');
        const QString style = words.last(taken).join(u' ');
        QString key = style.toLower();
        key.remove(u' ');
        key.remove(u'-');
        // With "Inter" known, "Inter Semi Bold" fails at one word, as "Inter Semi" is not known,
        // and is tried again as "Inter" and "semibold".
        if (Typography::weightWords().contains(key) && knownFamilies.contains(family))
            return StyleSplit{family, style};
    }
    return std::nullopt;
}

QList<FontFamily> FontLibrary::families(const QList<FontFace>& faces)
{
    // Filled before any splitting, so the result of a split does not depend on the order of the
    // faces.
    QSet<QString> known;
    for (const FontFace& face : faces)
        known.insert(face.family);
    QList<FontFamily> found;
    QHash<QString, qsizetype> byName;
    // Faces of one family name come in numbers: each name is split once.
    QHash<QString, std::optional<StyleSplit>> splits;
    for (FontFace face : faces) {
        auto split = splits.constFind(face.family);
        if (split == splits.cend())
            split = splits.insert(face.family, splitStyleSuffix(face.family, known));
        if (*split) {
            const StyleSplit& parts = **split;
            // For parts.style "SemiBold", a face styled "Regular" becomes "SemiBold" and one
            // styled "Italic" becomes "SemiBold Italic".
            face.style = face.style.toLower() == u"regular"_s ? parts.style : parts.style + u' ' + face.style;
            face.family = parts.family;
        }
        auto place = byName.constFind(face.family);
        if (place == byName.cend()) {
            // An index rather than a pointer, since appending to `found` may move its elements.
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
