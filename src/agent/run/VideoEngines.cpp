#include "agent/run/VideoEngines.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QCoro::Task<ShotClips> noShots(QUrl)
{
    throw EngineMissing(localized(u"Splitting videos isn't available in this version yet."_s));
    co_return {};
}

QCoro::Task<StoryboardMade> noStoryboard(QUrl, qint64, QUrl, FrameCaptioner)
{
    throw EngineMissing(localized(u"Storyboards aren't available in this version yet."_s));
    co_return {};
}

} // namespace

ShotEngine ShotEngine::standard() { return {noShots}; }

StoryboardEngine StoryboardEngine::standard() { return {noStoryboard}; }

} // namespace tarnwick::Agent
