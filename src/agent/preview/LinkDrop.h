#pragma once

#include "agent/preview/AgentPreview.h"
#include "agent/services/AgentFolderItems.h"

#include <QList>
#include <QUrl>

namespace tarnwick::Agent {

// The closing stage's drop of symbolic links from a step whose tool writes
// metadata (tag, untag, comment, set_field, auto_tag: droppingSymlinks):
// the links leave the preview's targets, the tags proposed for them and
// `outputs`, and one "n links (…)" line joins `skipped`. Gives back what
// is left of `outputs`; any other step keeps everything. Outputs that are
// the targets are not examined twice. Reads the disk (lstat) for targets
// not in `listed`, the statuses a listing of this preview read.
QList<QUrl> droppingLinks(Preview& preview, QList<QUrl> outputs, const ListedStatuses& listed = {});

} // namespace tarnwick::Agent
