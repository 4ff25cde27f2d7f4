/*
 * Builds and edits the tree of measured sizes. Folders own their children through shared pointers
 * and children point back weakly, so a tree holds no ownership cycle. Searching and removing both
 * descend by comparing paths, entering only folders that can contain the URL, and removal corrects
 * the sums on its way back up.
 */
#include "core/files/SizeNode.h"

#include "platform/files/NativePath.h"

#include <algorithm>

namespace tarnwick {
namespace {

// Whether `path` lies below the folder `folder`; "/" is not doubled.
bool isBelow(const QString& path, const QString& folder)
{
    // The closing "/" keeps "/a/bc" from counting as below "/a/b"; a folder is not below itself
    // either.
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(prefix);
}

} // namespace

std::shared_ptr<SizeNode> SizeNode::folder(const QUrl& url, qint64 size, qint64 files,
                                           QList<std::shared_ptr<SizeNode>> children)
{
    auto node = std::make_shared<SizeNode>();
    node->url = url;
    node->name = nameOf(url);
    node->isFolder = true;
    node->size = size;
    node->files = files;
    std::stable_sort(children.begin(), children.end(),
                     [](const auto& a, const auto& b) { return a->size > b->size; });
    // A child handed to several folders in turn points at the last one made.
    for (const auto& child : children)
        child->parent = node;
    node->children = std::move(children);
    return node;
}

QString SizeNode::nameOf(const QUrl& url)
{
    const QByteArray path = nativePath(url);
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray last = slash < 0 ? path : path.mid(slash + 1);
    return displayText(last.isEmpty() ? path : last);
}

std::shared_ptr<SizeNode> SizeNode::find(const QUrl& sought)
{
    if (url == sought)
        return shared_from_this();
    if (!isBelow(localPath(sought), localPath(url)))
        return nullptr;
    for (const auto& child : children) {
        if (auto found = child->find(sought))
            return found;
    }
    return nullptr;
}

std::optional<SizeNode::Removed> SizeNode::remove(const QUrl& sought)
{
    const QString path = localPath(sought);
    for (qsizetype index = 0; index < children.size(); ++index) {
        // A copy of the pointer, not a reference, keeps the node alive after removeAt so its
        // parent can still be cleared.
        const std::shared_ptr<SizeNode> child = children.at(index);
        std::optional<Removed> removed;
        if (child->url == sought) {
            removed = Removed{child->size, child->files};
            children.removeAt(index);
            child->parent.reset();
        } else if (child->isFolder && isBelow(path, localPath(child->url))) {
            removed = child->remove(sought);
        }
        // Tests whether something was removed, not how much, so an item of 0 bytes counts too.
        // Taking 10 bytes from a folder of 60 in a root of 100 leaves 50 and 90.
        if (removed) {
            size -= removed->size;
            files -= removed->files;
            return removed;
        }
    }
    return std::nullopt;
}

} // namespace tarnwick
