/*
 * Turns copied text into URLs of existing items, and those into a folder with names to select.
 * trimmedLines splits the text, lineURL sorts each line by its prefix and falls back to
 * pathLineURL for plain paths, and fileURLsFromPathText accepts the result only if every line
 * leads to an entry. pasteboardLocation feeds it from the clipboard and groups the URLs by the
 * first one's folder.
 */
#include "files/clipboard/PathText.h"

#include "core/files/ResolvedPath.h"
#include "files/clipboard/ClipboardReaders.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/TextLines.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace tarnwick::Clipboard {
namespace {

constexpr qsizetype maximumLines = 500;

QStringList trimmedLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    // The loop runs one step past the last character so that a final line without a break is ended
    // too. Blank lines are dropped and do not count towards maximumLines.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && !isLineBreak(text[at]))
            continue;
        const QString line = trimmedSpaces(text.sliced(start, at - start));
        if (!line.isEmpty())
            lines.append(line);
        start = at + 1;
    }
    return lines;
}

// The size check keeps a lone quote mark from matching as both ends, which would make the caller
// slice a length of -1.
bool quoted(const QString& line)
{
    return line.size() >= 2
        && ((line.front() == u'"' && line.back() == u'"') || (line.front() == u'\'' && line.back() == u'\''));
}

bool exists(const QString& path)
{
    return entryStatus(nativePath(path)).has_value();
}

// The URL a plain path line names; none for a relative path or prose.
std::optional<QUrl> pathLineURL(QString line, const QUrl& home)
{
    if (!exists(line))
        line.replace(QStringLiteral("\\ "), QStringLiteral(" "));
    const QString homePath = standardizedPath(home);
    if (line == u'~')
        return fileURL(homePath);
    if (line.startsWith(QStringLiteral("~/")))
        return fileURL(homePath + u'/' + line.sliced(2));
    if (line.startsWith(u'/'))
        return fileURL(line);
    return std::nullopt;
}

std::optional<QUrl> lineURL(const QString& line, const QUrl& home, const LucidLinkResolver& resolveLucidLink)
{
    // With an empty resolver such a line gives none, which makes fileURLsFromPathText reject the
    // whole text.
    if (line.startsWith(QStringLiteral("lucid://")))
        return resolveLucidLink ? resolveLucidLink(line) : std::nullopt;
    if (line.startsWith(QStringLiteral("file://"))) {
        const QUrl url(line, QUrl::StrictMode);
        if (!url.isValid() || !url.isLocalFile())
            return std::nullopt;
        return url;
    }
    return pathLineURL(line, home);
}

QString parentPath(const QString& path)
{
    // Both "/a", with its slash at 0, and a path without a slash, at -1, give "/"; "/a/b" gives
    // "/a".
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QString lastComponent(const QString& path)
{
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

} // namespace

QList<QUrl> fileURLsFromPathText(const QString& text, const QUrl& home, const LucidLinkResolver& resolveLucidLink)
{
    const QStringList lines = trimmedLines(text);
    if (lines.isEmpty() || lines.size() > maximumLines)
        return {};
    QList<QUrl> urls;
    for (QString line : lines) {
        if (quoted(line))
            line = line.sliced(1, line.size() - 2);
        const std::optional<QUrl> url = lineURL(line, home, resolveLucidLink);
        if (!url)
            return {};
        const QString path = standardizedPath(*url);
        if (!exists(path))
            return {};
        urls.append(fileURL(path));
    }
    return urls;
}

std::optional<PasteboardLocation> pasteboardLocation()
{
    const QList<QUrl> clipboardURLs = pasteboardURLs();
    if (std::any_of(clipboardURLs.cbegin(), clipboardURLs.cend(), [](const QUrl& url) { return url.isLocalFile(); }))
        return std::nullopt;
    QStringList lucidLinks;
    for (const QUrl& url : clipboardURLs)
        if (url.scheme() == QLatin1String("lucid"))
            lucidLinks.append(url.toString(QUrl::FullyEncoded));
    // Links are joined one per line, the form fileURLsFromPathText reads; the plain text is used
    // only when there are no links.
    std::optional<QString> text = lucidLinks.isEmpty() ? pasteboardString() : lucidLinks.join(u'\n');
    if (!text)
        return std::nullopt;
    const QList<QUrl> urls = fileURLsFromPathText(*text, fileURL(QDir::homePath()), {});
    if (urls.isEmpty())
        return std::nullopt;
    const QString first = standardizedPath(urls.front());
    if (urls.size() == 1) {
        const std::optional<EntryStatus> target = targetStatus(nativePath(first));
        if (target && target->isFolder())
            return PasteboardLocation{urls.front(), {}};
    }
    // A single file or several items end up here. For /a/x, /a/y and /b/z the folder is /a with
    // the names x and y; z is left out because its parent differs.
    const QString folder = parentPath(first);
    PasteboardLocation location{fileURL(folder), {}};
    for (const QUrl& url : urls) {
        const QString path = standardizedPath(url);
        if (parentPath(path) == folder)
            location.names.insert(lastComponent(path));
    }
    return location;
}

} // namespace tarnwick::Clipboard
