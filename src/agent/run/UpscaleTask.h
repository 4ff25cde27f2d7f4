#pragma once

#include "agent/run/StepResult.h"
#include "media/upscaler/Upscale.h"

#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

// The background work of one picture of an upscale step: the picture
// enlarged by `factor` and written as "<name>@<factor>x" with the extension
// of Upscaler::outputFormat ("shot.final@4x.jpg", a PSD as PNG, a TIFF as
// "tif", a WebP from 16384 pixels on as PNG) into `folder`, or beside the
// picture without one; a taken name gets the copy rule ("@4x (copy).jpg",
// "@4x (copy 2).jpg"). The file is written aside and published into place,
// never over anything (Upscaler::upscaleFile). ok with the written file,
// else the sentence: "“<folder>” is read-only — choose another
// destination." before the enlarging, the upscaler's (Upscaler::Failure),
// the encoder's or the write's. Never stopped part-way; blocking; never
// throws.
StepResult<QUrl> upscaleTask(const QUrl& picture, int factor, Upscaler::Mode mode, const std::optional<QUrl>& folder,
                             const Upscaler::Backend& backend = Upscaler::builtInBackend());

} // namespace tarnwick::Agent
