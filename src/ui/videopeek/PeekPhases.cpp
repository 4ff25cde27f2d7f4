/*
 * Announces changes of the peek's phase and works out how large the panel should be for a video.
 */
#include "ui/videopeek/PeekPhases.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

void PeekStatusModel::setPhase(const PeekPhase& phase)
{
    if (phase == phase_)
        return;
    phase_ = phase;
    Q_EMIT phaseChanged();
}

QSize peekContentSize(QSize video, QSize screen)
{
    // A 4000 × 3000 video on a 1920 × 1080 area scales by min(1, 0.252, 0.336) to 1008 × 756. The
    // two minimums apply separately, so a very narrow video gets a panel wider than its own shape.
    const double scale = std::min({1.0, 0.7 * screen.height() / video.height(), 0.7 * screen.width() / video.width()});
    return {std::max(int(std::round(video.width() * scale)), 480), std::max(int(std::round(video.height() * scale)), 270)};
}

} // namespace tarnwick
