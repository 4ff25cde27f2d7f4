#pragma once

#include "capture/studio/CaptionLine.h"
#include "capture/studio/EditMap.h"

#include <QList>
#include <QString>

// SubRip subtitles of a studio edit: the caption lines timed on the edited
// video. Pure; any thread.
namespace tarnwick::StudioRender {

// "HH:MM:SS,mmm" of whole milliseconds (halves away from zero), negative
// and NaN as 0; hours take as many digits as they need.
QString srtTimestamp(double seconds);

// The numbered blocks, separated by an empty line and ending in one line
// feed (empty without a block). A line is left out, without taking a
// number, when its middle lies in no kept piece, its text is empty, or it
// lasts 0.05 s or less on the edited time; its ends map through the edit,
// an end inside a cut moving to where the next kept piece begins.
QString srt(const QList<CaptionLine>& captions, const EditMap& map);

} // namespace tarnwick::StudioRender
