#pragma once

#include "platform/thumbnails/ThumbnailGenerator.h"

#include <memory>

namespace tarnwick {

// The thumbnail source of the program: for a file whose kind stores a
// picture of its content (EmbeddedPreview::extensions, in any case) that
// picture is the thumbnail, fitted into the edge; every other file, and one
// of those kinds without a stored picture, is answered by `next`.
// Blocking like every generator; any thread, several at once.
class EmbeddedPreviewGenerator final : public ThumbnailGenerator {
public:
    explicit EmbeddedPreviewGenerator(std::shared_ptr<const ThumbnailGenerator> next);

    Result generate(const QString& path, int edge) const override;

private:
    std::shared_ptr<const ThumbnailGenerator> next_;
};

} // namespace tarnwick
