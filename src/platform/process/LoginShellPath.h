#pragma once

#include <QString>

#include <optional>

// The search path the user's login shell sets up, learnt once in the
// background, and the search path the program gives the outside programs
// it looks up and starts: the login shell's folders first, then the
// program's own tool folders and the system folders
// (ToolFolders::searchPath), each folder once.
//
// Contract:
// - `probe` runs the login shell (loginShell) as an interactive login shell
//   that prints its PATH between two markers, with standard input on the
//   null device, and blocks until the shell has ended and both its outputs
//   are read; never on the main thread. A shell still running after 5
//   seconds is asked to end (and killed 3 seconds later). Only a non-empty
//   value found between the markers replaces the cache; every failure is
//   silent and leaves it as it was.
// - `warmUp` starts one probe on a worker and returns at once.
// - `cached` is the last probed PATH, or none before the first success; it
//   and the probes' writes are safe from any thread.
// - `searchPath` splits both lists at ":", drops empty pieces, keeps the
//   first of each folder compared as exact text, and joins them with ":".
namespace tarnwick::LoginShellPath {

inline constexpr QLatin1StringView kMarker{"<<VL>>"};

void probe();
void warmUp();
std::optional<QString> cached();
QString searchPath(const std::optional<QString>& extending);

// The command a shell at `shell` is given to print its PATH.
QString probeCommand(const QString& shell);
// The value between the first two markers of `printed`; none without a
// pair or when it is empty.
std::optional<QString> probedValue(const QString& printed);

} // namespace tarnwick::LoginShellPath
