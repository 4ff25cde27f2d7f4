/*
 * Holds the rules by which a meeting is filtered, ordered, picked for display and put into words.
 * The time-dependent methods take `now` as an argument, so one caller can judge a whole list at a
 * single instant. featured() builds on upcoming() and relies on its order by start.
 */
#include "remote/google/Meeting.h"

#include "platform/text/IcuRegex.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick {

QString Meeting::untitled()
{
    return localized(u"(No title)"_s);
}

QString Meeting::reminderKey() const
{
    return id + u'@' + QString::number(start.toSecsSinceEpoch());
}

QString Meeting::plainText(const QString& html)
{
    if (!html.contains(u'<') && !html.contains(u'&'))
        return html;
    const IcuRegex breaks(uR"(<br\s*/?>|</p>|</div>)"_s);
    const IcuRegex anchors(uR"(<a\s[^>]*href=["']([^"']+)["'][^>]*>)"_s, true);
    const IcuRegex tags(u"<[^>]+>"_s);
    // Breaks and anchors are rewritten first, since the last pass blanks whatever tag is left.
    // Entities are decoded only after that, so an escaped angle bracket in the text is not taken
    // for a tag.
    QString text = tags.replaceAll(anchors.replaceAll(breaks.replaceAll(html, u"\n"_s), u" $1 "_s), u" "_s);
    const std::pair<QLatin1StringView, QLatin1StringView> entities[] = {
        {"&amp;"_L1, "&"_L1},   {"&lt;"_L1, "<"_L1},  {"&gt;"_L1, ">"_L1},
        {"&quot;"_L1, "\""_L1}, {"&#39;"_L1, "'"_L1}, {"&nbsp;"_L1, " "_L1},
    };
    for (const auto& [entity, character] : entities)
        text.replace(entity, character);
    return text;
}

QList<Meeting> Meeting::upcoming(const QList<Meeting>& meetings, const QDateTime& now)
{
    QList<Meeting> kept;
    for (const Meeting& meeting : meetings) {
        if (!meeting.isAllDay && !meeting.declined && meeting.end > now)
            kept.append(meeting);
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Meeting& first, const Meeting& second) {
        if (first.start != second.start)
            return first.start < second.start;
        // QString's own comparison goes by UTF-16 units, which would put characters beyond U+FFFF
        // before those from U+E000 on.
        return first.title.toUcs4() < second.title.toUcs4();
    });
    return kept;
}

std::optional<Meeting> Meeting::featured(const QList<Meeting>& meetings, const QDateTime& now)
{
    const QList<Meeting> list = upcoming(meetings, now);
    const auto begunAndJoinable = std::find_if(list.cbegin(), list.cend(), [&](const Meeting& meeting) {
        return meeting.start <= now && meeting.isJoinable(now);
    });
    if (begunAndJoinable != list.cend())
        return *begunAndJoinable;
    // At 10:05 a meeting without a link that began at 10:00 gives way to one at 11:00.
    const auto later = std::find_if(list.cbegin(), list.cend(), [&](const Meeting& meeting) { return meeting.start > now; });
    if (later != list.cend())
        return *later;
    if (!list.isEmpty())
        return list.front();
    return std::nullopt;
}

bool Meeting::isJoinable(const QDateTime& now) const
{
    return link.has_value() && now >= start.addSecs(-kJoinEarlySeconds) && now < end;
}

std::optional<QString> Meeting::countdown(const QDateTime& now) const
{
    const qint64 milliseconds = now.msecsTo(start);
    if (milliseconds <= 0)
        return now < end ? std::optional(u"now"_s) : std::nullopt;
    if (milliseconds > 3'600'000)
        return std::nullopt;
    // Rounds up: 60,001 ms is "2m", and 3,540,001 ms makes 60 and so reads "1h".
    const qint64 minutes = (milliseconds + 59'999) / 60'000;
    return minutes > 59 ? u"1h"_s : QString::number(minutes) + u'm';
}

QString Meeting::timeRange(const QTimeZone& zone) const
{
    const QString format = u"HH:mm"_s;
    return start.toTimeZone(zone).toString(format) + u'\u2013' + end.toTimeZone(zone).toString(format);
}

} // namespace tarnwick
