#pragma once

#include "agent/planner/AgentTool.h"
#include "agent/preview/AgentPreview.h"

#include <QList>
#include <QUrl>

#include <optional>

// The plan run's looks at the disk between the preview and each step: one
// status call per item, never a read of contents. Blocking; main thread in
// the run, any thread otherwise.
namespace tarnwick::Agent {

// The URLs that are folders, links to folders too, in order.
QList<QUrl> existingFolders(const QList<QUrl>& urls);
bool isExistingFolder(const QUrl& url);

// A step's input as the run hands it to the step's branch: the items still
// there (a dangling link too, not followed), less the symbolic links when `tool` gives metadata (as
// droppingSymlinks): one status call per item for both.
QList<QUrl> stepInput(const QList<QUrl>& urls, Tool tool);

// The preview's refusal "“<name>” is a link to a folder elsewhere (…). …
// I don't act through links." when the destination is, by lstat, a
// symbolic link to a folder now and the preview did not see one there
// (`previewedLink`): a folder swapped for a link since must not carry the
// step's files elsewhere. None for a real folder, nothing (to be made), or
// the link the user was shown.
std::optional<QString> destinationLinkRefusal(const QUrl& destination, bool previewedLink);

// The last of the previews that has no problem; none when every one has.
std::optional<Preview> lastRunnablePreview(const QList<Preview>& previews);

} // namespace tarnwick::Agent
