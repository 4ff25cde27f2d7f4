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
};

} // namespace tarnwick
