#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QUrl>

// The previews of the steps that work through videos: storyboard, split
// video and best parts. Each keeps the targets that are videos and no
// folder (the others listed as skipped), says what it makes of them and
// which service it lacks. They decode nothing and call no service; the
// video test reads a transport stream's first bytes, off the main thread.
namespace tarnwick::Agent {

// The storyboard folder each video gets, in order: beside it, named by the
// video's name less its last extension and " — storyboard". Pure.
QList<QUrl> storyboardOutputs(const QList<QUrl>& videos);

// Frames from every shot or the number asked, with or without captions
// (the picture service must be there for those); warns from four videos
// on. Hands on the storyboard folders, known now.
QCoro::Task<HandedOn> previewStoryboard(ToolStage& stage);
// Every shot a clip; warns from three videos on. Hands on nothing known
// before the run.
QCoro::Task<HandedOn> previewSplitVideo(ToolStage& stage);
// The parts asked, at most so long each, chosen by the clip service, which
// must be there; warns that it takes minutes. Hands on nothing known
// before the run.
QCoro::Task<HandedOn> previewBestParts(ToolStage& stage);

} // namespace tarnwick::Agent
