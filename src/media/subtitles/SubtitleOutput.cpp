/*
 * Puts finished subtitle text on disk in two steps: a hidden file with a random name in the target
 * folder, then a publishing step that returns the name really taken, which can differ from the
 * wanted one.
 */
#include "media/subtitles/SubtitleOutput.h"

#include "core/files/FolderPaths.h"
#include "media/convert/MediaOutput.h"
#include "media/convert/PublishedFile.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <QRandomGenerator>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::SubtitleConvert {

QUrl writeSubtitleFile(const QString& text, const QString& baseName, const QString& extension, const QUrl& folder)
{
    const QUrl wanted = MediaConvert::outputURL(baseName, extension, folder);
    // A short hidden name of its own, whatever the length of the wanted one.
    const QByteArray written = nativePath(childURL(
        folder, u".tarnwick-subtitles-"_s + QString::number(QRandomGenerator::global()->generate64(), 36)));
    if (const int error = createWholeFile(written, text.toUtf8()))
        throw Error(errorReason(error));
    // The hidden file exists from here on, so it is removed whatever publishing throws; a failing
    // unlink is ignored to let the first error through.
    try {
        return MediaConvert::publishWithoutReplacing(written, wanted).url;
    } catch (...) {
        (void)::unlink(written.constData());
        throw;
    }
}

} // namespace tarnwick::SubtitleConvert
