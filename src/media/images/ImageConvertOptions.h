#pragma once

namespace tarnwick {

// The choices of a picture conversion beside its format.
struct ImageConvertOptions {
    double quality = 0.9;         // 0…1, the share of the best quality a lossy encoder is asked for
    bool trashOriginals = false;  // the convert sheet's switch; the conversion itself ignores it
};

} // namespace tarnwick
