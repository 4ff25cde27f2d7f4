#include "core/panes/RowSelectionFlags.h"

namespace tarnwick {

std::shared_ptr<RowSelectionFlags::Flag> RowSelectionFlags::flag(const QUrl& url)
{
    std::shared_ptr<Flag>& flag = flags_[url];
    if (!flag)
        flag = std::make_shared<Flag>(current_.contains(url));
    return flag;
}

void RowSelectionFlags::update(const QSet<QUrl>& from, const QSet<QUrl>& to)
{
    current_ = to;
    // Each flag is on exactly when its URL was in `from`. Rows shown on
    // screen are the few that have flags: with many selected or deselected
    // at once, setting every flag anew costs less than telling the sets apart.
    if (flags_.size() < from.size() + to.size()) {
        for (auto flag = flags_.cbegin(); flag != flags_.cend(); ++flag)
            (*flag)->setIsOn(to.contains(flag.key()));
        return;
    }
    const auto switchChanged = [&](const QSet<QUrl>& changed) {
        for (const QUrl& url : changed) {
            if (const auto found = flags_.constFind(url); found != flags_.cend())
                (*found)->setIsOn(to.contains(url));
        }
    };
    switchChanged(QSet<QUrl>(from).subtract(to));
    switchChanged(QSet<QUrl>(to).subtract(from));
}

void RowSelectionFlags::prune(const DisplayRows& rows)
{
    if (flags_.size() <= 2 * rows.size() + 64)
        return;
    QSet<QUrl> listed;
    listed.reserve(rows.size());
    for (const FileItem& row : rows)
        listed.insert(row.url);
    flags_.removeIf([&](const auto& entry) { return !listed.contains(entry.key()); });
}

} // namespace tarnwick
