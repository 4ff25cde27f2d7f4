/*
 * Picks facts out of rclone's printed text with three patterns and plain line searches. errorText
 * uses progress as its filter, so a change to what counts as a progress line also changes which
 * line explains a failure. The patterns are built on first use and then shared by later calls.
 */
#include "remote/rclone/RcloneOutput.h"

#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"
#include "platform/text/Trimming.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Rclone {

namespace {

const IcuRegex& signInPattern()
{
    static const IcuRegex pattern(uR"(http://127\.0\.0\.1:\d+/auth\?state=[A-Za-z0-9_\-]+)"_s);
    return pattern;
}

const IcuRegex& percentPattern()
{
    static const IcuRegex pattern(uR"(\b(\d{1,3})%)"_s);
    return pattern;
}

const IcuRegex& logPrefixPattern()
{
    static const IcuRegex pattern(uR"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2} ((ERROR|NOTICE|CRITICAL|INFO) *: *)?)"_s);
    return pattern;
}

} // namespace

std::optional<double> progress(const QString& line)
{
    // A percentage alone is not enough: “disk 90% full” has no slash and gives no progress.
    if (!line.contains(u'/'))
        return std::nullopt;
    const auto match = percentPattern().firstMatch(line);
    if (!match)
        return std::nullopt;
    bool number = false;
    const int value = match->groups.value(1).toInt(&number);
    if (!number)
        return std::nullopt;
    // The pattern takes up to three digits, so “150%” reaches this line as 1.5 and is held at 1.0.
    return std::clamp(value / 100.0, 0.0, 1.0);
}

std::optional<QString> shareLink(const QString& output)
{
    const QStringList lines = output.split(u'\n', Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString trimmed = trimmedOfSpacesAndTabs(*line);
        if (trimmed.startsWith(u"https://"_s) || trimmed.startsWith(u"http://"_s))
            return trimmed;
    }
    return std::nullopt;
}

std::optional<QUrl> signInURL(const QString& line)
{
    const auto match = signInPattern().firstMatch(line);
    if (!match)
        return std::nullopt;
    // The pattern accepts a port of any length; one such as 99999 is out of range and makes the
    // QUrl invalid, so it gives no address.
    const QUrl url(match->groups.first(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

void withSignInURL(const QString& line, const std::function<void(const QUrl&)>& found)
{
    if (const std::optional<QUrl> url = signInURL(line))
        found(*url);
}

QString errorText(const QStringList& lines)
{
    QStringList kept;
    for (const QString& line : lines) {
        const QString trimmed = trimmedOfSpacesAndTabs(line);
        if (!trimmed.isEmpty() && !progress(trimmed))
            kept.append(trimmed);
    }
    if (kept.isEmpty())
        return localized(u"rclone failed"_s);
    QString chosen = kept.last();
    for (auto line = kept.crbegin(); line != kept.crend(); ++line) {
        // The match is case-sensitive: a line with only a lower-case “failed” is not picked here.
        if (line->contains(u"ERROR"_s) || line->contains(u"Failed"_s) || line->contains(u"error"_s)) {
            chosen = *line;
            break;
        }
    }
    // After the date and time, “ERROR : no access” leaves “no access”. The level is optional in
    // the pattern, so a line with date and time alone loses just those.
    if (const auto prefix = logPrefixPattern().firstMatch(chosen); prefix && prefix->start == 0)
        chosen.remove(0, prefix->groups.first().size());
    return chosen;
}

} // namespace tarnwick::Rclone
