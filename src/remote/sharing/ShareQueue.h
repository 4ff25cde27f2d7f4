#pragma once

#include <QList>
#include <QUrl>

namespace tarnwick {

// The files on the share shelf: those handed to a share while another one
// was running (`waiting`, sent on when it ends) and those ready to be sent
// from the shelf (`ready`). Two queues are equal when both lists are.
struct ShareQueue {
    QList<QUrl> waiting;
    QList<QUrl> ready;

    bool operator==(const ShareQueue&) const = default;

    // The queue once the running share has ended: the waiting files that
    // still exist and whose standardized path is not ready yet (nor met
    // before among the waiting) follow the ready ones in order; none waits.
    ShareQueue released() const;

    // Appends the files that exist (first occurrence of each standardized
    // path) and whose path neither list holds yet, in order, to `waiting`
    // or to `ready`; answers how many it appended. Reads the disk.
    int add(const QList<QUrl>& urls, bool toWaiting);
    // Puts the files of a share that failed or was stopped back at the
    // front of `ready`, in order: those whose path `ready` does not hold
    // yet, first occurrence of each, whether they exist or not.
    void putBack(const QList<QUrl>& urls);
    // Takes every entry with the standardized path of `url` out of both
    // lists, keeping the order of the rest.
    void remove(const QUrl& url);
};

} // namespace tarnwick
