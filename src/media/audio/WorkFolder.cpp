/*
 * Ties a uniquely named temporary folder beside the destination to the life of one object.
 */
#include "media/audio/WorkFolder.h"

#include "core/files/FolderPaths.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

WorkFolder::WorkFolder(const QUrl& destination)
{
    const QString folder = parentPath(destination);
    path_ = makeTemporaryFolder(nativePath(childPath(folder, u".tarnwick-audio-XXXXXX"_s)));
    // When the constructor throws, the destructor does not run, so there must be nothing to remove
    // at this point.
    if (path_.isEmpty())
        throw Error(localized(u"Couldn't write into “%1”: %2"_s).arg(displayName(fileURL(folder)), errorReason(errno)));
}

WorkFolder::~WorkFolder() { removeTree(path_); }

} // namespace tarnwick::MediaConvert
