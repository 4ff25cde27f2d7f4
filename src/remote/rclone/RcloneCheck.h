#pragma once

#include "remote/rclone/Rclone.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <utility>

namespace tarnwick {

// What the settings last found out about rclone: where it is, which
// remotes its configuration holds, and whether a look has finished once.
//
// Contract:
// - Starts with no tool, no remotes and not checked; `refresh` looks again
//   on a worker (finding the tool and listing the remotes) and sets all
//   three at once when it answers, then announces `changed` — only when
//   the answer differs from what was known (the first answer always does).
// - Looks may overlap (the page appearing, "Check Again", the program
//   coming to the front); the answer of the latest look started wins: an
//   answer older than one already taken is dropped.
// - Nothing waits on rclone on the main thread. Main thread.
class RcloneCheck : public QObject {
    Q_OBJECT
public:
    using Folders = std::function<QStringList()>;

    explicit RcloneCheck(Folders folders = &Rclone::toolFolders, QObject* parent = nullptr);

    const std::optional<QUrl>& tool() const { return tool_; }
    const QList<Rclone::Remote>& remotes() const { return remotes_; }
    bool checked() const { return checked_; }
    // Where the next looks search for rclone.
    void setFolders(Folders folders) { folders_ = std::move(folders); }
    // The names of the remotes of `type`, in rclone's order.
    QStringList names(const QString& type) const;

    // Ends when this look's answer is taken or dropped.
    QCoro::Task<> refresh();

Q_SIGNALS:
    void changed();

private:
    Folders folders_;
    std::optional<QUrl> tool_;
    QList<Rclone::Remote> remotes_;
    bool checked_ = false;
    quint64 started_ = 0;
    quint64 taken_ = 0;
};

} // namespace tarnwick
