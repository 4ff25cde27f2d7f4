/*
 * Turns a composition into what the preview player needs. The item is made at once with its frames
 * and, when there is sound, marked as preparing; the mix is a separate blocking call that yields
 * the finished sound.
 */
#include "capture/studio/StudioPreview.h"

#include "capture/studio/StudioError.h"
#include "capture/studio/StudioSoundMix.h"
#include "media/convert/ConvertError.h"
#include "platform/text/Localization.h"

namespace tarnwick::StudioRender {

using namespace Qt::StringLiterals;

QImage PreviewPictures::frame(double seconds)
{
    try {
        // A failure while drawing surfaces here and becomes a null image, so no standard exception
        // reaches the caller.
        return compositor_.request(seconds).get();
    } catch (const std::exception&) {
        return {};
    }
}

std::shared_ptr<PreviewItem> previewItem(const StudioComposition& composition, std::shared_ptr<PreviewFrames> frames)
{
    return std::make_shared<PreviewItem>(composition.duration, composition.framesPerSecond, std::move(frames),
                                         composition.hasSound() ? PreviewItem::Sound::preparing
                                                                : PreviewItem::Sound::none);
}

std::shared_ptr<const PreviewSound> previewSound(const QUrl& recording, const StudioComposition& composition,
                                                 const std::function<bool()>& isCancelled,
                                                 const MediaConvert::AudioTools& tools)
{
    if (!tools.ffmpeg)
        throw MediaConvert::ConvertError::noTool(u"ffmpeg"_s);
    // The sound object comes first because the mix writes into its path.
    auto sound = std::make_shared<PreviewSound>(StudioSoundMix::kRate, StudioSoundMix::kChannels);
    if (!sound->isValid())
        throw StudioError::failed(localized(u"no room for the sound"_s));
    // A returned sentence means failure and is thrown on as it is; an exception from the mix
    // passes through unchanged.
    if (const std::optional<QString> failure =
            StudioSoundMix::mix(*tools.ffmpeg, recording, composition, sound->path(), isCancelled))
        throw StudioError::failed(*failure);
    return sound;
}

} // namespace tarnwick::StudioRender
