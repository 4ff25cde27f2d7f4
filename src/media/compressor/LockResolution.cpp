/*
 * Checks a finished result against the lock by pixel size: one that kept both sides passes, any
 * other ends in an error after the result file is unlinked, unless it is the original itself.
 */
#include "media/compressor/LockResolution.h"

#include "core/files/FolderPaths.h"
#include "core/files/SelectionFacts.h"
#include "media/compressor/CompressError.h"
#include "platform/files/NativePath.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

bool isLockResolutionOn(const Defaults& store)
{
    // The lock is on until the user's settings say otherwise.
    return store.boolean(u"reduceLockResolution"_s).value_or(true);
}

void enforceLockedResolution(const QUrl& result, const QUrl& original, std::optional<QSize> originalSize,
                             std::optional<QSize> resultSize)
{
    // An empty size counts as unknown, and an unknown size is treated as a broken lock, not as a
    // pass.
    const bool known = originalSize && resultSize && !originalSize->isEmpty() && !resultSize->isEmpty();
    // Each side is compared with its own counterpart, so 3000 × 4000 fails against 4000 × 3000,
    // while a larger result passes.
    if (known && resultSize->width() >= originalSize->width() && resultSize->height() >= originalSize->height())
        return;
    // A path compared as text misses a hard link or a spelling through a
    // linked folder, and unlinking those could take the original with it.
    const std::optional<FileIdentity> resultFile = FileIdentity::of(nativePath(result));
    const std::optional<FileIdentity> originalFile = FileIdentity::of(nativePath(original));
    // Inode numbers are unique only within one file system, so the device must match too.
    const bool same = resultFile && originalFile && resultFile->device == originalFile->device &&
                      resultFile->inode == originalFile->inode;
    if (resultFile && !same)
        ::unlink(nativePath(result).constData());
    const QString name = lastPathComponent(original);
    if (!known)
        throw CompressError::failed(
            name, localized("couldn’t read the pixel size of the result to confirm that Lock resolution held, so "
                            "the result was deleted and the original was left untouched. Try again; if it keeps "
                            "happening, turn off Lock resolution."));
    // Both sizes are known from here on, so reading the optionals is valid.
    throw CompressError::failed(
        name, localized("the result came out %1 × %2 px instead of %3 × %4 px although Lock resolution is on, so "
                        "it was deleted and the original was left untouched. Try again with a larger target size, "
                        "or turn off Lock resolution if smaller dimensions are fine.")
                  .arg(resultSize->width())
                  .arg(resultSize->height())
                  .arg(originalSize->width())
                  .arg(originalSize->height()));
}

} // namespace tarnwick::Compressor
