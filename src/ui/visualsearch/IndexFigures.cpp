/*
 * Reads figures about the index on the work pool and delivers them to the main thread in two
 * independent groups, the roots and the semantic figures. Each refresh reads its whole group
 * again, replaces the stored one in a single step and then signals, so listeners do not see a
 * half-updated group.
 */
#include "ui/visualsearch/IndexFigures.h"

#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "search/index/VisualIndex.h"
#include "search/semantic/EmbeddingTasks.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/SemanticEncoder.h"
#include "search/semantic/SemanticMatch.h"

#include <QPointer>

#include <utility>

namespace tarnwick {

IndexFigures::IndexFigures(QObject* parent) : IndexFigures(Services{}, parent) {}

IndexFigures::IndexFigures(Services services, QObject* parent) : QObject(parent), services_(std::move(services))
{
    if (!services_.ready)
        services_.ready = [] { return SemanticMatch::availableEncoder(); };
    if (!services_.base)
        services_.base = [] { return SemanticEncoder::base(); };
}

VisualIndex& IndexFigures::index() const
{
    return services_.index ? *services_.index : VisualIndex::shared();
}

IndexFigures::Roots IndexFigures::readRoots(VisualIndex& index)
{
    Roots read;
    read.roots = index.roots();
    read.count = index.assetCount().value_or(0);
    read.notice = index.openFailure();
    // There is one notice field and a failure takes it; the open notice is then not taken from the
    // index.
    if (!read.notice)
        read.notice = index.takeOpenNotice();
    return read;
}

IndexFigures::Semantic IndexFigures::readSemantic(VisualIndex& index, const Services& services)
{
    // Without an encoder or a base model the matching fields keep their initial values, and the
    // index is not asked to count for it.
    Semantic read;
    if (const std::shared_ptr<SemanticEncoder> encoder = services.ready()) {
        read.ready = true;
        read.pending = EmbeddingTasks::pathsNeedingEmbedding(index, *encoder).size();
    }
    if (services.base()) {
        read.partsModel = true;
        read.partsReady = index.partPaths(PartSet::tag()).size();
    }
    return read;
}

void IndexFigures::refreshRoots()
{
    // Of overlapping refreshes only the newest may store its result. The semantic figures have a
    // counter of their own, so neither refresh discards the other's answer.
    const quint64 generation = ++rootsGeneration_;
    VisualIndex* const shown = &index();
    QPointer<IndexFigures> self(this);
    answerOnMainThread(workPool(), [shown] { return readRoots(*shown); }, [self, generation](const Roots& read) {
        if (!self || generation != self->rootsGeneration_)
            return;
        self->roots_ = read;
        Q_EMIT self->rootsChanged();
    });
}

void IndexFigures::refreshSemantic()
{
    const quint64 generation = ++semanticGeneration_;
    VisualIndex* const shown = &index();
    QPointer<IndexFigures> self(this);
    // The worker gets its own copy of the services and so does not reach into this object, but the
    // index it points to must outlive the read.
    answerOnMainThread(
        workPool(), [shown, services = services_] { return readSemantic(*shown, services); },
        [self, generation](const Semantic& read) {
            if (!self || generation != self->semanticGeneration_)
                return;
            self->semantic_ = read;
            Q_EMIT self->semanticChanged();
        });
}

} // namespace tarnwick
