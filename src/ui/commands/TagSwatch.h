#pragma once

#include "core/files/FinderTags.h"

#include <QIcon>

namespace tarnwick {

// The swatch a colour tag's menu item shows: a 13 × 13 point circle, inset
// by half a point, filled with the tag's colour (tagColor of its name) and
// shown in that colour, never tinted. Made once per tag for the whole
// process, on first use; later calls answer the same icon. Main thread.
const QIcon& tagSwatch(FinderTag tag);

} // namespace tarnwick
