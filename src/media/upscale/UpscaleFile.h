#pragma once

#include "media/upscaler/Upscale.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::Upscaler {

// What one picture of an upscale run is made into.
struct FileOrder {
    QUrl source;
    int factor = 4;
    Mode mode = Mode::photo;
    Denoise denoise = Denoise::medium;
    std::optional<QUrl> folder;  // none: beside the source
};

// The picture of `order` enlarged and saved as "<name>@<factor>x" with the
// extension of outputFormat (a PSD as PNG, a TIFF as "tif", a WebP from
// 16384 pixels on as PNG), JPEG at quality 0.95, keeping the resolution the
// file states; the file is written aside and published without replacing
// anything, a taken name getting the copy rule ("@4x (copy).png"). The
// folder's writability is asked before the picture is read: "“<folder>” is
// read-only — choose another destination." (upscale refuses a factor other
// than 2 or 4 before its network). The written
// file's URL. Throws Error: the upscaler's failures (unreadable for a
// picture that does not load, cancelled between tiles), the encoder's and
// the write's. Blocking, off the main thread.
QUrl upscaleFile(const FileOrder& order, const std::function<void(double)>& progress,
                 const std::function<bool()>& isCancelled, const Backend& backend = builtInBackend());

} // namespace tarnwick::Upscaler
