/*
 * Makes one enlarged picture file from one source file. The target folder is settled and checked,
 * the source decoded, the output format picked from the enlarged size, and the pixels enlarged and
 * encoded in memory. The bytes then go to a randomly named hidden file in the target folder, which
 * is published under the wanted name. Everything runs in sequence on the calling thread, and
 * failures leave as exceptions.
 */
#include "media/upscale/UpscaleFile.h"

#include "core/files/FolderPaths.h"
#include "media/convert/PublishedFile.h"
#include "media/images/ImageConvert.h"
#include "media/images/ImageConvertFiles.h"
#include "media/upscale/UpscaleRules.h"
#include "media/upscaler/UpscalerFailure.h"
#include "media/upscaler/UpscalerOutput.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"

#include <QRandomGenerator>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Upscaler {

QUrl upscaleFile(const FileOrder& order, const std::function<void(double)>& progress,
                 const std::function<bool()>& isCancelled, const Backend& backend)
{
    const QString name = lastPathComponent(order.source);
    const QUrl folder = order.folder.value_or(fileURL(parentPath(order.source)));
    // Asked before minutes of enlarging rather than after them.
    if (!ImageConvert::isWritableFolder(folder))
        throw ImageConvert::ConvertError::folderNotWritable(displayName(folder));
    ImageConvert::LoadedImage loaded;
    try {
        loaded = ImageConvert::loadImage(order.source);
    } catch (const Error&) {
        // Only the file's name goes into the failure; the loader's own message is dropped.
        throw Failure::unreadable(name);
    }
    // The format depends on the enlarged size, not the source's: 5000 pixels wide at factor 4 is
    // asked about as 20000. Widening before multiplying keeps the product out of int range
    // trouble.
    const ImageFormat format = outputFormat(order.source, qint64(loaded.image.width()) * order.factor,
                                            qint64(loaded.image.height()) * order.factor);
    const QImage enlarged =
        upscale(loaded.image, order.factor, order.mode, order.denoise, name, progress, isCancelled, backend);
    // Gives up this hold on the source pixels before encoding needs memory of its own; loaded.dpi
    // is still read below.
    loaded.image = QImage();

    // ".img" only keeps a dot inside the name from being taken for the
    // extension that outputURL replaces.
    const QUrl wanted =
        ImageConvert::outputURL(childURL(folder, UpscaleRules::outputStem(order.source, order.factor) + u".img"_s),
                                format, folder);
    // Errors from encoding and writing name this file, never the hidden one.
    const QString targetName = lastPathComponent(wanted);
    const QByteArray data = ImageConvert::encode(enlarged, format, loaded.dpi, targetName, 0.95);
    // A short hidden name of its own, whatever the length of the wanted one.
    const QByteArray written = nativePath(
        childURL(folder, u".tarnwick-upscale-"_s + QString::number(QRandomGenerator::global()->generate64(), 36)));
    if (const int error = createWholeFile(written, data))
        throw ImageConvert::ConvertError::writeFailed(targetName, errorReason(error));
    // A failed publish must not leave the hidden file in the user's folder. The result of unlink
    // is ignored so that the publishing error is the one that reaches the caller.
    try {
        return MediaConvert::publishWithoutReplacing(written, wanted).url;
    } catch (...) {
        (void)::unlink(written.constData());
        throw;
    }
}

} // namespace tarnwick::Upscaler
