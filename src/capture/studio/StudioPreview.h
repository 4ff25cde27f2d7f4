#pragma once

#include "capture/studio/StudioCompose.h"
#include "capture/studio/StudioCompositor.h"
#include "media/audio/AudioTools.h"
#include "media/player/PreviewFrames.h"
#include "media/player/PreviewItem.h"
#include "media/player/PreviewSound.h"

#include <QUrl>

#include <functional>
#include <memory>

// The studio's composition as the preview player plays it.
namespace tarnwick::StudioRender {

// The frames of one composition, drawn by a compositor of their own.
class PreviewPictures final : public PreviewFrames {
public:
    explicit PreviewPictures(StudioInstruction instruction) : compositor_(std::move(instruction)) {}
    // The compositor's frame; null when it has none.
    QImage frame(double seconds) override;

private:
    StudioCompositor compositor_;
};

// The preview item of a composition: its length and frame rate, the
// frames drawn by `frames`, its sound preparing when the composition has
// any, else none.
std::shared_ptr<PreviewItem> previewItem(const StudioComposition& composition, std::shared_ptr<PreviewFrames> frames);

// The composition's sound mixed for the preview, as the export mixes it
// (StudioSoundMix). Throws StudioError::failed with the reason when it
// cannot be made, StudioError::cancelled when `isCancelled` answers true,
// ConvertError::noTool without ffmpeg. Blocking; not on the main thread.
std::shared_ptr<const PreviewSound> previewSound(const QUrl& recording, const StudioComposition& composition,
                                                 const std::function<bool()>& isCancelled,
                                                 const MediaConvert::AudioTools& tools);

} // namespace tarnwick::StudioRender
