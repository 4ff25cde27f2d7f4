#pragma once

#include <QString>

// The desktop's terminal, the one program every "in a terminal" action
// starts: the program named by the TERMINAL environment variable when it is
// set, else x-terminal-emulator; a bare name is looked for on the search
// path, then in /usr/bin, /usr/local/bin and ~/.local/bin. Read at each
// call; empty when no such program is found. Any thread.
namespace tarnwick::TerminalProgram {

QString find();

} // namespace tarnwick::TerminalProgram
