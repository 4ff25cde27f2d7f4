/*
 * Builds the fixed list of models and answers lookups into it. base() and so400m() go by position,
 * so reordering the list changes what they return, while attentionHeads() goes by id and does not
 * consult the list.
 */
#include "search/semantic/SemanticCatalog.h"

using namespace Qt::StringLiterals;

namespace tarnwick::SemanticModel {
namespace {

// Fills in what the entries share, such as the three file names, and leaves the two middle fields
// of each file empty.
Manifest model(const char* id, const QString& title, qint64 imageBytes, qint64 textBytes, qint64 tokenizerBytes,
               qint64 embeddingDim, qint64 imageSize, double logitScale, double logitBias)
{
    return Manifest{QString::fromLatin1(id),
                    1,
                    title,
                    u"Apache 2.0 (Google)"_s,
                    FileSpec{u"ImageEncoder.safetensors.zip"_s, {}, {}, imageBytes},
                    FileSpec{u"TextEncoder.safetensors.zip"_s, {}, {}, textBytes},
                    FileSpec{u"tokenizer.zip"_s, {}, {}, tokenizerBytes},
                    embeddingDim,
                    imageSize,
                    64,
                    logitScale,
                    logitBias,
                    15};
}

} // namespace

const QList<Manifest>& catalog()
{
    // Built on the first call and kept until the program exits, so references into it can be held.
    static const QList<Manifest> models{
        model(kBaseImageModel, u"SigLIP 2 B/16 · 256"_s, 91700523, 258593147, 5460173, 768, 256, 117.0, -12.9),
        model(kLargeImageModel, u"SigLIP 2 So400m/16 · 384"_s, 382687832, 641967554, 5461235, 1152, 384, 103.5,
              -10.4),
    };
    return models;
}

const Manifest& base()
{
    return catalog().at(0);
}

const Manifest& so400m()
{
    return catalog().at(1);
}

std::optional<qint64> attentionHeads(const QString& modelId)
{
    // 768 wide in 12 heads of 64; 1152 wide in 16 heads of 72.
    if (modelId == QLatin1StringView(kBaseImageModel))
        return 12;
    if (modelId == QLatin1StringView(kLargeImageModel))
        return 16;
    // A model added to the catalogue needs its own case above, or it ends here.
    return std::nullopt;
}

} // namespace tarnwick::SemanticModel
