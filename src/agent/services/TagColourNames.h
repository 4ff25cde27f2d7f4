#pragma once

#include <QString>

namespace tarnwick::Agent {

// The colour tag a tag word names: "Red", "Orange", "Yellow", "Green",
// "Blue", "Purple" or "Gray" when the trimmed, lower-cased word begins with
// a Russian, English or Czech stem of that colour in any inflection
// ("красную", "červenou", "reddish"); any other word comes back trimmed, in
// its own case. The tag previews and the command parser both map their tag
// words through it, so a preview and its run store the same tag. Pure; any
// thread.
QString finderTagName(const QString& word);

} // namespace tarnwick::Agent
