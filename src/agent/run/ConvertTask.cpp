/*
 * Converts one file for a convert step, with the family held in the target variant deciding which
 * engine function runs. The dispatch works out the source's folder and, for sounds, the output
 * path; convertTask wraps it and turns a thrown error into a failed result. The standard engine
 * adds the fixed quality, size and bit rate settings of a plan's conversions. The run's cancel
 * flag reaches the converters either as the shared pointer or wrapped in a function they poll.
 */
#include "agent/run/ConvertTask.h"

#include "core/files/FolderPaths.h"
#include "core/jobs/CancelFlag.h"
#include "media/audio/AudioConvert.h"
#include "media/convert/MediaOutput.h"
#include "media/convert/VideoConvert.h"
#include "media/documents/DocumentConversion.h"
#include "media/images/PictureConversion.h"
#include "media/scene/ModelExport.h"
#include "media/subtitles/SubtitleConversion.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"

namespace tarnwick::Agent {
namespace {

// Shared by pictures and documents, so a change here affects both.
constexpr double kPictureQuality = 0.9;
constexpr int kDocumentDPI = 150;
// A plan's sound conversions are written at this many bits a second.
constexpr int kSoundBitrate = 256000;
// The convert settings' first GIF choices.
constexpr MediaConvert::GIFOptions kGifOptions{12, 0.5};

// The flag as the media converters poll it: never set when there is none.
std::function<bool()> polling(const ConvertEngine::Cancel& cancel)
{
    // The shared pointer is captured by value, so the flag stays alive as long as the returned
    // function does. A null pointer answers false.
    return [cancel] { return cancel && cancel->isCancelled(); };
}

// Tests the variant's alternatives in turn; get_if gives null for one that isn't held. Results are
// brought to one shape, a list, even where the engine gives back a single URL.
QList<QUrl> converted(const QUrl& source, const ConvertTarget& target, const ConvertEngine& engine,
                      const ConvertEngine::Cancel& cancel)
{
    const QUrl folder = fileURL(parentPath(source));
    if (const auto* format = std::get_if<ImageFormat>(&target))
        return engine.picture(source, *format, cancel);
    if (const auto* format = std::get_if<MediaConvert::VideoFormat>(&target))
        return {engine.video(source, *format, cancel)};
    if (const auto* format = std::get_if<MediaConvert::AudioFormat>(&target)) {
        // The sound engine returns nothing, so the path is chosen before the call and listed after
        // it.
        const QUrl output =
            MediaConvert::outputURL(nameWithoutExtension(source), MediaConvert::fileExtension(*format), folder);
        engine.sound(source, output, *format, cancel);
        return {output};
    }
    if (const auto* format = std::get_if<DocumentConvert::Format>(&target))
        return engine.document(source, *format, cancel);
    if (const auto* format = std::get_if<SubtitleConvert::Format>(&target))
        return {engine.subtitle(source, *format, folder)};
    // Models are what remains after the tests above. A family added to ConvertTarget without its
    // own branch would make std::get throw std::bad_variant_access, which convertTask turns into a
    // failed result.
    return {engine.model(source, std::get<ModelConvert::Format>(target), folder, cancel)};
}

} // namespace

ConvertEngine ConvertEngine::standard()
{
    return {
        [](const QUrl& source, ImageFormat format, const Cancel& cancel) {
            return ImageConvert::convert(source, format, std::nullopt, kPictureQuality, cancel);
        },
        [](const QUrl& source, MediaConvert::VideoFormat format, const Cancel& cancel) {
            // The GIF settings go along whatever the video format is.
            return MediaConvert::convertVideo(source, format, MediaConvert::VideoSize::source, kGifOptions,
                                              std::nullopt, {}, polling(cancel));
        },
        [](const QUrl& source, const QUrl& output, MediaConvert::AudioFormat format, const Cancel& cancel) {
            MediaConvert::convertAudio(source, output, format, {kSoundBitrate, MediaConvert::AudioDepth::source}, {},
                                       polling(cancel));
        },
        [](const QUrl& source, DocumentConvert::Format format, const Cancel& cancel) {
            return DocumentConvert::convert(source, format, std::nullopt, kPictureQuality, kDocumentDPI,
                                            {.cancel = cancel});
        },
        [](const QUrl& source, SubtitleConvert::Format format, const QUrl& folder) {
            // Subtitles are the one family whose engine function takes no cancel flag.
            return SubtitleConvert::convert(source, format, folder);
        },
        [](const QUrl& source, ModelConvert::Format format, const QUrl& folder, const Cancel& cancel) {
            return ModelConvert::convert(source, format, folder, cancel);
        },
    };
}

StepResult<QList<QUrl>> convertTask(const QUrl& source, const ConvertTarget& target, const ConvertEngine& engine,
                                    const ConvertEngine::Cancel& cancel)
{
    try {
        return StepResult<QList<QUrl>>::ok(converted(source, target, engine, cancel));
    } catch (const Error& failure) {
        // A cancelled conversion arrives here as well, since converters report it by throwing, and
        // the caller sees a failed result like the others.
        return StepResult<QList<QUrl>>::failed(failure.message());
    } catch (const std::exception& failure) {
        return StepResult<QList<QUrl>>::failed(QString::fromLocal8Bit(failure.what()));
    }
}

} // namespace tarnwick::Agent
