/*
 * The folder is checked before the picture is loaded, so an unusable destination costs no
 * decoding. Each loaded page is then encoded in memory and written as a file of its own before the
 * next page is looked at. The list of files written so far carries the state between pages: it is
 * the answer on success and the list of what to delete on cancellation.
 */
#include "media/images/PictureConversion.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/convert/ConvertError.h"
#include "media/convert/MediaOutput.h"
#include "media/images/ImageConvert.h"
#include "media/images/ImageConvertFiles.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

using namespace Qt::StringLiterals;

namespace tarnwick::ImageConvert {

QList<QUrl> convert(const QUrl& url, ImageFormat format, const std::optional<QUrl>& folder, double quality,
                    const std::shared_ptr<const CancelFlag>& cancel)
{
    const QUrl into = folder.value_or(fileURL(parentPath(url)));
    if (!isWritableFolder(into))
        throw ConvertError::folderNotWritable(displayName(into));
    const QList<LoadedImage> pages = loadPages(url);
    const QString stem = nameWithoutExtension(url);
    QList<QUrl> written;
    for (qsizetype page = 0; page < pages.size(); ++page) {
        // A cancel that arrives while the last page is being written is not seen, and the files
        // are answered as usual.
        if (cancel && cancel->isCancelled()) {
            // Each was made new by this call: nobody else's file goes.
            for (const QUrl& made : written)
                MediaConvert::removeTemporary(made);
            throw MediaConvert::ConvertError::cancelled();
        }
        // ".img" only keeps a dot inside the page's name from being taken
        // for the extension that outputURL replaces.
        const QString base =
            pages.size() == 1 ? stem : stem + u' ' + QString::number(page + 1).rightJustified(2, u'0');
        // For several pages of "scan" the bases run "scan 01", "scan 02"; page 100 gives "scan
        // 100", as the padding only fills up to two digits.
        const QUrl target = outputURL(childURL(into, base + u".img"_s), format, into);
        const QString targetName = lastPathComponent(target);
        const QByteArray data = encode(pages[page].image, format, pages[page].dpi, targetName, quality);
        if (const int error = createWholeFile(nativePath(target), data))
            throw ConvertError::writeFailed(targetName, errorReason(error));
        written.append(target);
    }
    return written;
}

} // namespace tarnwick::ImageConvert
