#pragma once

namespace tarnwick::test {

// A test program that crashes prints where, before it dies as it would have:
// a crash seen once on a loaded machine is otherwise gone with its process.
// Sanitizer builds keep their own, better report.
void reportCrashes();

} // namespace tarnwick::test
