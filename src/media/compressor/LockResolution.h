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
// high as the original. Otherwise the result is deleted and
// CompressError::failed with the original's name and why is thrown. A
// result that is the original's own file (the same device and inode, so
// also a hard link or another spelling of its path) is never deleted.
// Blocking.
void enforceLockedResolution(const QUrl& result, const QUrl& original, std::optional<QSize> originalSize,
                             std::optional<QSize> resultSize);

} // namespace Compressor

} // namespace tarnwick
