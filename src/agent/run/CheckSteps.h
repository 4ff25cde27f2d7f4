#pragma once

namespace tarnwick::Agent {

class StepBranches;

// The run's branches of preflight and brand_check, one procedure: each
// input, in order, gets the progress text "Checking k of n: <name>" and one
// awaited call of the tools' checker with the step. A report joins the
// run's checks; no report is the item's failure ": couldn't be checked.".
// The line counts the reports ("Checked 3 items: 1 pass, 1 with warnings,
// 1 fail"); when some report warns or fails, the explainer is asked once,
// "Explaining the results…", and its answer, none too, replaces the
// explanation; a stop before it forgoes it. The failing files become the
// result and are handed on.
// Without a checker the step's one failure is "Checks aren't available
// here." and an empty list is handed on. Changes no file.
void addCheckBranches(StepBranches& table);

} // namespace tarnwick::Agent
