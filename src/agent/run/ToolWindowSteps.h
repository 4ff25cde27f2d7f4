#pragma once

namespace tarnwick::Agent {

class StepBranches;

// The run's branches of open_tool, compare and ask, which change no file.
// - open_tool opens the tool its `format` option names exactly (nothing,
//   and no line, for a name no tool has) on the inputs and the preview's
//   folder; the inputs become the result and are handed on.
// - compare lists the inputs (what the preview found only here or
//   different) as "Differs from “<other folder>”"; its line is the
//   preview's summary; the inputs become the result and are handed on.
// - ask does nothing at all.
void addToolWindowBranches(StepBranches& table);

} // namespace tarnwick::Agent
