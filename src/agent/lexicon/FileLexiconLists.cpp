/*
 * Turns a request for many folders or files into the list of their names, either counted out from
 * a numeric range or split from an enumeration. Both functions look only at the first match of
 * their pattern and return nothing rather than an empty list.
 */
#include "agent/lexicon/FileLexiconLists.h"

#include "agent/lexicon/FileLexiconNames.h"
#include "platform/text/IcuRegex.h"

namespace tarnwick::FileLexicon {
namespace {

// Counts names, both ends included: "1-500" differs by 499 and passes, "0-500" would make 501 and
// is refused.
constexpr int kMostNumberedNames = 500;
constexpr qsizetype kLongestSubfolderName = 40;

// Called once per separator, each time on the pieces of the call before. Empty pieces are kept
// here and dropped by subfolderNames().
QStringList splitEach(const QStringList& parts, const QString& separator)
{
    QStringList split;
    for (const QString& part : parts)
        split += part.split(separator);
    return split;
}

bool trimmedAway(QChar c)
{
    return c.isSpace() || QStringView(u"«»\"'").contains(c);
}

// Strips blanks and quotes in any mixture, but only at the ends. Text made of nothing else comes
// out empty.
QString trimmed(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trimmedAway(text[start]))
        ++start;
    while (end > start && trimmedAway(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

} // namespace

std::optional<QStringList> numberedNames(const QString& command)
{
    static const IcuRegex range(
        QStringLiteral("(?:от|с|from|od|z)\\s*(\\d{1,4})\\s*(?:до|по|to|do|-|–)\\s*(\\d{1,4})"
                       "|(?<!\\d)(\\d{1,4})\\s*[-–]\\s*(\\d{1,4})(?!\\d)"),
        true);
    const std::optional<IcuRegex::Match> match = range.firstMatch(command);
    if (!match)
        return std::nullopt;
    // Only one alternative of the pattern takes part in a match, so the bounds are in groups 1 and
    // 2 or, for a bare "1-12", in 3 and 4.
    const QString lowerText = match->groups[1].isEmpty() ? match->groups[3] : match->groups[1];
    const QString upperText = match->groups[2].isEmpty() ? match->groups[4] : match->groups[2];
    bool lowerRead = false;
    bool upperRead = false;
    const int lower = lowerText.toInt(&lowerRead);
    const int upper = upperText.toInt(&upperRead);
    if (!lowerRead || !upperRead || lower >= upper || upper - lower >= kMostNumberedNames)
        return std::nullopt;
    // The width comes from the text because the number has lost its zeros: "01" to "12" gives
    // "01", "02" … "12", while "1" gives width 0 and no padding.
    const qsizetype width = lowerText.startsWith(u'0') ? lowerText.size() : 0;
    QStringList names;
    for (int number = lower; number <= upper; ++number)
        names.append(QStringLiteral("%1").arg(number, int(width), 10, QChar(u'0')));
    return names;
}

std::optional<QStringList> subfolderNames(const QString& command)
{
    // The run before the folder word is greedy, so the names begin after
    // the last folder word: in "в каждой папке создай подпапки …" they follow
    // "подпапки", not "папке".
    static const IcuRegex request(QStringLiteral(
        "(?:в\\s+кажд\\w*|внутри\\s+кажд\\w*|внутрь\\s+кажд\\w*|in(?:side)?\\s+each|v\\s+každ\\w*)[^.]*"
        "(?:подпапк\\w*|папк\\w*|subfolders?|folders?|podsložk\\w*|složk\\w*)\\s+"
        "(?:с\\s+названи\\w+\\s+|под\\s+названи\\w+\\s+|named\\s+|called\\s+)?([^.]+)"));
    // Lower-casing the command means the names come back in lower case too.
    const std::optional<IcuRegex::Match> match = request.firstMatch(command.toLower());
    if (!match)
        return std::nullopt;
    QStringList parts = splitEach({match->groups[1]}, QStringLiteral(","));
    // The words carry blanks on both sides so that an "и" inside a name does not split it. "сорсы,
    // рендеры и превью" is cut at the comma, then at " и ", into three names.
    for (const char* separator : {";", " и ", " and ", " a "})
        parts = splitEach(parts, QString::fromUtf8(separator));
    QStringList names;
    for (const QString& part : parts) {
        const QString name = trimmed(part);
        if (!name.isEmpty() && characterCount(name) <= kLongestSubfolderName)
            names.append(name);
    }
    if (names.isEmpty())
        return std::nullopt;
    return names;
}

} // namespace tarnwick::FileLexicon
