#pragma once

#include <QDateTime>
#include <QUrl>

#include <optional>

namespace tarnwick {

// The answers to a name clash. The numeric values are part of the contract
// with the conflict dialog and must not be reordered.
enum class ConflictChoice : quint8 {
    replace = 0,  // the item there goes (to the Trash, or for good on a server)
    keepBoth = 1, // the incoming item gets a free numbered name
    skip = 2,     // the incoming item is left out
    stop = 3,     // the whole operation ends; what is done stays done
    merge = 4,    // folders only: add what is missing, change nothing there
    update = 5,   // add what is missing, replace what is older
    askEach = 6,  // folders only: add what is missing, ask about each clash
    resume = 7,   // files only, when the question can resume
};

// A clash between an incoming item and one already at the destination.
// The local copy and move batch fills only `src`, `dst` and `isFolder`; server
// transfers fill the sizes and dates and the two flags. Whoever shows the
// question reads what is absent from the items on disk.
struct ConflictQuestion {
    QUrl src;                       // the incoming item
    QUrl dst;                       // the item of the same name already there
    bool isFolder = false;          // both are real folders, so merging is possible
    bool canResume = false;         // the existing file is a non-empty, shorter copy
    bool onServer = false;          // no Trash there: replaced items are deleted for good
    std::optional<qint64> srcSize;
    std::optional<QDateTime> srcDate;
    std::optional<qint64> dstSize;
    std::optional<QDateTime> dstDate;

    bool operator==(const ConflictQuestion&) const = default;
};

// What the person asked chose, and whether it settles every later question
// of the same kind in the same operation.
struct ConflictAnswer {
    ConflictChoice choice = ConflictChoice::stop;
    bool applyToAll = false;

    bool operator==(const ConflictAnswer&) const = default;
};

} // namespace tarnwick
