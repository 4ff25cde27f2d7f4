/*
 * Answers from a cached hash of URL to time, parsed from the desktop's bookmark list. Each lookup
 * first compares the list's path and modification time with the cached ones and parses again on a
 * difference, all under one lock, so other callers wait meanwhile. URLs are normalised alike when
 * stored and when sought.
 */
#include "platform/files/RecentlyUsed.h"

#include "platform/store/XdgFolders.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <mutex>

namespace tarnwick::RecentlyUsed {
namespace {

struct ReadList {
    QString path;
    QDateTime modified;
    QHash<QUrl, QDateTime> opened;
};

std::mutex mutex;
ReadList cached;

std::optional<QDateTime> timeAttribute(const QXmlStreamAttributes& attributes, QLatin1StringView name)
{
    const QDateTime time = QDateTime::fromString(attributes.value(name).toString(), Qt::ISODateWithMs);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

// Malformed XML ends the loop through atEnd, which keeps the bookmarks read before it.
QHash<QUrl, QDateTime> parse(const QString& path)
{
    QHash<QUrl, QDateTime> opened;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return opened;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != u"bookmark")
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const QUrl href(attributes.value(QStringLiteral("href")).toString(), QUrl::StrictMode);
        std::optional<QDateTime> newest;
        for (QLatin1StringView name : {QLatin1StringView("visited"), QLatin1StringView("modified")}) {
            const auto time = timeAttribute(attributes, name);
            if (time && (!newest || *time > *newest))
                newest = time;
        }
        if (href.isValid() && newest) {
            // A new URL starts with an invalid time, so its first time is stored; of repeated
            // bookmarks at 10:00 and 12:00, 12:00 stays.
            QDateTime& kept = opened[href.adjusted(QUrl::NormalizePathSegments)];
            if (!kept.isValid() || *newest > kept)
                kept = *newest;
        }
    }
    return opened;
}

} // namespace

std::optional<QDateTime> lastOpened(const QUrl& file)
{
    const QString path = XdgFolders::dataHome() + QStringLiteral("/recently-used.xbel");
    // Taken before the parse: a list rewritten in between shows another time at the next call and
    // is read again.
    const QDateTime modified = QFileInfo(path).lastModified();
    std::lock_guard lock(mutex);
    if (cached.path != path || cached.modified != modified || !modified.isValid()) {
        cached = {path, modified, modified.isValid() ? parse(path) : QHash<QUrl, QDateTime>()};
    }
    const auto found = cached.opened.constFind(file.adjusted(QUrl::NormalizePathSegments));
    return found == cached.opened.cend() ? std::nullopt : std::optional(*found);
}

} // namespace tarnwick::RecentlyUsed
