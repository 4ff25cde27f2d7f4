#pragma once

#include "media/convert/MediaTools.h"

#include <QImage>
#include <QSizeF>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {
class CancelFlag;
}

// An EPS or PostScript page rendered at full resolution by Ghostscript (in
// its safe mode, one run at a time, under 2 GiB) into a PNG with
// transparency in the scene-preview cache ("eps-<key>.png", the key of
// SceneCache.h), once per version of the file: later requests load the
// PNG. A page becomes the cached file only when the run ended by itself
// and the PNG decodes whole. Blocking and slow; any thread but the main
// one.
namespace tarnwick::EPSPreview {

// The longer side a rendering aims at, in pixels.
inline constexpr double kTargetPixels = 2400;
inline constexpr quint64 kGhostscriptAddressSpace = quint64(2) << 30;

struct RenderRequest {
    // Set by whoever may stop the rendering; none when nobody can.
    std::shared_ptr<const CancelFlag> cancel{};
    // Where Ghostscript is looked for.
    QStringList toolFolders = MediaConvert::toolFolders();
    // Seconds Ghostscript may run.
    double timeout = 60;
};

// The "gs" program where toolURL finds it; none when it is not installed.
std::optional<QUrl> ghostscriptURL(const QStringList& folders = MediaConvert::toolFolders());

// Whole dots per inch that bring the larger side of a page of `size`
// points to `targetPixels`, within 36 to 600; 150 without a size or for a
// larger side not above 0.
int renderResolution(const std::optional<QSizeF>& size, double targetPixels);

// The cached PNG of the file's version; makes nothing.
QUrl renderURL(const QUrl& source);

// The page of `source` (its size from EPSInfo, when known, sets the
// resolution). None at once when Ghostscript is not installed (a cached
// PNG is not used then either); none when it fails, runs past the time
// limit, is cancelled or writes nothing whole.
std::optional<QImage> render(const QUrl& source, const std::optional<QSizeF>& size,
                             const RenderRequest& request = {});

} // namespace tarnwick::EPSPreview
