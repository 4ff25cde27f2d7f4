#pragma once

#include "files/relations/RelationsPair.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Which exports belong to which design source: by their names first, and,
// for a source that names left without any, by how alike a nearby
// candidate looks.
namespace tarnwick::Relations {

struct PairingOptions {
    // How alike the candidate (second) looks to the source (first), higher
    // is more alike; none when it cannot tell. Absent: names alone decide.
    std::function<QCoro::Task<std::optional<float>>(QUrl, QUrl)> compare;
    // Receives "Comparing <source> with <candidate>" before each comparison
    // by looks, on the thread the pairing runs on.
    std::function<void(const QString&)> progress;
    float threshold = 0.9f;  // the lowest score that counts as alike
};

// One pair per source, in the order of `sources`, its exports in the order
// of `exports`: first every candidate whose name is similar to the
// source's (isSimilarName, the source's name first); a candidate several
// sources claim stays only with those whose name tokens (nameTokens)
// overlap its own most, ties all keeping it. Then, with a comparer, each
// source still without an export, in turn, is compared one candidate after
// another with every unclaimed candidate in its own folder, its parent, a
// folder directly inside it or a sibling folder, and takes each whose score
// reaches the threshold (NaN never does); a candidate so taken is offered
// to no later source. Never fails; reads nothing from the disk.
QCoro::Task<QList<Pair>> pairs(QList<QUrl> sources, QList<QUrl> exports, PairingOptions options);

} // namespace tarnwick::Relations
