#pragma once

#include <QStringList>
#include <QUrl>

#include <optional>

// Finding the yt-dlp program that video downloads run. Reads the disk; any
// thread but the main one.
namespace tarnwick::VideoDownload {

// The folders yt-dlp is looked for in: those of every outside program
// (MediaConvert::toolFolders): the application's own tool folder,
// /usr/local/bin, then PATH.
QStringList ytDlpFolders();

// The first "yt-dlp" in `folders` that is an executable file (links
// followed); none when no folder holds one.
std::optional<QUrl> ytDlpURL(const QStringList& folders = ytDlpFolders());

} // namespace tarnwick::VideoDownload
