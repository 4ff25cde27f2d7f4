/*
 * Builds the text shown for a failed file, either from an error number with the quoted name in
 * front, or from a finished message by cutting that name off.
 */
#include "files/compare/ProblemText.h"

#include "core/files/FolderPaths.h"
#include "platform/PosixError.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

QString namedProblem(const QUrl& url, int error)
{
    return u"“"_s + displayName(url) + u"”: "_s + errorReason(error);
}

QString problemText(const QString& message, const QUrl& url)
{
    // A URL ending in "/" has an empty fileName, so the slash is stripped before asking.
    const QString name = url.adjusted(QUrl::StripTrailingSlash).fileName();
    if (name.isEmpty() || !message.startsWith(name + u':'))
        return message;
    qsizetype begin = name.size() + 1;
    qsizetype end = message.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(message[begin]))
        ++begin;
    while (end > begin && blank(message[end - 1]))
        --end;
    // Nothing but blanks after the colon would leave an empty line, so "clip.mov: " stays whole.
    if (begin == end)
        return message;
    // The first character may be a surrogate pair, and its upper case
    // more than one character ("ß" → "SS").
    const qsizetype first = message[begin].isHighSurrogate() && begin + 1 < end ? 2 : 1;
    return message.mid(begin, first).toUpper() + message.mid(begin + first, end - begin - first);
}

} // namespace tarnwick
