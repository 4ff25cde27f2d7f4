#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

#include <QStringList>

namespace tarnwick::Agent {

// The preview of a download-video step: the link (the clipboard's when the
// command gave none, written into the preview's copy of the step), which
// must be a web link; the folder it saves into (the place or folder named,
// recorded as made when missing, else the open folder); the site or host
// and whether only the sound is kept; and whether yt-dlp is in one of
// `ytDlpFolders`. A step stopped at its link or folder hands on what it
// received; past them it hands on nothing known before the run. Downloads
// nothing; the folder and program lookups run off the main thread.
QCoro::Task<HandedOn> previewDownloadVideo(ToolStage& stage);
QCoro::Task<HandedOn> previewDownloadVideo(ToolStage& stage, QStringList ytDlpFolders);

} // namespace tarnwick::Agent
