#pragma once

namespace tarnwick::Agent {

class StepBranches;

// The run's organize branch: each file of the preview's groups goes into its
// group's folder inside the preview's destination, one verified background
// move at a time (transferOne), groups and files in their order.
//
// - No destination: nothing at all, nothing carried.
// - A step on the previous step's files groups them again: folders other
//   than package documents and files without a group name stay; names from
//   the size buckets (without buckets, groupName) pass through
//   safeFolderName, so no name leads out of the destination; folders are
//   matched by pathKey (letter case counts only where the volume tells it
//   apart). Document type and content have no run-time name: nothing moves
//   and one failure line says so.
// - A missing group folder is made and journaled; one that cannot be made
//   (a file stands there) is one failure line and its files stay.
// - A file already in its group's folder stays, unjournaled and uncounted;
//   a file gone is passed over silently, still counted in "Sorting JPG: 2
//   of 3". A taken name gets the next free number; nothing is replaced.
// - Verified moves are journaled and become the result, handed on (files
//   that stayed in their folder with them): "Sorted 3 files into 2 folders
//   by extension", also when nothing moved.
void addOrganizeBranches(StepBranches& table);

} // namespace tarnwick::Agent
