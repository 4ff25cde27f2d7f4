/*
 * Labels a picture by comparing its embedding with those of a fixed list of phrases and turning
 * each dot product into a confidence with the model's calibration. classify obtains the encoder,
 * prepares it, gets the phrase vectors from labelVectors and pairs them with the names by index.
 * Those vectors are cached by model key behind a lock, so the costly text embedding is normally
 * done once per model. Exceptions from any of these steps end in classify as an empty list.
 */
#include "search/visual/ImageClassifier.h"

#include "media/images/PixelPrep.h"
#include "search/semantic/SemanticEncoder.h"

#include <QLoggingCategory>

#include <cmath>
#include <exception>
#include <numeric>

Q_LOGGING_CATEGORY(lcImageClassifier, "tarnwick.imageclassifier")

namespace tarnwick {
namespace {

// The sample the encoder gets is at most this long on its longer side.
constexpr int kSampleSide = 512;

// Nothing is divided by the lengths, so this is a cosine only for vectors of unit length. Vectors
// of different sizes give 0, which classify turns into the confidence of the bias alone, not into
// a confidence of 0.
float dot(const std::vector<float>& a, const std::vector<float>& b)
{
    if (a.size() != b.size())
        return 0;
    // The float start value also sets the type of the running sum; an integer 0 would truncate it
    // at each step.
    return std::inner_product(a.begin(), a.end(), b.begin(), 0.0f);
}

} // namespace

ImageClassifier::~ImageClassifier() = default;

// The order matters: labelVectors embeds the names in this order and classify reads the vectors
// back by the same index. Each name also becomes part of a phrase, so it must read as words once
// its underscores are spaces.
const QStringList& ImageClassifier::labelNames()
{
    static const QStringList names{
        "car",         "people",         "child",     "dog",        "cat",         "food",
        "cityscape",   "building",       "sky",       "beach",      "water_body",  "water",
        "flower",      "tree",           "banner",    "sign",       "phone",       "laptop",
        "shoes",       "clothing",       "bottle",    "coffee",     "beer",        "wine",
        "pizza",       "hamburger",      "cake",      "fruit",      "vegetable",   "night_sky",
        "sunset_sunrise", "wedding",     "concert",   "sport",      "football",    "stadium",
        "money",       "map",            "chart",     "diagram",    "screenshot",  "illustrations",
        "document",    "bicycle",        "motorcycle", "bus",       "truck",       "boat",
        "airplane",    "train",          "interior_room", "kitchen", "crowd",      "watch",
        "jewelry",     "bag",            "toy",       "flag",       "animal",      "bird",
        "horse",       "mountain",       "forest",    "road",       "street",      "landscape"};
    return names;
}

std::shared_ptr<const ImageClassifier> ImageClassifier::system()
{
    static const std::shared_ptr<const ImageClassifier> shared =
        std::make_shared<ZeroShotClassifier>([] { return SemanticEncoder::current(); });
    return shared;
}

ZeroShotClassifier::ZeroShotClassifier(std::function<std::shared_ptr<SemanticEncoder>()> encoder)
    : encoder_(std::move(encoder))
{
}

std::shared_ptr<const std::vector<std::vector<float>>> ZeroShotClassifier::labelVectors(
    SemanticEncoder& encoder) const
{
    const QString key = encoder.manifest().key();
    {
        const std::lock_guard hold(lock_);
        if (const auto found = vectors_.find(key); found != vectors_.end())
            return found->second;
    }
    // Embedded outside the lock, so other models' pictures are not held
    // up; two threads that race here make the same vectors.
    auto vectors = std::make_shared<std::vector<std::vector<float>>>();
    // "water_body" is embedded as "a photo of water body". The name is copied because replace
    // changes its string in place. If an embedding throws, nothing is stored and the next call
    // starts again.
    for (const QString& name : labelNames())
        vectors->push_back(encoder.embedText(QStringLiteral("a photo of ") + QString(name).replace(u'_', u' ')));
    const std::lock_guard hold(lock_);
    // When another thread stored its vectors first, try_emplace keeps those and this copy is
    // dropped, so all callers share one set.
    return vectors_.try_emplace(key, std::move(vectors)).first->second;
}

QList<VisualAsset::Label> ZeroShotClassifier::classify(const QImage& picture) const
{
    // The shared pointer keeps this encoder alive to the end of the call, even if the active model
    // changes meanwhile.
    const std::shared_ptr<SemanticEncoder> encoder = encoder_ ? encoder_() : nullptr;
    if (!encoder || picture.isNull())
        return {};
    try {
        encoder->prepare();
        const std::shared_ptr<const std::vector<std::vector<float>>> labels = labelVectors(*encoder);
        // Scaled down first, so flattening works on the small sample and not on the full picture.
        const std::vector<float> image =
            encoder->embedImage(PixelPrep::flattened(PixelPrep::downscaled(picture, kSampleSide)));
        const SemanticModel::Manifest& manifest = encoder->manifest();
        QList<VisualAsset::Label> found;
        for (qsizetype index = 0; index < labelNames().size(); ++index) {
            // With a scale of 100 and a bias of -10, a dot product of 0.12 gives a logit of 2 and
            // a confidence of about 0.88. No label is filtered out here, however low it scores.
            const double logit = double(dot(image, (*labels)[size_t(index)])) * manifest.logitScale + manifest.logitBias;
            found.append({labelNames()[index], double(float(1 / (1 + std::exp(-logit))))});
        }
        return found;
    } catch (const std::exception& failure) {
        // A model that cannot be loaded or run leaves the picture without
        // labels; the rest of its record is still made.
        qCDebug(lcImageClassifier) << "no labels:" << failure.what();
        return {};
    }
}

} // namespace tarnwick
