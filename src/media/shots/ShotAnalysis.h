#pragma once

#include "media/shots/ShotTypes.h"

#include <QSize>
#include <QUrl>

#include <functional>

// The analysis pass of the frame-exact shot detector: every frame of the
// file's first video track decoded once (libavcodec), scaled to 256 pixels
// wide (libswscale, as stored, unturned) and measured (FrameMeasures.h).
// The decoding and the scaling run on threads of the pass's own, ended
// before it returns or throws.
namespace tarnwick::ShotDetect {

// The measures of every frame of `video`. `progress` gets 0…0.99 every 30
// frames and exactly 1.0 once before a successful return; `isCancelled` is
// asked before every frame. Both are called on the calling thread.
// Throws ShotError: unreadable (no video track, nothing decoded), failed
// ("cannot read the frames" when decoding cannot start, the reader's own
// words or "reading stopped" when reading breaks off), cancelled.
// Blocking; never on the main thread.
Analysis analyze(const QUrl& video, const std::function<void(double)>& progress,
                 const std::function<bool()>& isCancelled);

// The size frames are measured at: 256 wide and as high as keeps the
// stored shape, in whole pairs of rows, at least 16; 256 × 144 for a size
// that cannot be read.
QSize analysisSize(QSize stored);

// The frame rate an analysis counts with: the track's average rate as a
// fraction, 0 when it says 0, 25 when it says nothing usable.
double nominalRate(int numerator, int denominator);

} // namespace tarnwick::ShotDetect
