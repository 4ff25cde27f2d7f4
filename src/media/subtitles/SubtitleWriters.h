#pragma once

#include "media/subtitles/SubtitleConvert.h"
#include "media/subtitles/SubtitleCue.h"

#include <QList>
#include <QString>

// Cues written as the text of a subtitle file in one of the seven formats:
// every line ends with "\n", none with a carriage return. Pure functions,
// any thread.
namespace tarnwick::SubtitleConvert {

// The whole file, cues in the order given. Only ASS ("Title:"), LRC
// ("[ti:…]", left out when empty) and SAMI (<TITLE>) write the title. A cue
// with a time that is not finite, or too far from zero for whole
// milliseconds to hold, is left out.
QString render(const QList<Cue>& cues, Format format, const QString& title);

// `seconds` as `format` writes a time, to the nearest millisecond (halves
// away from zero), a time not above zero written as zero except for SAMI:
// "01:02:03,457" SubRip, "01:02:03.457" WebVTT, TTML and SAMI,
// "1:02:03.457" SBV, "1:02:03.45" ASS (hundredths cut), "62:03.45" LRC
// (all the minutes).
QString timestamp(double seconds, Format format);

// One cue as a TTML <p> line, six spaces in front, its text escaped and its
// line breaks <br/>.
QString ttmlParagraph(const Cue& cue);

} // namespace tarnwick::SubtitleConvert
