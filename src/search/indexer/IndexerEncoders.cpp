/*
 * Gathers the encoders for a pass and words the reason when the chosen model cannot be used.
 */
#include "search/indexer/IndexerEncoders.h"

#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticMatch.h"
#include "search/semantic/SemanticModelFolder.h"
#include "search/semantic/SemanticRequirement.h"

#include <exception>
#include <optional>

namespace tarnwick::IndexerEncoders {

Pair acquire()
{
    Pair pair;
    pair.encoder = SemanticMatch::availableEncoder();
    pair.parts = SemanticEncoder::base();
    if (pair.parts) {
        try {
            // Loaded now so that a failure shows as an empty `parts` before the pass begins. Only
            // this pointer is dropped: `encoder` stays set even when both share one object.
            pair.parts->prepareImage();
        } catch (const std::exception&) {
            pair.parts.reset();
        }
    }
    return pair;
}

QString unavailableMessage(const QString& feature)
{
    const std::shared_ptr<SemanticEncoder> encoder = SemanticEncoder::current();
    // Stays empty when nothing failed, and also when the failure is not a std::exception and so
    // has no text to pass on.
    std::optional<QString> loadError;
    if (const std::exception_ptr failure = encoder->loadError()) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            loadError = QString::fromUtf8(error.what());
        } catch (...) {
        }
    }
    return SemanticModel::requirementMessage(feature, encoder->manifest(), SemanticModel::isInstalled(encoder->manifest()),
                                             loadError);
}

} // namespace tarnwick::IndexerEncoders
