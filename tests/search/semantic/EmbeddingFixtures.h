#pragma once

#include "search/semantic/EmbeddingBackend.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticEncoder.h"
#include "support/TinySigLip.h"

#include <QColor>
#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

// Encoders for the embedding tasks and the matcher: the tiny model with the
// base model's embedding length, behind a wrapper that counts the pictures
// it embedded, or a picture tower whose answer the test decides.
namespace tarnwick::test {

// Counts the predictions of the backend it wraps; `before` runs first.
class CountingBackend final : public EmbeddingBackend {
public:
    explicit CountingBackend(std::shared_ptr<const EmbeddingBackend> inner) : inner_(std::move(inner)) {}

    QList<Input> inputs() const override { return inner_->inputs(); }
    QStringList outputs() const override { return inner_->outputs(); }
    Prediction predict(const Features& features) const override
    {
        ++predictions;
        if (before)
            before();
        return inner_->predict(features);
    }

    mutable std::atomic<int> predictions = 0;
    std::function<void()> before;

private:
    std::shared_ptr<const EmbeddingBackend> inner_;
};

// A picture tower that answers `matching` for a picture that is mostly
// blue and `other` for any other one.
class BlueFinder final : public EmbeddingBackend {
public:
    BlueFinder(std::vector<float> matching, std::vector<float> other)
        : matching_(std::move(matching))
        , other_(std::move(other))
    {
    }

    QList<Input> inputs() const override { return {Input{"pixel_values", Input::Kind::picture, {32, 32}, {}}}; }
    QStringList outputs() const override { return {"image_embeds"}; }
    Prediction predict(const Features& features) const override
    {
        const QImage& picture = std::get<QImage>(features.at("pixel_values"));
        const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
        const bool blue = middle.blue() > 150 && middle.red() < 100;
        return {{"image_embeds", blue ? matching_ : other_}};
    }

private:
    std::vector<float> matching_;
    std::vector<float> other_;
};

// Sets the access and modification times of the file at native `path`
// (not following a link) to `seconds` since 1970, fractions included.
inline bool setModificationTime(const QByteArray& path, double seconds)
{
    const double whole = std::floor(seconds);
    const timespec time{time_t(whole), long(std::lround((seconds - whole) * 1e9))};
    const timespec times[2] = {time, time};
    return ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

inline TinySigLip::Shape baseLengthShape()
{
    TinySigLip::Shape shape;
    shape.embedding = 768;
    return shape;
}

// A unit vector whose product with the unit vector `along` is `score`.
inline std::vector<float> scoring(const std::vector<float>& along, double score)
{
    std::vector<double> across(along.size(), 0.0);
    across[0] = 1;
    double projection = 0;
    for (std::size_t i = 0; i < along.size(); ++i)
        projection += across[i] * along[i];
    double norm = 0;
    for (std::size_t i = 0; i < along.size(); ++i) {
        across[i] -= projection * along[i];
        norm += across[i] * across[i];
    }
    norm = std::sqrt(norm);
    const double rest = std::sqrt(1 - score * score);
    std::vector<float> vector(along.size());
    for (std::size_t i = 0; i < along.size(); ++i)
        vector[i] = float(score * along[i] + rest * across[i] / norm);
    return vector;
}

// The base model installed as the tiny model of the base length; its
// encoder's picture tower counted (or replaced by `pictures`).
struct CountedEncoder {
    explicit CountedEncoder(std::shared_ptr<const EmbeddingBackend> pictures = nullptr,
                            const SemanticModel::Manifest& manifest = SemanticModel::base())
    {
        TinySigLip(baseLengthShape()).install(manifest);
        encoder = SemanticEncoder::create(
            manifest, Clock::system(),
            [this, pictures = std::move(pictures)](const QUrl& file, const EmbeddingBackend::Tower& tower)
                -> std::shared_ptr<const EmbeddingBackend> {
                if (tower.role != EmbeddingBackend::Tower::Role::image)
                    return EmbeddingBackend::load(file, tower);
                counted = std::make_shared<CountingBackend>(pictures ? pictures : EmbeddingBackend::load(file, tower));
                return counted;
            });
    }

    int pictures() const { return counted ? counted->predictions.load() : 0; }

    std::shared_ptr<CountingBackend> counted;
    std::shared_ptr<SemanticEncoder> encoder;
};

} // namespace tarnwick::test
