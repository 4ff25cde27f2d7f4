/*
 * Reduces link lines and URLs to plain lists and yes-or-no answers. Items are matched by pathKey,
 * but activated fonts by their cleaned path text, because that set is searched for the exact
 * string.
 */
#include "agent/run/RunComparisons.h"

#include "platform/files/NativePath.h"
#include "platform/files/PathKey.h"

#include <QDir>

#include <algorithm>

namespace tarnwick::Agent {

QStringList linkTexts(const QList<LinkLine>& lines)
{
    QStringList texts;
    for (const LinkLine& line : lines)
        texts.append(line.text);
    return texts;
}

bool hasPathLink(const QList<LinkLine>& lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const LinkLine& line) { return line.source == LinkSource::path; });
}

QList<QUrl> linkURLs(const QList<LinkLine>& lines)
{
    QList<QUrl> urls;
    for (const LinkLine& line : lines)
        urls.append(line.urls);
    return urls;
}

QStringList pathKeys(const QList<QUrl>& urls)
{
    QStringList keys;
    for (const QUrl& url : urls)
        keys.append(pathKey(url));
    return keys;
}

bool pathsMatch(const QUrl& a, const QUrl& b) { return pathKey(a) == pathKey(b); }

bool isActivatedFont(const QUrl& font, const QSet<QString>& activated)
{
    // cleanPath works on the text alone: "/a/b/../c.ttf" becomes "/a/c.ttf" without following
    // links.
    return activated.contains(QDir::cleanPath(localPath(font)));
}

} // namespace tarnwick::Agent
