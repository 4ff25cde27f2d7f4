#pragma once

#include <QSet>
#include <QString>

namespace tarnwick::MediaConvert {

// The 23 audio extensions, lower case: the system's one list of them.
const QSet<QString>& audioExtensions();

} // namespace tarnwick::MediaConvert
