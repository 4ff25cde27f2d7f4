#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The timed-text tracks of a movie read with libavformat: every packet of
// its subtitle streams as stored, in stream order, without decoding any
// picture or sound. Blocking; any thread but the main one.
namespace tarnwick::SubtitleTracks {

// How a track's samples hold their text.
enum class Layout {
    webVTTBoxes,  // ISO WebVTT ('wvtt'): 'vttc' cue boxes holding 'payl' text
    timedText,    // 3GPP timed text ('tx3g', QuickTime text): a 16-bit length, then the text
    plainText,    // SubRip, plain text and WebVTT cues as Matroska keeps them
    assEvent,     // an ASS event of Matroska: its fields before the text first
};

struct Sample {
    QByteArray bytes;
    double start = 0;     // seconds
    double duration = 0;  // seconds; 0 when the container gives none
};

struct Track {
    Layout layout = Layout::plainText;
    QString language;  // the stream's language tag, "und" when it has none
    QList<Sample> samples;
};

// The most sample bytes one movie's tracks may hold in all.
inline constexpr qsizetype kMostSampleBytes = 64 * 1024 * 1024;

// The text tracks of the movie at native `path`; closed captions (CEA-608
// and -708, which need a decoder of their own) and subtitles drawn as
// pictures are left out. Empty when the file cannot be opened as a movie.
// Throws MediaConvert::ConvertError: cancelled once `isCancelled` (asked
// between packets; may be empty) says so, failed naming `name` when the
// tracks hold more than kMostSampleBytes.
QList<Track> read(const QByteArray& path, const QString& name, const std::function<bool()>& isCancelled = {});

} // namespace tarnwick::SubtitleTracks
