/*
 * Builds a face from what a font descriptor tells, and gives faces their id, order, CSS weight and
 * hash. Apart from the descriptor and the file's path nothing is consulted, so no file is opened
 * here. The order and the hash have to agree with the fields compared for equality, since sorting
 * and hashed containers rely on them.
 */
#include "fonts/library/FontFace.h"

#include "platform/files/NativePath.h"
#include "platform/fonts/FontDescriptors.h"


#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// What follows the last dot of the last name, a leading dot not counting;
// read once per face a scan finds, so without a QFileInfo.
QString extensionOf(const QString& path)
{
    // Without a slash `lastIndexOf` gives −1 and the name starts at 0.
    const qsizetype name = path.lastIndexOf(u'/') + 1;
    // For "/a.b/font" the name starts at 5 and the last dot is at 2, so a dot in a folder name
    // yields no extension.
    const qsizetype dot = path.lastIndexOf(u'.');
    return dot > name ? path.sliced(dot + 1) : QString();
}

} // namespace

std::optional<FontFace> FontFace::from(const FontDescriptor& descriptor, const QUrl& file, int index)
{
    if (descriptor.family.isEmpty() || descriptor.postScript.isEmpty())
        return std::nullopt;
    return FontFace{file,
                    index,
                    descriptor.family,
                    descriptor.style.isEmpty() ? u"Regular"_s : descriptor.style,
                    descriptor.postScript,
                    descriptor.weight,
                    descriptor.italic,
                    descriptor.monospaced,
                    extensionOf(localPath(file)).toUpper()};
}

QString FontFace::id() const { return localPath(file) + u'#' + QString::number(index); }

// Each field decides only when the ones before are equal, which keeps this a strict ordering, as
// std::stable_sort requires.
bool FontFace::precedes(const FontFace& other) const
{
    if (weight != other.weight)
        return weight < other.weight;
    if (italic != other.italic)
        return !italic;
    return style < other.style;
}

int FontFace::weightClass() const
{
    static constexpr std::array<std::pair<int, double>, 9> references{
        {{100, -0.8}, {200, -0.6}, {300, -0.4}, {400, 0.0}, {500, 0.23}, {600, 0.3}, {700, 0.4}, {800, 0.56}, {900, 0.62}}};
    // A weight of 0.27 lies 0.04 from 500 and 0.03 from 600, so it gives 600. The strict
    // comparison below keeps the earlier, lighter entry at a tie; the table must therefore stay in
    // ascending order.
    int nearest = references.front().first;
    double distance = std::abs(weight - references.front().second);
    for (const auto& [weightClass, reference] : references)
        if (const double from = std::abs(weight - reference); from < distance) {
            nearest = weightClass;
            distance = from;
        }
    return nearest;
}

size_t qHash(const FontFace& face, size_t seed)
{
    return qHashMulti(seed, face.file, face.index, face.family, face.style, face.postScript,
                      face.weight == 0 ? 0.0 : face.weight, face.italic, face.monospaced, face.format);
}

} // namespace tarnwick
