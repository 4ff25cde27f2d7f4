#pragma once

#include "media/photo/Annotation.h"
#include "media/photo/PhotoGeometry.h"
#include "media/photo/PhotoLayer.h"

#include <QUuid>

#include <cstdint>
#include <optional>
#include <vector>

namespace tarnwick {

// Everything the user did to a photo in the editor, as one plain value the
// renderer turns into a picture; the picture itself is never changed. The
// defaults are the neutral values: a default edit renders the photo as it
// is. A section whose switch (`lightOn` … `effectsOn`) is off is skipped
// whole, so it can be compared on and off without losing its values. The
// editor's slider ranges are not enforced here; any finite value renders.
// Two edits are equal when every field is (a NaN is unequal to itself); the
// editor's undo and unsaved-changes checks rely on it.
struct PhotoEdit {
    // Geometry. Canvas: the picture after flips, turns, straightening and
    // crop, in pixels from the top left. Crop space: before the crop,
    // normalised to 0…1 from the top left.
    std::int64_t quarterTurns = 0;  // clockwise; read modulo 4
    bool flipH = false;
    bool flipV = false;
    double straighten = 0;              // degrees, clockwise on screen
    std::optional<PhotoRect> crop;      // in crop space; none keeps all
    std::optional<std::int64_t> longSide;  // of the saved picture, pixels

    bool lightOn = true;
    double exposure = 0;  // stops
    double brightness = 0;
    double contrast = 0;
    double highlights = 0;
    double shadows = 0;

    bool levelsOn = true;
    double black = 0;
    double gamma = 1;  // shown as "Midtones"
    double white = 1;

    bool curveOn = true;
    // Output levels at the inputs 0, 0.25, 0.5, 0.75 and 1.
    std::vector<double> curve{0, 0.25, 0.5, 0.75, 1};

    bool colorOn = true;
    double temperature = 0;
    double tint = 0;
    double vibrance = 0;
    double saturation = 0;
    double hue = 0;  // degrees
    bool monochrome = false;

    bool detailOn = true;
    double sharpen = 0;
    double noise = 0;
    double blur = 0;

    bool effectsOn = true;
    double vignette = 0;

    std::vector<PhotoLayer> layers;  // the first lies lowest
    bool backgroundVisible = true;
    std::optional<QUuid> backgroundMaskID;  // white keeps, black removes
    std::vector<Annotation> annotations;    // painted last, in order

    // The quarter turns as the geometry applies them: 0 to 3 (−1 is 3).
    int clockwiseQuarterTurns() const { return int(((quarterTurns % 4) + 4) % 4); }

    bool operator==(const PhotoEdit&) const = default;
};

} // namespace tarnwick
