#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/preview/AgentPreview.h"

#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

// The file an upscale step writes for one of its pictures: named
// "<name>@<factor>x" (the picture's name less its extension), in the
// preview's destination when it has one, else beside the picture, in the
// format the upscaler will write (Upscaler::outputFormat of the enlarged
// size; when the picture is cloud-only or its size cannot be read, JPEG,
// PNG, TIFF and WebP keep their format and everything else becomes PNG).
// A name taken on disk gets the copy rule (" (copy)", " (copy 2)" …); planned
// items do not take names here. Reads the picture's head and the folder's
// entries, so off the main thread. None when every name the rule tries is
// taken.
std::optional<QUrl> upscaleOutput(const QUrl& picture, int factor, const Context& context, const Preview& preview);

} // namespace tarnwick::Agent
