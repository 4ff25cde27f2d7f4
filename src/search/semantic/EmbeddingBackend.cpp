/*
 * Names the element type an array holds and creates the SigLIP forward pass as the backend of a
 * tower.
 */
#include "search/semantic/EmbeddingBackend.h"

#include "search/semantic/SigLipForward.h"

namespace tarnwick {

EmbeddingBackend::ElementType EmbeddingBackend::MultiArray::type() const
{
    // The cases follow the order of the variant's alternatives, so both must change together;
    // int64 has no alternative and is never returned.
    switch (elements.index()) {
    case 0:
        return ElementType::int32;
    case 1:
        return ElementType::float16;
    case 2:
        return ElementType::float32;
    default:
        return ElementType::float64;
    }
}

std::shared_ptr<const EmbeddingBackend> EmbeddingBackend::load(const QUrl& file, const Tower& tower)
{
    return std::make_shared<const SigLipForward>(file, tower);
}

} // namespace tarnwick
