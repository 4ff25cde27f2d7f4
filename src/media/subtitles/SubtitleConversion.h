#pragma once

#include "media/subtitles/SubtitleConvert.h"

#include <QUrl>

namespace tarnwick::SubtitleConvert {

// The subtitle file `source` read, its cues written in `format` into
// `folder` under the source's name without its last extension ("talk.en"
// for "talk.en.srt"), the first free name by the copy rule, and titled so
// where the format keeps a title; returns the file written. Any extension
// reads, an unknown one as SubRip-like blocks. Throws Failure unreadable
// (the file cannot be read, or its bytes are no text) or empty (no timed
// cue with text), both before anything is written, or Error with the file
// system's reason for the write, which leaves no file. Blocking; any
// thread, several at once.
QUrl convert(const QUrl& source, Format format, const QUrl& folder);

} // namespace tarnwick::SubtitleConvert
