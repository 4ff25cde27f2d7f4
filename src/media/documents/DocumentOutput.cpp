/*
 * Makes a conversion's hidden working folder and moves the finished file from it to a free name in
 * the destination.
 */
#include "media/documents/DocumentOutput.h"

#include "core/files/FolderPaths.h"
#include "media/convert/MediaOutput.h"
#include "media/documents/ConvertError.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <cerrno>

namespace tarnwick::DocumentConvert {

OutputFolder::OutputFolder(const QUrl& destination, const QString& outputName, const QString& reason)
    : destination_(destination), folder_(localPath(destination) + QStringLiteral("/.converting-XXXXXX"))
{
    if (!folder_.isValid())
        throw ConvertError::failed(outputName, reason);
}

QUrl OutputFolder::place(const QString& made, const QString& base, const QString& ext) const
{
    for (;;) {
        const QUrl output = MediaConvert::outputURL(base, ext, destination_);
        // Another program can take the name between its choice and the rename; EEXIST then starts
        // another round with a newly chosen name, and any other error ends the loop by throwing.
        const int code = renameWithoutReplacing(nativePath(made), nativePath(output));
        if (code == 0)
            return output;
        if (code != EEXIST)
            throw ConvertError::failed(displayName(output), errorReason(code));
    }
}

} // namespace tarnwick::DocumentConvert
