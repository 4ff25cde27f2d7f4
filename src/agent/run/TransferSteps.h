#pragma once

namespace tarnwick::Agent {

class StepBranches;

// The run's branches of move and copy: each input goes into the preview's
// destination under its own name, or the first free numbered one when that
// is taken ("Report 3.pdf", "Photos 2", "Deck 2.key", "site 2.tar.gz"), one
// background transfer at a time, in input order (TransferEngine).
//
// - No destination or no inputs: nothing at all; the next step gets an
//   empty list. A destination that is not a folder is made with its missing
//   parents and journaled once, first; when it cannot be made, one failure
//   line and the step ends.
// - A destination that is a link to a folder where the preview saw none,
//   found so before the step or before any item, is not followed: the
//   preview's link refusal is the step's one failure line and the step ends
//   there (destinationLinkRefusal).
// - An input already in the destination, the destination itself, or a
//   folder the destination lies in is passed over without a word (path
//   keys: letter case counts only where the volume tells it apart; and the
//   places on disk by identity, so a link on the way to the destination
//   does not hide that it lies inside a folder input).
// - An item counts as arrived only when something is at its target and,
//   for a move, nothing is left at its source; then it is journaled (moved
//   or copied) and placed. Anything else is one failure line.
// - The placed items become the result and are handed on; the line is
//   "Moved 2 items to “Docs”" (or "Copied …"), also when none arrived.
void addTransferBranches(StepBranches& table);

} // namespace tarnwick::Agent
