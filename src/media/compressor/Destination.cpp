/*
 * Tests write access to the destination folder with one system query and turns a refusal into an
 * error the user can read.
 */
#include "media/compressor/Destination.h"

#include "core/files/FolderPaths.h"
#include "media/compressor/CompressError.h"
#include "platform/files/AccessTest.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

void ensureWritable(const QUrl& folder, const QString& name)
{
    // The answer holds for the moment of asking, so a later write can still fail.
    if (accessError(nativePath(folder), W_OK) == 0)
        return;
    // Only the folder's last path component is shown.
    throw CompressError::failed(name, localized(u"Tarnwick couldn’t save into “%1” — the folder is missing or "
                                                "read-only. Choose another destination."_s)
                                          .arg(lastPathComponent(folder)));
}

} // namespace tarnwick::Compressor
