#pragma once

#include "media/compressor/CompressOutcome.h"
#include "media/compressor/VideoEncodePass.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::Compressor {

// The one-line summary of a reduced video: "H.264 1280 × 720 · 1.2 Mbit/s ·
// fair quality", then " · source 12.0 Mbit/s" when the source's video rate
// is known, then " · kept full resolution — target not reached" when
// `keptAboveTarget`. Numbers with a point whatever the locale; not
// localised.
QString reductionNote(const VideoPlan& plan, VideoCodec codec, const SourceBitrates& source, bool keptAboveTarget);

// One encode pass as the reduction runs it; encodePass unless a caller
// (a test) brings its own.
using EncodePassFunction = std::function<void(const EncodeRequest&, const std::function<void(double)>& progress,
                                              const std::function<bool()>& isCancelled)>;

// A lighter copy of the video `source` near `targetBytes`, in `folder` (the
// source's own when none) as "<name> (compressed).<mp4|mov>", numbered from
// 2 while the name is taken. The source is measured, planned (videoPlan)
// and encoded; a result outside 85…108 % of the target is encoded again
// with a corrected bit rate (and, far too large, one rung smaller unless
// Lock resolution is on), at most three passes in all. Every pass writes
// into a private folder inside the destination; only a result smaller
// than the source (and, with Lock resolution, at least the source's pixel
// size) is moved onto the free name without replacing anything, so a
// refused, failed or cancelled reduction leaves nothing behind.
// The note is reductionNote of the last pass's plan. Progress runs over the passes
// (stageFraction) and ends at 1.0. Throws CompressError: `failed` (an
// unreadable or sound-only source, a folder that cannot be written,
// ffmpeg missing, a failed pass, Lock resolution not held), `notSmaller`
// or `cancelled`. Blocking; not on the main thread.
Outcome reduceVideo(const QUrl& source, qint64 targetBytes, VideoCodec codec, const std::optional<QUrl>& folder,
                    VideoContainer container, bool lockResolution,
                    const std::function<void(double)>& progress = {}, const std::function<bool()>& isCancelled = {},
                    const EncodePassFunction& pass = encodePass);

} // namespace tarnwick::Compressor
