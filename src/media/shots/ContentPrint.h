#pragma once

#include <QImage>

#include <optional>
#include <vector>

namespace tarnwick::ShotDetect {

// A measure of what a frame shows, compared between frames far apart to
// tell a new scene from motion inside one. The cut selection's content
// thresholds (CutSelection.h) are set on the standard print's scale: frames
// of one shot come out near 0.1 to 0.3 apart, unrelated frames near 1.
//
// Contract: `make` and `distance` are pure, deterministic and safe on any
// thread; none when the picture is empty or the prints do not match.
class ContentPrint {
public:
    using Print = std::vector<float>;

    virtual ~ContentPrint();
    virtual std::optional<Print> make(const QImage& picture) const = 0;
    // Non-negative; 0 for the same picture.
    virtual std::optional<float> distance(const Print& a, const Print& b) const = 0;

    // The print the detector uses: the low 8 × 8 band of the cosine
    // transform of a 32 × 32 grey copy (its mean left out, so brightness
    // alone does not count as structure) beside the Lab colour of each cell
    // of a 4 × 4 grid; the distance is the square root of one minus their
    // cosine similarity.
    static const ContentPrint& standard();
};

} // namespace tarnwick::ShotDetect
