#pragma once

#include "agent/preview/PreviewRun.h"

#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

// The folder a step's place and `inside` name (destination()), set as the
// preview's destination; a folder not there yet is marked as one the step
// creates and recorded in the simulated state. None, with the step's
// problem set, when there is no such folder (noDestinationMessage) or a
// file stands in its place ("“x” is a file, not a folder."). Reads the disk:
// off the main thread.
std::optional<QUrl> stepDestination(ToolStage& stage);

} // namespace tarnwick::Agent
