#pragma once

#include "agent/planner/AgentTool.h"

#include <QCoro/QCoroTask>

#include <array>
#include <functional>

namespace tarnwick::Agent {

struct RunStep;

// What a plan run does with one step of a tool: given the step, its preview,
// its input and the run, it adds its lines, failures, journal entries and
// result and leaves the carried state (AgentRun). Runs on the main thread;
// suspends only on its items' background tasks.
using StepBranch = std::function<QCoro::Task<>(RunStep&)>;

// The branch of every tool. A tool without a branch of its own does nothing
// at run time, as an `ask` step: no line, nothing carried. Each family of
// steps fills its rows in its own file, through one adder function that
// `standard()` calls (addNavigationBranches, addToolWindowBranches, …).
class StepBranches {
public:
    // Every tool does nothing.
    StepBranches();

    // The table the program runs with: every family's rows.
    static const StepBranches& standard();

    void set(Tool tool, StepBranch branch);
    const StepBranch& branch(Tool tool) const;

private:
    std::array<StepBranch, Tool::allCases.size()> branches_;
};

} // namespace tarnwick::Agent
