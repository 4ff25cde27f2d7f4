#pragma once

#include <QHash>
#include <QImage>
#include <QUrl>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace tarnwick {
class SemanticEncoder;
} // namespace tarnwick

namespace tarnwick::Agent {

// The picture embeddings of one command: each file's made once, on the
// first ask, and kept until the cache goes with the command's services.
// Keyed by the URL as given, so the same file reached by another spelling is
// embedded again. Any thread: the map is guarded, the model and the picture
// are worked outside the guard, so two first asks of one URL may both
// compute it, and the later store stays.
class EmbeddingCache {
public:
    // The loaded image-text encoder; none without a usable model.
    using Encoder = std::function<std::shared_ptr<SemanticEncoder>()>;
    // A picture of the file of at most 512 pixels; null when there is none.
    using Picture = std::function<QImage(const QUrl&)>;

    // The shared encoder made available, and the vision model's preview.
    EmbeddingCache();
    EmbeddingCache(Encoder encoder, Picture picture);

    // The file's embedding: the one kept for exactly this URL, else the
    // encoder's of its picture, kept. None, and nothing kept, without an
    // encoder, without a picture or when encoding fails. Blocking (model
    // files, decoding): worker threads only.
    std::optional<std::vector<float>> vector(const QUrl& file);

private:
    Encoder encoder_;
    Picture picture_;
    std::mutex lock_;
    QHash<QUrl, std::vector<float>> vectors_;
};

} // namespace tarnwick::Agent
