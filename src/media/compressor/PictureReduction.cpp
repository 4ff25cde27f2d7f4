/*
 * Makes the lighter copy of one picture. The source is decoded and reduced in memory first, so a
 * reduction that saves nothing ends before anything is written. Accepted data goes into a private
 * folder and publishCopy moves it to its final name. The resolution lock is checked last, on the
 * published file, so a throw there comes after the copy has had its name.
 */
#include "media/compressor/PictureReduction.h"

#include "core/files/FolderPaths.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/ImageReduction.h"
#include "media/compressor/LockResolution.h"
#include "media/compressor/PixelSize.h"
#include "media/compressor/ReducedCopy.h"
#include "media/images/ImageConvert.h"
#include "platform/PosixError.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

namespace tarnwick::Compressor {

Outcome reducePicture(const QUrl& source, qint64 targetBytes, bool allowJPEG, ImageMethod method,
                      bool lockResolution, const std::optional<QUrl>& destination)
{
    const QString name = lastPathComponent(source);
    const qint64 before = fileSize(source);
    const ImageConvert::LoadedImage loaded = ImageConvert::loadImage(source);
    const ImageResult reduced =
        reduceImage(loaded.image, loaded.dpi, source, before, targetBytes, allowJPEG, method, lockResolution);
    // Equal size counts as no gain: 1000 bytes reduced to 1000 throws. A source size of zero or
    // less leaves nothing to compare with and throws too.
    if (before <= 0 || reduced.data.size() >= before)
        throw reduced.lockedLossless ? CompressError::lockedLossless(name) : CompressError::notSmaller(name);

    const QString own = pathExtension(name);
    const QString extension = reduced.outExt.toLower() == own.toLower() ? own : reduced.outExt;
    const QUrl folder = destination ? *destination : fileURL(parentPath(source));
    // Still without the suffix or number; publishCopy adds those.
    const QUrl wanted = childURL(folder, nameWithoutExtension(source) + u'.' + extension);
    QUrl copy;
    {
        // The block ends this object's life right after publishing, which removes the private
        // folder before the lock check runs.
        const ReductionFolder attempts(folder, name);
        const QByteArray written = attempts.file("picture");
        if (const int error = createWholeFile(written, reduced.data))
            throw CompressError::failed(name, errorReason(error));
        copy = publishCopy(written, wanted, folder, name);
    }
    if (lockResolution)
        enforceLockedResolution(copy, source, orientedPixelSize(source), orientedPixelSize(copy));
    const qint64 after = reduced.data.size();
    return {copy, before, after, reduced.note, after <= targetBytes};
}

} // namespace tarnwick::Compressor
