#pragma once

#include "remote/cloud/CloudPlaceholders.h"
#include "search/index/VisualIndex.h"
#include "search/visual/VisualAsset.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

// The five main colours of a picture or video file. With an index, the
// colours it stored are reused while the file's modification time is within
// a second of the stored one and they are not empty (the index is not
// written to). Otherwise they are measured on a thumbnail of at most 256
// pixels (a video's frame at half its duration, or its first frame when it
// has no duration), upright. None for a file whose content is only in the
// cloud (never downloaded for this), one that cannot be read or decoded,
// and one that is no picture. Blocking: reads the disk and waits for the
// index's queue; a worker thread.
std::optional<QList<VisualAsset::Swatch>> fileSwatches(const QUrl& file,
                                                       const CloudSync::CloudPlaceholders& placeholders,
                                                       VisualIndex* index = nullptr);

} // namespace tarnwick::Agent
