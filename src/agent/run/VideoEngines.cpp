#include "agent/run/VideoEngines.h"

#include "agent/planner/ShotSplitting.h"
#include "core/jobs/CancelFlag.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QCoro::Task<ShotClips> splitBeside(QUrl video, std::shared_ptr<const CancelFlag> cancel)
{
    auto work = [video, cancel] { return splitIntoShots(video, std::nullopt, *cancel, Defaults::standard()); };
    QCoro::Task<ShotClips> splitting = onWorkPool(std::move(work));
    co_return co_await splitting;
}

QCoro::Task<StoryboardMade> noStoryboard(QUrl, qint64, QUrl, FrameCaptioner)
{
    throw EngineMissing(localized(u"Storyboards aren't available in this version yet."_s));
    co_return {};
}

} // namespace

ShotEngine ShotEngine::standard() { return {splitBeside}; }

StoryboardEngine StoryboardEngine::standard() { return {noStoryboard}; }

} // namespace tarnwick::Agent
