/*
 * Splits a folder's URL into path bar crumbs, maps a crumb's index back to a folder, and picks the
 * crumbs that fit a given width. Names and URLs are worked out separately but must number the
 * crumbs alike, so both test for a server location first and split paths the same way. The fitting
 * sees widths only and knows nothing of paths.
 */
#include "core/panes/PathCrumbs.h"

#include "core/files/ResolvedPath.h"
#include "core/files/ServerLocation.h"
#include "platform/files/NativePath.h"

#include <algorithm>

namespace tarnwick {

namespace {

QStringList components(const QUrl& url)
{
    // Skipping empty parts leaves the root with no components, so its only crumb is the "/" added
    // by crumbNames.
    return standardizedPath(url).split(u'/', Qt::SkipEmptyParts);
}

} // namespace

QStringList crumbNames(const QUrl& url)
{
    if (const auto location = ServerBrowser::serverLocation(url)) {
        QStringList names{QStringLiteral("/"), ServerBrowser::serverName(location->server)};
        for (const QString& part : location->path.split(u'/', Qt::SkipEmptyParts))
            names.append(displayText(nativePath(part)));
        return names;
    }
    QStringList names{QStringLiteral("/")};
    for (const QString& part : components(url))
        names.append(displayText(nativePath(part)));
    return names;
}

QUrl crumbURL(qsizetype index, const QUrl& url)
{
    if (const auto location = ServerBrowser::serverLocation(url)) {
        const QStringList inside = location->path.split(u'/', Qt::SkipEmptyParts);
        if (index <= 1 || inside.isEmpty())
            return location->server;
        // The server itself takes crumb 1, hence index - 1: with a/b/c inside the server, crumb 3
        // is a/b.
        return fileURL(localPath(location->server) + u'/'
                       + inside.mid(0, std::min(index - 1, inside.size())).join(u'/'));
    }
    const QStringList parts = components(url);
    if (index <= 0 || parts.isEmpty())
        return fileURL(QStringLiteral("/"));
    return fileURL(u'/' + parts.mid(0, std::min(index, parts.size())).join(u'/'));
}

std::pair<qsizetype, qsizetype> fitCrumbs(const QList<double>& widths, qsizetype current,
                                          double available, double gap, double control)
{
    const qsizetype count = widths.size();
    if (count == 0)
        return {0, 0};
    // The empty list has to return first, since clamp requires an upper bound no lower than 0.
    current = std::clamp<qsizetype>(current, 0, count - 1);

    const auto fits = [&](qsizetype first, qsizetype last, double room) {
        double total = 0;
        for (qsizetype index = first; index <= last; ++index)
            total += widths[index] + (index > first ? gap : 0);
        return total <= room;
    };
    // The lowest crumb that still fits before `last` beside a leading control.
    const auto firstFitting = [&](qsizetype last, double room) {
        // Sets aside the leading control and its gap. The search starts from `last` even if that
        // crumb is too wide, so the final fallback still draws the current crumb.
        const double limit = room - control - gap;
        double total = 0;
        qsizetype first = last;
        for (qsizetype index = last; index >= 0; --index) {
            const double added = widths[index] + (index < last ? gap : 0);
            if (total + added > limit)
                break;
            total += added;
            first = index;
        }
        return first;
    };

    const bool hasTrail = current < count - 1;
    // Tries the longest trail first and gives up trail crumbs one by one. With four widths of 50,
    // current 1, available 170, gap 10 and control 20, last 3 reaches back only to crumb 2; last 2
    // has room 140 and reaches crumb 1, giving {1, 2}.
    for (qsizetype last = count - 1; last > current; --last) {
        // Once a trail crumb is folded, the trailing control and its gap take their share of the
        // row.
        const double room = last == count - 1 ? available : available - control - gap;
        if (fits(0, last, room))
            return {0, last};
        if (const qsizetype first = firstFitting(last, room); first <= current)
            return {first, last};
    }
    const double room = hasTrail ? available - control - gap : available;
    if (fits(0, current, room))
        return {0, current};
    return {std::min(firstFitting(current, room), current), current};
}

} // namespace tarnwick
