#include "agent/run/CompressTask.h"

#include "agent/services/GroupKeys.h"
#include "core/files/FolderPaths.h"
#include "media/compressor/CompressError.h"
#include "media/compressor/FileSize.h"
#include "media/compressor/ImageReduction.h"
#include "media/compressor/LockResolution.h"
#include "media/compressor/OfficeReduction.h"
#include "media/compressor/OutputName.h"
#include "media/compressor/PdfKeepingText.h"
#include "media/compressor/VideoReduction.h"
#include "media/images/ImageConvert.h"
#include "platform/PosixError.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/Localization.h"
#include "remote/cloud/CloudPlaceholders.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

using Compressor::CompressError;
using Compressor::Outcome;

std::optional<QSize> uprightSize(const QUrl& picture)
{
    const std::optional<QSizeF> size = pixelSize(picture, *CloudSync::CloudPlaceholders::system());
    return size ? std::optional(size->toSize()) : std::nullopt;
}

Outcome reducedPicture(const QUrl& source, qint64 targetBytes, bool lockResolution)
{
    const QString name = lastPathComponent(source);
    const qint64 before = Compressor::fileSize(source);
    const ImageConvert::LoadedImage loaded = ImageConvert::loadImage(source);
    // A plan's compress step always lets opaque pictures become JPEG and
    // keeps the pixel size.
    const Compressor::ImageResult reduced =
        Compressor::reduceImage(loaded.image, loaded.dpi, source, before, targetBytes, true,
                                Compressor::ImageMethod::compression, lockResolution);
    if (before <= 0 || reduced.data.size() >= before)
        throw reduced.lockedLossless ? CompressError::lockedLossless(name) : CompressError::notSmaller(name);
    const QString own = pathExtension(name);
    const QString ext = reduced.outExt.toLower() == own.toLower() ? own : reduced.outExt;
    const QUrl copy = Compressor::outputURL(childURL(fileURL(parentPath(source)),
                                                     nameWithoutExtension(source) + u'.' + ext),
                                            std::nullopt, u" (compressed)"_s);
    if (const int error = createWholeFile(nativePath(copy), reduced.data))
        throw CompressError::failed(name, errorReason(error));
    if (lockResolution)
        Compressor::enforceLockedResolution(source, copy, uprightSize(source), uprightSize(copy));
    const qint64 after = reduced.data.size();
    return {copy, before, after, reduced.note, after <= targetBytes};
}

Outcome reduced(const QUrl& source, CompressSheet::Group group, qint64 targetBytes, bool lockResolution,
                const CompressEngine& engine)
{
    switch (group) {
    case CompressSheet::Group::images: return reducedPicture(source, targetBytes, lockResolution);
    case CompressSheet::Group::video: return engine.video(source, targetBytes, lockResolution);
    case CompressSheet::Group::pdf: return engine.pdf(source, targetBytes, lockResolution);
    case CompressSheet::Group::office: return engine.office(source, targetBytes, lockResolution);
    }
    Q_UNREACHABLE();
}

} // namespace

CompressEngine CompressEngine::standard()
{
    // A plan's step has nobody watching: no progress, and nothing cancels it.
    const Reducer video = [](const QUrl& source, qint64 targetBytes, bool lockResolution) {
        return Compressor::reduceVideo(source, targetBytes, Compressor::VideoCodec::h264, std::nullopt,
                                       Compressor::VideoContainer::mp4, lockResolution);
    };
    // A plan always keeps a PDF's text.
    const Reducer pdf = [](const QUrl& source, qint64 targetBytes, bool lockResolution) {
        return Compressor::reducePDF(source, targetBytes, std::nullopt, lockResolution, nullptr);
    };
    const Reducer office = [](const QUrl& source, qint64 targetBytes, bool lockResolution) {
        return Compressor::reduceOffice(source, targetBytes, std::nullopt, Compressor::VideoCodec::h264,
                                        lockResolution);
    };
    return {video, pdf, office};
}

StepResult<Compressor::Outcome> compressTask(const QUrl& source, CompressSheet::Group group, qint64 targetBytes,
                                             bool lockResolution, const CompressEngine& engine)
{
    try {
        return StepResult<Outcome>::ok(reduced(source, group, targetBytes, lockResolution, engine));
    } catch (const Error& failure) {
        return StepResult<Outcome>::failed(failure.message());
    } catch (const std::exception& failure) {
        return StepResult<Outcome>::failed(QString::fromLocal8Bit(failure.what()));
    }
}

} // namespace tarnwick::Agent
