#pragma once

#include "media/upscaler/UpscalerMode.h"

#include <QImage>
#include <QString>

#include <functional>

namespace tarnwick::Upscaler {

// How strongly the fast mode's network smooths noise; the other modes take
// no such level.
enum class Denoise { low, medium, high };

// The network run itself: the picture enlarged by the factor in the mode,
// or a null picture when the network fails. Throws Failure::noModel when the
// mode's network is not here. Blocking.
using Backend = std::function<QImage(const QImage& picture, int factor, Mode mode, Denoise denoise)>;

// The backend of this build: the networks' runtime is not part of it yet,
// so it answers noModel for every mode.
Backend builtInBackend();

// The picture enlarged by `factor` through `backend`. Throws Failure:
// tooLarge (the result over 150,000,000 pixels, or the source over
// 75,000,000 bytes at 4 bytes a pixel), cancelled (asked before the work),
// unreadable (a null picture), failed (the backend gave nothing of the
// enlarged size), or what the backend throws. `name` is the file's name in
// those sentences; `progress` gets 1 when done. Blocking, off the main thread.
QImage upscale(const QImage& picture, int factor, Mode mode, Denoise denoise, const QString& name,
               const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
               const Backend& backend = builtInBackend());

} // namespace tarnwick::Upscaler
