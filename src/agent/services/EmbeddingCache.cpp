/*
 * Looks the URL up under the lock and, on a miss, gets the encoder, the picture and the vector
 * with the lock released, then locks again to store. A step that yields nothing returns before the
 * store, so the next ask tries again.
 */
#include "agent/services/EmbeddingCache.h"

#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticMatch.h"
#include "search/vlm/VisionPreviews.h"

#include <exception>

namespace tarnwick::Agent {
namespace {

constexpr int kLongestSide = 512;

} // namespace

EmbeddingCache::EmbeddingCache()
    : EmbeddingCache([] { return SemanticMatch::availableEncoder(); },
                     [](const QUrl& file) { return VisionLM::previewImage(file, kLongestSide); })
{
}

EmbeddingCache::EmbeddingCache(Encoder encoder, Picture picture)
    : encoder_(std::move(encoder))
    , picture_(std::move(picture))
{
}

std::optional<std::vector<float>> EmbeddingCache::vector(const QUrl& file)
{
    {
        // This guard must end with its block: std::mutex is not recursive, and the store below
        // locks it again.
        const std::lock_guard guard(lock_);
        const auto kept = vectors_.constFind(file);
        if (kept != vectors_.cend())
            return *kept;
    }
    const std::shared_ptr<SemanticEncoder> encoder = encoder_();
    if (!encoder)
        return std::nullopt;
    // Made only once an encoder is there, so no picture is prepared in vain.
    const QImage picture = picture_(file);
    if (picture.isNull())
        return std::nullopt;
    std::vector<float> embedded;
    try {
        embedded = encoder->embedImage(picture);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::lock_guard guard(lock_);
    vectors_.insert(file, embedded);
    return embedded;
}

} // namespace tarnwick::Agent
