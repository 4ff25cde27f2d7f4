/*
 * Gives a reduction a private folder to write in and moves the accepted file out of it under a
 * free name. The move has to come before the ReductionFolder goes, since its destructor deletes
 * whatever is still inside.
 */
#include "media/compressor/ReducedCopy.h"

#include "core/files/FolderPaths.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/OutputName.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

// Tries at a free name when others keep taking the one just found.
constexpr int kPublishTries = 5;

} // namespace

ReductionFolder::ReductionFolder(const QUrl& destination, const QString& name)
    : path_(makeTemporaryFolder(nativePath(childPath(localPath(destination), u".tarnwick-reduce-XXXXXX"_s))))
{
    if (path_.isEmpty())
        throw CompressError::failed(name, localized(u"Couldn't write into “%1”: %2"_s)
                                              .arg(displayName(destination), errorReason(errno)));
}

ReductionFolder::~ReductionFolder()
{
    removeTree(path_);
}

QUrl publishCopy(const QByteArray& written, const QUrl& wanted, const std::optional<QUrl>& folder,
                 const QString& name)
{
    for (int attempt = 0;; ++attempt) {
        // Looked up again on each pass, because another program can take the name between this
        // line and the rename.
        const QUrl output = outputURL(wanted, folder, u" (compressed)"_s);
        const int error = renameWithoutReplacing(written, nativePath(output));
        if (error == 0)
            return output;
        // Only a taken name is worth another try; other errors throw at once, and so does the
        // fifth EEXIST.
        if (error != EEXIST || attempt + 1 == kPublishTries)
            throw CompressError::failed(name, errorReason(error));
    }
}

} // namespace tarnwick::Compressor
