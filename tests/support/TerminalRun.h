#pragma once

#include "support/CaseCopy.h"

#include <chrono>

// The current test case run again under a terminal, as a program started
// from a shell runs: script(1) starts a fresh copy of this test program with
// that case alone, in a session whose controlling terminal is script's
// pseudo-terminal. The case tells the two runs apart with underTerminal().
namespace tarnwick::test {

// Whether this program is the copy that runCaseUnderTerminal started.
bool underTerminal();

// `output` is what the copy wrote to the terminal.
using TerminalRun = CaseCopy;

// Runs the current case under script(1), stopped when it has not ended
// after `deadline` (a case waiting for the terminal would never end).
TerminalRun runCaseUnderTerminal(std::chrono::seconds deadline);

} // namespace tarnwick::test
