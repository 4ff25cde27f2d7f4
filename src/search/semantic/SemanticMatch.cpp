/*
 * Finds the files whose pictures fit a phrase by comparing the phrase's vector with image vectors.
 * matchFiles embeds the phrase, asks the index which of the files have vectors, searches the
 * model's vector set for those, and embeds frames of the others until the budget is spent. Matches
 * from both ways gather in one set of index paths, and a last pass over the input turns them back
 * into URLs in the given order. semanticMatcher wraps this work for callers that must not block.
 */
#include "search/semantic/SemanticMatch.h"

#include "platform/threads/OnWorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticModelFolder.h"
#include "search/semantic/VectorSet.h"

#include <QSet>

#include <algorithm>
#include <exception>

namespace tarnwick::SemanticMatch {
namespace {

float dot(const std::vector<float>& first, const std::vector<float>& second)
{
    // Vectors of unequal length are compared over the shorter one, so no read passes an end; an
    // empty vector scores 0.
    const std::size_t length = std::min(first.size(), second.size());
    float sum = 0;
    for (std::size_t i = 0; i < length; ++i)
        sum += first[i] * second[i];
    return sum;
}

bool cancelled(const CancelFlag* cancel)
{
    return cancel && cancel->isCancelled();
}

bool canRun(const SemanticEncoder& encoder, const SemanticModel::OSMajor& osMajor)
{
    return SemanticModel::runsHere(encoder.manifest(), osMajor) && SemanticModel::isInstalled(encoder.manifest());
}

// Whether one of the file's first frames matches; each embedding that
// fails passes its frame over.
bool anyFrameMatches(const QUrl& file, SemanticEncoder& encoder, const std::vector<float>& query, float threshold,
                     const Services& services)
{
    const QList<EmbeddingTasks::Frame> frames = EmbeddingTasks::frames(file, services.sources, services.cancel);
    // A video with 3 frames gets 3 tries and one with 20 gets 8; another kind of file gets one,
    // and a file without frames none.
    const qsizetype tried = std::min<qsizetype>(frames.size(), EmbeddingTasks::isVideo(file) ? kVideoFramesTried : 1);
    for (qsizetype index = 0; index < tried; ++index) {
        // This false is not taken for an answer: matchFiles looks at the flag again before it
        // returns anything.
        if (cancelled(services.cancel))
            return false;
        try {
            if (dot(encoder.embedImage(frames[index].picture), query) >= threshold)
                return true;
        } catch (const std::exception&) {
        }
    }
    return false;
}

} // namespace

std::shared_ptr<SemanticEncoder> availableEncoder(const std::shared_ptr<SemanticEncoder>& encoder,
                                                  const SemanticModel::OSMajor& osMajor)
{
    // The null check must come first, since canRun takes a reference.
    if (!encoder || !canRun(*encoder, osMajor))
        return nullptr;
    try {
        // Returns at once when everything is loaded.
        encoder->prepare();
    } catch (const std::exception&) {
        return nullptr;
    }
    return encoder;
}

std::shared_ptr<SemanticEncoder> availableEncoder()
{
    return availableEncoder(SemanticEncoder::current());
}

QList<QUrl> matchFiles(const QList<QUrl>& files, const QString& description, int budget, double probability,
                       const Services& services)
{
    const std::shared_ptr<SemanticEncoder> encoder = services.encoder();
    if (!encoder)
        return {};
    std::vector<float> query;
    try {
        query = encoder->embedText(description);
    } catch (const std::exception&) {
        return {};
    }
    VisualIndex& index = services.index ? *services.index : VisualIndex::shared();
    // One threshold serves both the stored vectors and the frames embedded now, so a file is
    // judged alike either way.
    const float threshold = VectorSet::minScoreFor(probability, encoder->manifest());
    const QString model = encoder->manifest().key();

    QStringList paths;
    // paths runs parallel to files: paths[i] is the index path of files[i], and both loops below
    // rely on that.
    paths.reserve(files.size());
    for (const QUrl& file : files)
        paths.append(VisualIndex::indexPath(file));
    const QSet<QString> wanted(paths.cbegin(), paths.cend());
    const QSet<QString> stored = index.vectorPaths(model).intersect(wanted);

    QSet<QString> matched;
    if (!stored.isEmpty()) {
        const VectorSet set = index.vectorSet(model);
        for (const VectorSet::Hit& hit : set.search(query, kMostHits, threshold)) {
            // The search covers every vector of the model, so hits on files nobody asked about are
            // dropped here.
            if (stored.contains(hit.path))
                matched.insert(hit.path);
        }
    }
    int embedded = 0;
    for (qsizetype position = 0; position < files.size(); ++position) {
        if (cancelled(services.cancel))
            return {};
        const QString& path = paths[position];
        if (stored.contains(path))
            continue;
        // With a budget of 2 and four files of which only the first is stored, the second and
        // third are embedded and the fourth stays unmatched. Stored files further on lose nothing,
        // as the search has already judged them.
        if (embedded >= budget)
            break;
        // Counted before the attempt, so a file whose frames cannot be embedded uses up budget
        // too.
        ++embedded;
        if (anyFrameMatches(files[position], *encoder, query, threshold, services))
            matched.insert(path);
    }
    // Catches a stop during the last file, which the check at the top of the loop would miss.
    if (cancelled(services.cancel))
        return {};
    QList<QUrl> result;
    for (qsizetype position = 0; position < files.size(); ++position) {
        if (matched.contains(paths[position]))
            result.append(files[position]);
    }
    return result;
}

std::optional<Matcher> semanticMatcher()
{
    const std::shared_ptr<SemanticEncoder> encoder = SemanticEncoder::current();
    if (!encoder || !canRun(*encoder, SemanticModel::runningOSMajor))
        return std::nullopt;
    return Matcher([](QList<QUrl> files, QString description,
                      std::shared_ptr<CancelFlag> cancel) -> QCoro::Task<QList<QUrl>> {
        // The closure holds the shared flag itself, which keeps the plain pointer in services
        // valid for the whole match.
        co_return co_await onWorkPool([files = std::move(files), description = std::move(description), cancel] {
            Services services;
            services.cancel = cancel.get();
            return matchFiles(files, description, kBudget, kProbability, services);
        });
    });
}

} // namespace tarnwick::SemanticMatch
