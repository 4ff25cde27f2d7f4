#pragma once

#include <QList>

#include <vector>

namespace tarnwick::Agent {

// Pictures grouped by content: average-linkage clustering of their
// embeddings on dot products (taken over the shorter of two vectors).
// Starting from one cluster per vector, the pair of clusters with the
// highest average similarity merges (the later one's indices appended to the
// earlier one; among equal averages the first pair in scan order, by
// position of the first cluster and then of the second) while that average
// is at least `threshold`. Answers every index exactly once, the clusters
// ordered by size, largest first, equal sizes in the order they stand.
// Pure; any thread.
QList<QList<int>> clusterBySimilarity(const std::vector<std::vector<float>>& vectors, float threshold);

} // namespace tarnwick::Agent
