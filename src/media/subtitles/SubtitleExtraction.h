#pragma once

#include "media/subtitles/SubtitleCue.h"
#include "media/subtitles/SubtitleTracks.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::SubtitleConvert {

// Every text track of the movie that gives a cue, written as a SubRip file
// into `folder`, in track order: "Film.srt" for one track or for tracks of
// no language, else "Film.<language>.srt", a repeated suffix followed by
// "." and the count of files written plus one ("Film.2.srt",
// "Film.eng.2.srt"), each the first free name by the copy rule. A sample
// without a duration lasts 3 seconds. Throws Failure noSubtitles naming the
// movie when no track gives a cue (burned-in text, closed captions only),
// the first write's Error (the files written before it stay), or
// MediaConvert::ConvertError cancelled once `isCancelled` (may be empty)
// says so. Blocking; not on the main thread; several movies at once.
QList<QUrl> extract(const QUrl& movie, const QUrl& folder, const std::function<bool()>& isCancelled = {});

// The cues of one track in sample order: each sample's text from its
// start for its duration, or for 3 seconds when it has none; samples with
// no text, or only white space, give none. Lines end with "\n" alone.
QList<Cue> trackCues(const SubtitleTracks::Track& track);

// The text of one timed-text sample of the media sub-type `subType` (a
// four-character code): for "wvtt" the payloads of its cue boxes on lines
// of their own; for any other the 3GPP layout, a big-endian 16-bit length
// and that many bytes of UTF-8, or UTF-16 after the mark FE FF. None when
// it holds no text or its length runs past its end.
std::optional<QString> sampleText(QByteArrayView bytes, QByteArrayView subType);

// Appends the text of every 'payl' box found between `from` and `to` in
// `bytes`, looking inside 'vttc' cue boxes (a few levels deep at most); a
// box that claims more than is left, or less than its own header, ends
// the walk.
void collectPayloads(QByteArrayView bytes, qsizetype from, qsizetype to, QStringList& into);

} // namespace tarnwick::SubtitleConvert
