#pragma once

#include "agent/planner/AgentTools.h"

#include <gtest/gtest.h>

#include <optional>

// The plan preview only asks whether a checker is there. The report a real
// check gives is not part of the program yet, so the tests complete the
// type themselves; when the checks land, their own definition replaces this.
namespace tarnwick::Preflight {
struct Report {};
} // namespace tarnwick::Preflight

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
