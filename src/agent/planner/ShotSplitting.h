#pragma once

#include "agent/run/VideoEngines.h"

#include <QUrl>

#include <optional>

namespace tarnwick {
class CancelFlag;
class Defaults;
}

namespace tarnwick::Agent {

// Cuts `video` into one clip per shot: analysed, cut at the saved
// sensitivity ("splitSensitivity") and written without re-encoding, or
// re-encoded when "splitMode" is "exact", into a new folder "<name> shots"
// in `into` (the video's own folder when none), "<name> shots 2" and on
// when the name is taken: the folder is made exclusively, never one that
// was there. Fewer than two shots fail with "<file name>: one shot only —
// nothing to split." before any folder is made; on any failure or a stop
// ("Stopped.") the clips written are removed, and the folder when it is
// empty. Throws ShotDetect::ShotError or PosixError. Blocking; never on the
// main thread.
ShotClips splitIntoShots(const QUrl& video, const std::optional<QUrl>& into, const CancelFlag& cancel,
                         const Defaults& settings);

} // namespace tarnwick::Agent
