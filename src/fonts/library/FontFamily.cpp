/*
 * Picks the face that stands for a family, tests a family against a search text, and hashes it
 * from its name and faces.
 */
#include "fonts/library/FontFamily.h"

#include "platform/text/Trimming.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

const FontFace& FontFamily::representative() const
{
    // Needs at least one face. The result refers into `faces`, so it lasts no longer than that
    // list stays unchanged.
    const FontFace* best = &faces.front();
    double bestScore = INFINITY;
    for (const FontFace& face : faces) {
        if (!face.italic && face.weight > -0.05 && face.weight < 0.05)
            return face;
        // A bold upright face of weight 0.4 scores 0.4 and a regular italic 1.0, so the bold one
        // is chosen.
        if (const double score = std::abs(face.weight) + (face.italic ? 1.0 : 0.0); score < bestScore) {
            best = &face;
            bestScore = score;
        }
    }
    return *best;
}

bool FontFamily::matches(const QString& text) const
{
    const QString wanted = trimmedOfSpacesAndTabs(text).toLower();
    if (wanted.isEmpty() || name.toLower().contains(wanted))
        return true;
    return std::any_of(faces.cbegin(), faces.cend(),
                       [&wanted](const FontFace& face) { return face.style.toLower().contains(wanted); });
}

size_t qHash(const FontFamily& family, size_t seed) { return qHashMulti(seed, family.name, family.faces); }

} // namespace tarnwick
