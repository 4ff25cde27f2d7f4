#include "media/previews/EmbeddedPreviewGenerator.h"

#include "media/formats/EmbeddedPreview.h"
#include "platform/files/NativePath.h"

namespace tarnwick {

EmbeddedPreviewGenerator::EmbeddedPreviewGenerator(std::shared_ptr<const ThumbnailGenerator> next)
    : next_(std::move(next))
{
}

ThumbnailGenerator::Result EmbeddedPreviewGenerator::generate(const QString& path, int edge) const
{
    // Other kinds are told apart by the name alone, without a read.
    if (std::optional<QImage> picture = EmbeddedPreview::image(nativePath(path)); picture && edge > 0) {
        if (picture->width() > edge || picture->height() > edge)
            *picture = picture->scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return {Outcome::thumbnail, *picture};
    }
    return next_->generate(path, edge);
}

} // namespace tarnwick
