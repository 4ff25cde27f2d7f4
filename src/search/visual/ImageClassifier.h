#pragma once

#include "search/visual/VisualAsset.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace tarnwick {

class SemanticEncoder;

// What a picture shows, as labels with confidences: the classifier of the
// visual analysis. Its label names are the identifiers query matching
// compares the words of a phrase with.
//
// Contract: `classify` blocks its caller and may run on any thread, several
// at once; it never throws (a classifier that cannot run gives nothing).
class ImageClassifier {
public:
    virtual ~ImageClassifier();

    // Every label with its confidence (0 to 1), in any order; the caller
    // keeps and sorts.
    virtual QList<VisualAsset::Label> classify(const QImage& picture) const = 0;

    // The label names the visual query knows ("car", "people",
    // "water_body", ...), in the order of its table.
    static const QStringList& labelNames();

    // The classifier the process uses: zero-shot on the active image–text
    // model, none while no model is installed.
    static std::shared_ptr<const ImageClassifier> system();
};

// Zero-shot labels on an image–text model: the picture's embedding is
// compared with the embedding of "a photo of " and each label's words (the
// name with "_" as a space), and the cosine s becomes the confidence
// 1 / (1 + e^-(s × logitScale + logitBias)) of the model's manifest. The
// label embeddings are made once per model key and kept.
class ZeroShotClassifier final : public ImageClassifier {
public:
    // `encoder` is asked at every call, so the active model may change;
    // none means no labels.
    explicit ZeroShotClassifier(std::function<std::shared_ptr<SemanticEncoder>()> encoder);

    QList<VisualAsset::Label> classify(const QImage& picture) const override;

private:
    // The label embeddings of the encoder's model, made on first use.
    std::shared_ptr<const std::vector<std::vector<float>>> labelVectors(SemanticEncoder& encoder) const;

    std::function<std::shared_ptr<SemanticEncoder>()> encoder_;
    mutable std::mutex lock_;
    mutable std::map<QString, std::shared_ptr<const std::vector<std::vector<float>>>> vectors_;
};

} // namespace tarnwick
