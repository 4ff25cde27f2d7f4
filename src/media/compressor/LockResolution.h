#pragma once

#include <QSize>
#include <QUrl>

#include <optional>

namespace tarnwick {

class Defaults;

namespace Compressor {

// Whether reductions keep every picture at its full pixel size: the flag
// "reduceLockResolution" of the store; on when it is absent or holds no
// flag.
bool isLockResolutionOn(const Defaults& store);

// Holds when both sizes are known and the result is at least as wide and as
// high as the original. Otherwise the result is deleted (never when it is
// the original itself) and CompressError::failed with the original's name
// and why is thrown. Blocking.
void enforceLockedResolution(const QUrl& original, const QUrl& result, std::optional<QSize> originalSize,
                             std::optional<QSize> resultSize);

} // namespace Compressor

} // namespace tarnwick
