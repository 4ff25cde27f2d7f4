#include "fonts/library/FontFamily.h"

#include <cmath>

namespace tarnwick {

const FontFace& FontFamily::representative() const
{
    const FontFace* best = &faces.front();
    double bestScore = INFINITY;
    for (const FontFace& face : faces) {
        if (!face.italic && face.weight > -0.05 && face.weight < 0.05)
            return face;
        if (const double score = std::abs(face.weight) + (face.italic ? 1.0 : 0.0); score < bestScore) {
            best = &face;
            bestScore = score;
        }
    }
    return *best;
}

size_t qHash(const FontFamily& family, size_t seed) { return qHashMulti(seed, family.name, family.faces); }

} // namespace tarnwick
