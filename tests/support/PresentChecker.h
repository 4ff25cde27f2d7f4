#pragma once

#include "agent/planner/AgentTools.h"
#include "checks/preflight/PreflightReport.h"

#include <gtest/gtest.h>

#include <optional>

namespace tarnwick::test {

// A checker that is there and fails the test if the preview runs it.
inline auto presentChecker()
{
    return [](QUrl, Agent::Step) -> QCoro::Task<std::optional<Preflight::Report>> {
        ADD_FAILURE() << "the preview ran a check";
        co_return std::nullopt;
    };
}

} // namespace tarnwick::test
