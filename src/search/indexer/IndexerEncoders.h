#pragma once

#include <QString>

#include <memory>

namespace tarnwick {

class SemanticEncoder;

// The encoders an indexing pass works with: the chosen model's, for
// vectors, and the base model's, for part codes. Either may be missing;
// the index then does what it can without it.
//
// Contract: blocking (model files, loading): worker threads only. Nothing
// throws.
namespace IndexerEncoders {

struct Pair {
    std::shared_ptr<SemanticEncoder> encoder;
    std::shared_ptr<SemanticEncoder> parts;
};

// The chosen model's encoder when it runs here, is installed and loads;
// the parts encoder (that same encoder when the chosen model is the base
// model) with its picture tower loaded, none when it does not load.
Pair acquire();

// Why `feature` cannot use the chosen model: the system is too old, the
// model did not load (with the load's failure), or it is not installed.
QString unavailableMessage(const QString& feature);

} // namespace IndexerEncoders
} // namespace tarnwick
