/*
 * Builds the error for each way a reduction can end without a lighter copy, pairing a Reason that
 * code can test with a sentence for the user. The constructor is private, so these factories are
 * the way to make one and keep reason and text in step.
 */
#include "media/compressor/CompressError.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

CompressError CompressError::unreadable(const QString& name)
{
    return {Reason::unreadable, localized("Cannot read %1.").arg(name)};
}

// Joined rather than localized: "a.pdf" and "Disk full." give "a.pdf: Disk full."
CompressError CompressError::failed(const QString& name, const QString& reason)
{
    // The reason is already the sentence of whoever failed.
    return {Reason::failed, name + u": "_s + reason};
}

CompressError CompressError::notSmaller(const QString& name)
{
    return {Reason::notSmaller, localized("%1 cannot be made smaller without losing too much.").arg(name)};
}

CompressError CompressError::needsResolution(const QString& name)
{
    return {Reason::needsResolution, localized("%1 is lossless — only Resolution can make it smaller.").arg(name)};
}

// Separate from `notSmaller` because the user can act on it: the preview picks this one when the
// reduction reports `lockedLossless`.
CompressError CompressError::lockedLossless(const QString& name)
{
    return {Reason::lockedLossless,
            localized("%1 is lossless and Lock resolution is on, so it can’t get smaller at full size. Turn on "
                      "“Save opaque PNG / TIFF as JPEG” (opaque pictures only), or turn off Lock resolution to "
                      "scale it down.")
                .arg(name)};
}

CompressError CompressError::cancelled() { return {Reason::cancelled, localized("Cancelled.")}; }

} // namespace tarnwick::Compressor
