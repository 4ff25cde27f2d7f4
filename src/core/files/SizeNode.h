#pragma once

#include <QList>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {

// One measured item of a folder-size tree. The tree is shared between the
// scanner and whoever shows it and edited in place, so nodes are held by
// std::shared_ptr; a node is identified by its URL.
struct SizeNode : std::enable_shared_from_this<SizeNode> {
    QUrl url;
    // The last path component of `url`; the whole path when that is empty ("/").
    QString name;
    // True for a folder, entered or not; false for a file and for a package,
    // which is measured as one leaf.
    bool isFolder = false;
    // Bytes allocated on disk: a file's blocks, the sum inside a package or
    // over a folder's children; 0 for a folder that was not entered.
    qint64 size = 0;
    // Regular files counted: 1 for a file, the files inside a package, the
    // sum over a folder's children.
    qint64 files = 0;
    // A folder's entries, largest first; equal sizes keep the listing order.
    QList<std::shared_ptr<SizeNode>> children;
    // The containing node; empty for the root.
    std::weak_ptr<SizeNode> parent;

    struct Removed {
        qint64 size = 0;
        qint64 files = 0;
        bool operator==(const Removed&) const = default;
    };

    // A folder node over `children`, which are sorted (stably, largest
    // first) and pointed at it as their parent.
    static std::shared_ptr<SizeNode> folder(const QUrl& url, qint64 size, qint64 files,
                                            QList<std::shared_ptr<SizeNode>> children);

    // The name a node of that URL takes.
    static QString nameOf(const QUrl& url);

    // The node of `url` in this subtree; none when it is not there.
    std::shared_ptr<SizeNode> find(const QUrl& url);

    // Takes the node of `url` out of this subtree and lowers the sums of
    // every node on the way by its size and files, which it answers; none
    // (and nothing changed) when the URL is not in the subtree.
    std::optional<Removed> remove(const QUrl& url);
};

} // namespace tarnwick
