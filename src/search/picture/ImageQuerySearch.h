#pragma once

#include "media/tools/TemplateMatch.h"
#include "remote/cloud/CloudPlaceholders.h"
#include "search/query/VisualQuery.h"
#include "search/semantic/SemanticModel.h"
#include "search/semantic/VectorSet.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

class CancelFlag;
class SemanticEncoder;
class VisualIndex;

// Where in the indexed folders a sample picture, or a piece of it, can be
// found: the whole-picture vectors, the part codes and a piece check of the
// best plain pictures make scored hits for the visual query and up to 24
// candidates, which template matching then verifies, so the pictures and
// frames that really contain the sample come first.
//
// Contract: no state between calls. `find` and `verify` block (index reads,
// encoders, decoding) and run on a worker thread; the rest is pure. Nothing
// throws: what fails only shrinks the answer.
namespace ImageQuerySearch {

// Hits score 0.8…1; every candidate keeps the score its source gave.
struct Found {
    QHash<QString, VectorSet::Hit> hits;
    QList<VectorSet::Hit> candidates;

    bool operator==(const Found&) const = default;
};

// The verdict on one candidate: the template-match score (0 when the
// colours disagree), and whether it is the query's picture (or lies whole
// inside the query) rather than a picture containing it.
struct Verified {
    float score = 0;
    bool samePicture = false;

    bool operator==(const Verified&) const = default;
};

// An image encoder as the search uses it: the key its vectors are filed
// under and its embedding of a picture, which throws when it fails.
struct Embedder {
    QString modelKey;
    std::function<std::vector<float>(const QImage&)> embed;

    static Embedder of(std::shared_ptr<SemanticEncoder> encoder);
};

// Loads the picture of one candidate: at most 512 pixels, flattened; none
// when it cannot be had.
using CandidateLoader = std::function<std::optional<QImage>(const VectorSet::Hit&)>;

inline constexpr int kSmallestSide = 32;
inline constexpr int kMostCandidates = 24;

// No hits, no candidates: the answer to a query too small, a query whose
// first embedding failed, and a cancelled search.
const Found& empty();

// The picture of a file at most `maxSide` pixels on its longer side,
// upright and flattened: a PDF's first page or an SVG drawn, any other
// picture decoded from a regular file. None when it cannot be read.
std::optional<QImage> loadPicture(const QUrl& file, int maxSide, const CloudSync::CloudPlaceholders& placeholders =
                                                                      *CloudSync::CloudPlaceholders::system());

// The picture a candidate is verified on: a dataless file's desktop
// thumbnail, a video's frame at the hit's time (its first without one), or
// loadPicture at 512.
std::optional<QImage> candidateImage(const VectorSet::Hit& hit, const CloudSync::CloudPlaceholders& placeholders =
                                                                    *CloudSync::CloudPlaceholders::system());

// The search: `encoder` is the chosen model's, `partsEncoder` the base
// model's when it is installed (part search and piece checks), `limit` how
// many plain pictures get the piece check. The cancel flag is read after the
// whole-picture passes, before each piece-checked picture and before the
// answer is put together.
Found find(const QImage& query, const Embedder& encoder, const std::optional<Embedder>& partsEncoder,
           VisualIndex& index, int limit, const CancelFlag& cancel,
           const CloudSync::CloudPlaceholders& placeholders = *CloudSync::CloudPlaceholders::system());

// The verdicts on the first `limit` candidates, at most six verified at
// once; a candidate that cannot be loaded has none. No new candidate starts
// once `cancel` is set; the verdicts so far are the answer.
QHash<QString, Verified> verify(const QImage& query, const QList<VectorSet::Hit>& candidates, int limit,
                                const CancelFlag& cancel, CandidateLoader load = {});

// The verdict of one loaded candidate on the prepared query (flattened, at
// most 512) and its plane: the query sought inside the candidate and the
// candidate inside the query, each confirmed by its colours; the higher
// wins, the first on a tie. None when neither way finds a place.
std::optional<Verified> verdict(const QImage& query, const TemplateMatch::Plane& queryPlane, const QImage& candidate);

// The hits with each candidate verified at 0.9 or more that is not among
// them yet, scored 0.8.
QHash<QString, VectorSet::Hit> adoptVerified(QHash<QString, VectorSet::Hit> hits,
                                             const QList<VectorSet::Hit>& candidates,
                                             const QHash<QString, Verified>& verified);

// The matches verified at 0.9 or more first, best verdict first, marked
// exact and reasoned "same picture" or "contains this" (with " at m:ss" for
// a frame) instead of "similar …"; the others after, in their order.
QList<VisualQuery::Match> promoteVerified(const QList<VisualQuery::Match>& matches,
                                          const QHash<QString, Verified>& verified);

// The indexed files whose vectors the phrase's embedding by the loaded
// encoder matches at 2 % or more by its model's calibration, the nearest
// 500 at most; none when the phrase cannot be embedded. Blocking (the
// encoder, the index): a worker thread.
std::optional<QHash<QString, VectorSet::Hit>> phraseHitsBy(SemanticEncoder& encoder, const QString& phrase,
                                                           VisualIndex& index);

// The indexed files whose vectors a phrase matches at 2 % or more by the
// chosen model's calibration, with the model meant; no hits for an empty
// phrase, without an encoder or without a text embedding.
QCoro::Task<std::pair<std::optional<QHash<QString, VectorSet::Hit>>, SemanticModel::Manifest>>
phraseHits(QString phrase, VisualIndex* index = nullptr);

QString tooSmallMessage(const QImage& picture);
// None for a described file with results.
std::optional<QString> noMatchMessage(const QString& name, bool described, qsizetype resultCount);

} // namespace ImageQuerySearch
} // namespace tarnwick
