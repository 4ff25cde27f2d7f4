#pragma once

#include <QImage>

#include <optional>

namespace tarnwick {

// Tells the subject of a photo from its background. Debian ships no
// segmentation model good enough to be the default (GrabCut needs a
// person's hints), so the default finds none, which the editor answers by
// saying it could not remove the background; a model-backed masker can
// take its place. Any thread; `mask` must be safe to call concurrently.
class SubjectMasker {
public:
    virtual ~SubjectMasker() = default;

    // A mask of the subject, white the subject, at any size; none when no
    // subject can be told apart.
    virtual std::optional<QImage> mask(const QImage& bitmap) const;
};

} // namespace tarnwick
