/*
 * Remembers a set of cut files together with a clipboard change count, and drops both when the
 * clipboard moves on. mark stores them and starts the timer; each tick runs watch, which asks
 * isCurrent and calls clear if the mark no longer fits. Both sides of a comparison go through
 * standardized, so spelling and order of the URLs do not matter.
 */
#include "files/clipboard/CutMark.h"

#include "core/files/ResolvedPath.h"
#include "files/clipboard/ClipboardReaders.h"
#include "platform/files/NativePath.h"

#include <chrono>

namespace tarnwick {
namespace {

constexpr std::chrono::seconds watchInterval{1};

QSet<QUrl> standardized(const QList<QUrl>& urls)
{
    QSet<QUrl> set;
    for (const QUrl& url : urls)
        set.insert(url.isLocalFile() ? fileURL(standardizedPath(url)) : url);
    return set;
}

} // namespace

CutMark& CutMark::shared()
{
    static CutMark* mark = new CutMark;
    return *mark;
}

CutMark::CutMark(QObject* parent)
    : QObject(parent)
{
    timer_.setInterval(watchInterval);
    connect(&timer_, &QTimer::timeout, this, &CutMark::watch);
    // The count must already follow the clipboard when the first cut is marked.
    Clipboard::changeCount();
}

void CutMark::mark(const QList<QUrl>& urls, qint64 changeCount)
{
    const QSet<QUrl> marked = standardized(urls);
    if (urls_ != marked) {
        urls_ = marked;
        Q_EMIT urlsChanged();
    }
    // Set after the URLs, so a slot on urlsChanged still sees the previous count.
    setChangeCount(changeCount);
    timer_.start();
}

void CutMark::clear()
{
    timer_.stop();
    if (!urls_.isEmpty()) {
        urls_.clear();
        Q_EMIT urlsChanged();
    }
    setChangeCount(std::nullopt);
}

bool CutMark::isCurrent(qint64 changeCount)
{
    if (!changeCount_ || urls_.isEmpty())
        return false;
    if (changeCount == *changeCount_)
        return true;
    if (standardized(Clipboard::pasteboardFileURLs()) != urls_)
        return false;
    // With a mark at 4 and the same files written again at 5, the mark moves to 5, and the next
    // check is a plain comparison of counts again.
    setChangeCount(changeCount);
    return true;
}

bool CutMark::isCut(const QUrl& url) const
{
    return !urls_.isEmpty() && urls_.contains(fileURL(standardizedPath(url)));
}

void CutMark::setChangeCount(std::optional<qint64> value)
{
    if (changeCount_ == value)
        return;
    changeCount_ = value;
    Q_EMIT changeCountChanged();
}

void CutMark::watch()
{
    // One comparison while the clipboard is unchanged; its files are read
    // only once the count has moved.
    const qint64 now = Clipboard::changeCount();
    if (changeCount_ && !isCurrent(now))
        clear();
}

} // namespace tarnwick
