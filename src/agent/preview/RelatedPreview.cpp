/*
 * Finds the files related to a step's files: similar names, duplicates, exports of sources,
 * sources of exports, or those lacking a counterpart. inputsOf first collects on the pool the
 * candidates, which are the files under the searched folder, and the subjects the question is
 * about. The relation then decides which side is sources and which exports, and how pairs become
 * the found list. That list becomes both the targets and what is handed on; the simulation is only
 * read.
 */
#include "agent/preview/RelatedPreview.h"

#include "agent/preview/RelationServices.h"
#include "agent/services/MatchingFiles.h"
#include "files/relations/DuplicateGroups.h"
#include "files/relations/Pairing.h"
#include "files/relations/RelationTables.h"
#include "files/relations/SimilarNames.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The folder searched: the open one as the plan leaves it, else the one
// holding the first target.
std::optional<QUrl> searchedFolder(const ToolStage& stage)
{
    if (stage.run.simulation.here)
        return stage.run.simulation.here;
    if (stage.preview.targets.isEmpty())
        return std::nullopt;
    // The last path part and the slash before it go: /a/b/c.txt gives /a/b.
    return stage.preview.targets.first().adjusted(QUrl::StripTrailingSlash | QUrl::RemoveFilename);
}

// A match that says nothing about names, pictures, dates, document words
// or colours: with a selection, the user means the selected files.
bool takesSelection(const Step& step, Relation relation, const Context& context)
{
    const Match& match = step.match;
    // The relation matters too: duplicates and the two missing relations do not take the selection
    // here, even when the match is otherwise silent.
    return step.source == Source::match && match.names.isEmpty() && match.description.isEmpty()
        && match.text.isEmpty() && match.modified == Age::any && !match.olderThanDays && match.colors.isEmpty()
        && (relation == Relation::all || relation == Relation::exports || relation == Relation::sources)
        && !context.selection.isEmpty();
}

// Keeps the order of the input; the test is a plain function, such as Relations::isSource.
QList<QUrl> keeping(const QList<QUrl>& urls, bool (*test)(const QUrl&))
{
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (test(url))
            kept.append(url);
    }
    return kept;
}

// What the pool job brings back: the files to compare with, the files asked about, and a problem
// from the matching if there was one.
struct Inputs {
    QList<QUrl> candidates;
    QList<QUrl> subjects;
    std::optional<QString> problem;
};

Inputs inputsOf(const ToolStage& stage, Relation relation)
{
    const Simulation& simulation = stage.run.simulation;
    Inputs inputs;
    // When no listing comes back the candidates are empty, and the step goes on and finds nothing
    // among them.
    inputs.candidates = filesUnder(simulation, searchedFolder(stage)).value_or(QList<QUrl>{});
    // The order of these cases matters: the selection goes first because its step also has a match
    // source and would otherwise be taken by the cases below.
    if (takesSelection(stage.step, relation, stage.context))
        inputs.subjects = existingFiles(simulation, stage.context.selection);
    else if (stage.step.source != Source::match)
        inputs.subjects = existingFiles(simulation, stage.preview.targets);
    else if (stage.step.match.isEmpty())
        inputs.subjects = inputs.candidates;
    else {
        inputs.subjects = matchingFiles(inputs.candidates, stage.step.match, simulation, stage.context.now,
                                        inputs.problem);
        // With a problem no subject is left, so the relation below runs on an empty list and
        // cannot report half a match.
        if (inputs.problem)
            inputs.subjects.clear();
    }
    return inputs;
}

} // namespace

QCoro::Task<HandedOn> previewRelated(ToolStage& stage)
{
    Preview& preview = stage.preview;
    const Relation relation = stage.step.relation.value_or(Relation::all);
    auto read = QtConcurrent::run(&workPool(), [&stage, relation] { return inputsOf(stage, relation); });
    const Inputs inputs = co_await read;
    // Written only when there is one, so a problem set earlier is not wiped.
    if (inputs.problem)
        preview.problem = inputs.problem;
    const QList<QUrl>& subjects = inputs.subjects;
    const QList<QUrl>& candidates = inputs.candidates;

    QList<QUrl> found;
    // Cleared up front because one relation, missing sources, never fills the pairs, and the
    // summary counts them.
    preview.pairs.clear();
    switch (relation) {
    case Relation::all:
        for (const QUrl& subject : subjects) {
            const QList<QUrl> related = Relations::similarlyNamed(subject, candidates);
            // The pair is kept even when nothing similar was found, so the summary counts it as
            // well.
            preview.pairs.append({subject, related});
            // Leaves out files found for an earlier subject and the subjects themselves: if a and
            // b are both subjects and c resembles both, c is listed once and neither a nor b
            // appears.
            found.append(urlsNotIn(related, found, subjects));
        }
        break;
    case Relation::duplicates: {
        const ProgressReporter& progress = stage.progress;
        const PlaceholderTest& dataless = stage.context.dataless;
        // Only the subjects are compared with each other; the candidates play no part unless they
        // are the subjects.
        auto search = QtConcurrent::run(
            &workPool(), [&subjects, &progress, &dataless] { return Relations::duplicateGroups(subjects, progress, dataless); });
        const QList<QList<QUrl>> groups = co_await search;
        preview.pairs = duplicatePairs(groups);
        found = extraCopies(groups);
        break;
    }
    case Relation::exports:
    case Relation::missingExports: {
        const QList<QUrl> sources = keeping(subjects, Relations::isSource);
        // Only a warning: the pairing still runs, with no sources to pair.
        if (sources.isEmpty())
            preview.warning = localized(u"None of these is a source file (PSD, AI, InDesign, After Effects…)."_s);
        auto pairing = Relations::pairs(sources, keeping(candidates, Relations::isExport),
                                        {stage.context.tools.looks, stage.progress, 0.9f});
        preview.pairs = co_await pairing;
        // Both relations share one pairing. The first lists the exports found, the second the
        // sources whose pair has none.
        found = relation == Relation::exports ? memberURLs(preview.pairs)
                                              : leadURLs(pairsWithoutExports(preview.pairs));
        break;
    }
    case Relation::sources:
    case Relation::missingSources: {
        const QList<QUrl> exports = keeping(subjects, Relations::isExport);
        Relations::PairingOptions options{{}, stage.progress, 0.9f};
        // Looks are compared only when sources are asked for; the missing relation pairs without
        // that comparison.
        if (relation == Relation::sources)
            options.compare = stage.context.tools.looks;
        auto pairing = Relations::pairs(keeping(candidates, Relations::isSource), exports, options);
        const QList<Relations::Pair> pairs = co_await pairing;
        if (relation == Relation::sources) {
            // Sources without an export are dropped here, since the candidates include sources
            // that have nothing to do with the subjects.
            preview.pairs = pairsWithExports(pairs);
            found = leadURLs(preview.pairs);
        } else {
            // An export that belongs to some pair has its source; what is left over lacks one.
            // With exports a, b and c and only b claimed, a and c are found.
            const QList<QUrl> claimed = memberURLs(pairs);
            found = urlsNotIn(exports, QSet<QUrl>(claimed.begin(), claimed.end()));
        }
        break;
    }
    }
    // From here on the targets are the related files, no longer the files the step started from.
    preview.targets = found;
    preview.summary = relatedTitle(relation, found.size(), preview.pairs.size(), subjects.size());
    co_return HandedOn{found, false};
}

} // namespace tarnwick::Agent
