#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::Agent {

// Where the LucidLink filespace holding a file is mounted; none off them.
using LucidMountPoint = std::function<std::optional<QUrl>(const QUrl&)>;

// The preview of a copy-link step: the link each target gets (LinkLines.h,
// with the Lucid links the `lucidLinks` service gives for the targets,
// awaited once when present), the title and the notes that come with them
// after the named-folder note the source stage left, and the question which
// file when nothing is left. Uploads nothing; the mount test and the
// modification dates are read off the main thread. Hands on the targets,
// known now, or, after a check, what the step before handed on.
QCoro::Task<HandedOn> previewCopyLink(ToolStage& stage);
// The same with the LucidLink volumes `lucidMountPoint` finds.
QCoro::Task<HandedOn> previewCopyLink(ToolStage& stage, LucidMountPoint lucidMountPoint);

} // namespace tarnwick::Agent
