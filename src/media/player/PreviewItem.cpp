/*
 * Holds what a preview plays and signals when its frames or sound are replaced. Each setter stores
 * the new state before it emits, so a directly connected slot already reads the new values.
 */
#include "media/player/PreviewItem.h"

#include <QDir>

#include <algorithm>

namespace tarnwick {

PreviewFrames::~PreviewFrames() = default;

PreviewSound::PreviewSound(int rate, int channels)
    : folder_(QDir::tempPath() + QStringLiteral("/Tarnwick-preview-XXXXXX")), rate_(rate), channels_(channels)
{
}

QString PreviewSound::path() const
{
    return folder_.filePath(QStringLiteral("sound.f32"));
}

PreviewItem::PreviewItem(double duration, double framesPerSecond, std::shared_ptr<PreviewFrames> frames,
                         Sound sound)
    : duration_(std::max(0.0, duration)), framesPerSecond_(framesPerSecond), frames_(std::move(frames)),
      soundState_(sound)
{
}

void PreviewItem::setFrames(std::shared_ptr<PreviewFrames> frames)
{
    frames_ = std::move(frames);
    Q_EMIT framesChanged();
}

void PreviewItem::setSound(std::shared_ptr<const PreviewSound> sound)
{
    sound_ = std::move(sound);
    // A null sound means the item has none, not that it failed.
    soundState_ = sound_ ? Sound::ready : Sound::none;
    Q_EMIT soundChanged();
}

void PreviewItem::setSoundFailed()
{
    sound_.reset();
    soundState_ = Sound::failed;
    Q_EMIT soundChanged();
}

} // namespace tarnwick
