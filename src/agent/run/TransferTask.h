#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// The background work of one item of a move or copy step, and of the files
// an organize step sorts into its group folders. Blocking, for a worker
// thread; each call keeps no state and never throws.
namespace tarnwick::Agent {

// What the task of one item is given: its own copies, shared with nothing.
struct TransferRequest {
    bool move = false;
    QUrl source;
    QUrl target; // the free name inside the destination; nothing is there yet
};

// Moves or copies the request's item to its target through the verified
// copier, with no progress and no way to stop it part-way. None on success,
// else the copier's sentence. A copy asks to clone where the volume can;
// the copier itself makes a refused clone again without cloning.
std::optional<QString> transferTask(const TransferRequest& request);

// The move alone, as organize steps place their files.
std::optional<QString> moveTask(const QUrl& source, const QUrl& target);

// How a run's move and copy steps transfer their items (RunEngines).
struct TransferEngine {
    std::function<std::optional<QString>(const TransferRequest&)> transfer;

    static TransferEngine standard() { return {transferTask}; }
};

// How one item of a move, copy or organize step ended.
struct Arrival {
    QUrl target;
    std::optional<QString> failure; // the copier's sentence
    bool arrived = false;
};

// One item into `destination`, blocking: under its own name, or the first
// free numbered one when that is taken (a folder keeps its whole name before
// the number unless it is a package document: "Photos 2", "Deck 2.key");
// then the transfer, and the look at both ends that says whether it really
// arrived: something at the target and, for a move, nothing at the source.
Arrival transferOne(const TransferEngine& engine, bool move, const QUrl& source, const QUrl& destination);

// Anything, a dangling link too, at the URL's entry (lstat).
bool isThere(const QUrl& url);

} // namespace tarnwick::Agent
