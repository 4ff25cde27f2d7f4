#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// How the user is told to install the outside programs of video downloads,
// and the lookup of a tool along the tool search path. The commands are
// the distribution's package manager's, quoted for the user to run in a
// terminal; the program never runs an installer, and never suggests a
// command that runs a script fetched from the network.
namespace tarnwick::VideoDownload {

// "yt-dlp is not installed. In Terminal: sudo apt install yt-dlp ffmpeg".
QString notInstalledMessage();
// "sudo apt install yt-dlp ffmpeg": what that message and the download
// sheet's setup card give to copy.
QString ytDlpInstallCommand();
// "sudo apt install ffmpeg", ending the hints about a missing ffmpeg.
QString ffmpegInstallCommand();
// Where a deno program goes so yt-dlp finds it: the program's tool folder
// (the distribution has no deno package).
QString denoHint();

// The absolute folders of the tool search path (the login shell's folders
// as last probed, then the program's tool folders), each once, in order.
QStringList toolSearchFolders();
// The first executable file called `name` in `folders`; none without one.
// Reads the disk: not on the main thread.
std::optional<QUrl> toolInSearchPath(const QString& name, const QStringList& folders = toolSearchFolders());

} // namespace tarnwick::VideoDownload
