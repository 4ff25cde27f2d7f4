/*
 * Supplies the standard engines for shot splitting and storyboards. Each adapts an existing
 * function to the signature its engine holds, so a run can be given other engines without its
 * steps changing.
 */
#include "agent/run/VideoEngines.h"

#include "agent/planner/ShotSplitting.h"
#include "core/jobs/CancelFlag.h"
#include "media/storyboard/Storyboard.h"
#include "platform/store/Defaults.h"
#include "platform/threads/OnWorkPool.h"

namespace tarnwick::Agent {
namespace {

QCoro::Task<ShotClips> splitBeside(QUrl video, std::shared_ptr<const CancelFlag> cancel)
{
    // The lambda holds its own share of the cancel flag, which keeps the flag alive for as long as
    // the work may read it.
    auto work = [video, cancel] { return splitIntoShots(video, std::nullopt, *cancel, Defaults::standard()); };
    QCoro::Task<ShotClips> splitting = onWorkPool(std::move(work));
    co_return co_await splitting;
}

QCoro::Task<StoryboardMade> storyboardIn(QUrl video, qint64 count, QUrl folder, FrameCaptioner captioner)
{
    QCoro::Task<Storyboard::Made> making = Storyboard::make(video, count, folder, std::move(captioner));
    Storyboard::Made made = co_await making;
    co_return StoryboardMade{made.folder, made.files, made.shots};
}

} // namespace

ShotEngine ShotEngine::standard() { return {splitBeside}; }

StoryboardEngine StoryboardEngine::standard() { return {storyboardIn}; }

} // namespace tarnwick::Agent
