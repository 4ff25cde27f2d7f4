#pragma once

#include "agent/planner/AgentRelation.h"
#include "agent/planner/AgentSimulation.h"
#include "files/relations/RelationsPair.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <optional>

// The lists and the title of a related step's preview, from what the
// relation engines (files/relations) return and the simulated folder
// state. URLs compare exactly, paths not normalised. Pure except where the
// simulated state reads the disk (filesUnder, droppingFolders,
// existingFiles); any thread.
namespace tarnwick::Agent {

// The title of a related preview: `found` is the number of targets,
// `pairs` the number of pairs and `inputs` the number of the step's files
// ("Find exports of 1 source: 2 found", "Duplicates: 4 extra copies in 3
// groups — the originals stay").
QString relatedTitle(Relation relation, qsizetype found, qsizetype pairs, qsizetype inputs);

// One pair per duplicate group, in order: the copy that stays (the first)
// and its extra copies.
QList<Relations::Pair> duplicatePairs(const QList<QList<QUrl>>& groups);
// Every file of each group but the first, group by group.
QList<QUrl> extraCopies(const QList<QList<QUrl>>& groups);

// The files under the folder as the plan leaves them: the agent's deep
// listing (hidden items and package contents left out, at most
// kMostFolderItems entries, folders counted) less removed items and
// folders; none without a folder.
std::optional<QList<QUrl>> filesUnder(const Simulation& simulation, const std::optional<QUrl>& folder);
// The URLs that are no folder here; a URL that exists nowhere stays.
QList<QUrl> droppingFolders(const Simulation& simulation, const QList<QUrl>& urls);
// The URLs that exist here and are no folder.
QList<QUrl> existingFiles(const Simulation& simulation, const QList<QUrl>& urls);

// The URLs of `urls`, in order, equal to none of `first` and `second`;
// repeats inside `urls` stay.
QList<QUrl> urlsNotIn(const QList<QUrl>& urls, const QList<QUrl>& first, const QList<QUrl>& second);
// The URLs of `urls`, in order, that `set` does not hold.
QList<QUrl> urlsNotIn(const QList<QUrl>& urls, const QSet<QUrl>& set);

// The pairs, in order, with at least one export, and those with none.
QList<Relations::Pair> pairsWithExports(const QList<Relations::Pair>& pairs);
QList<Relations::Pair> pairsWithoutExports(const QList<Relations::Pair>& pairs);
// The source of each pair, and the exports of all pairs joined, in order.
QList<QUrl> leadURLs(const QList<Relations::Pair>& pairs);
QList<QUrl> memberURLs(const QList<Relations::Pair>& pairs);

} // namespace tarnwick::Agent
