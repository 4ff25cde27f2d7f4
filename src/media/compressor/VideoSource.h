#pragma once

#include "media/compressor/CompressError.h"
#include "media/compressor/VideoPlan.h"
#include "media/convert/MediaProbe.h"

#include <QUrl>

namespace tarnwick::Compressor {

// Why a video the reducer cannot open cannot be reduced, as a ready error
// naming the file: a sound-only file (`audioOnly`) is pointed to Convert, a
// foreign container (mkv, webm, …) and an AVI to re-saving as MP4, anything
// else is called damaged or unsupported. Pure.
CompressError unreadableVideoError(const QUrl& video, bool audioOnly);

// The measured rates of a file of `bytes` lasting `seconds`: the video
// stream's own rate when the container states one; otherwise the file's
// average less the sound, never below 0 (0 without a duration). The sound
// is its stream's stated rate, 0 when unknown or absent. Pure.
SourceBitrates sourceBitrates(const MediaProbe::Stream& video, const MediaProbe::Stream* audio, qint64 bytes,
                              double seconds);

} // namespace tarnwick::Compressor
