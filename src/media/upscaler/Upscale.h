#pragma once

#include "media/upscaler/UpscaleNetwork.h"
#include "media/upscaler/UpscalerMode.h"

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace tarnwick::Upscaler {

// Where the networks come from: the network of a name (networkName), or
// Failure::noModel. Blocking.
using Backend = std::function<std::shared_ptr<UpscaleNetwork>(const QString& networkName)>;

// The backend of this build: loadModel, the installed ONNX networks.
Backend builtInBackend();

// The picture enlarged by `factor` (2 or 4) through the network of `mode`
// and `denoise`, tile by tile: 224-pixel tiles seen with 16 pixels of
// margin, blended over 64 result pixels, twice back-projected onto the
// source, alpha scaled smoothly, halved for ×2; tagged with the source's
// colour space (sRGB when it has none). Throws Failure: tooLarge (the result
// over 150,000,000 pixels, or the source over 75,000,000 bytes at 4 bytes a
// pixel), failed (a factor other than 2 or 4, asked before the network; a
// network without a readable output), unreadable (a null picture),
// cancelled (asked before every tile), or what the backend and the network
// throw. `name` is the file's name in those sentences; `progress` gets the
// share of tiles done after each one, 1 last. Blocking, off the main thread.
QImage upscale(const QImage& picture, int factor, Mode mode, Denoise denoise, const QString& name,
               const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
               const Backend& backend = builtInBackend());

} // namespace tarnwick::Upscaler
