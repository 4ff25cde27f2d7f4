#pragma once

#include "capture/transcripts/TranscriptSegments.h"
#include "platform/Error.h"

#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <span>
#include <vector>

namespace tarnwick {

class SpeechEngine;

// The speech of a whole audio or video file, of any length, as timed
// segments: its sound read by the ffmpeg program as 16 kHz mono floats
// (every audio stream mixed), cut at quiet points into sections of 52 to
// 67.9 s, the stretches of speech in each handed to a speech engine, the
// segments on the file's time line.
//
// Contract:
// - A file with no audio stream (a picture, a picture-only video, no media
//   at all) throws Failure::noAudio; a file whose sound cannot be read
//   throws Error with ffmpeg's words. Sound without speech answers an empty
//   list; the engine is asked only for stretches with speech, and its
//   failures come through unchanged at the first of them.
// - The language is "auto" until a stretch comes back with segments and a
//   language; that one is used for the rest of the file. Only the first
//   stretch is sent without context.
// - `progress(done, section)` follows each section (and the tail of more than
//   0.5 s): the seconds done so far and the section's own. `isCancelled` is
//   asked before reading and after each section; true throws
//   Failure::cancelled and nothing is answered. Both are called on the
//   thread that awaits, and `isCancelled` also on the reading thread, where
//   it stops ffmpeg.
// - At most about three sections of samples are held, whatever the length.
//   Awaited on any thread with an event loop; ffmpeg runs on the work pool
//   with the media tools' limits, and is stopped when it writes nothing for
//   two minutes while it is not held back.
namespace LongTranscriber {

class Failure : public Error {
public:
    enum class Case { noAudio, noSpeech, cancelled };

    static Failure noAudio();
    // For the callers, when a transcription answered nothing.
    static Failure noSpeech();
    static Failure cancelled();

    Case kind() const { return kind_; }

private:
    Failure(Case kind, const QString& message) : Error(message), kind_(kind) {}
    Case kind_;
};

inline constexpr int kRate = 16000;

using Progress = std::function<void(double done, double section)>;

// Arguments are held by reference until the task ends.
QCoro::Task<std::vector<ClipFinder::Segment>> transcribe(const QUrl& file, SpeechEngine& engine,
                                                         const Progress& progress,
                                                         const std::function<bool()>& isCancelled);

// Where a buffer of at least 70 s is cut: the quietest of the candidates
// every 0.1 s from 52 to 67.9 s (each measured as the sum of squares of
// every eighth sample 0.25 s either side), the earlier on a tie; 60 s when
// none measures below the largest float.
qsizetype cutPoint(std::span<const float> samples);

} // namespace LongTranscriber
} // namespace tarnwick
