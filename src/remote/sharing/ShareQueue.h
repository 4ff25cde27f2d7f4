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
};

} // namespace tarnwick
