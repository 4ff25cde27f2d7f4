#pragma once

#include "agent/planner/AgentResizeSpec.h"
#include "agent/run/StepResult.h"

#include <QUrl>

#include <functional>

namespace tarnwick::Agent {

// The background work of one picture of a resize step: the copy that
// resizeImage writes next to it. ok with the copy, else the sentence of
// the error that stopped it. Blocking; never throws.
StepResult<QUrl> resizeTask(const QUrl& source, const ResizeSpec& spec);

// How a run's resize steps resize a picture (RunEngines).
struct ResizeEngine {
    std::function<StepResult<QUrl>(const QUrl& source, const ResizeSpec& spec)> resize;

    static ResizeEngine standard() { return {resizeTask}; }
};

} // namespace tarnwick::Agent
