#pragma once

#include "core/jobs/CancelFlag.h"
#include "search/semantic/EmbeddingTasks.h"
#include "search/semantic/SemanticRequirement.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

class SemanticEncoder;
class VisualIndex;

// Which of a list of files show what a phrase describes, for the features
// that filter files by a description, and the ready image-text encoder the
// indexer and search by picture share. Files with stored vectors are
// answered by one search of the index's vector set; a limited number of
// the others are embedded on the spot and not stored.
//
// Contract: availableEncoder and matchFiles block (model files, decoding,
// the encoder): worker threads only. The index is read in two turns and
// never held while embedding. A match can be cancelled between files and
// between frames; a cancelled match answers an empty list. Nothing throws.
namespace SemanticMatch {

// Files embedded on the spot per match, the chance a match must reach,
// frames tried per video, and the most stored hits looked at.
inline constexpr int kBudget = 400;
inline constexpr double kProbability = 0.25;
inline constexpr int kVideoFramesTried = 8;
inline constexpr qsizetype kMostHits = 100000;

// The encoder when its model runs here and is installed, with both
// encoders and the tokenizer loaded; none otherwise or when loading fails.
std::shared_ptr<SemanticEncoder> availableEncoder(const std::shared_ptr<SemanticEncoder>& encoder,
                                                  const SemanticModel::OSMajor& osMajor = SemanticModel::runningOSMajor);
// The shared current encoder, made available.
std::shared_ptr<SemanticEncoder> availableEncoder();

// What a match works with.
struct Services {
    // The available encoder, asked once per match.
    std::function<std::shared_ptr<SemanticEncoder>()> encoder = [] { return availableEncoder(); };
    // The shared index when none is given.
    VisualIndex* index = nullptr;
    EmbeddingTasks::Sources sources;
    const CancelFlag* cancel = nullptr;
};

// The files, as given and in their order (a file given twice comes back
// twice), whose pictures match the description with at least
// `probability`: by their stored vectors, or, for the first `budget` files
// without any, by their first frame (the first 8 of a video, stopping at
// the first that matches) embedded now. Links are matched by their target.
QList<QUrl> matchFiles(const QList<QUrl>& files, const QString& description, int budget, double probability,
                       const Services& services = {});

// A match with the standard budget and probability, run on the work pool;
// setting the flag makes it answer an empty list soon.
using Matcher =
    std::function<QCoro::Task<QList<QUrl>>(QList<QUrl> files, QString description, std::shared_ptr<CancelFlag> cancel)>;

// The matcher while the current model runs here and is installed; none
// otherwise. Nothing is loaded until it is called.
std::optional<Matcher> semanticMatcher();

} // namespace SemanticMatch
} // namespace tarnwick
