#pragma once

#include "agent/run/VideoHelpers.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// The engines the run's split_video and storyboard steps reach their work
// through (RunEngines). Both suspend their caller while they work off the
// main thread and throw an Error, whose message is the sentence for the
// user, when a video fails.
namespace tarnwick {
class CancelFlag;
}

namespace tarnwick::Agent {

// A video cut into its shots: the new folder beside it and the clip files
// in it, in shot order.
struct ShotClips {
    QUrl folder;
    QList<QUrl> clips;
};

struct ShotEngine {
    // The video and the run's stop flag; a stop ends it with "Stopped.".
    std::function<QCoro::Task<ShotClips>(QUrl video, std::shared_ptr<const CancelFlag> cancel)> detectShots;

    // Agent::splitIntoShots on the work pool, beside the video, with the
    // settings of the standard store.
    static ShotEngine standard();
};

// A storyboard: its new folder, the files written in it (the sheet first
// when there is one, the frames, the caption text last when written) and
// the number of shots found (none when no shot list came back).
struct StoryboardMade {
    QUrl folder;
    QList<QUrl> files;
    std::optional<qint64> shots;
};

struct StoryboardEngine {
    // The video, the frames wanted (below 1: one per shot), the folder to
    // make the storyboard in, and the describer of each frame, if any.
    std::function<QCoro::Task<StoryboardMade>(QUrl video, qint64 count, QUrl folder, FrameCaptioner captioner)>
        make;

    // Storyboard::make, its reading and drawing on the work pool.
    static StoryboardEngine standard();
};

} // namespace tarnwick::Agent
