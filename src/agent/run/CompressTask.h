#pragma once

#include "agent/run/StepResult.h"
#include "media/compressor/CompressGroup.h"
#include "media/compressor/CompressOutcome.h"

#include <QUrl>

#include <functional>

namespace tarnwick::Agent {

// The reducers a run's compress steps reach for the groups other than
// pictures (RunEngines): each writes a lighter copy beside the source (a
// video as H.264 in MPEG-4) towards the target size in bytes, keeping the
// pixel size when Lock resolution is on, and throws an Error whose message
// is the sentence for the user.
struct CompressEngine {
    using Reducer = std::function<Compressor::Outcome(const QUrl& source, qint64 targetBytes, bool lockResolution)>;
    Reducer video;
    Reducer pdf;
    Reducer office;

    // Videos through Compressor::reduceVideo (H.264 in MPEG-4, beside the
    // source), PDFs through Compressor::reducePDF (text kept), Office
    // packages through Compressor::reduceOffice (videos inside as H.264).
    static CompressEngine standard();
};

// The background work of one file of a compress step.
// - images: Compressor::reducePicture by compression beside the source, an
//   opaque PNG, TIFF or BMP allowed to become JPEG.
// - video, pdf, office: the engine's reducer.
// ok with the outcome (hitTarget: the copy is at most the target), else
// the error's sentence alone. Blocking; never throws.
StepResult<Compressor::Outcome> compressTask(const QUrl& source, CompressSheet::Group group, qint64 targetBytes,
                                             bool lockResolution, const CompressEngine& engine);

} // namespace tarnwick::Agent
