#include "media/upscaler/Upscale.h"

#include "media/upscaler/UpscalerFailure.h"

namespace tarnwick::Upscaler {
namespace {

constexpr qint64 kMostOutputPixels = 150'000'000;
constexpr qint64 kMostSourceBytes = 75'000'000;

} // namespace

Backend builtInBackend()
{
    return [](const QImage&, int, Mode, Denoise) -> QImage { throw Failure::noModel(); };
}

QImage upscale(const QImage& picture, int factor, Mode mode, Denoise denoise, const QString& name,
               const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
               const Backend& backend)
{
    if (picture.isNull() || factor < 1)
        throw Failure::unreadable(name);
    const qint64 width = qint64(picture.width()) * factor;
    const qint64 height = qint64(picture.height()) * factor;
    if (width * height > kMostOutputPixels || qint64(picture.width()) * picture.height() * 4 > kMostSourceBytes)
        throw Failure::tooLarge(name, width, height);
    if (isCancelled())
        throw Failure::cancelled();
    const QImage enlarged = backend(picture, factor, mode, denoise);
    if (enlarged.isNull() || enlarged.width() != width || enlarged.height() != height)
        throw Failure::failed(name);
    progress(1.0);
    return enlarged;
}

} // namespace tarnwick::Upscaler
