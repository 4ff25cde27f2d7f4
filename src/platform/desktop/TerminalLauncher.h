#pragma once

#include <QString>

#include <functional>

// Hands a shell command to the desktop's terminal, where it waits at an
// editable prompt: nothing runs until the user presses Return there.
//
// Contract:
// - The script is a bash script in `folder()` named `fileName(title)`,
//   UTF-8 with LF line ends and a final LF, mode 0700; opening the same
//   title again replaces it.
// - The script clears the window, prints a bold banner ("Tarnwick · " and
//   the title on one line) and an explanation, puts the command at a
//   readline prompt the user may edit (Control-C or an end of input ends
//   it with 130, a blank command with 0, running nothing), runs what was
//   left with eval and pipefail, and reports in one line whether it
//   succeeded. It then waits for a key, since the desktop's terminals close
//   their window when the program they were given ends. The program's tool
//   folder, ~/.local/bin and /usr/local/bin come first on its PATH, each
//   folder once.
// - Only for the command `homebrewInstallCommand` itself (exact text) does a
//   successful run count as a failure when no brew program exists
//   afterwards.
// - `open` writes the script and starts it with `opener`; a folder or file
//   that cannot be written, or an opener that fails, gives the system beep
//   and false, and no terminal. Main thread (a button's action).
namespace tarnwick::TerminalLauncher {

// The one-line installer of Homebrew. No surface of this program offers it
// (its install hints name Debian packages); the script still knows it.
extern const QString homebrewInstallCommand;

// Starts the desktop terminal on the script at the path; true when the
// terminal was started.
using Opener = std::function<bool(const QString& script)>;

// "Terminal" in the caches folder (AppFolders::caches); made by `open`.
QString folder();

// "/", ":", "\" and every line break (LF, VT, FF, CR, CR LF, NEL, LINE and
// PARAGRAPH SEPARATOR, one user-perceived character each) become "-";
// spaces trimmed from both ends; nothing left gives "Command"; the first 80
// user-perceived characters (fewer where the name would pass 255 bytes)
// and ".command".
QString fileName(const QString& title);

// The text single-quoted for the shell, each ' written as '\''.
QString quoted(const QString& text);

// The title with its line breaks turned into single spaces, empty pieces
// dropped: the title as the banner shows it.
QString titleLine(const QString& title);

// The whole script for the command and title.
QString script(const QString& command, const QString& title);

// The desktop's terminal (TerminalProgram::find) started detached with
// "-e" and the script, no shell in between.
bool startInTerminal(const QString& script);

bool open(const QString& command, const QString& title, const Opener& opener = startInTerminal);

} // namespace tarnwick::TerminalLauncher
