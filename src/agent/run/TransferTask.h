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

} // namespace tarnwick::Agent
