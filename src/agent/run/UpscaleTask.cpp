#include "agent/run/UpscaleTask.h"

#include "core/files/FolderPaths.h"
#include "media/images/ImageConvert.h"
#include "media/images/ImageConvertFiles.h"
#include "media/upscaler/UpscalerFailure.h"
#include "media/upscaler/UpscalerOutput.h"
#include "platform/Error.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QUrl writeUpscaled(const QUrl& picture, int factor, Upscaler::Mode mode, const std::optional<QUrl>& given,
                   const Upscaler::Backend& backend)
{
    const QString name = lastPathComponent(picture);
    ImageConvert::LoadedImage loaded;
    try {
        loaded = ImageConvert::loadImage(picture);
    } catch (const Error&) {
        throw Upscaler::Failure::unreadable(name);
    }
    const ImageFormat format = Upscaler::outputFormat(picture, qint64(loaded.image.width()) * factor,
                                                      qint64(loaded.image.height()) * factor);
    const QImage enlarged = Upscaler::upscale(loaded.image, factor, mode, Upscaler::Denoise::medium, name,
                                              [](double) {}, [] { return false; }, backend);
    const QUrl folder = given.value_or(fileURL(parentPath(picture)));
    if (!ImageConvert::isWritableFolder(folder))
        throw ImageConvert::ConvertError::folderNotWritable(displayName(folder));
    // ".img" only keeps a dot inside the name from being taken for the
    // extension that outputURL replaces.
    const QString stem = nameWithoutExtension(picture) + u'@' + QString::number(factor) + u'x';
    const QUrl target = ImageConvert::outputURL(childURL(folder, stem + u".img"_s), format, folder);
    const QString targetName = lastPathComponent(target);
    const QByteArray data = ImageConvert::encode(enlarged, format, loaded.dpi, targetName, 0.95);

    QTemporaryFile aside(localPath(folder) + u"/.tarnwick-upscale-XXXXXX"_s);
    if (!aside.open() || aside.write(data) != data.size() || !aside.flush())
        throw ImageConvert::ConvertError::writeFailed(targetName, aside.errorString());
    aside.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                         | QFileDevice::ReadOther);
    aside.close();
    if (const int code = renameWithoutReplacing(nativePath(aside.fileName()), nativePath(target)); code != 0)
        throw ImageConvert::ConvertError::writeFailed(targetName, errorReason(code));
    aside.setAutoRemove(false);
    return target;
}

} // namespace

StepResult<QUrl> upscaleTask(const QUrl& picture, int factor, Upscaler::Mode mode, const std::optional<QUrl>& folder,
                             const Upscaler::Backend& backend)
{
    try {
        return StepResult<QUrl>::ok(writeUpscaled(picture, factor, mode, folder, backend));
    } catch (const Error& failure) {
        return StepResult<QUrl>::failed(failure.message());
    } catch (const std::exception& failure) {
        return StepResult<QUrl>::failed(QString::fromLocal8Bit(failure.what()));
    }
}

} // namespace tarnwick::Agent
