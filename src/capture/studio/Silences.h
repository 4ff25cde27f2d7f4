#pragma once

#include "capture/studio/CaptionLine.h"
#include "capture/studio/TimeSpan.h"

#include <QList>

namespace tarnwick::StudioComposer {

// The gaps between a transcript's spoken lines worth proposing as cuts:
// each gap less a quarter second at both sides, kept when it lasts at
// least `minimum` seconds, the tail up to a quarter second before
// `duration` too. Lines that overlap or nest never open a gap inside
// speech; a line's text is not looked at. No lines propose nothing.
QList<TimeSpan> silences(const QList<CaptionLine>& lines, double duration, double minimum);

} // namespace tarnwick::StudioComposer
